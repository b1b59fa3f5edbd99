#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Storage.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// One push to one player.
struct Push {
    std::uint32_t uid = 0;
    std::string function;
    engine::Value args;
};

// What one grant changes of one account, gathered before one write: its progression record
// and its items. Nothing is told before the write has stored it all.
class Ledger {
public:
    Ledger(engine::Value record, std::map<std::string, StoredItem> items, const std::set<std::string>& counters)
        : record(std::move(record)), _items(std::move(items)), _counters(counters) {}

    engine::Value record;

    // Pays a reward list ({"itemid", "amount"} entries) into the items and gives the entries
    // paid. A type held as instances that the account already holds is not given twice.
    engine::Value pay(const engine::Value& rewards);
    bool pay(const std::string& typeId, double amount);
    // How many the account holds of a type.
    double held(const std::string& typeId) const;
    // Takes that many of a counter; false, and nothing taken, when fewer are held.
    bool take(const std::string& typeId, double amount);

    const std::map<std::string, StoredItem>& changed() const { return _changed; }

private:
    std::map<std::string, StoredItem> _items;
    std::map<std::string, StoredItem> _changed;
    const std::set<std::string>& _counters;
};

// Reads of loose records with defaults.
std::int64_t integerOf(const engine::Value& record, std::string_view key, std::int64_t fallback = 0);
// The object under that key, put in place when missing, so that writes to it stay in the record.
engine::Value objectIn(const engine::Value& record, const std::string& key);

}  // namespace vortalis::server
