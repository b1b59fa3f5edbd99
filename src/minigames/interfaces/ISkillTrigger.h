#pragma once

#include <functional>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// A trigger that chooses a target for a skill action (a board cell for a targeted spell) and
// reports the choice by calling its user back.
class ISkillTrigger {
public:
    using Callback = std::function<void()>;

    virtual ~ISkillTrigger() = default;

    // Ends the trigger and releases everything it shows or listens to.
    virtual void clean() = 0;
    // Ends the trigger without a choice.
    virtual void abort() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The chosen cell; nullptr before a choice and after clean.
    virtual NodePtr triggerParams() const = 0;
    // Starts; the callback is called without arguments once the result is ready.
    virtual void trigger(Callback callback) = 0;
};

}  // namespace vortalis
