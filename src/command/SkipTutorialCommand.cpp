#include "command/SkipTutorialCommand.h"

#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

SkipTutorialCommand::SkipTutorialCommand(Confirmation confirmation)
    : ConfirmedCommand("Skip tutorial", std::move(confirmation)) {}

engine::Value SkipTutorialCommand::confirmationData() {
    return engine::Value::object({{"header", "END-GAME-TUTORIAL-CONFIRM-HEADER"},
                                  {"message", "END-GAME-TUTORIAL-CONFIRM-MESSAGE"},
                                  {"okBtnText", "BUTTON-OK"},
                                  {"useHeaderX", true}});
}

void SkipTutorialCommand::execute(const engine::Value& args) {
    (void)args;
    askAboutBattle(confirmationData());
}

void SkipTutorialCommand::confirmed() {
    auto& bus = CustomEventDispatcher::instance();
    bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    bus.executeChangeOverlaySceneCommand(SceneConfig::MAIN_HUD_SCENE,
                                         engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    bus.executeChangeSceneCommand(SceneConfig::PLAY_VIEW_SCENE, engine::Value::object({{"transition", false}}));
}

}  // namespace vortalis
