/*
 * Adds an amount to a player's reflect factor and later subtracts the same amount, so the shares
 * of several actions can add up on one player. execute fixes the player and the amount; removal,
 * suspension and continuation go through applyShare, which works on those stored values.
 */
#include "minigames/common/actions/ReflectDamage.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

ReflectDamage::ReflectDamage(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void ReflectDamage::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner) return;
    _value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    _player = owner;
    owner->setReflectDamage(owner->reflectDamage() + _value);
    _applied = true;
}

void ReflectDamage::applyShare(bool on) {
    const auto player = _player.lock();
    // With a value of 0.2, a suspension followed by a removal subtracts 0.2 once. After a removal
    // the player is forgotten, so a late continuation adds nothing.
    if (!player || _applied == on) return;
    player->setReflectDamage(player->reflectDamage() + (on ? _value : -_value));
    _applied = on;
}

void ReflectDamage::remove(const Callback&, const engine::Value&, bool) {
    applyShare(false);
    _player.reset();
}

void ReflectDamage::suspendEffect() { applyShare(false); }

void ReflectDamage::continueEffect() { applyShare(true); }

void ReflectDamage::clean() {
    _player.reset();
    _applied = false;
    _minigame = nullptr;
}

}  // namespace vortalis
