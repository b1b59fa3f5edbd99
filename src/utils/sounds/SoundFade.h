#pragma once

#include <cstdint>
#include <optional>

namespace vortalis {

// A linear volume ramp timed by the program's millisecond clock. Its clock starts at the first
// sample and is never reset, so one fade handed to several sound objects moves them all alike.
class SoundFade {
public:
    // Volumes are clamped to [0, 1]; a fade time that is not above 0 ends at the second sample.
    explicit SoundFade(double fadeTime, double fromVolume = 1, double toVolume = 0);

    // The volume for this moment: the start volume on the first read, then the ramp, and the
    // target exactly once the ramp has passed it (which ends the fade).
    double fadeValue();

    bool isOver() const { return _isOver; }
    double fromVolume() const { return _fromVolume; }
    double toVolume() const { return _toVolume; }
    double fadeTime() const { return _fadeTime; }
    // Volume per millisecond; infinite for a fade of no length between two volumes.
    double step() const { return _step; }

private:
    double _fadeTime;
    double _fromVolume;
    double _toVolume;
    double _step;
    std::optional<std::int64_t> _startTime;
    bool _isOver = false;
};

}  // namespace vortalis
