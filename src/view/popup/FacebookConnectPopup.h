#pragma once

#include <memory>
#include <string_view>

#include "view/popup/BasePopup.h"

namespace engine {
class Button;
}

namespace vortalis {

// The merchant's offer to link the account to the social network ("facebookConnect"): the
// layout "facebookConnectPopup" with the merchant in the middle and, in the speech balloon at
// the bottom, the shards linking pays (the description data's "shards", shown as it is), the
// description's message and the connect button. A small grey cross near the top closes it with
// "cancel". Connect runs the command "FACEBOOK_CONNECT_COMMAND" on the bus and closes with "ok"
// at once: the link itself, its reward popup and "FACEBOOK_CONNECTED" follow from the command,
// after the popup has gone.
class FacebookConnectPopup : public BasePopup {
public:
    static constexpr std::string_view LAYOUT = "facebookConnectPopup";
    static constexpr std::string_view LOG_CHANNEL = "popup";
    static constexpr double CLOSE_TOP = 15;
    static constexpr double CLOSE_LEFT_OF_CENTRE = 170;

    FacebookConnectPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    const std::shared_ptr<engine::Button>& connectButton() const { return _connectButton; }
    const std::shared_ptr<engine::Button>& closeButton() const { return _closeButton; }

protected:
    void initializeHandler() override;
    void createButtons() override;
    void createTexts() override;
    void cancelButtonTriggeredHandler() override;

private:
    std::shared_ptr<engine::DisplayObject> balloonChild(std::string_view name) const;
    void onConnect();

    std::shared_ptr<engine::Button> _connectButton;
    std::shared_ptr<engine::Button> _closeButton;
};

}  // namespace vortalis
