/*
 * Writes the resolved property change to its player when the schedule calls for it, and does
 * nothing if the player is gone or mayChange refuses.
 */
#include "minigames/common/actions/ChangePlayerPropetry.h"

#include <vector>

#include "minigames/players/Player.h"

namespace vortalis {

void ChangePlayerPropetry::change() {
    const PlayerPropertyChange::Resolution& change = _schedule.resolution();
    const std::shared_ptr<Player> player = change.player.lock();
    if (!player || !PlayerPropertyChange::mayChange(change, *player, change.type)) return;
    PlayerPropertyChange::write(*player, change.type, change.value, change.op);
}

}  // namespace vortalis
