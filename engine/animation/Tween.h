#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCallback.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/RecyclingAllocator.h"
#include "engine/animation/TransitionLookup.h"
#include "engine/animation/Transitions.h"

namespace engine {

// Moves numeric properties from the values they have when the tween starts (after its delay) to
// end values over a time, along a named easing. Properties are named ones of an ITweenTarget,
// fields of shared records, or getter/setter pairs. Rotation is a plain number here: a turn from
// 0 to 3π really spins one and a half times.
//
// The target is held weakly. Once it is gone the tween ends quietly: no further writes, no
// further callbacks, and its clock drops it. So a callback may safely use the target itself.
class Tween final : public IAnimatable, public std::enable_shared_from_this<Tween> {
    struct ConstructionToken {};

public:
    // The shortest duration; a zero-length tween still starts, updates once and completes.
    static constexpr double MIN_DURATION = 0.0001;

    // A tween of `target`; its named properties are available when T is an ITweenTarget. An
    // unknown transition name leaves the tween linear (setTransition reports it).
    template <class T>
    static std::shared_ptr<Tween> create(const std::shared_ptr<T>& target, double time,
                                         std::string_view transition = Transitions::LINEAR) {
        ITweenTarget* named = nullptr;
        if constexpr (std::is_convertible_v<T*, ITweenTarget*>) named = target.get();
        // Recycled memory: the board makes and drops dozens of tweens every move.
        return makeRecycledShared<Tween>(ConstructionToken{}, AnimationTarget(target), named, time, transition);
    }
    // The same with an easing looked up before, as setTransition(TransitionLookup) takes it.
    template <class T>
    static std::shared_ptr<Tween> create(const std::shared_ptr<T>& target, double time, const TransitionLookup& transition) {
        ITweenTarget* named = nullptr;
        if constexpr (std::is_convertible_v<T*, ITweenTarget*>) named = target.get();
        return makeRecycledShared<Tween>(ConstructionToken{}, AnimationTarget(target), named, time, transition);
    }
    // A tween of fields and accessors only, bound to no target.
    static std::shared_ptr<Tween> create(double time, std::string_view transition = Transitions::LINEAR);

    Tween(ConstructionToken, AnimationTarget target, ITweenTarget* named, double time, std::string_view transition);
    Tween(ConstructionToken, AnimationTarget target, ITweenTarget* named, double time, const TransitionLookup& transition);

    // Each returns false, and animates nothing, when the property cannot be animated: an unknown
    // name, a tween without a named target, an expired field, a missing getter or setter.
    // Animating a named property or field a second time changes its end value.
    bool animate(std::string_view property, double endValue);
    // The same for a named property given by the id the target's tweenPropertyId has for it,
    // for a caller that knows it without asking by name.
    bool animateProperty(int propertyId, double endValue);
    bool animate(std::weak_ptr<double> field, double endValue);
    template <class Record, class Member>
    bool animate(const std::shared_ptr<Record>& record, double Member::*field, double endValue) {
        if (!record) return false;
        Member& owner = *record;
        // The aliasing pointer shares the record's lifetime, so the field expires with it.
        return animate(std::weak_ptr<double>(std::shared_ptr<double>(record, &(owner.*field))), endValue);
    }
    bool animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);
    bool scaleTo(double factor);  // scaleX and scaleY
    bool fadeTo(double alpha);
    bool moveTo(double x, double y);
    // Moves the way of a named property by `offset`: its start, once read, and its end alike.
    // For a target that something else has just moved by as much (a new layout), so that the
    // tween carries on from there and ends as far from where it would have. False when the
    // tween does not move that property.
    bool shift(std::string_view property, double offset);

