/*
 * Starts a tutorial battle by filling a new game configuration and then sending a fixed series of
 * requests over the event bus. The configuration travels to the battle scene inside the scene
 * arguments and also stays in the command until clean() or the next execute().
 */
#include "command/TutorialCommand.h"

#include <string>

#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "events/CustomEventDispatcher.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

void TutorialCommand::execute(const engine::Value& args) {
    _gameConfig = std::make_shared<GameConfig>();
    // An absent or null id becomes an empty string, so both cases leave at the check below, before
    // any bus request.
    const std::string levelId =
        DataUtils::safeValue(args, "tutorialLevelId").toTextOrNull().value_or(std::string());
    if (levelId.empty()) return;
    Debug::log("Adventure startTutorialLevel: " + levelId, Debug::LOG_CHANNEL_TUTORIAL);
    const engine::Value& gameData = _gameConfig->gameData();
    gameData.set(std::string(GameConfig::GAME_TYPE), std::string(GameConfig::SINGLE_PLAYER));
    gameData.set(std::string(GameConfig::LEVEL_TYPE_ID), levelId);
    gameData.set(std::string(GameConfig::TUTORIAL), true);

    auto& bus = CustomEventDispatcher::instance();
    // The preloader is requested first so that it covers the removal of the side bar and the scene
    // change that follow.
    bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    bus.executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
    bus.executeChangeSceneCommand(SceneConfig::BATTLE_SCENE,
                                  engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(_gameConfig)},
                                                         {"transition", false}}));
    bus.executePushStateCommand(-1, -1, "inBattle");
}

void TutorialCommand::clean() { _gameConfig.reset(); }

}  // namespace vortalis
