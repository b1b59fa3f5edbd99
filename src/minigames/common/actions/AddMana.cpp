/*
 * Charges the mana bars of the owner's spells in one synchronous pass, choosing the amount for
 * each bar by its type. An execute without a manager or an owner changes nothing, and clean()
 * drops the manager pointer, so a later execute returns at once.
 */
#include "minigames/common/actions/AddMana.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ManaSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view DEFAULT_VALUE = "defaultValue";
constexpr std::string_view AFFINITY = "affinity";
}  // namespace

AddMana::AddMana(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void AddMana::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner) return;
    const double value = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 0);
    // The fallback of -1 fails the > 0 test below, which leaves bars of other types alone. With
    // value 3 and defaultValue 1, a matching bar gains 3 and another gains 1.
    const double defaultValue = ActionSupport::readNumber(data, _params, DEFAULT_VALUE, -1);
    std::string type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    // The emptiness check keeps front() off an empty element list.
    if (type == AFFINITY) type = owner->elements().empty() ? std::string() : owner->elements().front();
    for (const SpellPtr& spell : owner->spells()) {
        if (!spell) continue;
        // Plain text comparison: an "ANY" bar is another type unless the type is "ANY" itself.
        for (ManaLevel& bar : ManaSupport::bars(*spell)) {
            if (bar.type() == type)
                bar.chargeBy(value);
            else if (defaultValue > 0)
                bar.chargeBy(defaultValue);
        }
        // One redraw per spell, after its last bar is charged.
        ManaSupport::redraw(*spell);
    }
}

void AddMana::clean() {
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
