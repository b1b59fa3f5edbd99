/*
 * Sets out how player input is switched on and off: gems are made clickable or unclickable in
 * lists, and input as a whole can be locked and unlocked.
 */
#pragma once

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IGameEngine;

// Turns the local player's touches on gems into swap requests.
class IUserActionController {
public:
    virtual ~IUserActionController() = default;

    virtual void init() = 0;
    virtual void makeClickable(const BlockList& blocks) = 0;
    virtual void makeUnclickable(const BlockList& blocks, bool overrideBlocking = false) = 0;
    virtual void clean() = 0;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    virtual bool noBlockingLogic() const = 0;
    // When true, makeUnclickable leaves the gems clickable unless its overrideBlocking is set.
    virtual void setNoBlockingLogic(bool value) = 0;
    virtual void setEngine(IGameEngine* engine) = 0;
};

}  // namespace vortalis
