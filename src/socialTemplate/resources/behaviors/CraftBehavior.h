#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

// "Craft": the amount one craft yields (also the use count of an aura or potion item) and its
// cost.
class CraftBehavior {
public:
    // Keys "amount" (1) and "cost" (a value list; no array: empty). The type id is not used.
    explicit CraftBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    std::int32_t amount() const noexcept { return _amount; }
    const std::shared_ptr<TypeValueList>& cost() const noexcept { return _cost; }

    // Logs the old and new cost and amount on "resorces", then replaces both.
    void update(std::int32_t amount, std::shared_ptr<TypeValueList> cost);

private:
    std::int32_t _amount = 1;
    std::shared_ptr<TypeValueList> _cost;
};

}  // namespace vortalis
