/*
 * Answers two questions for skill actions from a player's properties: whether a condition holds,
 * and which value a level table gives. Both work without stored state and have a defined answer
 * for missing input.
 */
#include "minigames/common/abilities/PlayerPropertyHelper.h"

#include <limits>
#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilityModifier.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/CompareUtils.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view TARGET_OPPONENT = "opponent";

// Each link from player to minigame to player manager may be absent, and any gap counts as having
// no opponent. The raw pointer keeps nothing alive, so it serves for a single check.
const Player* opponentOf(const Player* player) {
    if (!player || !player->minigame() || !player->minigame()->playerManager()) return nullptr;
    return player->minigame()->playerManager()->playersOpponent(player).get();
}
}  // namespace

// The order of the exits matters: a missing opponent passes before the parameters are looked at,
// while a missing target under the default "player" fails.
bool PlayerPropertyHelper::checkPlayerCondition(const engine::Value& condition, const Player* target) {
    if (condition.isNullish()) return true;
    const Player* checked = target;
    if (DataUtils::safeValue(condition, "conditionTarget", "player").toTextOrNull() == TARGET_OPPONENT) {
        checked = opponentOf(target);
        if (!checked) return true;
    }
    // Without parameters there is nothing to compare against: the condition does not hold.
    const engine::Value* params = DataUtils::find(condition, "conditionParams");
    if (!params || !params->isObject() || !checked) return false;

    std::string property = DataUtils::safeValue(condition, "conditionName", "").toTextOrNull().value_or("");
    const engine::Value* value = DataUtils::find(*params, "value");
    // A missing value becomes NaN and not 0, so it cannot be mistaken for a real threshold of 0.
    double targetValue = value ? value->toNumber() : std::numeric_limits<double>::quiet_NaN();
    // A missing operator is no comparator at all (an empty one reports itself as invalid).
    std::string comparator = DataUtils::safeValue(*params, "operator", "").toTextOrNull().value_or("");
    return CompareUtils::compare(checked->getProperty(property), targetValue, comparator);
}

// The player's property order decides, not the table's, and the entry replaces the value instead
// of adding to it: value 10 with a matching entry of 7 gives 7.
double PlayerPropertyHelper::modyfiValue(double value, const Player* player, const engine::Value& playerPropertyParam) {
    if (!player || !playerPropertyParam.isObject()) return value;
    for (const std::string& name : player->getPropertyNames()) {
        if (const engine::Value* entry = playerPropertyParam.find(name)) {
            return AbilityModifier::levelTableValue(*entry, player->getProperty(name));
        }
    }
    return value;
}

}  // namespace vortalis
