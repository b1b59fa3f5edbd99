#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Market": how a type shows in a shop; nothing reads it yet.
class MarketBehavior {
public:
    static constexpr std::string_view STAMPABLE = "stampable";

    explicit MarketBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::string& shopView() const noexcept { return _shopView; }
    const std::optional<std::string>& relatedResourceTypeId() const noexcept { return _relatedResourceTypeId; }
    // "notSet " + type id + " unlockDescription" when the data has none.
    const std::string& unlockDescription() const noexcept { return _unlockDescription; }
    const engine::Value& categories() const noexcept { return _categories; }
    // Null when unset.
    const engine::Value& forceCostInTypes() const noexcept { return _forceCostInTypes; }
    bool stampable() const noexcept { return _stampable; }
    std::int32_t order() const noexcept { return _order; }

private:
    std::string _shopView;
    std::optional<std::string> _relatedResourceTypeId;
    std::string _unlockDescription;
    engine::Value _categories;
    engine::Value _forceCostInTypes;
    bool _stampable;
    std::int32_t _order;
};

}  // namespace vortalis
