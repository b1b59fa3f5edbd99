#include "socialTemplate/resources/common/DynamicTypeValue.h"

#include <cmath>

namespace vortalis {

DynamicTypeValue::DynamicTypeValue(std::string typeId, double value, std::optional<std::string> variable,
                                   double rewardFullTime)
    : SingleTypeValue(std::move(typeId), value, std::move(variable)), _rewardFullTime(rewardFullTime) {}

std::shared_ptr<DynamicTypeValue> DynamicTypeValue::clone() const {
    return std::make_shared<DynamicTypeValue>(_typeId, _value, _variable, _rewardFullTime);
}

std::shared_ptr<SingleTypeValue> DynamicTypeValue::getSingleCostWithDt(double dt) const {
    // A full time of 0 or less has nothing to scale by: the entry is worth its whole value.
    const double amount =
        dt > _rewardFullTime || _rewardFullTime <= 0 ? _value : std::floor(dt / _rewardFullTime * _value + 0.5);
    return std::make_shared<SingleTypeValue>(_typeId, amount, _variable);
}

}  // namespace vortalis
