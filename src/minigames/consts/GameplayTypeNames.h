#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The gameplay types of a level and what wins and loses each.
class GameplayTypeNames {
public:
    GameplayTypeNames() = delete;

    static constexpr std::string_view TYPE_ABILITY = "ability";
    static constexpr std::string_view TYPE_GATHERING = "gathering";
    static constexpr std::string_view TYPE_DIGG = "digg";
    static constexpr std::string_view TYPE_CLEAR = "clear";

    static constexpr std::string_view WIN_HEALTH = "winHealth";
    static constexpr std::string_view WIN_GATHERING = "winGathering";
    static constexpr std::string_view WIN_DIGG = "winDigg";
    static constexpr std::string_view WIN_CLEAR = "winClear";

    static constexpr std::string_view LOSE_HEALTH = "loseHealth";
    static constexpr std::string_view LOSE_TURN = "loseTurn";
    static constexpr std::string_view LOSE_NO_MORE_MOVES = "loseNoMoreMoves";

    // Any text outside the four types reads as "ability": health decides, two combatants.
    static std::string_view getWinConditionByType(std::string_view gameplayType);
    static std::string_view getLoseConditionByType(std::string_view gameplayType);
    // The three puzzle types: one combatant, the solo layout.
    static bool getSoloModeByType(std::string_view gameplayType);
    static bool isPuzzleGame(std::string_view gameplayType);

    // Over the battle configuration's game-data record ("levelTypeId", "gameType"): the level
    // description is looked up in the resource store. False without a level description, false
    // in a "trial" game, otherwise whether the level's gameplay type allows an aura.
    static bool isAuraEnabled(const engine::Value& gameConfigData);
    // False without a level description, true in a "trial" game, false otherwise.
    static bool isPotionEnabled(const engine::Value& gameConfigData);
};

}  // namespace vortalis
