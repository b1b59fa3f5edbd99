/*
 * Removes an overlay, hands a named scene to the scene controller, or does both, depending on
 * which names the arguments carry. The removal runs first, so a scene named in the same request is
 * not dropped with it.
 */
#include "command/ChangeOverlaySceneCommand.h"

#include "command/ChangeSceneCommand.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"

namespace vortalis {

void ChangeOverlaySceneCommand::execute(const engine::Value& args) {
    auto scenes = sceneController("changeOverlaySceneCommand");
    const std::string previous = textValue(args, ChangeSceneCommand::PREVIOUS_SCENE);
    const std::string sceneName = textValue(args, CustomEventDispatcher::SCENE_NAME);
    if (!previous.empty()) {
        if (scenes) scenes->dropOverlayScene();
        CustomEventDispatcher::instance().executeCleanControllerCommand(previous);
    }
    // A pure removal carries no scene name and ends here; without a scene controller the clean
    // above has still run.
    if (sceneName.empty() || !scenes) return;
    const bool overlay = DataUtils::booleanValue(args, ChangeSceneCommand::OVERLAY_SCENE, false);
    scenes->changeScene(sceneName, overlay, removeUnusedData(args), true);
}

}  // namespace vortalis
