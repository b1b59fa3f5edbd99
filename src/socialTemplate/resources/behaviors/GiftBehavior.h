/*
 * Declares a read-only gift record: the constructor sets all fields and there are no setters.
 */
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// "Gift": a giftable type; nothing reads it yet.
class GiftBehavior {
public:
    explicit GiftBehavior(const engine::Value& settings = {});

    const std::string& requestId() const noexcept { return _requestId; }
    std::int32_t level() const noexcept { return _level; }
    std::int32_t value() const noexcept { return _value; }
    const std::string& group() const noexcept { return _group; }

private:
    // The numeric members have no initialisers here, so a new constructor must set them itself.
    std::string _requestId;
    std::int32_t _level;
    std::int32_t _value;
    std::string _group;
};

}  // namespace vortalis
