#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/Requirement.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

class ResourceDescription;

// "Purchase": the price of one unit, the amount received, the sell value, the requirements,
// and the store data that the login reply adds.
class PurchaseBehavior {
public:
    static constexpr std::int32_t DEFAULT_ALLOWED_PURCHASE_COUNT = 2147483647;

    // Keys "purchaseCost", "purchaseAmount" (1), "sellCost", "unlockRequirements",
    // "showRequirements", "canBeSold" (false); a list key holding no array reads as empty.
    explicit PurchaseBehavior(const engine::Value& settings = {});

    const std::shared_ptr<TypeValueList>& buyCost() const noexcept { return _buyCost; }
    std::int32_t buyAmount() const noexcept { return _buyAmount; }
    const std::shared_ptr<TypeValueList>& sellReward() const noexcept { return _sellReward; }
    const Requirement& unlockRequirement() const noexcept { return _unlockRequirement; }
    const Requirement& showRequirements() const noexcept { return _showRequirements; }
    bool canBeSold() const noexcept { return _canBeSold; }
    // While the player owns none of this type the item is locked for purchase.
    const std::optional<std::string>& lockItemTypeId() const noexcept { return _lockItemTypeId; }

    // The real-money store lists the packs of "tab_shards" and "tab_special".
    const std::optional<std::string>& storeTabId() const noexcept { return _storeTabId; }
    void storeTabId(std::optional<std::string> tab) { _storeTabId = std::move(tab); }
    std::int32_t allowedPurchaseCount() const noexcept { return _allowedPurchaseCount; }
    void allowedPurchaseCount(std::int32_t count) noexcept { _allowedPurchaseCount = count; }
    std::int32_t purchaseCount() const noexcept { return _purchaseCount; }
    void purchaseCount(std::int32_t count) noexcept { _purchaseCount = count; }

    // The login reply's economy prices; requirements and the can-be-sold flag stay.
    void update(std::int32_t buyAmount, std::shared_ptr<TypeValueList> cost, std::shared_ptr<TypeValueList> sell,
                std::optional<std::string> lockItemTypeId);

    // The amount of the first buy-cost (sell) entry of the type; 0 when there is none.
    double getCostByTypeId(std::string_view typeId) const;
    double getRewardByTypeId(std::string_view typeId) const;
    // The same as an integer, -1 when there is none.
    std::int32_t findCostIn(std::string_view typeId) const;

    // A purchase record whose buy cost has a "us_cents" entry.
    static bool resourceIsIAPFilter(const ResourceDescription& description);
    // A purchase record whose purchase count has reached its allowed count.
    static bool resourcePurchaseCoutFilter(const ResourceDescription& description);

private:
    std::shared_ptr<TypeValueList> _buyCost;
    std::int32_t _buyAmount = 1;
    std::shared_ptr<TypeValueList> _sellReward;
    Requirement _unlockRequirement;
    Requirement _showRequirements;
    bool _canBeSold = false;
    std::optional<std::string> _storeTabId;
    std::int32_t _allowedPurchaseCount = DEFAULT_ALLOWED_PURCHASE_COUNT;
    std::int32_t _purchaseCount = 0;
    std::optional<std::string> _lockItemTypeId;
};

}  // namespace vortalis
