/*
 * Fills the jewel record from its settings, leaving conditions, actions and modifiers as raw
 * values that are neither parsed nor checked here. The type id comes from the caller, not from the
 * settings.
 */
#include "socialTemplate/resources/behaviors/JewelBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

JewelBehavior::JewelBehavior(const Value& settings, std::string_view typeId)
    : _type(BehaviorReader::text(settings, "type")),
      _trigger(BehaviorReader::text(settings, "trigger")),
      _conditions(BehaviorReader::value(settings, "conditions", Value::array())),
      _actions(BehaviorReader::value(settings, "actions", Value::array())),
      _modifiers(BehaviorReader::value(settings, "modifiers", Value::array())),
      _description(BehaviorReader::text(settings, "description")),
      _typeId(typeId) {}

}  // namespace vortalis
