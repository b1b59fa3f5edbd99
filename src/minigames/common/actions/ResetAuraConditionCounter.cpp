/*
 * Picks the auras out of the current player's active abilities by their runtime type and rewinds
 * their condition counters in place.
 */
#include "minigames/common/actions/ResetAuraConditionCounter.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/AuraAbility.h"
#include "minigames/players/Player.h"

namespace vortalis {

void ResetAuraConditionCounter::execute(const Callback&, const engine::Value&) {
    AbilitiesController* registry = _minigame ? _minigame->abilitiesController() : nullptr;
    if (!registry) return;
    const std::shared_ptr<Player> player = registry->getCurrentPlayer();
    if (!player) return;
    for (const AbilityPtr& ability : registry->getActiveAbiliteisForPlayer(player.get())) {
        if (!dynamic_cast<AuraAbility*>(ability.get())) continue;
        // The reference matters, since a copy would leave the ability's own counter as it was. A
        // count of 2 out of 3 becomes 0; a condition with maximum 0 is left untouched.
        for (AbilityCondition& condition : ability->conditions())
            if (condition.maxConditionCounter != 0) condition.conditionCounter = 0;
    }
}

}  // namespace vortalis
