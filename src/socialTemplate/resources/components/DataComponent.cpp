/*
 * Stores and restores the purchase list as an array under one key, converting each entry read back
 * to text.
 */
#include "socialTemplate/resources/components/DataComponent.h"

#include "utils/DataUtils.h"

namespace vortalis {

engine::Value DataComponent::serialize() const {
    auto list = engine::Value::array();
    for (const auto& entry : gladiatorsToBuy) list.push(entry);
    return engine::Value::object({{"gToBuy", list}});
}

void DataComponent::deserialize(const engine::Value& data) {
    auto stored = DataUtils::safeValue(data, "gToBuy");
    auto entries = stored.arrayRef();
    // A missing or non-array record leaves the list as it was; loading ["a"] into a list holding
    // "b" gives "b", "a".
    if (!entries) return;
    for (const auto& entry : entries->entries) gladiatorsToBuy.push_back(entry.toText());
}

}  // namespace vortalis
