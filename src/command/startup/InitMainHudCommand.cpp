/*
 * Prepares the side bar's controller and adds its view to the HUD layer, or does nothing without a
 * controller.
 */
#include "command/startup/InitMainHudCommand.h"

#include "config/ControllerConfig.h"
#include "config/LayerNames.h"

namespace vortalis {

void InitMainHudCommand::execute(const engine::Value& args) {
    auto hud = controller(ControllerConfig::MAIN_HUD_CONTROLLER);
    if (!hud) return;
    hud->init(args);
    hud->setSceneAsset(nullptr);
    addViewToLayer(LayerNames::HUD_LAYER, hud);
}

}  // namespace vortalis
