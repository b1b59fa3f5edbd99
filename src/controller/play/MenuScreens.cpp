/*
 * Ties the controller names to their classes and keeps the practice battle starter for the whole
 * run of the program. install fills the factory and then lets the starter listen; uninstall ends
 * the listening but leaves the registrations in the factory.
 */
#include "controller/play/MenuScreens.h"

#include "config/ControllerConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/howToPlay/TutorialViewController.h"
#include "controller/leaderboards/LeaderboardsSceneController.h"
#include "controller/mainMenu/MainMenuController.h"
#include "controller/play/PlayViewController.h"
#include "controller/play/PracticeBattleStarter.h"
#include "controller/play/PracticeViewController.h"
#include "controller/questLog/QuestController.h"
#include "controller/store/ConfirmationViewController.h"

namespace vortalis {

PracticeBattleStarter& MenuScreens::practiceBattleStarter() {
    // Never destroyed: it must not reach for the bus while the program's statics go.
    static auto* starter = new PracticeBattleStarter();
    return *starter;
}

void MenuScreens::install(ControllerFactory& factory) {
    factory.registerController<MainMenuController>(ControllerConfig::MAIN_MENU_CONTROLLER);
    factory.registerController<PlayViewController>(ControllerConfig::PLAY_VIEW_CONTROLLER);
    factory.registerController<PracticeViewController>(ControllerConfig::PRACTICE_VIEW_CONTROLLER);
    factory.registerController<QuestController>(ControllerConfig::QUEST_SCENE_CONTROLLER);
    factory.registerController<LeaderboardsSceneController>(ControllerConfig::LEADERBOARDS_SCENE_CONTROLLER);
    factory.registerController<TutorialViewController>(ControllerConfig::TUTORIAL_VIEW_CONTROLLER);
    factory.registerController<ConfirmationViewController>(ControllerConfig::CONFIRMATION_VIEW_CONTROLLER);
    // A repeated install adds no second listener, because listen returns at once while one is
    // registered.
    practiceBattleStarter().listen();
}

// The starter stays in place with its listener id reset, so a later install can listen again.
// Without an earlier install this call creates the starter and finds nothing to remove.
void MenuScreens::uninstall() { practiceBattleStarter().clean(); }

}  // namespace vortalis
