#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ledger.h"
#include "ProgressionTables.h"

namespace vortalis::server {

// The aura upgrade chains of the server's tables. Every decided match counts one use of the
// aura played; when the uses reach what the chain's next aura requires, the next aura is
// granted (with its level reward) and the push says so. A next aura may also be bought ahead
// with shards at the table's price, when the one before it is held.
//
// The uses are the account's progression record's "aurausage" {aura: uses}.
class AuraUpgrades {
public:
    // The result codes of a refused purchase.
    static constexpr int NOT_ENOUGH = 7;
    static constexpr int ITEM_NOT_FOUND = 8;
    static constexpr int MAX_REACHED = 29;

    AuraUpgrades(const ProgressionTables* tables, std::string defaultAura)
        : _tables(tables), _defaultAura(std::move(defaultAura)) {}

    // One use of that aura, with its "AuraProgressI" push.
    void used(Ledger& ledger, const std::string& aura, std::uint32_t uid, std::vector<Push>& pushes) const;
    // Buys an aura of a chain for shards: the entries paid, or 0 with the result code and why not.
    int buy(Ledger& ledger, const std::string& aura, engine::Value& paid, std::string& why) const;
    // The login reply's "auraupgrading".
    engine::Value chains() const;

private:
    bool heldOrDefault(const Ledger& ledger, const std::string& aura) const;

    const ProgressionTables* _tables;
    std::string _defaultAura;
};

}  // namespace vortalis::server
