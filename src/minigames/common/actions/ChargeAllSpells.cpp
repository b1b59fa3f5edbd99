/*
 * Charges the unfilled mana bars of the owner's spells by building one ChargeSpellWithMana per
 * bar, which does the charge and flies its glow. The owner is looked up anew at each execute, and
 * without a board or an owner nothing is charged.
 */
#include "minigames/common/actions/ChargeAllSpells.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ChargeSpellWithMana.h"
#include "minigames/players/Player.h"

namespace vortalis {

ChargeAllSpells::ChargeAllSpells(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _minigame(minigame),
      _percentOfMax(ActionSupport::readParam(params, ActionSupport::PERCENT_OF_MAX, 0).toNumber()) {}

void ChargeAllSpells::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner) return;
    const SpellList spells = owner->spells();
    for (const SpellPtr& spell : spells) {
        if (!spell) continue;
        // By index, each bar judged when reached: a charge also fills the spell's other bars
        // that take the type (an "ANY" bar), which may be full by then.
        for (std::size_t index = 0; index < spell->mana().size(); ++index) {
            const ManaLevel& bar = spell->mana()[index];
            if (bar.isReady()) continue;
            // The amount is a share of the bar's full size, not of what is missing: at 50 percent
            // a bar of 20 is charged by 10, whether it stands at 0 or at 15.
            _lastCharge = std::make_shared<ChargeSpellWithMana>(_minigame, spell, bar.type(),
                                                                bar.targetValue() * _percentOfMax / 100,
                                                                std::vector<engine::Point>{spell->chargePoint()});
            _lastCharge->execute(nullptr, engine::Value());
        }
    }
}

// Only the newest charge is cleaned from here; earlier ones live on through their flights and
// clean themselves.
void ChargeAllSpells::clean() {
    if (_lastCharge) _lastCharge->clean();
    _lastCharge.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
