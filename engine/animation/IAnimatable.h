#pragma once

namespace engine {

// Frame times add up in binary fractions that miss round numbers by a few ulps: thirty frames of
// 1/60 s fall a hair short of 0.5 s. An animation whose end is nearer than this counts as reached,
// so it ends on the frame one expects instead of one frame late.
inline constexpr double ANIMATION_TIME_TOLERANCE = 1e-9;

// Anything a clock can drive: tweens, delayed calls, frame clips, particle systems, skeletons and
// clocks themselves. One call per frame, with the seconds that passed on the driving clock.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // A clock drops an object that reports finished right after advancing it, so finished work
    // never lingers. Tweens and delayed calls finish; most other animatables never do.
    virtual bool isFinished() const { return false; }
};

}  // namespace engine
