#pragma once

#include <memory>
#include <string_view>

#include "controller/BaseController.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

class MainMenuView;

// The hub screen "mainMenuScene". Every visit has a fresh controller (the factory forgets a
// cleaned one), so the entry sequence runs on each visit; what shows once lives in the flags of
// the reward holders. The entry sequence, in order: the first-load screen goes, the presence
// becomes "inMenu", the shard count is kept for the reward popups, then the daily reward and the
// login rewards are queued, the server's build version is checked, and the social-network
// connect button is offered to an account without a link.
class MainMenuController : public BaseController {
public:
    static constexpr std::string_view NAME = "MainMenuController";
    static constexpr std::string_view FACEBOOK_CONNECTED = "FACEBOOK_CONNECTED";
    static constexpr std::string_view REFRESH_POPUP = "popup-refresh";
    static constexpr std::string_view VERSION_IS_OLD = "Application Version is old.";

    MainMenuController();

    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;
    double transintonIn() override;
    double transintonOut() override;

    const std::shared_ptr<MainMenuView>& view() const { return _view; }

private:
    void checkServerVersion();
    void offerSocialConnect();

    std::shared_ptr<MainMenuView> _view;
    engine::ListenerId _facebookListener = 0;
};

}  // namespace vortalis
