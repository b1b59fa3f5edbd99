/*
 * Fills the gift record from its settings; without a "group" key the gift falls into
 * "OnceOnlyGroup", and without "value" it counts as 1.
 */
#include "socialTemplate/resources/behaviors/GiftBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

GiftBehavior::GiftBehavior(const engine::Value& settings)
    : _requestId(BehaviorReader::text(settings, "requestId")),
      _level(BehaviorReader::integer(settings, "level", 0)),
      _value(BehaviorReader::integer(settings, "value", 1)),
      _group(BehaviorReader::text(settings, "group", "OnceOnlyGroup")) {}

}  // namespace vortalis
