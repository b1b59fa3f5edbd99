/*
 * Holds the yield and the cost of a craft, read from the settings at first and replaceable later
 * through update.
 */
#include "socialTemplate/resources/behaviors/CraftBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"
#include "utils/Debug.h"

namespace vortalis {

CraftBehavior::CraftBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    : _amount(BehaviorReader::integer(settings, "amount", 1)),
      _cost(std::make_shared<TypeValueList>(BehaviorReader::arrayOrEmpty(settings, "cost"))) {}

// A null cost becomes an empty list, so the log line and later readers of cost() can dereference
// it.
void CraftBehavior::update(std::int32_t amount, std::shared_ptr<TypeValueList> cost) {
    if (!cost) cost = std::make_shared<TypeValueList>();
    Debug::log("CraftBehavior update:" + _cost->toString() + " -> " + cost->toString() + " " + std::to_string(_amount) +
                   " -> " + std::to_string(amount),
               Debug::LOG_CHANNEL_RESORCES);
    // Assigned after the log, which still needs the old values.
    _amount = amount;
    _cost = std::move(cost);
}

}  // namespace vortalis
