#include "engine/animation/Juggler.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <vector>

#include "engine/animation/AnimationRegistry.h"
#include "engine/core/ErrorBoundary.h"

namespace engine {

namespace {
// Every clock that has held something and still lives. One thread: no locking. Never destroyed:
// a clock owned by another static (the game's named clocks) dies at exit after a static list
// here would, and its destructor still takes itself off the list.
std::vector<Juggler*>& liveClocks() {
    static auto* clocks = new std::vector<Juggler*>();
    return *clocks;
}

// Runs `remove` on every live clock that holds something, as it stands when the walk begins.
template <class Remove>
void removeFromLiveClocks(Remove remove) {
    // Copied: a destructor run by a removal may create or destroy a clock. On the stack for the
    // usual handful of clocks: every disposed display object, and every part a gem pool keeps,
    // comes here.
    constexpr std::size_t ON_STACK = 16;
    const std::vector<Juggler*>& current = liveClocks();
    std::array<Juggler*, ON_STACK> onStack{};
    std::vector<Juggler*> onHeap;
    const std::size_t count = current.size();
    Juggler* const* first = onStack.data();
    if (count <= ON_STACK) {
        std::copy(current.begin(), current.end(), onStack.begin());
    } else {
        onHeap = current;
        first = onHeap.data();
    }
    for (std::size_t index = 0; index < count; ++index) {
        Juggler* clock = first[index];
        const auto& live = liveClocks();
        if (std::find(live.begin(), live.end(), clock) == live.end() || clock->size() == 0) continue;
        remove(*clock);
    }
}

}  // namespace

void removeAnimationsBoundTo(const void* targetKey) {
    if (!targetKey) return;
    // One walk of each clock for both kinds: every disposed display object comes here.
    removeAnimationsBoundTo(std::span<const void* const>(&targetKey, 1));
}

void removeAnimationsBoundTo(std::span<const void* const> targetKeys) {
    if (std::none_of(targetKeys.begin(), targetKeys.end(), [](const void* key) { return key != nullptr; })) return;
    removeFromLiveClocks([targetKeys](Juggler& clock) { clock.removeBoundTo(targetKeys); });
}

Juggler::~Juggler() {
    auto& clocks = liveClocks();
    clocks.erase(std::remove(clocks.begin(), clocks.end(), this), clocks.end());
    // Destructors of the held objects may call back into this clock; let them find it empty.
    auto slots = std::move(_slots);
    _slots.clear();
    _members.clear();
}

void Juggler::add(std::shared_ptr<IAnimatable> object) {
    if (!object || object.get() == this || object->isFinished()) return;
    if (_slots.empty()) {
        auto& clocks = liveClocks();
        if (std::find(clocks.begin(), clocks.end(), this) == clocks.end()) clocks.push_back(this);
    }
    if (!_members.insert(object.get())) return;
    // Both classes are final: the exact type tells, without the walk of a dynamic_cast.
    const IAnimatable& held = *object;
    const std::type_info& type = typeid(held);
    Kind kind = Kind::Other;
    if (type == typeid(Tween))
        kind = Kind::Tween;
    else if (type == typeid(DelayedCall))
        kind = Kind::DelayedCall;
    else if (type == typeid(Juggler))
        kind = Kind::Clock;
    else if (type == typeid(TweenWave))
        kind = Kind::Wave;
    _slots.push_back(Slot{std::move(object), kind, true});
}

void Juggler::remove(const IAnimatable* object) {
    if (!object || !_members.contains(object)) return;
    for (Slot& slot : _slots) {
        if (slot.active && slot.object.get() == object) {
            deactivate(slot);
            break;
        }
    }
    compact();
}

bool Juggler::contains(const IAnimatable* object) const {
    return object && _members.contains(object) && !object->isFinished();
}

DelayedCallHandle Juggler::addCall(std::shared_ptr<DelayedCall> call, int repeatCount) {
    call->setRepeatCount(repeatCount);
    DelayedCallHandle handle = call;
    add(std::move(call));
    return handle;
}

bool Juggler::slotMatches(const Slot& slot, Kind kind, const void* key) const {
    if (!slot.active || slot.kind != kind) return false;
    if (kind == Kind::Tween) return static_cast<const Tween*>(slot.object.get())->targetKey() == key;
    return static_cast<const DelayedCall*>(slot.object.get())->targetKey() == key;
}

void Juggler::removeOfTarget(Kind kind, const void* key) {
    if (!key) return;
    for (Slot& slot : _slots)
        if (slotMatches(slot, kind, key)) deactivate(slot);
    compact();
}

void Juggler::removeBoundTo(std::span<const void* const> keys) {
    for (Slot& slot : _slots) {
        // Only tweens and delayed calls are bound to a target; an attached clock is neither.
        if (!slot.active || (slot.kind != Kind::Tween && slot.kind != Kind::DelayedCall)) continue;
        const void* bound = slot.kind == Kind::Tween ? static_cast<const Tween*>(slot.object.get())->targetKey()
                                                     : static_cast<const DelayedCall*>(slot.object.get())->targetKey();
        if (bound && std::find(keys.begin(), keys.end(), bound) != keys.end()) deactivate(slot);
    }
    compact();
}

bool Juggler::containsOfTarget(Kind kind, const void* key) const {
    if (!key) return false;
    return std::any_of(_slots.begin(), _slots.end(), [&](const Slot& slot) {
        return slotMatches(slot, kind, key) && !slot.object->isFinished();
    });
}

std::vector<std::shared_ptr<Tween>> Juggler::tweensOfTarget(const void* key) const {
    std::vector<std::shared_ptr<Tween>> found;
    if (!key) return found;
    for (const Slot& slot : _slots)
        if (slotMatches(slot, Kind::Tween, key) && !slot.object->isFinished())
            found.push_back(std::static_pointer_cast<Tween>(slot.object));
    return found;
}

void Juggler::purge() {
    for (Slot& slot : _slots)
        if (slot.active) deactivate(slot);
    compact();
}

void Juggler::deactivate(Slot& slot) {
    // The object stays in its slot, alive, until compact: it may be the one running right now.
    slot.active = false;
    _members.erase(slot.object.get());
    _hasInactive = true;
}

void Juggler::compact() {
    if (_advancing || !_hasInactive) return;
    _hasInactive = false;
    std::vector<std::shared_ptr<IAnimatable>> released;
    released.swap(_released);
    std::size_t kept = 0;
    for (std::size_t index = 0; index < _slots.size(); ++index) {
        Slot& slot = _slots[index];
        if (!slot.active) {
            released.push_back(std::move(slot.object));
        } else {
            if (kept != index) _slots[kept] = std::move(slot);
            ++kept;
        }
    }
    _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(kept), _slots.end());
    // Only now, with the clock consistent again, may the released objects die: their
    // destructors may call back into this clock.
    released.clear();
    if (_released.capacity() < released.capacity()) _released.swap(released);
}

