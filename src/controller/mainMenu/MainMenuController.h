#pragma once

#include <memory>
#include <string_view>

#include "controller/mainMenu/ScreenController.h"
#include "engine/events/EventDispatcher.h"
#include "view/mainMenu/MainMenuView.h"

namespace vortalis {

// The hub screen "mainMenuScene". Every visit has a fresh controller (the factory forgets a
// cleaned one), so the entry sequence runs on each visit; what shows once lives in the flags of
// the reward holders. The entry sequence, in order: the first-load screen goes, the presence
// becomes "inMenu", the shard count is kept for the reward popups, then the daily reward and the
// login rewards are queued, the server's build version is checked, and the social-network
// connect button is offered to an account without a link.
class MainMenuController : public ScreenController<MainMenuView> {
public:
    static constexpr std::string_view NAME = "MainMenuController";
    static constexpr std::string_view FACEBOOK_CONNECTED = "FACEBOOK_CONNECTED";
    static constexpr std::string_view REFRESH_POPUP = "popup-refresh";
    static constexpr std::string_view VERSION_IS_OLD = "Application Version is old.";

    MainMenuController();

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    void clean() override;

private:
    void checkServerVersion();
    void offerSocialConnect();

    engine::ListenerId _facebookListener = 0;
};

}  // namespace vortalis
