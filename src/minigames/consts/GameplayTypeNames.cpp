/*
 * Turns a level's gameplay type into its win rule, lose rule and solo mode, and decides from the
 * battle configuration whether auras and potions are available. The type mappings are plain text
 * comparisons with a fallback, while the two configuration checks first resolve the level through
 * the resource store. Auras and potions are never both enabled, since a trial game switches the
 * first off and the second on.
 */
#include "minigames/consts/GameplayTypeNames.h"

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {

// The level description named by the configuration's "levelTypeId", or nullptr.
std::shared_ptr<ResourceDescription> levelDescription(const engine::Value& gameConfigData) {
    const engine::Value levelTypeId = gameConfigData.get("levelTypeId");
    // A missing or non-text id counts as no level, which makes both checks answer false.
    if (!levelTypeId.isString()) return nullptr;
    ResourceManager* store = ResourceManager::instance();
    return store ? store->getResourceDescriptionByTypeId(levelTypeId.string()) : nullptr;
}

bool isTrial(const engine::Value& gameConfigData) {
    const engine::Value gameType = gameConfigData.get("gameType");
    return gameType.isString() && gameType.string() == "trial";
}

}  // namespace

std::string_view GameplayTypeNames::getWinConditionByType(std::string_view gameplayType) {
    if (gameplayType == TYPE_GATHERING) return WIN_GATHERING;
    if (gameplayType == TYPE_DIGG) return WIN_DIGG;
    if (gameplayType == TYPE_CLEAR) return WIN_CLEAR;
    return WIN_HEALTH;
}

std::string_view GameplayTypeNames::getLoseConditionByType(std::string_view gameplayType) {
    // Gathering and dig levels have different win rules but share this lose rule.
    if (gameplayType == TYPE_GATHERING || gameplayType == TYPE_DIGG) return LOSE_TURN;
    if (gameplayType == TYPE_CLEAR) return LOSE_NO_MORE_MOVES;
    return LOSE_HEALTH;
}

bool GameplayTypeNames::getSoloModeByType(std::string_view gameplayType) {
    return gameplayType == TYPE_GATHERING || gameplayType == TYPE_DIGG || gameplayType == TYPE_CLEAR;
}

bool GameplayTypeNames::isPuzzleGame(std::string_view gameplayType) { return getSoloModeByType(gameplayType); }

bool GameplayTypeNames::isAuraEnabled(const engine::Value& gameConfigData) {
    const auto level = levelDescription(gameConfigData);
    if (!level) return false;
    if (isTrial(gameConfigData)) return false;
    // A level without a behavior passes an empty text, which is no puzzle type, so auras stay
    // enabled outside trials.
    const auto& behavior = level->levelBehavior();
    return !getSoloModeByType(behavior ? std::string_view(behavior->gameplayType()) : std::string_view());
}

bool GameplayTypeNames::isPotionEnabled(const engine::Value& gameConfigData) {
    if (!levelDescription(gameConfigData)) return false;
    return isTrial(gameConfigData);
}

}  // namespace vortalis
