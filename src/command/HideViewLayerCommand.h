#pragma once

#include "command/BaseCommand.h"

namespace vortalis {

// "HIDE_VIEW_LAYER_COMMAND": accepted and does nothing; no layer is hidden. Callers that want a
// layer out of sight ask the root view itself.
class HideViewLayerCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
