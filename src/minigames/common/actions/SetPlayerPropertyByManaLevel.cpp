/*
 * Resolves a change from the data and parameters, then writes its value with its operator to a
 * property named after the player's highest mana type rather than to change.type; a missing
 * player, a refused change or no such mana type leaves everything as it was.
 */
#include "minigames/common/actions/SetPlayerPropertyByManaLevel.h"

#include <optional>
#include <string>

#include "minigames/common/actions/PlayerPropertyChange.h"
#include "minigames/players/Player.h"

namespace vortalis {

void SetPlayerPropertyByManaLevel::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const PlayerPropertyChange::Resolution change = PlayerPropertyChange::resolve(*_minigame, data, _params);
    const std::shared_ptr<Player> player = change.player.lock();
    if (!player || !PlayerPropertyChange::mayChange(change, *player, change.type, false)) return;
    const std::optional<std::string> strongest = player->getHighestManaType();
    if (!strongest) return;
    PlayerPropertyChange::write(*player, *strongest + std::string(PROPERTY_SUFFIX), change.value, change.op);
}

}  // namespace vortalis
