/*
 * Splits reward data into two lists: entries carrying the full-time key go to the time-scaled
 * list, the others pass through the inherited parseEntry into the ordinary one. calculateReward
 * then flattens both into a new plain reward for a given moment, and clone keeps them apart.
 */
#include "socialTemplate/resources/common/Reward.h"

#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

// The base is default-constructed on purpose: its data constructor would read the time-scaled
// entries as ordinary ones too.
Reward::Reward(const Value& data, std::string_view ownerUid) {
    if (!data.isArray()) return;
    for (const auto& entry : data.asArray().entries) {
        if (entry.has(DynamicTypeValue::REWARD_FULL_TIME)) {
            const Value* typeId = entry.find(SingleTypeValue::TYPE_ID);
            if (!typeId || !typeId->isString() || typeId->string().empty()) {
                (Debug::assert)(false, "TypeId can't be empty.");
                continue;
            }
            auto address = SingleTypeValue::resolveAddress(typeId->string(), ownerUid);
            _dynamicCost.push_back(std::make_shared<DynamicTypeValue>(
                std::move(address.typeId), DataUtils::numberValue(entry, SingleTypeValue::VALUE),
                std::move(address.variable), DataUtils::numberValue(entry, DynamicTypeValue::REWARD_FULL_TIME)));
            continue;
        }
        bool namesCondition = false;
        auto parsed = parseEntry(entry, ownerUid, namesCondition);
        // Set before the null check, so a rejected entry that names a condition still marks the
        // list.
        if (namesCondition) _isDynamicTimeCost = true;
        if (parsed) _list.push_back(std::move(parsed));
    }
}

Reward Reward::calculateReward(double startTimestamp, double currentTimestamp) const {
    Reward result;
    result._isDynamicTimeCost = _isDynamicTimeCost;
    result._list.reserve(_dynamicCost.size() + _list.size());
    // In the unit of the timestamps and not clamped here: 100 to 160 passes 60, a start after the
    // current time passes a negative number.
    const double elapsed = currentTimestamp - startTimestamp;
    for (const auto& entry : _dynamicCost) result._list.push_back(entry->getSingleCostWithDt(elapsed));
    // Copies: the state machine adjusts the computed values afterwards.
    for (const auto& entry : _list) result._list.push_back(entry->clone());
    return result;
}

Reward Reward::clone() const {
    Reward copy;
    // Fills the inherited list and flag; the time-scaled entries need their own loop.
    static_cast<TypeValueList&>(copy) = TypeValueList::clone();
    copy._dynamicCost.reserve(_dynamicCost.size());
    for (const auto& entry : _dynamicCost) copy._dynamicCost.push_back(entry->clone());
    return copy;
}

}  // namespace vortalis
