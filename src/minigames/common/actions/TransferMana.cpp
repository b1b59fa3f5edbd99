/*
 * Takes mana from the opponent's spells and sends it to the owner's. The first pass over the
 * opponent's bars drains them and adds up one record per mana type; the second splits each record
 * among the owner's spells that collect that type and starts one charge per spell that still needs
 * it. The charges are kept in _charges so that clean can stop them in flight.
 */
#include "minigames/common/actions/TransferMana.h"

#include <algorithm>
#include <string>
#include <utility>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ChargeSpellWithMana.h"
#include "minigames/common/actions/ManaSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr double DEFAULT_FRACTION = 0.01;
constexpr double FLIGHT_SECONDS = 1.6;
constexpr double FULL_SPELL_PUFF_END_ALPHA = 0;

// What was taken of one mana type, and where it left from (one point per drained bar).
struct TypeRecord {
    std::string type;
    double amount = 0;
    std::vector<engine::Point> sources;
};
}  // namespace

TransferMana::TransferMana(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void TransferMana::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    if (!owner || !opponent) return;
    if (!PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(data, _params, ActionSupport::CONDITION),
                                                    opponent.get()))
        return;
    const double fraction = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, DEFAULT_FRACTION);
    const double percentOfMax = ActionSupport::readNumber(data, _params, ActionSupport::PERCENT_OF_MAX, 0);
    const engine::Value type = ActionSupport::read(data, _params, ActionSupport::TYPE);

    // Types in the order first drained, so both devices give in the same order.
    std::vector<TypeRecord> records;
    for (const SpellPtr& spell : opponent->spells()) {
        if (!spell) continue;
        for (ManaLevel& bar : ManaSupport::bars(*spell)) {
            if (bar.currentValue() == 0) continue;
            if (!type.isNullish() && bar.type() != type.toText()) continue;
            // The amount follows the bar's size, not its present filling. A bar of size 50 with a
            // fraction of 0.2 is asked for 10; if percentOfMax is 30, the record is credited 50 *
            // 30 / 100 = 15 while the drain stays at 10.
            const double taken = bar.targetValue() * fraction;
            bar.drain(taken);
            auto record = std::find_if(records.begin(), records.end(),
                                       [&](const TypeRecord& entry) { return entry.type == bar.type(); });
            if (record == records.end()) record = records.insert(records.end(), TypeRecord{bar.type(), 0, {}});
            // The receiver is paid the full amount asked for, even when the bar held less.
            record->amount += percentOfMax != 0 ? bar.targetValue() * percentOfMax / 100 : taken;
            record->sources.push_back(spell->chargePoint());
        }
        ManaSupport::redraw(*spell);
    }

    _charges.clear();
    for (const TypeRecord& record : records) {
        // Counts each spell that collects the type, full or not, while receivers lists only those
        // that need it. With 12 mana, three takers and one of them full, the share is 4: two
        // spells get 4 each and the last 4 is lost.
        std::size_t takers = 0;
        SpellList receivers;
        for (const SpellPtr& spell : owner->spells()) {
            if (!spell || !spell->collectsManaType(record.type)) continue;
            ++takers;
            if (spell->needsManaType(record.type)) {
                receivers.push_back(spell);
            } else {
                for (const engine::Point& source : record.sources)
                    ManaSupport::showDrainPuff(*_minigame, source, record.type, FULL_SPELL_PUFF_END_ALPHA);
            }
        }
        // Also guards the division below: each receiver was counted as a taker, so takers is at
        // least 1 from here on.
        if (receivers.empty()) continue;
        // Full spells count toward the split: their share is lost.
        const double share = record.amount / static_cast<double>(takers);
        for (const SpellPtr& receiver : receivers) {
            auto charge = std::make_shared<ChargeSpellWithMana>(_minigame, receiver, record.type, share, record.sources);
            _charges.push_back(charge);
            charge->execute(nullptr, engine::Value::object({{"time", FLIGHT_SECONDS}}));
        }
    }
}

void TransferMana::clean() {
    for (const auto& charge : _charges) charge->clean();
    _charges.clear();
    // With the manager pointer cleared, a later execute returns at its first line.
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
