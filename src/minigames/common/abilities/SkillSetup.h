#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

class MinigameManager;
class Skill;

// Builds a player's skills with their abilities from the game data, as the battle set-up does:
// cast abilities for the spell slots, passive abilities for passive skills, aura abilities for
// the equipped aura and cast abilities of use type "potion" for potions.
class SkillSetup {
public:
    SkillSetup() = delete;

    static constexpr std::string_view MISSING_SKILL = "Missing Skill Description: ";
    static constexpr std::string_view NO_POTION = "none";
    // The outcome entries a battle uses: a moves-limited battle asks for "time", every other
    // battle for "moves" (entries marked "ANY" or unmarked serve both).
    static constexpr std::string_view GAME_MODE_OF_MOVES_BATTLE = "time";
    static constexpr std::string_view GAME_MODE_OF_TIME_BATTLE = "moves";

    // skillTexts: type ids, each optionally followed by a colon and the pre-charged fraction.
    // With active true the skills that are not "passive" (then the potions); with active false
    // the "passive" ones (then the aura). "rage" skills never. A type id without description is
    // logged and skipped.
    static std::vector<std::shared_ptr<Skill>> createSkillsForPlayer(bool active, const std::vector<std::string>& skillTexts,
                                                                     MinigameManager* minigame, bool movesBasedBattle,
                                                                     const std::string& auraId = {},
                                                                     const std::vector<std::string>& potionIds = {});
};

}  // namespace vortalis
