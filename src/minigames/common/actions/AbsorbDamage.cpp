/*
 * Raises the absorb flag on the player whose turn it is and lowers it again on removal.
 */
#include "minigames/common/actions/AbsorbDamage.h"

#include "minigames/MinigameManager.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

AbsorbDamage::AbsorbDamage(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void AbsorbDamage::execute(const Callback& callback, const engine::Value&) {
    _callback = callback;
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const std::shared_ptr<Player> current = players ? players->currentPlayer() : nullptr;
    if (!current) return;
    current->setAbsorbDamage(true);
    // Remembered so that remove lowers the flag on this same player, even if the current player
    // has changed since.
    _player = current;
}

void AbsorbDamage::remove(const Callback&, const engine::Value&, bool) {
    if (const auto player = _player.lock()) player->setAbsorbDamage(false);
    _player.reset();
}

// Forgets the player without touching the flag, so remove has to run first to lower it.
void AbsorbDamage::clean() {
    _player.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
