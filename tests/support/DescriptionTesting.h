#pragma once

#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "socialTemplate/resources/ResourceDescription.h"

namespace vortalis::test {

// Inline JSON of a fixture; a typo in it fails the test instead of reading as undefined.
inline engine::Value json(std::string_view text) {
    auto parsed = engine::Json::parse(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error << " in " << text;
    return parsed.value;
}

// One entry of the descriptions file read into a description owned as the store owns it.
inline std::shared_ptr<ResourceDescription> describe(std::string_view entry) {
    auto description = std::make_shared<ResourceDescription>();
    description->initDescription(json(entry));
    return description;
}

}  // namespace vortalis::test
