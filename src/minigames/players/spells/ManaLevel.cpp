#include "minigames/players/spells/ManaLevel.h"

#include <algorithm>
#include <cmath>

namespace vortalis {

ManaLevel::ManaLevel(std::string type, std::int32_t targetValue) : _type(std::move(type)), _targetValue(targetValue) {}

void ManaLevel::chargeBy(double value) {
    // A bar never leaves 0..target, whatever a charge says.
    if (std::isnan(value)) return;
    _currentValue = std::clamp(_currentValue + value, 0.0, std::max(0.0, static_cast<double>(_targetValue)));
}

void ManaLevel::drain(std::optional<double> value) {
    if (!value || std::isnan(*value)) {
        _currentValue = 0;
        return;
    }
    if (*value > 0) _currentValue = std::max(0.0, _currentValue - *value);
}

double ManaLevel::ratio() const {
    // A bar without a target is always ready; drawing it full keeps the view and the readiness
    // in agreement instead of dividing by zero.
    if (_targetValue == 0) return 1;
    return _currentValue / _targetValue;
}

}  // namespace vortalis
