#include "command/SkipTutorialCommand.h"

#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"

namespace vortalis {

SkipTutorialCommand::SkipTutorialCommand(Confirmation confirmation) : _confirmation(std::move(confirmation)) {}

engine::Value SkipTutorialCommand::confirmationData() {
    return engine::Value::object({{"header", "END-GAME-TUTORIAL-CONFIRM-HEADER"},
                                  {"message", "END-GAME-TUTORIAL-CONFIRM-MESSAGE"},
                                  {"okBtnText", "BUTTON-OK"},
                                  {"useHeaderX", true},
                                  {"hideOnBackEvent", true}});
}

void SkipTutorialCommand::execute(const engine::Value& args) {
    (void)args;
    const std::uint64_t request = ++_request;
    if (!_confirmation) {
        Debug::warning("skipTutorial: no confirmation can be shown; the tutorial battle goes on");
        return;
    }
    std::weak_ptr<SkipTutorialCommand> weak = weak_from_this();
    _confirmation(confirmationData(), [weak, request](const std::string& exitBy) {
        if (auto self = weak.lock()) self->answered(request, exitBy);
    });
}

void SkipTutorialCommand::answered(std::uint64_t request, const std::string& exitBy) {
    if (request != _request || exitBy != "ok") return;
    ++_request;
    auto& bus = CustomEventDispatcher::instance();
    bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    bus.executeChangeOverlaySceneCommand(SceneConfig::MAIN_HUD_SCENE,
                                         engine::Value::object({{"overlayScene", true}, {"transition", false}}));
    bus.executeChangeSceneCommand(SceneConfig::PLAY_VIEW_SCENE, engine::Value::object({{"transition", false}}));
}

}  // namespace vortalis
