#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// The identity clocks find an object's tweens and delayed calls by. A polymorphic object is
// keyed by its most-derived address, so a tween made on a shared_ptr<Image> is found again from
// `this` inside a base class, or through any other base.
template <class T>
const void* animationTargetKey(const T* target) {
    if constexpr (std::is_polymorphic_v<T>)
        return target ? dynamic_cast<const void*>(target) : nullptr;
    else
        return target;
}

template <class T>
const void* animationTargetKey(const std::shared_ptr<T>& target) {
    return animationTargetKey(target.get());
}

// A target that remembers whether a tween or a delayed call was ever bound to it, so that its
// end need not search every clock for animations when none ever was (a board disposes
// thousands of gem parts a match that nothing animated). It is never cleared: an animation
// that ended may have left its clock only at the next step.
class AnimationBindable {
public:
    bool everBoundToAnimation() const { return _everBound; }

protected:
    AnimationBindable() = default;
    AnimationBindable(const AnimationBindable&) = default;
    AnimationBindable& operator=(const AnimationBindable&) = default;
    ~AnimationBindable() = default;

private:
    friend class AnimationTarget;
    mutable bool _everBound = false;
};

// What a tween or delayed call works on: held weakly, so the animation can tell that its target
// is gone and end without touching freed memory. An unbound target (none given) never goes.
class AnimationTarget {
public:
    AnimationTarget() = default;
    template <class T>
    explicit AnimationTarget(const std::shared_ptr<T>& target)
        : _key(animationTargetKey(target)), _life(target), _bound(target != nullptr) {
        if constexpr (std::is_base_of_v<AnimationBindable, T>) {
            if (target) static_cast<const AnimationBindable&>(*target)._everBound = true;
        } else if constexpr (std::is_polymorphic_v<T> && !std::is_final_v<T>) {
            // Reached through another base (an interface): the object may still be one. A final
            // class that is not one cannot be (every board animation makes a tween on one).
            if (const auto* bindable = dynamic_cast<const AnimationBindable*>(target.get())) bindable->_everBound = true;
        }
    }

    const void* key() const { return _key; }
    bool isBound() const { return _bound; }
    bool isGone() const { return _bound && _life.expired(); }
    // Holds the target alive while it is being written to; empty when gone or unbound.
    std::shared_ptr<const void> lock() const { return _life.lock(); }

private:
    const void* _key = nullptr;
    std::weak_ptr<const void> _life;
    bool _bound = false;
};

}  // namespace engine
