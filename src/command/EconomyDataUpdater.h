#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class ResourceManager;

// The login reply's "economy": the server's price and content table, one row per type id. It
// overrides names, pictures, display order, prices, pack contents, purchase limits, store tabs,
// start and maximum amounts and craft recipes of the descriptions file, and adds descriptions
// for types only the server knows (the real-money currency "us_cents", server-only packs).
// Nothing in a row aborts the pass: missing keys keep the file's values.
class EconomyDataUpdater {
public:
    explicit EconomyDataUpdater(ResourceManager& store) : _store(store) {}

    void updateDescriptionsWithEconomyData(const engine::Value& economy);
    // The types the table is expected to cover: every description that can be bought, then
    // every one that can be crafted and is not listed yet, in the store's order.
    std::vector<std::string> buildTypeIdListToUpdate() const;

private:
    void applyRow(const std::string& typeId, const engine::Value& row);

    ResourceManager& _store;
};

}  // namespace vortalis
