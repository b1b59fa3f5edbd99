/*
 * Replays hits that a player has absorbed. Execute takes the newest entry off the player's
 * absorbed list and deals it immediately through a fresh DealDamage, then starts a DamageOverTurns
 * for the same player to handle the rest. The target word decides who is named as owner in both
 * steps, and so who gets hurt. Started actions are kept until clean stops them.
 */
#include "minigames/common/actions/DealAbsorbedDamage.h"

#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DamageOverTurns.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view DEAL_ABSORBED_DAMAGE = "dealAbsorbedDamage";
constexpr std::string_view DAMAGE_OWNER = "damageOwner";
}  // namespace

DealAbsorbedDamage::DealAbsorbedDamage(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DealAbsorbedDamage::~DealAbsorbedDamage() { clean(); }

void DealAbsorbedDamage::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;
    std::shared_ptr<Player> player = ActionSupport::playerOf(DataUtils::safeValue(data, ActionSupport::ACTION_PARENT));
    if (!player && minigame.playerManager()) player = minigame.playerManager()->currentPlayer();
    _player = player;
    const std::string target = ActionSupport::readText(data, _params, ActionSupport::TARGET, ActionSupport::SIDE_OPPONENT);
    // With nothing absorbed, neither the hit nor the over-turns action is started.
    if (!player || player->absorbedDamageValues().empty()) return;

    // Copied before the pop, since a reference would dangle. Popping before dealing keeps this hit
    // from being dealt again later: of 5, 8 and 12, the 12 lands now while 5 and 8 stay listed.
    const Player::AbsorbedHit latest = player->absorbedDamageValues().back();
    player->absorbedDamageValues().pop_back();
    const bool toOpponent = target == ActionSupport::SIDE_OPPONENT;
    engine::Value hit = engine::Value::object({{std::string(ActionSupport::VALUE), latest.value},
                                               {std::string(ActionSupport::TYPE), ActionSupport::damageTypesValue(latest.type)}});
    // Without an owner, DealDamage falls back to its default one, the current player. No use type
    // is set either way, so the hit adds no shake and no use-type sound.
    if (toOpponent) hit.set(std::string(ActionSupport::OWNER), ActionSupport::playerValue(player));
    // Cleaning the previous DealDamage also cancels its take-damage sound if that is still
    // pending.
    if (_dealDamage) _dealDamage->clean();
    _dealDamage = std::make_shared<DealDamage>(engine::Value::object(), _minigame);
    _dealDamage->execute(nullptr, hit);

    auto overTurns = std::make_shared<DamageOverTurns>(engine::Value::object(), _minigame);
    _overTurns.push_back(overTurns);
    // A null damage owner goes with hits on the opponent; otherwise the player's opponent is
    // named, which turns the later hits on the player itself.
    overTurns->execute(nullptr,
                       engine::Value::object({{std::string(DEAL_ABSORBED_DAMAGE), true},
                                              {std::string(ActionSupport::ACTION_PARENT), ActionSupport::playerValue(player)},
                                              {std::string(DAMAGE_OWNER),
                                               toOpponent ? engine::Value(nullptr)
                                                          : ActionSupport::playerValue(
                                                                ActionSupport::opponentOf(minigame, player))}}));
}

void DealAbsorbedDamage::clean() {
    // The list is emptied before the loop, so the loop works on its own copy. A second clean, such
    // as the destructor's, finds nothing left to stop.
    const auto overTurns = std::move(_overTurns);
    _overTurns.clear();
    for (const auto& action : overTurns) action->clean();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _player.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