    // Callbacks, each with its own arguments (stored by value).
    template <class F, class... Args>
    Tween& onStart(F&& function, Args&&... args) {
        return setCallback(_onStart, bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...));
    }
    template <class F, class... Args>
    Tween& onUpdate(F&& function, Args&&... args) {
        return setCallback(_onUpdate, bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...));
    }
    template <class F, class... Args>
    Tween& onRepeat(F&& function, Args&&... args) {
        return setCallback(_onRepeat, bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...));
    }
    template <class F, class... Args>
    Tween& onComplete(F&& function, Args&&... args) {
        return setCallback(_onComplete, bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...));
    }

    // False for an unknown name, which leaves the tween linear.
    bool setTransition(std::string_view name);
    // The same as setTransition(lookup.name()), without the lookup while it is current.
    bool setTransition(const TransitionLookup& lookup);
    void setTransition(TransitionFunction function);
    // The easing's name; empty for one given as a function.
    const std::string& transition() const { return _transitionName; }

    double delay() const { return _delay; }
    Tween& setDelay(double seconds);
    // How many times the tween runs; 0 repeats it for ever.
    int repeatCount() const { return _repeatCount; }
    Tween& setRepeatCount(int count);
    double repeatDelay() const { return _repeatDelay; }
    Tween& setRepeatDelay(double seconds);
    // Every second run goes from the end values back to the start values.
    bool reverse() const { return _reverse; }
    Tween& setReverse(bool reverse);
    // For a target that nothing draws (a board played headless): between the first step of a
    // run and the step that ends it the tween writes nothing and progress() stands still. Start
    // values are still read at the first step, the end values written at the end, and every
    // callback runs at the same moment as it would otherwise, so what the game times by the tween
    // is unchanged. A tween with an update callback is watched by definition and steps in full.
    bool endsOnly() const { return _endsOnly; }
    Tween& setEndsOnly(bool endsOnly);

    // Seconds into the current run; negative while a delay is still running.
    double currentTime() const { return _currentTime; }
    double totalTime() const { return _totalTime; }
    // The eased progress of the last update.
    double progress() const { return _progress; }
    bool isComplete() const { return _currentTime >= _totalTime && _repeatCount == 1; }
    // True once the target has gone; the tween then does nothing more.
    bool isTargetGone() const { return _targetGone; }
    const void* targetKey() const { return _target.key(); }

    // Also used directly to jump ahead: a step that crosses runs plays each crossing in order
    // (updates, repeats, completion), exactly as small steps would.
    void advanceTime(double seconds) override;
    bool isFinished() const override { return _targetGone || isComplete(); }

private:
    friend class Juggler;
    // A wave's member leaving it continues as a tween of its own from where it is.
    friend class TweenWave;
    // advanceTime for a caller that holds the tween until the call is over (a clock keeps what
    // it advances alive until its own advance ends), so the tween need not hold itself.
    void advanceHeld(double seconds);

    struct Accessors {
        std::function<double()> getter;
        std::function<void(double)> setter;
    };
    struct Property {
        enum class Kind : std::uint8_t { Named, Field, Accessor };
        Kind kind = Kind::Named;
        bool hasStart = false;  // start values are read when the tween starts, not when it is built
        int id = ITweenTarget::UNKNOWN_PROPERTY;
        double startValue = 0;
        double endValue = 0;
        std::weak_ptr<double> field;
        double* fieldAddress = nullptr;  // valid while `field` has not expired
        std::unique_ptr<Accessors> accessors;  // only for Kind::Accessor, which is rare
    };
    // The properties in the order they were added: the first few inside the tween, the rest in
    // a list of their own. Nearly every tween moves at most five properties, and so allocates
    // nothing for them.
    class PropertyList {
    public:
        static constexpr std::size_t INLINE = 5;
        std::size_t size() const { return _inlineCount + _more.size(); }
        Property& operator[](std::size_t index) { return index < INLINE ? _inline[index] : _more[index - INLINE]; }
        // A new property, as default-made: the list never drops one, so an inline slot is
        // handed out only once.
        Property& add() {
            if (_inlineCount < INLINE) return _inline[_inlineCount++];
            return _more.emplace_back();
        }

    private:
        std::array<Property, INLINE> _inline;
        std::size_t _inlineCount = 0;
        std::vector<Property> _more;
    };

    Tween& setCallback(AnimationCallback& slot, std::function<void()> call);
    bool addNamed(int id, double endValue);
    // False when the target went away and the tween stopped.
    bool checkTarget();
    // For a target seen alive just before.
    bool applyRatio(double ratio);
    // The step's writes handed to the target at once; false when it takes them one at a time.
    bool applyAtOnce();

    AnimationTarget _target;
    ITweenTarget* _named;
    PropertyList _properties;
    // The easing: a built-in curve, called directly every step, else the std::function. A
    // built-in runs no code that could release the target; any other easing may.
    PlainTransition _plainTransition = nullptr;
    TransitionFunction _transitionFunction;
    std::string _transitionName;
    AnimationCallback _onStart, _onUpdate, _onRepeat, _onComplete;
    double _totalTime;
    double _currentTime = 0;
    double _delay = 0;
    double _repeatDelay = 0;
    double _progress = 0;
    int _repeatCount = 1;
    std::int64_t _currentCycle = -1;  // -1 until the first start; its parity picks the direction
    bool _reverse = false;
    bool _endsOnly = false;
    bool _targetGone = false;
    // After the first step of a tween of named properties only: the start values are read, so
    // the writes of a step can go to the target together.
    bool _writeAtOnce = false;
    bool _targetWritesSingly = false;
    // Set once a callback or accessor is given: code that may drop the last owner of the tween.
    bool _runsOutsideCode = false;
};

}  // namespace engine
