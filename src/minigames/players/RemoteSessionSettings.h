#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

class Player;

// The battle scene's record of a player-versus-player battle.
struct RemoteSessionSettings {
    // This device hosts: its hero moves first.
    bool host = false;
    // The match seed of the battle configuration.
    std::int32_t boardCreationSeed1 = 0;
    // The game server has reported that both clients are ready.
    bool opponentReady = false;
    // The players that wait for that report before the battle starts.
    std::shared_ptr<Player> first;
    std::shared_ptr<Player> second;
    // Declared for the server's record; the battle leaves them unset.
    std::int32_t boardCreationSeed2 = 0;
    engine::Value remotePlayerGameData;
    std::string opponentBuildVersion;
};

}  // namespace vortalis
