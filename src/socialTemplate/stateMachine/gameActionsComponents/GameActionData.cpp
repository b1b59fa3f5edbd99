/*
 * Builds the one-line text of an item, which GameAction joins into its own, with null for no
 * target.
 */
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionData.h"

#include "engine/core/NumberText.h"

namespace vortalis {

std::string GameActionData::toString() const {
    return "[GameActionData targetName='" + targetName.value_or("null") + "' value='" +
           engine::NumberText::format(value) + "' changeType='" + changeType + "']";
}

}  // namespace vortalis
