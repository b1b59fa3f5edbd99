/*
 * Moves accounts along the aura chains, by use or by purchase. Both ways find the chain in the
 * tables' auraUpgrading, where an aura's entry names the next one, and both change what is held
 * through the Ledger they are given. The tables may be null: uses are still counted then, but
 * nothing is granted or sold.
 */
#include "AuraUpgrades.h"

namespace vortalis::server {

using engine::Value;

bool AuraUpgrades::heldOrDefault(const Ledger& ledger, const std::string& aura) const {
    // The default aura is played without an item.
    return aura == _defaultAura || ledger.held(aura) > 0;
}

void AuraUpgrades::used(Ledger& ledger, const std::string& aura, std::uint32_t uid, std::vector<Push>& pushes) const {
    Value usage = objectIn(ledger.record, "aurausage");
    const std::int64_t uses = integerOf(usage, aura) + 1;
    usage.set(aura, uses);
    bool levelUp = false;
    Value rewards = Value::array();
    if (_tables) {
        // The next aura is compared with the uses of the aura before it, this one included: with 9
        // uses counted and 10 required, this call grants it. One that is already held, perhaps
        // bought ahead, is not granted again.
        const Value next = _tables->auraUpgrading.get(aura).get("nextauraid");
        if (next.isString() && !heldOrDefault(ledger, next.string()) &&
            uses >= integerOf(_tables->auraUpgrading.get(next.string()), "totalusesrequired")) {
            levelUp = ledger.pay(next.string(), 1);
            // The level reward follows only a grant that succeeded; otherwise the push carries an
            // empty list.
            if (levelUp) rewards = ledger.pay(_tables->auraLevelRewards.get(next.string()));
        }
    }
    pushes.push_back({uid, "AuraProgressI",
                      Value::object({{"auraid", aura}, {"aurausage", uses}, {"didlevelup", levelUp}, {"rewards", rewards}})});
}

int AuraUpgrades::buy(Ledger& ledger, const std::string& aura, Value& paid, std::string& why) const {
    const Value price = _tables ? _tables->auraPrices.get(aura) : Value();
    // This also catches null tables, so the code below may use _tables freely.
    if (!price.isNumber()) {
        why = aura + " is not sold";
        return ITEM_NOT_FOUND;
    }
    std::string previous;
    // The chain points forward only, so the aura before this one is found by looking for the entry
    // that names it.
    for (const auto& [member, entry] : _tables->auraUpgrading.asObject())
        if (entry.get("nextauraid").isString() && entry.get("nextauraid").string() == aura) previous = member;
    if (heldOrDefault(ledger, aura)) {
        why = aura + " is held already";
        return MAX_REACHED;
    }
    if (previous.empty() || !heldOrDefault(ledger, previous)) {
        why = aura + " needs " + (previous.empty() ? std::string("an aura before it") : previous) + " first";
        return ITEM_NOT_FOUND;
    }
    // Payment comes after the other checks, so a refusal above costs nothing, and the aura is
    // given only once the shards are taken.
    if (!ledger.take("shards", price.number())) {
        why = aura + " costs " + price.toText() + " shards, more than are held";
        return NOT_ENOUGH;
    }
    ledger.pay(aura, 1);
    paid = Value::array({Value::object({{"itemid", aura}, {"amount", 1}})});
    return 0;
}

Value AuraUpgrades::chains() const { return _tables ? _tables->auraUpgrading : Value::object(); }

}  // namespace vortalis::server
