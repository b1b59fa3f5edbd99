#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

// A callback slot of a tween or delayed call. The call runs on a moved-out copy, so a callback
// may replace or clear its own slot (or reset the whole animation) without destroying the
// closure it is running in; the copy goes back only if nobody assigned the slot meanwhile.
// Moving a std::function allocates nothing, so calling costs nothing per frame.
class AnimationCallback {
public:
    void assign(std::function<void()> function) {
        _function = std::move(function);
        ++_version;
    }
    explicit operator bool() const { return static_cast<bool>(_function); }

    void invoke() {
        if (!_function) return;
        std::function<void()> running = std::move(_function);
        _function = nullptr;
        const std::uint32_t version = _version;
        running();
        if (_version == version) _function = std::move(running);
    }

private:
    std::function<void()> _function;
    std::uint32_t _version = 0;
};

// A function and its arguments, stored by value, as one call without parameters.
template <class F, class... Args>
std::function<void()> bindAnimationCall(F&& function, Args&&... args) {
    if constexpr (sizeof...(Args) == 0 && std::is_constructible_v<std::function<void()>, F&&>) {
        return std::function<void()>(std::forward<F>(function));
    } else {
        return [function = std::forward<F>(function), ... bound = std::forward<Args>(args)]() mutable {
            std::invoke(function, bound...);
        };
    }
}

// The same, for a call on behalf of a shared object: a member function is called on that object
// (reached weakly, skipped once it is gone); a free function is simply bound.
template <class T, class F, class... Args>
std::function<void()> bindAnimationCallOn(const std::shared_ptr<T>& target, F&& function, Args&&... args) {
    if constexpr (std::is_member_function_pointer_v<std::decay_t<F>>) {
        return [weak = std::weak_ptr<T>(target), function, ... bound = std::forward<Args>(args)]() mutable {
            if (auto locked = weak.lock()) std::invoke(function, locked.get(), bound...);
        };
    } else {
        return bindAnimationCall(std::forward<F>(function), std::forward<Args>(args)...);
    }
}

}  // namespace engine
