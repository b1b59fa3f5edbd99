/*
 * Holds one type's trade data and answers price questions about it. The constructor fills the
 * price lists, amount, requirements and sell flag from the settings, and update() later replaces
 * the prices, the amount and the lock while leaving the rest. The lookups by type id share one
 * scan over the entries, and the two static filters reach the same private state through a
 * description's purchase record.
 */
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

namespace {
constexpr std::string_view REAL_MONEY_TYPE = "us_cents";

// With duplicate entries of a type the earliest wins. The pointer belongs to the list, so it must
// not outlive it.
const SingleTypeValue* firstEntry(const TypeValueList* list, std::string_view typeId) {
    if (!list) return nullptr;
    for (const auto& entry : list->list())
        if (entry->typeId() == typeId) return entry.get();
    return nullptr;
}
}  // namespace

PurchaseBehavior::PurchaseBehavior(const Value& settings)
    : _buyCost(std::make_shared<TypeValueList>(BehaviorReader::arrayOrEmpty(settings, "purchaseCost"))),
      _buyAmount(BehaviorReader::integer(settings, "purchaseAmount", 1)),
      _sellReward(std::make_shared<TypeValueList>(BehaviorReader::arrayOrEmpty(settings, "sellCost"))),
      _unlockRequirement(Requirement::createFromArray(BehaviorReader::arrayOrEmpty(settings, "unlockRequirements"))),
      _showRequirements(Requirement::createFromArray(BehaviorReader::arrayOrEmpty(settings, "showRequirements"))),
      _canBeSold(BehaviorReader::boolean(settings, "canBeSold", false)) {}

void PurchaseBehavior::update(std::int32_t buyAmount, std::shared_ptr<TypeValueList> cost,
                              std::shared_ptr<TypeValueList> sell, std::optional<std::string> lockItemTypeId) {
    _buyAmount = buyAmount;
    // A null list becomes an empty one, so the getters still hand out a list after an update.
    _buyCost = cost ? std::move(cost) : std::make_shared<TypeValueList>();
    _sellReward = sell ? std::move(sell) : std::make_shared<TypeValueList>();
    _lockItemTypeId = std::move(lockItemTypeId);
}

double PurchaseBehavior::getCostByTypeId(std::string_view typeId) const {
    const auto* entry = firstEntry(_buyCost.get(), typeId);
    return entry ? entry->value() : 0;
}

double PurchaseBehavior::getRewardByTypeId(std::string_view typeId) const {
    const auto* entry = firstEntry(_sellReward.get(), typeId);
    return entry ? entry->value() : 0;
}

std::int32_t PurchaseBehavior::findCostIn(std::string_view typeId) const {
    const auto* entry = firstEntry(_buyCost.get(), typeId);
    // -1 sets a missing entry apart from a price of 0, which getCostByTypeId() cannot do.
    return entry ? engine::NumberText::toInt32(entry->value()) : -1;
}

bool PurchaseBehavior::resourceIsIAPFilter(const ResourceDescription& description) {
    const auto& purchase = description.purchasableBehavior();
    return purchase && firstEntry(purchase->_buyCost.get(), REAL_MONEY_TYPE) != nullptr;
}

bool PurchaseBehavior::resourcePurchaseCoutFilter(const ResourceDescription& description) {
    const auto& purchase = description.purchasableBehavior();
    // With 1 allowed, a count of 1 passes; the default limit keeps a fresh record out.
    return purchase && purchase->_purchaseCount >= purchase->_allowedPurchaseCount;
}

}  // namespace vortalis
