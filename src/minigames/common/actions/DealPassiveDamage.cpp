/*
 * Deals a stored amount through one DealDamage, first from execute and again from each
 * suspendEffect that passes the checks. execute must come first, because it fills the fields that
 * suspendEffect reads, and a further execute replaces them all.
 */
#include "minigames/common/actions/DealPassiveDamage.h"

#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/players/Player.h"
#include "utils/DataUtils.h"

namespace vortalis {

DealPassiveDamage::DealPassiveDamage(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame), _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DealPassiveDamage::~DealPassiveDamage() { clean(); }

void DealPassiveDamage::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    _condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    _useOnce = ActionSupport::readFlag(data, _params, ActionSupport::USE_ONCE, false);
    _value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    _type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    // Each execute renews the single suspension hit that useOnce allows; the hit dealt by execute
    // itself is not counted.
    _useCounter = 0;
    std::shared_ptr<Player> target = ActionSupport::owner(*_minigame, data, _params);
    _targetPlayer = target;
    if (hasCondition() && !target) {
        _targetPlayer = ActionSupport::playerOf(DataUtils::safeValue(data, ActionSupport::TARGET));
        return;
    }
    // Without a condition a missing target does not stop the hit here.
    if (!PlayerPropertyHelper::checkPlayerCondition(_condition, target.get())) return;
    _dealDamage->execute(nullptr, engine::Value::object({{std::string(ActionSupport::VALUE), _value},
                                                         {std::string(ActionSupport::TYPE), _type}}));
}

void DealPassiveDamage::suspendEffect() {
    if (!_minigame) return;
    const std::shared_ptr<Player> target = _targetPlayer.lock();
    // The target is held weakly, so a conditioned effect stops dealing once that player is gone.
    if (hasCondition() && !target) return;
    if (_useOnce && _useCounter != 0) return;
    if (!PlayerPropertyHelper::checkPlayerCondition(_condition, target.get())) return;
    // Unlike the hit in execute, this one names the target as owner, so it does not depend on
    // whose turn it is.
    _dealDamage->execute(nullptr, engine::Value::object({{std::string(ActionSupport::VALUE), _value},
                                                         {std::string(ActionSupport::TYPE), _type},
                                                         {std::string(ActionSupport::OWNER),
                                                          ActionSupport::playerValue(target)}}));
    // Counted only after a hit, so a suspension that fails the condition does not use up the
    // single one.
    if (_useOnce) ++_useCounter;
}

void DealPassiveDamage::clean() {
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _targetPlayer.reset();
    // Both entry points test this pointer first, which keeps them from using the DealDamage
    // dropped above.
    _minigame = nullptr;
}

}  // namespace vortalis
