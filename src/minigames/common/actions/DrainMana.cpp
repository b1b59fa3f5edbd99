/*
 * Drains the opponent's spell bars in a single pass inside execute. The owner is resolved first,
 * the opponent is derived from the owner, and the condition is checked before any bar is touched.
 * Each matching bar then loses its amount and gets a puff, and its spell is redrawn.
 */
#include "minigames/common/actions/DrainMana.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ManaSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr double DEFAULT_FRACTION = 0.01;
constexpr double PUFF_END_ALPHA = 0.2;
}  // namespace

DrainMana::DrainMana(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void DrainMana::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    if (!owner || !opponent) return;
    if (!PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(data, _params, ActionSupport::CONDITION),
                                                    owner.get()))
        return;
    const double fraction = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, DEFAULT_FRACTION);
    const engine::Value percentOfRemaining = ActionSupport::read(data, _params, ActionSupport::PERCENT_OF_REMAINING);
    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);
    for (const SpellPtr& spell : opponent->spells()) {
        if (!spell) continue;
        for (ManaLevel& bar : ManaSupport::bars(*spell)) {
            if (bar.currentValue() == 0) continue;
            // A null or missing type matches every bar.
            if (!type.isNullish() && bar.type() != type.toText()) continue;
            // percentOfRemaining wins over value when both are given. For a bar of size 20 holding
            // 8, a value of 0.25 drains 5, while a percentOfRemaining of 25 drains 2.
            const double amount = percentOfRemaining.isNullish()
                                      ? bar.targetValue() * fraction
                                      : percentOfRemaining.toNumber() / 100 * bar.currentValue();
            bar.drain(amount);
            ManaSupport::showDrainPuff(*_minigame, spell->chargePoint(), bar.type(), PUFF_END_ALPHA);
        }
        // Once per spell, after all its bars have been handled, so the redraw sees the final
        // amounts.
        ManaSupport::redraw(*spell);
    }
}

void DrainMana::clean() {
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
