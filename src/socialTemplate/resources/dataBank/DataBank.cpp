/*
 * Builds a bank with an empty description list and item list per indexed behaviour, so that a
 * lookup by such a name finds a list even before anything is added.
 */
#include "socialTemplate/resources/dataBank/DataBank.h"

#include "socialTemplate/resources/constants/BehaviorNames.h"

namespace vortalis {

std::unique_ptr<DataBank> DataBank::createWithBehaviorLists() {
    auto bank = std::make_unique<DataBank>();
    for (auto name : BehaviorNames::availableBehaviors) {
        bank->itemsDescriptionsByBehavior.try_emplace(std::string(name));
        bank->resourceItemsByBehavior.try_emplace(std::string(name));
    }
    return bank;
}

}  // namespace vortalis
