#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/DynamicTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

// A value list with time-scaled entries beside its ordinary ones: data entries carrying
// "rewardFullTime" are time-scaled.
class Reward : public TypeValueList {
public:
    using DynamicEntries = std::vector<std::shared_ptr<DynamicTypeValue>>;

    Reward() = default;
    explicit Reward(const engine::Value& data, std::string_view ownerUid = {});

    const DynamicEntries& dynamicCost() const noexcept { return _dynamicCost; }
    DynamicEntries& dynamicCost() noexcept { return _dynamicCost; }

    // A new reward without time-scaled entries: first each time-scaled entry worth
    // current - start, then copies of the ordinary entries, in order.
    Reward calculateReward(double startTimestamp, double currentTimestamp) const;
    Reward clone() const;

private:
    DynamicEntries _dynamicCost;
};

}  // namespace vortalis
