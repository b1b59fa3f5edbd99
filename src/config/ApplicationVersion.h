#pragma once

#include <cstdint>
#include <string_view>

namespace vortalis {

// The build's identity numbers.
struct ApplicationVersion {
    // The source revision; the version tag "v=6830" appended to data-file addresses is made of it.
    static constexpr std::string_view revision = "6830";
    // Shown to the player on the first-load screen and in the context menu.
    static constexpr std::string_view version = "6830";
    static constexpr std::string_view buildID = "930";
    // A login reply whose build version is below this counts as an outdated application.
    static constexpr std::int32_t minServerVersion = 0;
};

}  // namespace vortalis
