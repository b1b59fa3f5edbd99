/*
 * Pairs one increase of the end-of-turn lock with at most one decrease, using _held to remember
 * whether a decrease is still owed.
 */
#include "minigames/common/actions/EndOfTurnHold.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"

namespace vortalis {

std::shared_ptr<EndOfTurnHold> EndOfTurnHold::take(MinigameManager& minigame) {
    const std::shared_ptr<AbilitiesController>& registry = minigame.abilitiesControllerShared();
    if (registry) registry->increaseEndOfTurnLock();
    return std::make_shared<EndOfTurnHold>(ConstructionToken{}, registry, registry != nullptr);
}

EndOfTurnHold::EndOfTurnHold(ConstructionToken, std::weak_ptr<AbilitiesController> registry, bool held)
    : _registry(std::move(registry)), _held(held) {}

void EndOfTurnHold::release() {
    if (!_held) return;
    // Cleared before the registry is called, so a release reached again from inside that call does
    // nothing.
    _held = false;
    if (auto registry = _registry.lock()) registry->decreaseEndOfTurnLock();
}

}  // namespace vortalis
