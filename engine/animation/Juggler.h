#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/AnimationCallback.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/animation/DelayedCall.h"
#include "engine/animation/IAnimatable.h"
#include "engine/animation/PointerSet.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenWave.h"

namespace engine {

// A clock: holds animatables (tweens, delayed calls, clips, other clocks) and advances each by
// the time it is itself advanced. The root clock is advanced once per frame; named clocks hang
// off it and are attached and detached as whole groups.
//
// Rules that callbacks can rely on, since they run in the middle of an advance:
// - an object added during an advance first moves on the next one;
// - an object removed during an advance is not advanced again, not even later in this one;
// - a finished tween or delayed call is dropped right after it finishes, and `contains` already
//   denies it from inside its own completion callback;
// - callbacks may add, remove, purge, or drop the last owner of this clock: objects are released
//   only once the advance is over, and a clock owned by a shared_ptr keeps itself alive until
//   then (one that is not must outlive its own advance).
// A clock reached a second time within its own advance (a cycle of attachments) is skipped, so
// nothing moves twice in one frame; the cycle still holds both clocks until one side lets go.
class Juggler final : public IAnimatable, public std::enable_shared_from_this<Juggler> {
    enum class Kind : std::uint8_t { Other, Tween, DelayedCall, Clock, Wave };
    struct Slot {
        std::shared_ptr<IAnimatable> object;
        Kind kind;
        bool active;
    };

public:
    Juggler() = default;
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // Holds the object until it finishes or is removed. Adding what is already held keeps it
    // once; null, this clock itself and already finished objects are ignored.
    void add(std::shared_ptr<IAnimatable> object);
    // Removing what is not held does nothing.
    void remove(const IAnimatable* object);
    template <class T>
    void remove(const std::shared_ptr<T>& object) {
        remove(static_cast<const IAnimatable*>(object.get()));
    }
    template <class T>
    void remove(const std::weak_ptr<T>& handle) {
        if (auto object = handle.lock()) remove(static_cast<const IAnimatable*>(object.get()));
    }
    bool contains(const IAnimatable* object) const;
    template <class T>
    bool contains(const std::shared_ptr<T>& object) const {
        return contains(static_cast<const IAnimatable*>(object.get()));
    }
    template <class T>
    bool contains(const std::weak_ptr<T>& handle) const {
        auto object = handle.lock();
        return object && contains(static_cast<const IAnimatable*>(object.get()));
    }
    // Objects held. One that finished outside an advance (a cancelled call, a tween whose target
    // went) is counted until the next advance drops it.
    std::size_t size() const { return _members.size(); }

    // Tweens of a target (by its identity; see animationTargetKey).
    template <class T>
    void removeTweens(const T& target) {
        removeOfTarget(Kind::Tween, animationTargetKey(target));
    }
    template <class T>
    bool containsTweens(const T& target) const {
        return containsOfTarget(Kind::Tween, animationTargetKey(target));
    }
    // The unfinished tweens of a target, in the order they were added.
    template <class T>
    std::vector<std::shared_ptr<Tween>> tweensOf(const T& target) const {
        return tweensOfTarget(animationTargetKey(target));
    }
    // Delayed calls bound to a target with delayCallFor.
    template <class T>
    void removeDelayedCalls(const T& target) {
        removeOfTarget(Kind::DelayedCall, animationTargetKey(target));
    }
    template <class T>
    bool containsDelayedCalls(const T& target) const {
        return containsOfTarget(Kind::DelayedCall, animationTargetKey(target));
    }

    // Calls `function(args...)` once, `delay` seconds of this clock from now (0: on the next
    // advance). The arguments are stored by value.
    template <class F, class... Args>
    DelayedCallHandle delayCall(F&& function, double delay, Args&&... args) {
        return addCall(DelayedCall::create(bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...), delay),
                       1);
    }
    // The same on behalf of a shared target, held weakly: the call is skipped once the target is
    // gone, `removeDelayedCalls(target)` cancels it, and a member function is called on the target.
    template <class T, class F, class... Args>
    DelayedCallHandle delayCallFor(const std::shared_ptr<T>& target, F&& function, double delay, Args&&... args) {
        return addCall(DelayedCall::create(bindAnimationCallOn(target, std::forward<F>(function), std::forward<Args>(args)...),
                                           delay, AnimationTarget(target)),
                       1);
    }
    // Calls `function(args...)` every `interval` seconds, `repeatCount` times (0: for ever).
    template <class F, class... Args>
    DelayedCallHandle repeatCall(F&& function, double interval, int repeatCount = 0, Args&&... args) {
        return addCall(
            DelayedCall::create(bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...), interval),
            repeatCount);
    }

    // Builds a tween of named properties and adds it. Names the target does not know are skipped
    // (Tween::animate reports them). The returned pointer is for configuring the tween
    // (callbacks, delay, repeats); keep a weak_ptr if it must be reached later.
    template <class T>
    std::shared_ptr<Tween> tween(const std::shared_ptr<T>& target, double time,
                                 std::initializer_list<std::pair<std::string_view, double>> properties,
                                 std::string_view transition = Transitions::LINEAR) {
        auto created = Tween::create(target, time, transition);
        for (const auto& [name, endValue] : properties) created->animate(name, endValue);
        add(created);
        return created;
    }

    // Drops everything the clock holds: tweens, delayed calls, attached clocks and every other
    // object; none of it runs again.
    void purge();

    void advanceTime(double seconds) override;
    // Seconds this clock has been advanced by, in total.
    double elapsedTime() const { return _elapsedTime; }

private:
    friend class FixedStepClock;
    // advanceTime for a clock held by the clock advancing it, which keeps it alive until its own
    // advance is over: the clock need not hold itself.
    void advanceHeld(double seconds);
    DelayedCallHandle addCall(std::shared_ptr<DelayedCall> call, int repeatCount);
    // Tweens or delayed calls whose target has that key.
    void removeOfTarget(Kind kind, const void* key);
    // Tweens and delayed calls whose target has one of the keys.
    void removeBoundTo(std::span<const void* const> keys);
    friend void removeAnimationsBoundTo(std::span<const void* const> targetKeys);
    bool containsOfTarget(Kind kind, const void* key) const;
    std::vector<std::shared_ptr<Tween>> tweensOfTarget(const void* key) const;
    bool slotMatches(const Slot& slot, Kind kind, const void* key) const;
    void deactivate(Slot& slot);
    // Removes inactive slots, keeping the order of the rest; outside an advance only.
    void compact();

    std::vector<Slot> _slots;
    PointerSet _members;  // the objects of the active slots
    std::vector<std::shared_ptr<IAnimatable>> _released;  // reused by compact
    double _elapsedTime = 0;
    bool _advancing = false;
    bool _hasInactive = false;
    // A shared owner was seen by an advance (see advanceTime).
    bool _sharedOwned = false;
};

}  // namespace engine
