/*
 * Works through the battle host in one pass: scene data first, then the view's layer and font, and
 * the battle itself last, so that it is built on a view already in place.
 */
#include "command/InitBattleSceneCommand.h"

#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "controller/ControllerFactory.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/scene/SceneController.h"
#include "utils/Debug.h"
#include "view/base/BaseView.h"

namespace vortalis {

void InitBattleSceneCommand::execute(const engine::Value& args) {
    if (!_controllerFactory) return;
    auto host = std::dynamic_pointer_cast<BattleSceneController>(
        _controllerFactory->getControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER));
    if (!host) {
        Debug::error("initBattleSceneCommand: no battle scene controller is registered");
        return;
    }
    host->init(removeUnusedData(args));
    host->setSceneAsset(nullptr);
    // A host without a view skips layer and font but still builds its battle; without a scene
    // controller only the layer step drops out.
    if (auto view = host->currentView()) {
        if (auto scenes = sceneController("initBattleSceneCommand")) scenes->addViewToLayer(LayerNames::MINI_GAME_LAYER, view);
        view->registerBitmapFont(BATTLE_FONT);
    }
    host->initBattle();
}

}  // namespace vortalis
