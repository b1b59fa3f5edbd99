/*
 * Runs a callback once or repeatedly after a delay, as advanceTime feeds it elapsed seconds. Steps
 * add up until the delay is reached, and one long step can fire several repeats.
 */
#include "engine/animation/DelayedCall.h"

#include "engine/animation/RecyclingAllocator.h"

namespace engine {

std::shared_ptr<DelayedCall> DelayedCall::create(std::function<void()> call, double delay, AnimationTarget target) {
    return makeRecycledShared<DelayedCall>(ConstructionToken{}, std::move(call), delay, std::move(target));
}

DelayedCall::DelayedCall(ConstructionToken, std::function<void()> call, double delay, AnimationTarget target)
    : _target(std::move(target)), _totalTime(delay > ANIMATION_TIME_TOLERANCE ? delay : 0) {
    _call.assign(std::move(call));
}

DelayedCall& DelayedCall::setRepeatCount(int count) {
    _repeatCount = count;
    return *this;
}

void DelayedCall::advanceTime(double seconds) {
    if (isFinished()) return;
    _currentTime += seconds > 0 ? seconds : 0;
    // Most steps of a waiting call only let time pass.
    if (_currentTime < _totalTime - ANIMATION_TIME_TOLERANCE) return;
    // The call may drop the last owner of this object; it must outlive this call.
    const auto self = weak_from_this().lock();
    while (_currentTime >= _totalTime - ANIMATION_TIME_TOLERANCE) {
        if (_repeatCount == 0 || _repeatCount > 1) {
            // Time beyond the delay carries over: with a delay of 1 and a step of 2.5, an endless
            // call fires twice and keeps 0.5.
            _currentTime = _totalTime > 0 ? _currentTime - _totalTime : 0;
            if (_repeatCount > 1) --_repeatCount;
            _call.invoke();
            // With no delay the loop condition would hold forever, so such a call fires once per
            // step.
            if (isFinished() || _totalTime <= 0) return;
        } else {
            _currentTime = _totalTime;
            // Set before the callback runs, so that nothing it changes is overwritten afterwards.
            _complete = true;
            _call.invoke();
            return;
        }
    }
}

}  // namespace engine
