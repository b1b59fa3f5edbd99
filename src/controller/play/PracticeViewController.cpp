/*
 * Turns a press on either practice tile into a request for a casual battle. Both view events lead
 * to one static function, which builds the configuration, pushes the new presence and then raises
 * the request with the configuration in it.
 */
#include "controller/play/PracticeViewController.h"

#include <string>

#include "config/GameConfig.h"
#include "controller/play/PlayConfigs.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "view/play/PracticeView.h"

namespace vortalis {

PracticeViewController::PracticeViewController() = default;

void PracticeViewController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (!_view) return;
    _view->createView();
    // requestPractice is static, so these handlers capture nothing and keep no pointer to the
    // controller.
    _view->addEventListener(PracticeView::TIMED, [] { requestPractice(GameConfig::BATTLE_TYPE_TIME); });
    _view->addEventListener(PracticeView::MOVES, [] { requestPractice(GameConfig::BATTLE_TYPE_MOVES); });
}

void PracticeViewController::requestPractice(std::int32_t battleType) {
    auto config = PlayConfigs::practice(battleType, PlayConfigs::drawEasyComputerHero());
    auto& bus = CustomEventDispatcher::instance();
    bus.executePushStateCommand(battleType, GameConfig::BATTLE_MODE_CASUAL, ChallengeManager::IN_BATTLE);
    bus.dispatchEventWith(CHALLENGE_AI_REQUEST, false,
                          engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)}}));
}

}  // namespace vortalis
