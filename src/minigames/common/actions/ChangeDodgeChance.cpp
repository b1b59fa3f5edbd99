/*
 * Counts the gems of one type on the board and forces the current player's dodge chance from that
 * number. The count is taken once in execute and is not updated as the board changes. remove
 * withdraws the forced chance from the same player; clean only forgets that player, so remove has
 * to come first.
 */
#include "minigames/common/actions/ChangeDodgeChance.h"

#include <algorithm>

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr std::string_view DODGE_MULTIPLIER = "dodgeMultiplier";
constexpr std::string_view BLOCK_TYPE = "blockType";
constexpr std::string_view DAMAGE_TYPE = "damageType";
}  // namespace

ChangeDodgeChance::ChangeDodgeChance(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void ChangeDodgeChance::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    const std::shared_ptr<Player> player = players ? players->currentPlayer() : nullptr;
    if (!player) return;
    // Remembered because the turn may have passed to someone else by the time remove runs; the
    // weak pointer does not keep the player alive.
    _player = player;
    const engine::Value blockType = ActionSupport::read(data, _params, BLOCK_TYPE);
    if (blockType.isNullish()) return;
    const std::string type = blockType.toText();
    const double multiplier = ActionSupport::readNumber(data, _params, DODGE_MULTIPLIER, 0);
    // Locked cells and gems that cannot be destroyed count too: the chance pictures the board.
    int count = 0;
    IGameEngine* engine = _minigame->engine();
    // Without an engine or settings the count stays 0 and a chance of 0 is still forced.
    if (IEngineSettings* settings = engine ? engine->engineSettings() : nullptr)
        for (const NodePtr& node : settings->nodesList())
            if (node && node->block() && node->block()->type() == type) ++count;
    // With a multiplier of 2.5, 12 gems give 0.3, while 50 gems would give 1.25 and are held at 1.
    _chance = std::min(1.0, count * multiplier / 100);
    player->setForcedDodgeChance(
        Player::ForcedDodgeChance{_chance, ActionSupport::readText(data, _params, DAMAGE_TYPE)});
}

void ChangeDodgeChance::remove(const Callback&, const engine::Value&, bool) {
    // No record at all rather than a record of chance 0: a record replaces the player's own
    // dodge chance for the hits it applies to.
    if (const auto player = _player.lock()) player->setForcedDodgeChance(std::nullopt);
    _player.reset();
}

void ChangeDodgeChance::clean() {
    _player.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
