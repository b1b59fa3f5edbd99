/*
 * Forwards a scene change to the scene controller and then waits on the event bus until that scene
 * reports itself. The target name is stored before the change starts, and the listener compares
 * each arriving event with it, so the event of another scene leaves the wait open. The wait ends
 * with the matching event, with clean or with destruction.
 */
#include "command/ChangeSceneCommand.h"

#include <exception>
#include <string>

#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view STATUS_IN_BATTLE = "inBattle";
}

// The listener is registered with this object's address, so it has to go before the object does.
ChangeSceneCommand::~ChangeSceneCommand() { stopWaiting(); }

void ChangeSceneCommand::execute(const engine::Value& args) {
    const bool overlay = DataUtils::booleanValue(args, OVERLAY_SCENE, false);
    auto scenes = sceneController("changeSceneCommand");
    const std::string sceneName = textValue(args, CustomEventDispatcher::SCENE_NAME);

    // The preparation screen counts as being in battle for the friends' presence lists.
    // Presence is news for friends' lists, not part of the change: a presence request that fails
    // (no presence command in this build, no chat link) is logged and the screen still changes.
    if (sceneName == SceneConfig::PREPARATION_SCENE) {
        try {
            CustomEventDispatcher::instance().executePushStateCommand(-1, -1, STATUS_IN_BATTLE);
        } catch (const std::exception& error) {
            Debug::error(std::string("changeSceneCommand: the presence \"inBattle\" was not sent: ") + error.what());
        }
    }
    // Stored ahead of the returns below, so even a request that only cleans a controller replaces
    // the awaited name.
    _currentSceneName = sceneName;

    const std::string previous = textValue(args, PREVIOUS_SCENE);
    if (!previous.empty()) {
        CustomEventDispatcher::instance().executeCleanControllerCommand(previous);
        return;
    }
    if (!scenes) return;
    // Registered before the change starts, so an event raised while changeScene is still running
    // is heard too.
    CustomEventDispatcher::instance().addEventListener(SceneController::SCENE_INIT, this,
                                                       &ChangeSceneCommand::finishSceneTransition);
    scenes->changeScene(sceneName, overlay, removeUnusedData(args), true);
}

void ChangeSceneCommand::finishSceneTransition(engine::Event& event) {
    if (event.data().toTextOrNull().value_or(std::string()) != _currentSceneName) return;
    // Stopped before the controller is told: if transitionComplete starts another change, the
    // listener that change registers must stay.
    stopWaiting();
    std::string_view controllerName = SceneController::getControllerNameBySceneName(_currentSceneName);
    if (controllerName.empty() || !_controllerFactory) return;
    if (auto controller = _controllerFactory->getControllerByName(controllerName)) controller->transitionComplete();
}

void ChangeSceneCommand::stopWaiting() {
    CustomEventDispatcher::instance().removeEventListener(SceneController::SCENE_INIT, this,
                                                          &ChangeSceneCommand::finishSceneTransition);
}

void ChangeSceneCommand::clean() {
    stopWaiting();
    BaseCommand::clean();
}

}  // namespace vortalis