void Juggler::advanceTime(double seconds) {
    if (_advancing) return;
    // A callback may drop the last owner of this clock; it must outlive its own advance. Once
    // owned, the clock takes its hold straight from its owners: copying the weak reference to
    // lock it and letting the copy go cost more than the hold itself, every frame.
    std::shared_ptr<Juggler> self;
    if (_sharedOwned) {
        try {
            self = shared_from_this();
        } catch (const std::bad_weak_ptr&) {
            // Its owners let go of it and left it alive (an owner that never deletes).
            _sharedOwned = false;
        }
    } else {
        self = weak_from_this().lock();
        _sharedOwned = self != nullptr;
    }
    advanceHeld(seconds);
}

void Juggler::advanceHeld(double seconds) {
    if (_advancing) return;
    if (!(seconds > 0)) seconds = 0;
    _elapsedTime += seconds;
    // Holding nothing, the clock only counts the time: a battle's fighters' and tutorial's
    // clocks stand empty through most of its steps.
    if (_slots.empty()) return;
    _advancing = true;
    // An error that leaves a callback must not leave the clock marked as advancing: it would
    // never advance again.
    struct AdvanceScope {
        Juggler& juggler;
        ~AdvanceScope() {
            juggler._advancing = false;
            // Most advances finish nothing: no call for them.
            if (juggler._hasInactive) juggler.compact();
        }
    } scope{*this};
    // A step that only lets time pass, for a tween: one still in its delay after the step, or
    // one that writes at its ends only, inside its run and still inside it after the step; its
    // target alive. It ends here, where the tween's own step would come to the same time and do
    // nothing else, so it needs neither that walk nor the error boundary; a headless board's
    // tweens spend most of their steps so. False, with nothing changed, for any other step.
    const auto passQuietly = [seconds](Tween& tween) {
        if (!(seconds > 0) || tween._targetGone) return false;
        const double next = tween._currentTime + seconds;
        if (tween._currentTime > 0) {
            if (!tween._endsOnly || tween._onUpdate || seconds > tween._totalTime - tween._currentTime ||
                next >= tween._totalTime - ANIMATION_TIME_TOLERANCE)
                return false;
        } else if (!(next <= 0)) {
            return false;
        }
        if (tween._target.isGone()) return false;
        tween._currentTime = next;
        return true;
    };
    // Slots appended by callbacks lie beyond this count and wait for the next advance.
    const std::size_t count = _slots.size();
    for (std::size_t index = 0; index < count; ++index) {
        const Slot& slot = _slots[index];
        if (!slot.active) continue;
        IAnimatable* object = slot.object.get();
        const Kind kind = slot.kind;
        // These run no code of anyone's: no boundary needed, and the object goes on.
        switch (kind) {
            case Kind::Tween:
                if (passQuietly(*static_cast<Tween*>(object))) continue;
                break;
            case Kind::DelayedCall:
                if (static_cast<DelayedCall*>(object)->passQuietly(seconds)) continue;
                break;
            case Kind::Wave:
                if (static_cast<TweenWave*>(object)->passQuietly(seconds)) continue;
                break;
            case Kind::Clock: {
                // The slot holds the attached clock until this advance is over. Each of its objects
                // runs inside its own boundary, and a clock never finishes, so it needs none here.
                auto* clock = static_cast<Juggler*>(object);
                // One that holds nothing only counts the time, as its own advance would (`seconds`
                // is already at least 0): a battle's tutorial clock stands empty all battle long.
                if (clock->_slots.empty() && !clock->_advancing)
                    clock->_elapsedTime += seconds;
                else
                    clock->advanceHeld(seconds);
                continue;
            }
            case Kind::Other:
                break;
        }
        // The slot holds the object until compact, after this advance.
        bool finished = false;
        // One failing callback ends its own object's step only; the others still run. The
        // unit's name is a constant: no length to count on every step.
        static constexpr std::string_view TWEEN_UNIT = "tween";
        static constexpr std::string_view CALL_UNIT = "delayed call";
        const bool failed = ErrorBoundary::run(kind == Kind::Tween || kind == Kind::Wave ? TWEEN_UNIT : CALL_UNIT, [&] {
            if (kind == Kind::Tween) {
                auto* tween = static_cast<Tween*>(object);
                tween->advanceHeld(seconds);
                finished = tween->isFinished();
            } else {
                object->advanceTime(seconds);
                finished = object->isFinished();
            }
        });
        // A failed object is taken off: run again, it would most likely fail every frame.
        if (failed) finished = true;
        // Re-read the slot: callbacks may have grown the vector or removed this object.
        if (finished && _slots[index].active) deactivate(_slots[index]);
    }
}

}  // namespace engine
