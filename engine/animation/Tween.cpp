/*
 * Moves properties from their start to their end values as time is fed in. advanceTime holds the
 * tween alive where needed, advanceHeld cuts the step into delay, runs and repeats, and applyRatio
 * bends the elapsed share by the easing and writes the results. Start values are read at the first
 * write, not when a property is added. When all properties are named and few enough, later writes
 * go to the target in one call, if it accepts that.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/TweenInterpolation.h"

namespace engine {

namespace {

double nonNegative(double seconds) { return seconds > 0 ? seconds : 0; }

}  // namespace


std::shared_ptr<Tween> Tween::create(double time, std::string_view transition) {
    // Without a target, animating by name fails on this tween; it takes fields and accessor pairs.
    // Shared ownership is what weak_from_this() in advanceTime needs.
    return makeRecycledShared<Tween>(ConstructionToken{}, AnimationTarget(), nullptr, time, transition);
}

Tween::Tween(ConstructionToken, AnimationTarget target, ITweenTarget* named, double time, std::string_view transition)
    : _target(std::move(target)), _named(named), _totalTime(time > MIN_DURATION ? time : MIN_DURATION) {
    setTransition(transition);
}

Tween::Tween(ConstructionToken, AnimationTarget target, ITweenTarget* named, double time,
             const TransitionLookup& transition)
    : _target(std::move(target)), _named(named), _totalTime(time > MIN_DURATION ? time : MIN_DURATION) {
    setTransition(transition);
}

bool Tween::addNamed(int id, double endValue) {
    for (std::size_t index = 0; index < _properties.size(); ++index) {
        Property& property = _properties[index];
        if (property.kind == Property::Kind::Named && property.id == id) {
            // A start already read stays, so the value jumps: from 0 to 10 at progress 0.5, a new
            // end of 20 takes it from 5 to 10 at the same progress.
            property.endValue = endValue;
            return true;
        }
    }
    // The new property has no start value yet and applyAtOnce does not read one, so the next pass
    // must write singly.
    _writeAtOnce = false;
    Property& property = _properties.add();
    property.id = id;
    property.endValue = endValue;
    return true;
}

bool Tween::animate(std::string_view name, double endValue) {
    // Checked, not locked: looking a name up runs nothing that could release the target.
    if (!_named || _target.isGone()) return false;
    const int id = _named->tweenPropertyId(name);
    if (id == ITweenTarget::UNKNOWN_PROPERTY) return false;
    return addNamed(id, endValue);
}

bool Tween::animateProperty(int propertyId, double endValue) {
    if (!_named || _target.isGone() || propertyId == ITweenTarget::UNKNOWN_PROPERTY) return false;
    return addNamed(propertyId, endValue);
}

bool Tween::animate(std::weak_ptr<double> field, double endValue) {
    const auto address = field.lock();
    if (!address) return false;
    for (std::size_t index = 0; index < _properties.size(); ++index) {
        Property& property = _properties[index];
        // A released field locks to null and so cannot equal the live address, even if its memory
        // was reused for this one.
        if (property.kind == Property::Kind::Field && property.field.lock() == address) {
            property.endValue = endValue;
            return true;
        }
    }
    _writeAtOnce = false;
    Property& property = _properties.add();
    property.kind = Property::Kind::Field;
    property.field = std::move(field);
    property.fieldAddress = address.get();
    property.endValue = endValue;
    return true;
}

bool Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue) {
    if (!getter || !setter) return false;
    auto accessors = std::make_unique<Accessors>(Accessors{std::move(getter), std::move(setter)});
    _writeAtOnce = false;
    Property& property = _properties.add();
    property.kind = Property::Kind::Accessor;
    property.accessors = std::move(accessors);
    _runsOutsideCode = true;
    property.endValue = endValue;
    return true;
}

bool Tween::scaleTo(double factor) {
    // Both calls are made before the `&&`, so a target lacking one property still gets the other
    // animated.
    const bool x = animate(TweenProperties::SCALE_X, factor);
    const bool y = animate(TweenProperties::SCALE_Y, factor);
    return x && y;
}

bool Tween::fadeTo(double alpha) { return animate(TweenProperties::ALPHA, alpha); }

bool Tween::moveTo(double x, double y) {
    const bool movedX = animate(TweenProperties::X, x);
    const bool movedY = animate(TweenProperties::Y, y);
    return movedX && movedY;
}

bool Tween::shift(std::string_view name, double offset) {
    if (!_named || _target.isGone()) return false;
    const int id = _named->tweenPropertyId(name);
    if (id == ITweenTarget::UNKNOWN_PROPERTY) return false;
    for (std::size_t index = 0; index < _properties.size(); ++index) {
        Property& property = _properties[index];
        if (property.kind != Property::Kind::Named || property.id != id) continue;
        // Moving both ends keeps the progress and shifts the path: 0 to 100 at 0.5 with offset 10
        // becomes 10 to 110, next written as 60. Before the first write only the end moves, as the
        // start is still to be read from the target.
        if (property.hasStart) property.startValue += offset;
        property.endValue += offset;
        return true;
    }
    return false;
}

Tween& Tween::setCallback(AnimationCallback& slot, std::function<void()> call) {
    slot.assign(std::move(call));
    _runsOutsideCode = true;
    return *this;
}

bool Tween::setTransition(std::string_view name) {
    bool found = false;
    PlainTransition plain = nullptr;
    const TransitionFunction& function = Transitions::get(name, &found, &plain);
    _plainTransition = plain;
    // applyRatio prefers the plain pointer, so the std::function is copied only when there is
    // none. Being a copy, it does not depend on the registry entry afterwards.
    if (plain)
        _transitionFunction = nullptr;
    else
        _transitionFunction = function;
    if (found)
        _transitionName.assign(name);
    else
        _transitionName.assign(Transitions::LINEAR);
    return found;
}

bool Tween::setTransition(const TransitionLookup& lookup) {
    // Must come before `_function` is read: a reset may have freed what it points to, and in a
    // default-made lookup it is null.
    if (!lookup.current()) return setTransition(std::string_view(lookup.name()));
    _plainTransition = lookup._plain;
    if (lookup._plain)
        _transitionFunction = nullptr;
    else
        _transitionFunction = *lookup._function;
    if (lookup._found)
        _transitionName.assign(lookup.name());
    else
        _transitionName.assign(Transitions::LINEAR);
    return lookup._found;
}

void Tween::setTransition(TransitionFunction function) {
    _transitionName.clear();
    if (!function) {
        _plainTransition = &Transitions::linear;
        _transitionFunction = nullptr;
        _transitionName = Transitions::LINEAR;
        return;
    }
    // Points into `function`, which is therefore moved from only after the built-in case is ruled
    // out.
    const PlainTransition* plain = function.target<PlainTransition>();
    _plainTransition = plain && Transitions::isBuiltIn(*plain) ? *plain : nullptr;
    if (_plainTransition)
        _transitionFunction = nullptr;
    else
        _transitionFunction = std::move(function);
}

// Time already waited still counts: with delay 1 and 0.5 elapsed the clock stands at −0.5, and a
// new delay of 3 sets it to −0.5 + 1 − 3 = −2.5.
Tween& Tween::setDelay(double seconds) {
    seconds = nonNegative(seconds);
    // The delay is the stretch of negative time before the run, so moving it moves the clock.
    _currentTime = _currentTime + _delay - seconds;
    _delay = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    _repeatCount = count;
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    _repeatDelay = nonNegative(seconds);
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    _reverse = reverse;
    return *this;
}

Tween& Tween::setEndsOnly(bool endsOnly) {
    _endsOnly = endsOnly;
    return *this;
}

bool Tween::checkTarget() {
    if (_target.isGone()) _targetGone = true;
    return !_targetGone;
}

// Relies on applyRatio setting _writeAtOnce only after a pass of single writes: the properties are
// then named, have their start values and fit the INLINE arrays. On false the caller goes on to
// write singly with the same progress.
bool Tween::applyAtOnce() {
    const std::size_t count = _properties.size();
    std::array<int, PropertyList::INLINE> ids;
    std::array<double, PropertyList::INLINE> values;
    for (std::size_t index = 0; index < count; ++index) {
        Property& property = _properties[index];
        ids[index] = property.id;
        values[index] = tweenInterpolate(property.startValue, property.endValue, _progress);
    }
    if (_named->setTweenProperties(ids.data(), values.data(), count)) return true;
    _writeAtOnce = false;
    _targetWritesSingly = true;
    return false;
}

bool Tween::applyRatio(double ratio) {
    const bool reversed = _reverse && (_currentCycle % 2 == 1);
    // Odd cycles run back through the same curve: ratio 0.25 is eased as 0.75, so the way back
    // mirrors the way out.
    const double time = reversed ? 1.0 - ratio : ratio;
    _progress = _plainTransition ? _plainTransition(time) : _transitionFunction(time);
    // The caller has just seen the target alive; unless the easing may have run code, nothing
    // has happened since that could release it.
    if (!_plainTransition && !checkTarget()) return false;
    if (_writeAtOnce && applyAtOnce()) return checkTarget();
    for (std::size_t index = 0; index < _properties.size(); ++index) {
        Property& property = _properties[index];
        switch (property.kind) {
            case Property::Kind::Named:
                // Checked before every write but the first (seen alive just above), not
                // locked once: a weak lock costs an atomic exchange per tween per
                // frame, and the check alone already keeps writes out of a target that a setter
                // has freed.
                if (index > 0 && !checkTarget()) return false;
                // Read after the delay and the start callback, so changes made until then count.
                // It is kept through repeats, so later runs use the same start.
                if (!property.hasStart) property.startValue = _named->tweenProperty(property.id);
                property.hasStart = true;
                _named->setTweenProperty(property.id, tweenInterpolate(property.startValue, property.endValue, _progress));
                break;
            case Property::Kind::Field:
                // Checked, not locked: nothing runs between the check and the write that could
                // release the field, and a lock is an atomic exchange per field per frame.
                if (!property.field.expired()) {
                    double& field = *property.fieldAddress;
                    if (!property.hasStart) property.startValue = field;
                    property.hasStart = true;
                    field = tweenInterpolate(property.startValue, property.endValue, _progress);
                }
                break;
            case Property::Kind::Accessor:
                if (!property.hasStart) property.startValue = property.accessors->getter();
                property.hasStart = true;
                property.accessors->setter(tweenInterpolate(property.startValue, property.endValue, _progress));
                break;
        }
    }
    if (!_targetWritesSingly && _named && _properties.size() <= PropertyList::INLINE) {
        bool allNamed = true;
        for (std::size_t index = 0; index < _properties.size() && allNamed; ++index)
            allNamed = _properties[index].kind == Property::Kind::Named;
        _writeAtOnce = allNamed;
    }
    return checkTarget();
}

void Tween::advanceTime(double seconds) {
    if (!(seconds > 0) || isFinished()) return;
    // A callback or accessor may drop the last owner of this tween; it must outlive this call.
    // Without them nothing outside the engine runs here, and the lock's atomic exchange is spared.
    std::shared_ptr<Tween> self;
    if (_runsOutsideCode) self = weak_from_this().lock();
    advanceHeld(seconds);
}

void Tween::advanceHeld(double seconds) {
    if (!(seconds > 0) || isFinished()) return;
    double remaining = seconds;
    while (remaining > 0) {
        if (isFinished() || !checkTarget()) return;
        const double previousTime = _currentTime;
        const double restTime = _totalTime - _currentTime;
        // The part of the step beyond this run. With total 1, clock 0.8 and step 0.5, the rest is
        // 0.2 and 0.3 carries over. During a delay the clock is negative, so the rest includes the
        // wait.
        const double carryOver = remaining > restTime ? remaining - restTime : 0.0;
        _currentTime += remaining;
        remaining = carryOver;

        if (_currentTime <= 0) return;  // the delay is still running
        // Added-up steps may stop a hair short of the end; snapping writes the exact end in this
        // step and also cuts off any overshoot.
        if (_currentTime >= _totalTime - ANIMATION_TIME_TOLERANCE) _currentTime = _totalTime;

        // The cycle leaves its negative state here, so a run that follows a repeat delay does not
        // report a start again.
        if (_currentCycle < 0 && previousTime <= 0) {
            _currentCycle = 0;
            _onStart.invoke();
            if (!checkTarget()) return;
        }
        const bool inBetween = previousTime > 0 && _currentTime < _totalTime;
        // The first step past the delay is still written, which reads the start values, and so is
        // the last. In between nothing is carried over, so `continue` ends the loop. An update
        // callback turns this skipping off, as it needs current values.
        if (inBetween && _endsOnly && !_onUpdate) continue;
        if (!applyRatio(_currentTime / _totalTime)) return;
        if (_onUpdate) {
            _onUpdate.invoke();
            if (!checkTarget()) return;
        }

        if (previousTime < _totalTime && _currentTime >= _totalTime) {
            if (_repeatCount == 0 || _repeatCount > 1) {
                // The repeat delay is negative time like the first delay, and time carried over is
                // spent on it first.
                _currentTime = -_repeatDelay;
                ++_currentCycle;
                // Stops at 1, since 0 means endless: a count of 3 goes to 2, then 1, and the third
                // run completes.
                if (_repeatCount > 1) --_repeatCount;
                _onRepeat.invoke();
            } else {
                // Returns without touching the tween again; time left over from the step is
                // dropped.
                _onComplete.invoke();
                return;
            }
        }
    }
}

}  // namespace engine
