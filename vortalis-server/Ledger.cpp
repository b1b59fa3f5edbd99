/*
 * Applies rewards and costs to an in-memory copy of one account's items. Each payment or
 * withdrawal that succeeds also copies the item's new state into `_changed`, so a later change to
 * the same item replaces the earlier one there. A type listed in `_counters` is one entry keyed by
 * the type itself; other types are separate entries of amount 1, keyed type_1, type_2 and so on.
 */
#include "Ledger.h"

namespace vortalis::server {

using engine::Value;

std::int64_t integerOf(const Value& record, std::string_view key, std::int64_t fallback) {
    const Value value = record.get(key);
    return value.isNumber() ? static_cast<std::int64_t>(value.number()) : fallback;
}

Value objectIn(const Value& record, const std::string& key) {
    Value found = record.get(key);
    if (found.isObject()) return found;
    found = Value::object();
    record.set(key, found);
    return found;
}

double Ledger::held(const std::string& typeId) const {
    double total = 0;
    for (const auto& [itemUid, item] : _items)
        if (item.typeId == typeId && item.amount > 0) total += item.amount;
    return total;
}

bool Ledger::pay(const std::string& typeId, double amount) {
    // Written as a negation so that NaN is turned away along with zero and negative amounts.
    if (typeId.empty() || !(amount > 0)) return false;
    if (_counters.count(typeId)) {
        StoredItem& counter = _items[typeId];
        counter.typeId = typeId;
        counter.amount += amount;
        _changed[typeId] = counter;
        return true;
    }
    if (held(typeId) > 0) return false;
    int made = 0;
    // Only whole instances are made: 2.7 gives two, 0.5 gives none and the call returns false. An
    // entry whose amount is down to 0 is used again.
    for (int k = 1; made < static_cast<int>(amount) && k < 10000; ++k) {
        const std::string itemUid = typeId + "_" + std::to_string(k);
        if (_items.count(itemUid) && _items[itemUid].amount > 0) continue;
        _items[itemUid] = {typeId, 1};
        _changed[itemUid] = _items[itemUid];
        ++made;
    }
    return made > 0;
}

Value Ledger::pay(const Value& rewards) {
    Value paid = Value::array();
    for (std::size_t i = 0; rewards.isArray() && i < rewards.size(); ++i) {
        const Value entry = rewards.at(i);
        const Value type = entry.get("itemid");
        const Value amount = entry.get("amount");
        if (!type.isString() || !amount.isNumber()) continue;
        if (pay(type.string(), amount.number())) paid.push(Value::object({{"itemid", type}, {"amount", amount}}));
    }
    return paid;
}

bool Ledger::take(const std::string& typeId, double amount) {
    const auto found = _items.find(typeId);
    if (!_counters.count(typeId) || found == _items.end() || found->second.amount < amount) return false;
    found->second.amount -= amount;
    _changed[typeId] = found->second;
    return true;
}

}  // namespace vortalis::server
