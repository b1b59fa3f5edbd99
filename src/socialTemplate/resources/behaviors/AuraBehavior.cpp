/*
 * Fills an aura record once, at construction, through BehaviorReader.
 */
#include "socialTemplate/resources/behaviors/AuraBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

// Unlike outcomeData, availableJewels is not checked to be a list: a present null or number is
// kept as it is.
AuraBehavior::AuraBehavior(const Value& settings, std::string_view /*typeId*/)
    : _outcomeData(BehaviorReader::arrayOrEmpty(settings, "outcomeData")),
      _availableJewels(BehaviorReader::value(settings, "availableJewels", Value::array())),
      _availableEssense(BehaviorReader::optionalText(settings, "availableEssense")) {}

}  // namespace vortalis
