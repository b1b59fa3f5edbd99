/*
 * Reads a hero's battle statistics from a record and works out experience progress from fields
 * that other code sets directly.
 */
#include "socialTemplate/resources/components/HeroComponent.h"

#include <cstdint>

#include "socialTemplate/resources/components/ResourceItem.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

// Level, experience and the level bounds are not read here and keep their values. Some keys differ
// from the field names, such as "m4", so renaming a field must not change its key.
void HeroComponent::deserialize(const engine::Value& data) {
    wins = DataUtils::intValue(data, "wins");
    losts = DataUtils::intValue(data, "losts");
    maxDamageWithOneBlow = DataUtils::numberValue(data, "maxDamageWithOneBlow");
    maxDamageInSingleTurn = DataUtils::numberValue(data, "maxDamageInSingleTurn");
    maxDamageInSingleGame = DataUtils::numberValue(data, "maxDamageInSingleGame");
    maxChainComb = DataUtils::intValue(data, "maxChainCombo");
    longestGameTime = DataUtils::numberValue(data, "longestGameTime");
    longestGameTurns = DataUtils::intValue(data, "longestGameTurns");
    match4Count = DataUtils::intValue(data, "m4");
    match5AndAboveStraightCount = DataUtils::intValue(data, "m5straight");
    match5AndAboveNotStraightCount = DataUtils::intValue(data, "m5notStraight");
    doneMatches = DataUtils::intValue(data, "mAny");
    playedTurns = DataUtils::intValue(data, "playedTurns");
}

double HeroComponent::xpProgress() const noexcept {
    if (xpForNextLevel == xpForThisLevel) return 0;
    // With bounds 100 and 300, 150 experience gives 50 / 200 = 0.25. Converting to double first
    // keeps the subtractions from overflowing, and the result is not clamped to 0..1.
    return (static_cast<double>(xp) - xpForThisLevel) / (static_cast<double>(xpForNextLevel) - xpForThisLevel);
}

void HeroComponent::addXP(std::int32_t amount) {
    auto* item = resourceItem();
    Debug::log("Hero add XP: " + (item ? item->typeId() : std::string()) + " +" + std::to_string(amount) + "XP.");
    // Adding in 64 bits avoids signed overflow before the narrowing. Level and bounds are not
    // updated.
    xp = static_cast<std::int32_t>(static_cast<std::int64_t>(xp) + amount);
}

}  // namespace vortalis
