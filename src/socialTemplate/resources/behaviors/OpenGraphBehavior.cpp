/*
 * Reads the five texts of a sharing card from its settings.
 */
#include "socialTemplate/resources/behaviors/OpenGraphBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

// Each text is read with the same call and no default of its own, and each key matches its field
// name.
OpenGraphBehavior::OpenGraphBehavior(const engine::Value& settings)
    : _action(BehaviorReader::text(settings, "action")),
      _object(BehaviorReader::text(settings, "object")),
      _title(BehaviorReader::text(settings, "title")),
      _description(BehaviorReader::text(settings, "description")),
      _img(BehaviorReader::text(settings, "img")) {}

}  // namespace vortalis
