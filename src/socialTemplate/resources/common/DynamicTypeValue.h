#pragma once

#include <memory>
#include <optional>
#include <string>

#include "socialTemplate/resources/common/SingleTypeValue.h"

namespace vortalis {

// A reward entry whose amount grows with elapsed time up to its full value.
class DynamicTypeValue : public SingleTypeValue {
public:
    static constexpr std::string_view REWARD_FULL_TIME = "rewardFullTime";

    DynamicTypeValue(std::string typeId, double value, std::optional<std::string> variable, double rewardFullTime);

    // In the unit of the timestamps later given to the reward (the state machine gives seconds).
    double rewardFullTime() const noexcept { return _rewardFullTime; }

    std::shared_ptr<DynamicTypeValue> clone() const;
    // The ordinary entry worth dt: the full value once dt passes the full time, else
    // dt / full time x value rounded half up.
    std::shared_ptr<SingleTypeValue> getSingleCostWithDt(double dt) const;
    std::shared_ptr<SingleTypeValue> getSingleCostWithTimestamps(double start, double current) const {
        return getSingleCostWithDt(current - start);
    }

private:
    double _rewardFullTime;
};

}  // namespace vortalis
