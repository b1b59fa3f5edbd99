#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace engine {

class EventDispatcher;

// The shared copies of event type names. A program raises a fixed set of names, many of them
// longer than a string holds without allocating, and makes events of them every frame; each
// distinct name is copied once, at its first event, and kept for the whole run. Names made at
// run time (a name with a counter in it) could grow the set without end, so past a bound a name
// is no longer shared. Safe to use from any thread.
class EventType {
public:
    static constexpr std::size_t MOST_SHARED = 4096;

    // The shared copy of `name`, or nullptr once the bound is reached and `name` is not among
    // the shared ones. A returned copy stays valid and unchanged until the program ends.
    static const std::string* shared(std::string_view name);
};

// A named notification with a loose data value. Typed payloads are subclasses (TouchEvent,
// KeyboardEvent, the game's own events); listeners that name a subclass in their parameter
// only hear events of that class (see EventDispatcher).
//
// An event object may be dispatched more than once (a paused bus keeps it and delivers it
// later, a listener may forward it to another dispatcher): each dispatch sets target and the
// stop flags afresh and puts back the previous ones when it returns, so a forward made inside
// a listener leaves the outer dispatch as it was.
class Event {
public:
    // Names of the events the display tree raises itself.
    static constexpr std::string_view ADDED = "added";                        // bubbles
    static constexpr std::string_view REMOVED = "removed";                    // bubbles
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";        // to the whole subtree
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";  // to the whole subtree
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view TRIGGERED = "triggered";

    // A long type is held as the one shared copy of that name for the whole run (see EventType),
    // so making an event of it allocates nothing after the name's first event; a short one is
    // kept inside the event.
    explicit Event(std::string_view type, bool bubbles = false, Value data = {});
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    // A copy of the same class, for keeping an event beyond its dispatch.
    virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(*this); }

    const std::string& type() const noexcept { return _sharedType ? *_sharedType : _ownType; }
    bool bubbles() const noexcept { return _bubbles; }
    const Value& data() const noexcept { return _data; }
    void setData(Value data) { _data = std::move(data); }

    // Valid while the event is being dispatched: the dispatcher it was dispatched on, and the
    // one whose listeners are running now (an ancestor of the target while it bubbles).
    EventDispatcher* target() const noexcept { return _target; }
    EventDispatcher* currentTarget() const noexcept { return _currentTarget; }
    template <class T>
    T* targetAs() const {
        return dynamic_cast<T*>(_target);
    }
    template <class T>
    T* currentTargetAs() const {
        return dynamic_cast<T*>(_currentTarget);
    }

    // Stops the bubbling after the listeners of the current target have all run.
    void stopPropagation() noexcept { _stopsPropagation = true; }
    // Stops at once: no further listener of this dispatch is called, not even on this target.
    void stopImmediatePropagation() noexcept {
        _stopsPropagation = true;
        _stopsImmediately = true;
    }
    bool isPropagationStopped() const noexcept { return _stopsPropagation; }
    bool isImmediatePropagationStopped() const noexcept { return _stopsImmediately; }

    // A flag for the dispatcher's caller (the window asks whether Escape's default was refused).
    void preventDefault() noexcept { _defaultPrevented = true; }
    bool isDefaultPrevented() const noexcept { return _defaultPrevented; }

private:
    friend class EventDispatcher;

    // The shared copy of a long name; otherwise the name is the event's own.
    const std::string* _sharedType = nullptr;
    std::string _ownType;
    bool _bubbles;
    Value _data;
    EventDispatcher* _target = nullptr;
    EventDispatcher* _currentTarget = nullptr;
    bool _stopsPropagation = false;
    bool _stopsImmediately = false;
    bool _defaultPrevented = false;
};

}  // namespace engine
