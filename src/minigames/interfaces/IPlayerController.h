#pragma once

#include <memory>

namespace vortalis {

class Player;

// A player driven by something other than the local user (the computer opponent). The player
// owns its controller and cleans it; the controller refers back to its players weakly, so a
// pending decision never keeps a finished battle alive.
class IPlayerController {
public:
    virtual ~IPlayerController() = default;

    // Decides and plays one move or spell; does nothing while a decision is pending.
    virtual void requestSolution() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Cancels a pending decision and drops the controller's references to the battle.
    virtual void clean() = 0;
    // Drops a decision that has not been carried out yet.
    virtual void disable() = 0;
    // The other player.
    virtual void setOpponent(const std::shared_ptr<Player>& opponent) = 0;
    // The controlled player.
    virtual void setPlayer(const std::shared_ptr<Player>& player) = 0;
};

}  // namespace vortalis
