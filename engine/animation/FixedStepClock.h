#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/IAnimatable.h"
#include "engine/animation/Juggler.h"

namespace engine {

// A clock that moves what it holds only in whole steps of one fixed length, however the time it
// is given falls into frames. A frame's time is added to what is owed; the clock then advances
// its `steps()` clock once per whole step owed, in a loop, and keeps the rest (less than a step)
// for the next frame. A long frame thus makes several steps and a short one may make none.
//
// Why: a chain of animations (a tween whose end starts the next one) loses the rest of the frame
// its link ended in, so a chain driven by frames lasts as many frames as it has links, and its
// length in seconds depends on where the frames fell. Driven in fixed steps, it lasts the same
// number of steps whatever the frames, so everything timed on the stepped clocks (a battle's turn
// time, its records' moments, the computer's delays) comes out the same on every device and in
// a replay stepped one step a frame.
//
// A single advance makes at most `maxSteps` steps. What a longer stall owes beyond that is
// dropped, not carried: the stepped clocks stand still for it, as if the program had been paused
// that long, so a huge stall cannot freeze the program catching up. Everything stepped loses the
// same time, so the clocks still agree with one another and with a replay of their steps.
// Like a Juggler, a clock owned by a shared_ptr keeps itself alive through its own advance.
class FixedStepClock final : public IAnimatable, public std::enable_shared_from_this<FixedStepClock> {
public:
    static constexpr double DEFAULT_STEP = 1.0 / 60;
    // One second of the default steps: the longest frame the window's loop counts.
    static constexpr std::int32_t DEFAULT_MAX_STEPS = 60;

    // A step of at most 0 s, or a cap below one step, is a programming error
    // (std::invalid_argument).
    explicit FixedStepClock(double step = DEFAULT_STEP, std::int32_t maxSteps = DEFAULT_MAX_STEPS);

    // The clock advanced once per step, by the step's length; attach the stepped clocks to it.
    const std::shared_ptr<Juggler>& steps() const { return _steps; }
    double step() const { return _step; }
    std::int32_t maxSteps() const { return _maxSteps; }
    // The time owed to the next step, from 0 up to (not including) one step.
    double owed() const { return _owed; }
    // Steps made in all, and by the latest advance.
    std::uint64_t stepsMade() const { return _stepsMade; }
    std::int32_t lastSteps() const { return _lastSteps; }
    // Seconds dropped in all past the cap.
    double droppedTime() const { return _dropped; }

    // Negative and non-numbers count as 0.
    void advanceTime(double seconds) override;

private:
    const std::shared_ptr<Juggler> _steps = std::make_shared<Juggler>();
    double _step;
    std::int32_t _maxSteps;
    double _owed = 0;
    std::uint64_t _stepsMade = 0;
    std::int32_t _lastSteps = 0;
    double _dropped = 0;
};

}  // namespace engine
