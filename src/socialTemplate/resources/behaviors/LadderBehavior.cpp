/*
 * Keeps the "locations" value of the settings unparsed, with an empty array as the fallback.
 */
#include "socialTemplate/resources/behaviors/LadderBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

LadderBehavior::LadderBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    : _locations(BehaviorReader::value(settings, "locations", engine::Value::array())) {}

}  // namespace vortalis
