#pragma once

#include <string_view>

#include "command/BaseCommand.h"

namespace vortalis {

// "showViewCommand": adds the view of the controller "controllerName" to the layer "layerName",
// for controllers that belong to no scene (the first-load screen, the cover between scenes).
// When the key "viewData" is present, whatever it holds, the controller is first initialised
// with it; without the key its view is added as it stands. Nothing when either name is missing.
class ShowViewCommand : public BaseCommand {
public:
    static constexpr std::string_view VIEW_DATA = "viewData";

    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
