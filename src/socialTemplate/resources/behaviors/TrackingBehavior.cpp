/*
 * Reads two optional event names and a currency flag from the settings; the flag is false when its
 * key is absent.
 */
#include "socialTemplate/resources/behaviors/TrackingBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

TrackingBehavior::TrackingBehavior(const engine::Value& settings)
    : _event(BehaviorReader::optionalText(settings, "event")),
      _purchaseEvent(BehaviorReader::optionalText(settings, "purchaseEvent")),
      _isCurrencyToTrack(BehaviorReader::boolean(settings, "currency", false)) {}

}  // namespace vortalis
