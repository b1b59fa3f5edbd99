#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/animation/AnimationTarget.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/TransitionLookup.h"
#include "engine/animation/Transitions.h"

namespace engine {

class Tween;

// Tweens of named properties that all start on the same step with one easing and one delay,
// driven as one clock object: a board drops a dozen gems at once, and a tween each would be made,
// walked by the clock every step and released a dozen times over.
//
// Each member moves and ends exactly as its own tween on the same clock would, next to the
// others in the order they were added: the wave adds each step to one time sum, which is the
// time every such tween adds up step by step, so a member ends on the step its tween would (the
// first whose sum reaches its time less the tolerance). Its first step reads each start value
// and writes the eased point one property at a time, later steps write all at once where the
// target takes it, the last writes the end values; a target that is gone ends its member
// quietly. The members ending on one step end in the order they were added, each in an error
// boundary of its own, and one dropped meanwhile (even by an earlier member's end) never ends.
class TweenWave final : public IAnimatable {
    struct ConstructionToken {};

public:
    // A member's end, called with the target it was added with.
    using Completion = void (*)(ITweenTarget& target);
    static constexpr std::size_t MOST_PROPERTIES = 5;
    static constexpr std::size_t NO_MEMBER = static_cast<std::size_t>(-1);

    // `endsOnly` as Tween::setEndsOnly for every member.
    static std::shared_ptr<TweenWave> create(const TransitionLookup& easing, double delay, bool endsOnly,
                                             Completion completion);
    TweenWave(ConstructionToken, const TransitionLookup& easing, double delay, bool endsOnly, Completion completion);
    ~TweenWave() override;
    TweenWave(const TweenWave&) = delete;
    TweenWave& operator=(const TweenWave&) = delete;

    // A member moving the target's properties `ids` to `ends` over `time` seconds, as
    // Tween::animateProperty would. Only before the wave's first step and with at most
    // MOST_PROPERTIES properties; NO_MEMBER otherwise.
    template <class T>
    std::size_t add(const std::shared_ptr<T>& target, double time, const int* ids, const double* ends, std::size_t count) {
        return addMember(AnimationTarget(target), target.get(), time, ids, ends, count);
    }
    // The member moves no more and never ends.
    void drop(std::size_t member);
    // The member leaves the wave as a tween of its own in the state it has reached, on no clock;
    // nullptr for a member that has ended or was dropped.
    std::shared_ptr<Tween> detach(std::size_t member);
    bool isMember(std::size_t member) const { return member < _members.size() && _members[member].live; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return _live == 0; }

private:
    friend class Juggler;
    // A step in which no member does anything, taken by the clock without the walk: the delay
    // still running, or every member of an ends-only wave inside its run after the step. False,
    // with nothing changed, for any other step.
    bool passQuietly(double seconds) {
        if (!(seconds > 0) || _live == 0) return false;
        const double next = _time + seconds;
        if (_time > 0) {
            if (!(next < _quietUntil)) return false;
        } else if (!(next <= 0)) {
            return false;
        }
        _time = next;
        return true;
    }

    struct Member {
        AnimationTarget target;
        ITweenTarget* named = nullptr;
        double totalTime = 0;
        std::array<int, MOST_PROPERTIES> ids{};
        std::array<double, MOST_PROPERTIES> starts{};
        std::array<double, MOST_PROPERTIES> ends{};
        std::uint8_t count = 0;
        // Bit k: property k's start value is read.
        std::uint8_t hasStart = 0;
        bool live = true;
        bool writeAtOnce = false;
        bool writesSingly = false;
    };

    std::size_t addMember(AnimationTarget target, ITweenTarget* named, double time, const int* ids, const double* ends,
                          std::size_t count);
    void end(Member& member);
    // One member's step at `time` into its run; the first step after the delay when `first`.
    void step(std::size_t index, bool first);
    // False when the target went and the member ended quietly.
    bool applyRatio(Member& member, double ratio);
    bool applyAtOnce(Member& member, double progress);

    // As a tween given it resolves it: a built-in curve called directly, else the function.
    TransitionLookup _lookup;
    PlainTransition _plain = nullptr;
    TransitionFunction _function;
    double _delay;
    bool _endsOnly;
    Completion _completion;
    std::vector<Member> _members;
    std::size_t _live = 0;
    // Seconds into the members' run: negative while the delay runs.
    double _time;
    // After the first step of an ends-only wave: the least of its live members' ends less the
    // tolerance, below which a step writes and ends nothing.
    double _quietUntil = -std::numeric_limits<double>::infinity();
    // During an advance: the time before it and the member being stepped.
    double _previousTime = 0;
    std::size_t _cursor = 0;
    bool _advancing = false;
    bool _started = false;
};

}  // namespace engine
