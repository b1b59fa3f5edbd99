#include "utils/sounds/SoundFade.h"

#include <cmath>
#include <limits>

#include "engine/audio/SoundData.h"
#include "engine/core/Clock.h"

namespace vortalis {

namespace {
std::int64_t nowMs() { return static_cast<std::int64_t>(std::floor(engine::Clock::source().msSinceStart())); }
}  // namespace

SoundFade::SoundFade(double fadeTime, double fromVolume, double toVolume)
    : _fadeTime(fadeTime), _fromVolume(engine::clampVolume(fromVolume)), _toVolume(engine::clampVolume(toVolume)) {
    const double difference = std::fabs(_toVolume - _fromVolume);
    if (difference == 0) _step = 0;  // equal volumes hold forever, whatever the length
    else if (_fadeTime > 0) _step = difference / (_fadeTime * 1000);
    else _step = std::numeric_limits<double>::infinity();  // also a NaN length
}

double SoundFade::fadeValue() {
    const std::int64_t now = nowMs();
    if (!_startTime) {
        _startTime = now;
        return _fromVolume;
    }
    const double elapsed = static_cast<double>(now - *_startTime);
    if (std::isinf(_step)) {
        // elapsed × infinity would be NaN at elapsed 0: a fade of no length is simply done
        _isOver = true;
        return _toVolume;
    }
    // The fraction of the ramp rather than elapsed × step, so the ramp lands on the target
    // exactly at its end instead of a rounding error beside it.
    const double moved = _step == 0 ? 0 : std::fabs(_toVolume - _fromVolume) * (elapsed / (_fadeTime * 1000));
    if (_fromVolume > _toVolume) {
        const double value = _fromVolume - moved;
        if (value < _toVolume) {
            _isOver = true;
            return _toVolume;
        }
        return value;
    }
    const double value = _fromVolume + moved;
    if (value > _toVolume) {
        _isOver = true;
        return _toVolume;
    }
    return value;
}

}  // namespace vortalis
