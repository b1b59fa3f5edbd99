/*
 * Binds the tiles of the play screen to what they start and runs the entry sequence. setSceneAsset
 * builds the view, adds one handler for each tile event and then asks for the popups. The handlers
 * are static and reach the rest of the program through the bus and the managers, so they keep no
 * pointer to this controller. The trial and quick-fight tiles build a configuration, take the side
 * bar down and change to the preparation scene with the configuration in the scene data.
 */
#include "controller/play/PlayViewController.h"

#include <string>

#include "config/CommandConfig.h"
#include "config/GameConfig.h"
#include "controller/mainMenu/MenuRewardPopups.h"
#include "controller/play/PlayConfigs.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/TutorialManager.h"
#include "view/play/PlayView.h"

namespace vortalis {

namespace {

// Sent on the bus by learn, trials and practice before any of their other commands.
constexpr std::string_view QUICK_FIGHT_CANCEL = "quickFightCancel";

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

}  // namespace

PlayViewController::PlayViewController(bool trialsEnabled) : ScreenController(trialsEnabled) {}

PlayViewController::PlayViewController() : PlayViewController(PlayView::TMP_FLAG_TRIALS_ENABLED) {}

void PlayViewController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (!_view) return;
    _view->createView();
    _view->addEventListener(PlayView::LEARN, [] { learn(); });
    _view->addEventListener(PlayView::TRIALS, [] { trials(); });
    _view->addEventListener(PlayView::PRACTICE, [] { practice(); });
    // The tile settles the mode as well as the type: timed fights are ranked, moves fights are
    // casual.
    _view->addEventListener(PlayView::TIMED,
                            [] { quickFight(GameConfig::BATTLE_TYPE_TIME, GameConfig::BATTLE_MODE_RANKED); });
    _view->addEventListener(PlayView::MOVES,
                            [] { quickFight(GameConfig::BATTLE_TYPE_MOVES, GameConfig::BATTLE_MODE_CASUAL); });

    bus().executeCleanControllerCommand("PreloaderController");
    bus().executePushStateCommand(-1, -1, ChallengeManager::IN_MENU);
    // The calendar's first day is also the day the merchant's message comes, last of all.
    const bool tutorialCompleteDue =
        MenuRewardPopups::showDailyReward() && DailyRewardManager::instance().curentRewardNum() == 0;
    MenuRewardPopups::showLoginRewards();
    // The condition was settled before the login rewards were asked for, but the popup is opened
    // after them, since popups show in the order asked. showDailyReward returns true only while
    // the reward is still due, so coming back to this screen on the same first day does not bring
    // the message again.
    if (tutorialCompleteDue) MenuRewardPopups::open(TUTORIAL_COMPLETE_POPUP, engine::Value::object());
}

void PlayViewController::learn() {
    bus().dispatchEventWith(QUICK_FIGHT_CANCEL);
    // The long tutorial from its first level, with every hint list again.
    TutorialManager::instance().revindTutorialLevels();
    bus().executeCommand(CommandConfig::TUTORIAL_COMMAND,
                         engine::Value::object({{"tutorialLevelId", FIRST_TUTORIAL_LEVEL}}));
}

// Puts an empty overlay in place of the main HUD. practice does not call this, so the bar stays up
// on the practice screen until PracticeBattleStarter sends the same command for a battle.
void PlayViewController::removeSideBar() {
    bus().executeChangeOverlaySceneCommand(
        "", engine::Value::object({{"transition", false}, {"previousScene", "MainHudController"}}));
}

void PlayViewController::trials() {
    auto config = PlayConfigs::trials();
    bus().dispatchEventWith(QUICK_FIGHT_CANCEL);
    // Announces the battle type and mode along with the status, where the entry sequence passes -1
    // for both.
    bus().executePushStateCommand(GameConfig::BATTLE_TYPE_TIME, GameConfig::BATTLE_MODE_CASUAL, ChallengeManager::IN_BATTLE);
    removeSideBar();
    bus().executeChangeSceneCommand(
        "preparationScene",
        engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)}, {"transition", false}}));
}

void PlayViewController::practice() {
    bus().dispatchEventWith(QUICK_FIGHT_CANCEL);
    // Carries no configuration: the battle starter takes one from the request that the practice
    // screen sends later.
    bus().executeChangeSceneCommand("practiceScene", engine::Value::object({{"transition", false}}));
}

void PlayViewController::quickFight(std::int32_t battleType, std::int32_t battleMode) {
    auto config = PlayConfigs::quickFight(battleType, battleMode);
    removeSideBar();
    // Sets the status field alone; the push-state command that trials sends is not part of this
    // path.
    ChallengeManager::status = std::string(ChallengeManager::IN_BATTLE);
    bus().executeChangeSceneCommand(
        "preparationScene", engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)}}));
}

}  // namespace vortalis
