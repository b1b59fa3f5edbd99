/*
 * Dispels one player in three steps: status properties go back to neutral, then matching running
 * abilities are removed, then matching waiting ones. execute first stores the three texts that
 * choose player, type and target, because resetProperties and matches depend on them. The registry
 * is needed only for the last two steps, so the properties are reset even without one.
 */
#include "minigames/common/actions/RemoveEffect.h"

#include <algorithm>
#include <array>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr std::string_view KEY_EFFECT_TYPE = "effectType";
constexpr std::string_view KEY_EFFECT_TARGET = "effectTarget";

// In this order.
constexpr std::array<std::string_view, 4> DISPELLED_PROPERTIES{PlayerPropertyNames::CURSE, PlayerPropertyNames::BLADE_POISON,
                                                               PlayerPropertyNames::FROZEN, PlayerPropertyNames::HEAT};

// The value at which a property has no effect and shows no icon: 0, held inside its bounds. The
// lowest bound itself would leave an unbounded property at the lowest real number, which shows
// an icon and keeps the match-counting skills paused.
double neutralValue(std::string_view property) {
    // Bounds of -3 to 3 give 0, while bounds of 1 to 5 give 1.
    return std::clamp(0.0, PlayerPropertyNames::propertyMin(property), PlayerPropertyNames::propertyMax(property));
}

// matches dereferences both styles, so this test has to come before it. An ability that lacks
// either style, or has an empty one, survives even a dispel of "any" type and "any" target.
bool styled(const IAbility& ability) {
    return ability.effectType() && !ability.effectType()->empty() && ability.effectTarget() &&
           !ability.effectTarget()->empty();
}
}  // namespace

void RemoveEffect::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    _target = ActionSupport::readText(data, _params, ActionSupport::TARGET);
    _effectType = ActionSupport::readText(data, _params, KEY_EFFECT_TYPE);
    _effectTarget = ActionSupport::readText(data, _params, KEY_EFFECT_TARGET);
    PlayerManager* players = _minigame->playerManager();
    AbilitiesController* registry = _minigame->abilitiesController();
    if (!players) return;
    const std::shared_ptr<Player> player =
        _target == ActionSupport::SIDE_PLAYER ? players->currentPlayer() : players->currentEnemy();
    if (!player) return;

    // Every type other than "positive" selects the negative properties, so "any" resets those and
    // leaves the positive ones alone.
    if (_effectTarget != BOARD) resetProperties(*player, _effectType != POSITIVE);
    if (!registry) return;

    // Removals change the lists being walked: walk copies.
    const AbilityList active = registry->getActiveAbiliteisForPlayer(player.get());
    for (const AbilityPtr& ability : active)
        if (ability && styled(*ability) && matches(*ability)) registry->removeAbility(ability, player, true);

    AbilityList waiting;
    // Waiting abilities are kept in one list per kind; they are gathered into a single flat list
    // first, so that a removal can't disturb the lists during the walk.
    if (PlayersAbilities* record = registry->getDataForPlayer(player.get()))
        for (auto& [kind, list] : record->delayedAbilities())
            for (const AbilityPtr& ability : list)
                if (ability && styled(*ability)) waiting.push_back(ability);
    for (const AbilityPtr& ability : waiting)
        if (matches(*ability)) registry->removeDelayedAbility(ability, player);
}

void RemoveEffect::resetProperties(Player& player, bool negativeMode) const {
    for (std::string_view property : DISPELLED_PROPERTIES)
        if (PlayerPropertyNames::isNegative(property) == negativeMode) player.setProperty(property, neutralValue(property));
}

// A side set to "any" drops out of the comparison: type "any" with target "board" removes every
// styled ability aimed at the board, whatever its type.
bool RemoveEffect::matches(const IAbility& ability) const {
    const bool anyType = _effectType == ANY;
    const bool anyTarget = _effectTarget == ANY;
    const bool typeEqual = *ability.effectType() == _effectType;
    const bool targetEqual = *ability.effectTarget() == _effectTarget;
    if (anyType && anyTarget) return true;
    if (anyType) return targetEqual;
    if (anyTarget) return typeEqual;
    return typeEqual && targetEqual;
}

}  // namespace vortalis
