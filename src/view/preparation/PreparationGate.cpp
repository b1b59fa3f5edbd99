/*
 * Decides whether an item can be taken as it is, can be bought, or is locked with a reason to
 * show. Nothing is kept between calls: the counts are read from ResourceManager each time, so a
 * caller has to ask again after a purchase. The tests in decide run from availability through sale
 * and lock to price, and the first that settles the matter returns.
 */
#include "view/preparation/PreparationGate.h"

#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {

std::int32_t held(const ResourceDescription& description) {
    const ResourceManager* store = ResourceManager::instance();
    return store ? store->getResourceCountByDescription(description) : 0;
}

std::string defaultAura() {
    const auto& config = ResourceManager::config();
    return std::string(config ? config->defaultAura() : ConfigBehavior().defaultAura());
}

}  // namespace

bool PreparationGate::isAvailable(const ResourceDescription& description) {
    // Any count other than 0 passes, a negative one included.
    if (held(description) != 0) return true;
    if (description.auraBehavior()) return description.typeId() == defaultAura();
    return !description.purchasableBehavior();
}

PreparationGate::Decision PreparationGate::decide(const std::shared_ptr<ResourceDescription>& description) {
    Decision decision;
    if (!description || isAvailable(*description)) {
        decision.ready = true;
        return decision;
    }
    const auto& purchase = description->purchasableBehavior();
    if (!purchase) {
        // Not held and not for sale: only an aura gets here.
        decision.lockedMessage = Text::byKey("INFO-AURA-NOT-HELD");
        return decision;
    }
    const ResourceManager* store = ResourceManager::instance();
    const auto& lock = purchase->lockItemTypeId();
    const bool lockMissing = lock && !lock->empty() && (!store || store->getResourceCountByTypeId(*lock) == 0);
    // The lock comes before the price, so an item with a missing lock item answers with that lock
    // item's description and offers no purchase.
    if (purchase->allowedPurchaseCount() == 0 || lockMissing) {
        auto lockDescription = store && lock ? store->getResourceDescriptionByTypeId(*lock) : nullptr;
        decision.lockedMessage = lockDescription ? lockDescription->description()
                                                 : "Can't find " + lock.value_or("null") + " in economy data.";
        return decision;
    }
    decision.price = static_cast<std::int32_t>(purchase->getCostByTypeId(SHARDS));
    // A cost of 0 or less leaves nothing to pay and the choice is ready; a cost of 250 gives a
    // purchase at price 250.
    if (decision.price <= 0) {
        decision.price = 0;
        decision.ready = true;
    } else {
        decision.purchase = true;
    }
    return decision;
}

}  // namespace vortalis
