/*
 * Takes the call and ends; the void cast marks the argument as deliberately unused.
 */
#include "command/HideViewLayerCommand.h"

namespace vortalis {

void HideViewLayerCommand::execute(const engine::Value& args) { (void)args; }

}  // namespace vortalis
