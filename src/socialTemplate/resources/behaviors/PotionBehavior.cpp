#include "socialTemplate/resources/behaviors/PotionBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

PotionBehavior::PotionBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    // A list's text form is its entries joined by ",", which is what the essences text is.
    : _outcomeData(BehaviorReader::arrayOrEmpty(settings, "outcomeData")),
      _availableEssences(BehaviorReader::text(settings, "availableEssences")) {}

}  // namespace vortalis
