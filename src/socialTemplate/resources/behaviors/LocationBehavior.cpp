/*
 * Copies four optional texts out of a location's settings when it is built; nothing changes them
 * afterwards.
 */
#include "socialTemplate/resources/behaviors/LocationBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

// The type id is accepted but ignored, so no default here depends on it.
LocationBehavior::LocationBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    : _levelTypeId(BehaviorReader::optionalText(settings, "levelTypeId")),
      _playCounterTypeId(BehaviorReader::optionalText(settings, "playCouterTypeId")),
      _winCounterTypeId(BehaviorReader::optionalText(settings, "winCouterTypeId")),
      _anchor(BehaviorReader::optionalText(settings, "anchor")) {}

}  // namespace vortalis
