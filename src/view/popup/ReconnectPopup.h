#pragma once

#include "engine/animation/DelayedCall.h"
#include "view/popup/GenericPopup.h"

namespace vortalis {

// The server link's popup for a lost master or chat connection ("reconnectPopupLayer", modal,
// centred). Its one button, "BUTTON-RETRY", hides every button, signs in again through
// "initRemotingManagerCommand" {"reconnect": true, "callback"}, raises "pause" on the bus and
// brings the buttons back after RETRY_RETURN seconds on the root clock, so a sign-in that never
// finishes can be retried. When the sign-in calls back, or the bus raises "forceRemovePopup",
// the live screen controllers reconnect ("reconnectActiveControllersCommand") and the popup
// closes with empty exit data: it never sets "exitBy".
//
// The callback holds the popup weakly and runs at most once per popup: a sign-in that answers
// after the popup has gone changes nothing.
class ReconnectPopup : public GenericPopup {
public:
    static constexpr std::string_view FORCE_REMOVE_POPUP = "forceRemovePopup";
    static constexpr std::string_view RETRY_TEXT = "BUTTON-RETRY";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view INIT_REMOTING_MANAGER_COMMAND = "initRemotingManagerCommand";
    static constexpr std::string_view RECONNECT_ACTIVE_CONTROLLERS_COMMAND = "reconnectActiveControllersCommand";
    static constexpr double RETRY_RETURN = 10;

    ReconnectPopup(std::shared_ptr<PopupBehavior> ignored, engine::Value data);
    explicit ReconnectPopup(engine::Value data) : ReconnectPopup(nullptr, std::move(data)) {}

    // The data the server link opens it with.
    static engine::Value defaultData();

    bool isRetrying() const { return _retrying; }
    void stopListening() override;

protected:
    void construct() override;
    void okButtonTriggeredHandler() override;

private:
    void retry();
    void showButtons();
    void reconnectControllers();
    void cancelReturn();

    engine::DelayedCallHandle _buttonsReturn;
    bool _retrying = false;
    bool _reconnected = false;
};

}  // namespace vortalis
