#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vortalis {

class GameConfig;

// The battle configurations the play and practice tiles build. The levels are the game data's
// multiplayer levels: the moves level for battle type 1, the timed one for any other type.
class PlayConfigs {
public:
    PlayConfigs() = delete;

    // A hero-trial battle: timed, casual, "trial" set.
    static std::shared_ptr<GameConfig> trials();
    // A quick fight against a player: "aiTypeId" present and null, "fightType" "quickFight",
    // "login" the signed-in user's name.
    static std::shared_ptr<GameConfig> quickFight(std::int32_t battleType, std::int32_t battleMode);
    // A casual battle against the computer opponent given (none: "aiTypeId" is null), "practice" set.
    static std::shared_ptr<GameConfig> practice(std::int32_t battleType, const std::string& aiTypeId);

    // The type ids of the easy computer heroes among the player's items, in list order (not
    // critters, controlled by "ai", difficulty "easy").
    static std::vector<std::string> easyComputerHeroes();
    // One of them, each with the same chance, drawn from the platform's plain random source (the
    // seeded battle generator is never touched); empty when there is none.
    static std::string drawEasyComputerHero();

    static std::string levelTypeId(std::int32_t battleType);
};

}  // namespace vortalis
