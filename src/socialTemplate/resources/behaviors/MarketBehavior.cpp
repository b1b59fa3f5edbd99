/*
 * Reads a type's shop settings once, at construction, giving each missing key a default.
 */
#include "socialTemplate/resources/behaviors/MarketBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

// The type id goes into the fallback description, so type "gem" without one shows "notSet gem
// unlockDescription". It is turned into a std::string first because a string_view cannot be joined
// with +.
MarketBehavior::MarketBehavior(const engine::Value& settings, std::string_view typeId)
    : _shopView(BehaviorReader::text(settings, "shopView")),
      _relatedResourceTypeId(BehaviorReader::optionalText(settings, "relatedTypeId")),
      _unlockDescription(
          BehaviorReader::text(settings, "unlockDescription", "notSet " + std::string(typeId) + " unlockDescription")),
      _categories(BehaviorReader::value(settings, "category", engine::Value::array())),
      _forceCostInTypes(BehaviorReader::value(settings, "forceDisplayCostIn", nullptr)),
      _stampable(BehaviorReader::boolean(settings, STAMPABLE, false)),
      _order(BehaviorReader::integer(settings, "order", 0)) {}

}  // namespace vortalis
