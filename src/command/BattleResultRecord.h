#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class GameConfig;
class Player;
class Stats;

// The result record "battleData" that a finished battle reports to the server ("GameEnd",
// "CompleteBotMatch", "CompleteTrialLevel"). It is always written from this device's side:
// "challenger" is the player of this device, "challenged" the other. A human side (every side
// of a PvP battle, and the user) names its user id, hero, aura, potions and whether it conceded;
// a computer side names the computer hero instead; both carry the battle's statistics.
class BattleResultRecord {
public:
    struct Battle {
        const GameConfig* config = nullptr;
        // The battle's players in their order (this device's first).
        std::vector<std::shared_ptr<Player>> players;
        const Stats* stats = nullptr;
        bool pvp = false;
        bool won = false;
        bool concede = false;
        // The signed-in user's id, for a side record without "id".
        engine::Value signedInUserId;
        // The match type of a gem type ("blockMatchType"); empty when unknown.
        std::function<std::string(const std::string& gemType)> matchTypeOf;
    };

    static engine::Value build(const Battle& battle);
    // "2.5": matches per turn with exactly one fractional digit.
    static std::string averageText(double matches, double turns);
};

}  // namespace vortalis
