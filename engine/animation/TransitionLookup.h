#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/animation/Transitions.h"

namespace engine {

// A named easing looked up once, for a maker of many tweens with one easing (a board starts a
// dozen drops every move): a tween given it takes the easing without the lookup by name. It
// stands for the easings as they were when it was made; once an easing is registered or the set
// reset, a tween given it looks its name up again, so it never eases by a replaced curve.
class TransitionLookup {
public:
    // No name, looked up by none: a tween given it is linear, as for an unknown name.
    TransitionLookup() = default;
    explicit TransitionLookup(std::string_view name);

    // The name as asked for, known or not.
    const std::string& name() const { return _name; }
    // False once the easings changed since the lookup.
    bool current() const { return _version == Transitions::version(); }

private:
    friend class Tween;
    friend class TweenWave;
    std::string _name;
    const TransitionFunction* _function = nullptr;
    PlainTransition _plain = nullptr;
    bool _found = false;
    // Never current when made by default: no easing was looked up.
    std::uint64_t _version = UINT64_MAX;
};

}  // namespace engine
