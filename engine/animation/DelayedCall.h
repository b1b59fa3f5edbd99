#pragma once

#include <functional>
#include <memory>

#include "engine/animation/AnimationCallback.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/IAnimatable.h"

namespace engine {

// A call made once a number of seconds of its clock have passed, or made every interval.
// A call bound to a target is held weakly: once the target is gone it never fires again.
class DelayedCall final : public IAnimatable, public std::enable_shared_from_this<DelayedCall> {
    struct ConstructionToken {};

public:
    static std::shared_ptr<DelayedCall> create(std::function<void()> call, double delay, AnimationTarget target = {});

    DelayedCall(ConstructionToken, std::function<void()> call, double delay, AnimationTarget target);

    // How many times the call is made; 0 makes it for ever, every `totalTime` seconds.
    int repeatCount() const { return _repeatCount; }
    DelayedCall& setRepeatCount(int count);

    double currentTime() const { return _currentTime; }
    double totalTime() const { return _totalTime; }
    bool isComplete() const { return _complete; }
    // Stops it for good; its clock drops it on the next advance.
    void cancel() { _cancelled = true; }
    const void* targetKey() const { return _target.key(); }

    // A delay of 0 fires on the first advance, whatever its length. A step that spans several
    // intervals of a repeating call makes one call per interval; an interval of 0 fires once
    // per advance.
    void advanceTime(double seconds) override;
    bool isFinished() const override { return _complete || _cancelled || _target.isGone(); }

private:
    friend class Juggler;
    // A step that only lets time pass, as advanceTime would take it, for the clock to take
    // without a call: not finished, and still short of its time after the step. False, with
    // nothing changed, for any other step. `seconds` is not negative.
    bool passQuietly(double seconds) {
        if (_complete || _cancelled || _target.isGone()) return false;
        const double next = _currentTime + seconds;
        if (next >= _totalTime - ANIMATION_TIME_TOLERANCE) return false;
        _currentTime = next;
        return true;
    }

    AnimationCallback _call;
    AnimationTarget _target;
    double _totalTime;
    double _currentTime = 0;
    int _repeatCount = 1;
    bool _complete = false;
    bool _cancelled = false;
};

// What a clock hands back for a delayed call: weak, so holding it keeps nothing alive; cancel
// with the clock's `remove` or with `lock()->cancel()`.
using DelayedCallHandle = std::weak_ptr<DelayedCall>;

}  // namespace engine
