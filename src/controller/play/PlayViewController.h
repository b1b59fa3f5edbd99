#pragma once

#include <memory>
#include <string_view>

#include "controller/mainMenu/ScreenController.h"
#include "view/play/PlayView.h"

namespace vortalis {

class GameConfig;

// The play screen "playScene". Its entry sequence: the between-scene cover goes, the presence
// becomes "inMenu", then the daily reward and the login rewards are queued exactly as on the main
// menu (whichever screen comes first after sign-in shows them), and on the calendar's first day
// the merchant's tutorial-complete message after them. Its tiles start the tutorial again, lead
// to the preparation screen with a quick-fight or trial configuration, or (in place of the
// trials) to the practice screen.
class PlayViewController : public ScreenController<PlayView> {
public:
    static constexpr std::string_view NAME = "playViewController";
    static constexpr std::string_view TUTORIAL_COMPLETE_POPUP = "popup-tutorialComplete";
    static constexpr std::string_view FIRST_TUTORIAL_LEVEL = "level-tutorial-01";

    explicit PlayViewController(bool trialsEnabled);
    PlayViewController();

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;

private:
    static void learn();
    static void trials();
    static void practice();
    static void quickFight(std::int32_t battleType, std::int32_t battleMode);
    static void removeSideBar();
};

}  // namespace vortalis
