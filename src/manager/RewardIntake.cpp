/*
 * Checks a server reward list entry by entry and builds two results in the same pass: the batch
 * for the store and the list handed back to the caller. Both take an entry at the same point, so
 * they hold the same items in the same order.
 */
#include "manager/RewardIntake.h"

#include <memory>

#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

engine::Value RewardIntake::addRewards(const engine::Value& rewards, std::string_view kind) {
    engine::Value paid = engine::Value::array();
    if (!rewards.isArray()) return paid;
    ResourceManager* store = ResourceManager::instance();
    TypeValueList list;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const engine::Value entry = rewards.at(i);
        const auto itemId = DataUtils::safeValue(entry, "itemid").toTextOrNull();
        const engine::Value* amountValue = DataUtils::find(entry, "amount");
        if (!itemId || itemId->empty() || !amountValue || amountValue->isNullish()) continue;
        const std::int32_t amount = amountValue->toInt32();
        // For example, {"itemid": "gem", "amount": 5} followed by {"itemid": "gem", "amount": -1}
        // pays only the first. Entries with the same id are not merged.
        if (amount == -1) continue;
        if (store && store->tracking())
            store->tracking()->trackEvent(REWARD_ITEM_EVENT, {{"itemid", *itemId}, {"type", std::string(kind)}}, amount);
        list.list().push_back(std::make_shared<SingleTypeValue>(*itemId, amount));
        paid.push(engine::Value::object({{"typeId", *itemId}, {"value", amount}}));
    }
    if (store) store->addReward(&list);
    return paid;
}

}  // namespace vortalis
