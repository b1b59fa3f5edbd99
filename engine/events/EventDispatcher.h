#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/ErrorBoundary.h"
#include "engine/events/Event.h"

namespace engine {

// Names one registration: 0 is no registration. Ids are unique for the whole run.
using ListenerId = std::uint64_t;

using EventListener = std::function<void(Event&)>;

// The identity of a keyed registration: an owner (whoever registers, usually `this`) and a
// handler tag (a member function pointer, or any number the owner picks). Within one event
// type a key registers once; a second add with the same key is ignored.
struct ListenerKey {
    const void* owner = nullptr;
    std::array<std::uintptr_t, 2> tag{};

    ListenerKey() = default;
    ListenerKey(const void* ownerPointer, std::uintptr_t handlerTag) : owner(ownerPointer), tag{handlerTag, 0} {}

    // The owner pointer is compared as given: register and remove through the same pointer
    // type (inside a class, its own `this`).
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    static ListenerKey of(const T* ownerPointer, M method) {
        static_assert(sizeof(M) <= sizeof(std::array<std::uintptr_t, 2>), "member pointer too large for a key");
        ListenerKey key;
        key.owner = static_cast<const void*>(ownerPointer);
        std::memcpy(key.tag.data(), &method, sizeof(M));
        return key;
    }

    friend bool operator==(const ListenerKey&, const ListenerKey&) = default;
};

namespace detail {

template <class M>
struct MemberCallArgument;
template <class C, class R, class A>
struct MemberCallArgument<R (C::*)(A) const> {
    using type = A;
};
template <class C, class R, class A>
struct MemberCallArgument<R (C::*)(A)> {
    using type = A;
};
template <class C, class R, class A>
struct MemberCallArgument<R (C::*)(A) const noexcept> {
    using type = A;
};
template <class C, class R, class A>
struct MemberCallArgument<R (C::*)(A) noexcept> {
    using type = A;
};

// Turns a callable into a listener. It may take `Event&`, nothing, or a reference to a
// subclass of Event; the last is called only for events of that class.
template <class F>
EventListener makeListener(F&& fn) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_invocable_v<Fn&, Event&>) {
        return EventListener(std::forward<F>(fn));
    } else if constexpr (std::is_invocable_v<Fn&>) {
        return [f = Fn(std::forward<F>(fn))](Event&) mutable { f(); };
    } else {
        using Arg = typename MemberCallArgument<decltype(&Fn::operator())>::type;
        using E = std::remove_cvref_t<Arg>;
        static_assert(std::is_base_of_v<Event, E>, "a listener takes Event&, a subclass of Event, or nothing");
        return [f = Fn(std::forward<F>(fn))](Event& e) mutable {
            if (auto* typed = dynamic_cast<E*>(&e)) f(*typed);
        };
    }
}

}  // namespace detail

// A listener list per event type, as every display object, the global bus and the board
// engines have.
//
// Registration. There are two kinds, and whoever adds removes (in its clean or dispose):
//  - anonymous: `addEventListener(type, fn)` registers every time it is called and returns a
//    new ListenerId; remove it by that id.
//  - keyed: `addEventListener(type, key, fn)`, or `addEventListener(type, this, &C::onXHandler)`
//    where the key is the owner and the member function. Adding a key that is already
//    registered for the type is ignored and returns the existing id. Remove by the same key,
//    by the id, or every registration of an owner at once with `removeEventListenersOf(owner)`.
//    Passing a std::shared_ptr as owner keeps only a weak reference: once the owner is gone
//    its handler is skipped quietly (remove it all the same).
//
// Dispatch is synchronous and calls, in registration order, the listeners registered for the
// type when the dispatch began: one added during the dispatch is first called by the next
// dispatch. A listener removed during the dispatch, before its turn, is not called by it:
// handlers routinely clean other objects, and calling a cleaned object's handler afterwards
// reaches freed state. A dispatcher whose users count on the snapshot for removals too turns
// that on with `setCallsListenersRemovedDuringDispatch(true)`;
// the removed handler's function object then stays alive until the dispatch ends.
//
// Lifetime. Removing a listener from inside itself is safe, as is destroying the dispatcher
// from a listener: the dispatch stops there and touches nothing of the dispatcher again. An
// exception thrown by a listener ends the dispatch and passes to the caller.
class EventDispatcher {
public:
    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    template <class F>
        requires(!std::is_member_function_pointer_v<std::decay_t<F>>)
    ListenerId addEventListener(std::string_view type, F&& listener) {
        return addRecord(type, nullptr, detail::makeListener(std::forward<F>(listener)));
    }

    template <class F>
    ListenerId addEventListener(std::string_view type, const ListenerKey& key, F&& listener) {
        return addRecord(type, &key, detail::makeListener(std::forward<F>(listener)));
    }

