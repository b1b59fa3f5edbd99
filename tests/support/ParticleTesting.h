#pragma once

#include "engine/core/UnseededRandom.h"
#include "engine/particles/ParticleSystem.h"

namespace vortalis::test {

// Makes every unseeded draw return the same value while it lives: 0.5 turns every spread off
// (a spread factor of 0), 0.75 takes value + half the spread, 0 takes value - spread.
class SteadyRandom {
public:
    explicit SteadyRandom(double draw) {
        engine::UnseededRandom::setSource([draw] { return draw; });
    }
    ~SteadyRandom() { engine::UnseededRandom::setSource({}); }
    SteadyRandom(const SteadyRandom&) = delete;
    SteadyRandom& operator=(const SteadyRandom&) = delete;
};

// Advances an emitter frame by frame, as a clock would.
inline void advanceFrames(engine::ParticleSystem& emitter, int frames, double frameTime) {
    for (int i = 0; i < frames; ++i) emitter.advanceTime(frameTime);
}

}  // namespace vortalis::test
