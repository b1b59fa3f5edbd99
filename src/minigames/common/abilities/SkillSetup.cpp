/*
 * Assembles a player's skill list in a fixed order: skills from the texts, then the aura, then
 * potions. Each type id is resolved to a description, whose behaviour supplies the outcome
 * entries, and each entry used becomes one ability of the matching class. Ids that cannot be
 * resolved are logged and passed over, so one bad id does not stop the rest.
 */
#include "minigames/common/abilities/SkillSetup.h"

#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/abilities/AuraAbility.h"
#include "minigames/common/abilities/PassiveAbility.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/consts/UseTypeNames.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/AuraBehavior.h"
#include "socialTemplate/resources/behaviors/PotionBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
// A missing resource manager is reported like an unknown type id. The call logs without throwing,
// so callers must test the result for null.
std::shared_ptr<ResourceDescription> describedOrLogged(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    auto description = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    if (!description) {
        Debug::error(std::string(SkillSetup::MISSING_SKILL) + std::string(typeId), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
    }
    return description;
}

bool castUseType(std::string_view useType) {
    return useType == UseTypeNames::OFFFENSIVE || useType == UseTypeNames::CONTROL ||
           useType == UseTypeNames::DEFENSIVE || useType == UseTypeNames::ULTIMATE;
}
}  // namespace

// The active flag filters just the skill texts; an aura or potion id is processed whenever it is
// passed, whatever the flag says.
std::vector<std::shared_ptr<Skill>> SkillSetup::createSkillsForPlayer(bool active, const std::vector<std::string>& skillTexts,
                                                                     MinigameManager* minigame, bool movesBasedBattle,
                                                                     const std::string& auraId,
                                                                     const std::vector<std::string>& potionIds) {
    std::vector<std::shared_ptr<Skill>> skills;
    const std::string_view gameMode = movesBasedBattle ? GAME_MODE_OF_MOVES_BATTLE : GAME_MODE_OF_TIME_BATTLE;
    for (const std::string& text : skillTexts) {
        Skill::Reference reference = Skill::parseReference(text);
        auto description = describedOrLogged(reference.typeId);
        const SkillBehavior* behavior = description ? description->skillBehavior().get() : nullptr;
        // A description that exists but has no skill behaviour is skipped without a log entry,
        // unlike a missing description.
        if (!behavior) continue;
        std::string useType = behavior->useType().value_or("");
        // The comparison drops a skill when being passive equals active. With active true,
        // "passive" gives true == true and is skipped, while "control" gives false == true and
        // stays; with active false the two outcomes swap.
        if (useType == UseTypeNames::RAGE || (useType == UseTypeNames::PASSIVE) == active) continue;
        auto skill = std::make_shared<Skill>(description, useType, reference.preCharged);
        const engine::Value& outcome = behavior->outcomeData();
        for (std::size_t index = 0; index < outcome.size(); ++index) {
            // Skipped entries leave no gap in the ability list: if entry 1 of 0, 1 and 2 is left
            // out, entry 2 becomes ability 1. The original index still goes to PassiveAbility,
            // which looks up the entry itself.
            if (!behavior->outcomeIsActiveInGameMode(index, gameMode)) continue;
            if (castUseType(useType)) {
                skill->abilities().push_back(ActiveAbility::create(reference.typeId, useType, minigame, outcome.at(index)));
            } else if (useType == UseTypeNames::PASSIVE) {
                skill->abilities().push_back(std::make_shared<PassiveAbility>(*behavior, minigame, index));
            }
        }
        // The skill is added even when no entry produced an ability, so its ability list may be
        // empty.
        skills.push_back(std::move(skill));
    }
    if (!auraId.empty()) {
        if (auto description = describedOrLogged(auraId); description && description->auraBehavior()) {
            auto aura = std::make_shared<Skill>(description, std::string(UseTypeNames::AURA), 0);
            for (std::size_t index = 0; index < description->auraBehavior()->outcomeData().size(); ++index) {
                aura->abilities().push_back(std::make_shared<AuraAbility>(description, minigame, index));
            }
            skills.push_back(std::move(aura));
        }
    }
    for (const std::string& potionId : potionIds) {
        // Checked before the lookup, so an empty potion slot does not log a missing description.
        if (potionId.empty() || potionId == NO_POTION) continue;
        auto description = describedOrLogged(potionId);
        if (!description || !description->potionBehavior()) continue;
        auto potion = std::make_shared<Skill>(description, std::string(UseTypeNames::POTION), 0);
        // Potions are never filtered by game mode.
        const engine::Value& outcome = description->potionBehavior()->outcomeData();
        for (std::size_t index = 0; index < outcome.size(); ++index) {
            potion->abilities().push_back(
                ActiveAbility::create(potionId, std::string(UseTypeNames::POTION), minigame, outcome.at(index)));
        }
        skills.push_back(std::move(potion));
    }
    return skills;
}

}  // namespace vortalis