    // A member handler taking Event&, a subclass of Event (only that class is delivered) or nothing.
    // A key already registered builds no listener: a board makes every gem clickable again at
    // each turn, most of them already so.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    ListenerId addEventListener(std::string_view type, T* owner, M method) {
        ListenerKey key = ListenerKey::of(owner, method);
        if (ListenerId existing = keyedId(type, key)) return existing;
        return addRecord(type, &key, memberListener(owner, method));
    }

    // As above, holding the owner weakly: the handler does nothing once the owner is gone.
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    ListenerId addEventListener(std::string_view type, const std::shared_ptr<T>& owner, M method) {
        ListenerKey key = ListenerKey::of(owner.get(), method);
        if (ListenerId existing = keyedId(type, key)) return existing;
        // One function object holding the weak owner and the method, not one wrapping another:
        // every gem gets such a listener at every turn.
        return addRecord(type, &key, [weak = std::weak_ptr<T>(owner), method](Event& e) {
            if (auto alive = weak.lock()) callMember(alive.get(), method, e);
        });
    }

    bool removeEventListener(ListenerId id);
    bool removeEventListener(std::string_view type, const ListenerKey& key);
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    bool removeEventListener(std::string_view type, const T* owner, M method) {
        return removeEventListener(type, ListenerKey::of(owner, method));
    }
    // Every keyed registration of that owner, of every type; returns how many.
    std::size_t removeEventListenersOf(const void* owner);
    void removeEventListeners(std::string_view type);
    void removeEventListeners();

    bool hasEventListener(std::string_view type) const;
    bool hasEventListener(std::string_view type, const ListenerKey& key) const;
    bool hasEventListener(ListenerId id) const;

    // Sets the event's target to this dispatcher and calls the listeners (display objects
    // override it to bubble).
    virtual void dispatchEvent(Event& event);
    // Builds a plain event and dispatches it.
    void dispatchEventWith(std::string_view type, bool bubbles = false, Value data = {});

    void setCallsListenersRemovedDuringDispatch(bool calls);
    bool callsListenersRemovedDuringDispatch() const noexcept;

protected:
    // Calls this dispatcher's listeners of the event's type with currentTarget = this. The
    // target must already be set (see TargetScope).
    void invokeListeners(Event& event);

    // While alive, the event's target is `target` and its stop flags are clear; afterwards
    // the event is as before, so dispatching an event from inside its own listener is safe.
    class TargetScope {
    public:
        TargetScope(Event& event, EventDispatcher* target);
        ~TargetScope();
        TargetScope(const TargetScope&) = delete;
        TargetScope& operator=(const TargetScope&) = delete;

    private:
        Event& _event;
        EventDispatcher* _target;
        EventDispatcher* _currentTarget;
        bool _stopsPropagation;
        bool _stopsImmediately;
        // Names the event in the stack of an uncaught error that leaves this scope.
        ErrorBoundary::UnwindNote _unwindNote;
    };

private:
    struct Record;
    struct RecordDeleter;
    struct TypeList;
    struct Table;
    // A dispatcher's types are a few of the program's constants, told apart by their length and
    // their first and last characters: a few loads instead of hashing every character, on each
    // find that misses the recent ones. Names alike there only share a bucket.
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            const std::size_t size = s.size();
            std::uint64_t head = 0;
            std::uint64_t tail = 0;
            if (size >= sizeof head) {
                std::memcpy(&head, s.data(), sizeof head);
                std::memcpy(&tail, s.data() + size - sizeof tail, sizeof tail);
            } else if (size > 0) {
                std::memcpy(&head, s.data(), size);
            }
            const std::uint64_t mixed = head * 0x9E3779B97F4A7C15ULL ^ (tail + size) * 0xC2B2AE3D27D4EB4FULL;
            return static_cast<std::size_t>(mixed ^ mixed >> 29);
        }
    };

    // Calls a member handler taking Event&, a subclass of Event (only for that class) or nothing.
    template <class T, class M>
    static void callMember(T* owner, M method, Event& e) {
        if constexpr (std::is_invocable_v<M, T*>) {
            (owner->*method)();
        } else {
            using E = std::remove_cvref_t<typename detail::MemberCallArgument<M>::type>;
            static_assert(std::is_base_of_v<Event, E>, "a handler takes Event&, a subclass of Event, or nothing");
            if constexpr (std::is_same_v<E, Event>) {
                (owner->*method)(e);
            } else {
                if (auto* typed = dynamic_cast<E*>(&e)) (owner->*method)(*typed);
            }
        }
    }

    template <class T, class M>
    static EventListener memberListener(T* owner, M method) {
        return [owner, method](Event& e) { callMember(owner, method, e); };
    }

    // The id of the live registration of that key for the type, or 0.
    ListenerId keyedId(std::string_view type, const ListenerKey& key) const;

    ListenerId addRecord(std::string_view type, const ListenerKey* key, EventListener listener);
    Table& table();

    std::shared_ptr<Table> _table;  // created with the first listener; shared with running dispatches
};

}  // namespace engine
