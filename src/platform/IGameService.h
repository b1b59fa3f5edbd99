#pragma once

#include <cstdint>
#include <string>

namespace vortalis {

// The platform's game service as the game reports to it: leaderboard scores. A phone edition's
// platform layer would give the phone's own; this desktop program reports to the game's own
// master server, which plays the service (ServerGameService).
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual bool supported() const = 0;
    // The player is signed in to the service, so reports reach it.
    virtual bool signedIn() const = 0;
    // The service keeps the player's best score on the board; what it answers is only logged.
    virtual void submitScore(const std::string& leaderboard, std::int32_t value) = 0;
};

}  // namespace vortalis
