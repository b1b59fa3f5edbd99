#include "minigames/common/actions/ChangePlayerPropertyBasedOnHp.h"

#include <vector>

#include "minigames/players/Player.h"

namespace vortalis {

void ChangePlayerPropertyBasedOnHp::change() {
    const PlayerPropertyChange::Resolution& change = _schedule.resolution();
    const std::shared_ptr<Player> player = change.player.lock();
    if (!player || !PlayerPropertyChange::mayChange(change, *player, change.type)) return;
    const double ratio = player->health() / player->maxHealth();
    const std::vector<double>& levels = change.hpLevels;
    for (std::size_t band = 0; band < levels.size(); ++band) {
        const double floor = band + 1 < levels.size() ? levels[band + 1] : 0;
        if (!(ratio > floor && ratio <= levels[band])) continue;
        // A player who fell two bands between runs keeps the old count: the index no longer
        // equals it. Every operator but "set" adds here.
        if (static_cast<double>(band) == player->getProperty(change.type))
            PlayerPropertyChange::write(*player, change.type, change.value, change.op, false);
        return;
    }
}

}  // namespace vortalis
