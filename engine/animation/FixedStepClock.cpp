#include "engine/animation/FixedStepClock.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Frames of exactly one step sum to a hair under or over whole steps in binary fractions; a
// share of a step this close to whole counts as whole, so even frames of one step each make one
// step each, never none and then two.
constexpr double WHOLE_STEP_TOLERANCE = 1e-6;
}  // namespace

FixedStepClock::FixedStepClock(double step, std::int32_t maxSteps) : _step(step), _maxSteps(maxSteps) {
    if (!(step > 0) || !std::isfinite(step)) throw std::invalid_argument("FixedStepClock: the step must be a positive time");
    if (maxSteps < 1) throw std::invalid_argument("FixedStepClock: at least one step per advance");
}

void FixedStepClock::advanceTime(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
    _owed += seconds;
    const double whole = std::floor(_owed / _step + WHOLE_STEP_TOLERANCE);
    std::int32_t count = 0;
    if (whole >= static_cast<double>(_maxSteps)) {
        count = _maxSteps;
        _dropped += _owed - static_cast<double>(_maxSteps) * _step;
        _owed = 0;
    } else {
        count = static_cast<std::int32_t>(whole);
        _owed = std::max(0.0, _owed - static_cast<double>(count) * _step);
    }
    _lastSteps = count;
    // What a step runs may drop the last owner of this clock; it must outlive its own advance,
    // and so does the stepped clock it holds for good.
    const auto self = weak_from_this().lock();
    for (std::int32_t made = 0; made < count; ++made) {
        ++_stepsMade;
        _steps->advanceHeld(_step);
    }
}

}  // namespace engine
