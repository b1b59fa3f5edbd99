/*
 * Strips the control abilities from the opponent of the action's owner and can tell beforehand
 * whether there is one to strip. Both paths need a registry, an owner and an opponent; without
 * them execute does nothing and isUseful answers false. The same predicate serves both.
 */
#include "minigames/common/actions/RemoveAllControlSkills.h"

#include <algorithm>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
bool isControl(const AbilityPtr& ability) { return ability && ability->abilityUseType() == RemoveAllControlSkills::CONTROL; }
}  // namespace

void RemoveAllControlSkills::execute(const Callback&, const engine::Value& data) {
    AbilitiesController* registry = _minigame ? _minigame->abilitiesController() : nullptr;
    if (!registry) return;
    const std::shared_ptr<Player> opponent =
        ActionSupport::opponentOf(*_minigame, ActionSupport::owner(*_minigame, data, _params));
    if (!opponent) return;
    // Removals change the list being walked: walk a copy.
    const AbilityList abilities = registry->getActiveAbiliteisForPlayer(opponent.get());
    for (const AbilityPtr& ability : abilities)
        if (isControl(ability)) registry->removeAbility(ability, opponent, false);
}

bool RemoveAllControlSkills::isUseful() {
    AbilitiesController* registry = _minigame ? _minigame->abilitiesController() : nullptr;
    if (!registry) return false;
    // There is no cast data at this point, so an empty value is passed and the parameters alone
    // name the owner.
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, engine::Value(), _params);
    if (!owner || !ActionSupport::opponentOf(*_minigame, owner)) return false;
    // Nothing is removed during this search, so a reference to the list is enough here.
    const AbilityList& abilities = registry->getActiveAbiliteisForOpponent(owner.get());
    return std::any_of(abilities.begin(), abilities.end(), isControl);
}

}  // namespace vortalis
