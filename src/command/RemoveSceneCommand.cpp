/*
 * Hands the named scene to the scene controller's removeScene; when sceneController yields none,
 * nothing is removed.
 */
#include "command/RemoveSceneCommand.h"

#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"

namespace vortalis {

void RemoveSceneCommand::execute(const engine::Value& args) {
    const std::string sceneName = textValue(args, CustomEventDispatcher::SCENE_NAME);
    if (sceneName.empty()) return;
    if (auto scenes = sceneController("removeSceneCommand")) scenes->removeScene(sceneName);
}

}  // namespace vortalis
