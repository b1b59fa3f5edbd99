/*
 * Runs the retry cycle of the reconnect popup with two flags: `_retrying` blocks a second attempt
 * until the buttons return, and `_reconnected`, once set, stays set. The sign-in callback and the
 * bus event both end in `reconnectControllers`, whichever comes first.
 */
#include "view/popup/ReconnectPopup.h"

#include "engine/animation/Juggler.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

// The behaviour is ignored; the popup is set up from `Settings` and a fixed style instead.
ReconnectPopup::ReconnectPopup(std::shared_ptr<PopupBehavior>, engine::Value data)
    : GenericPopup(Settings(std::move(data), RETRY_TEXT, true)) {
    _styleJsonFileId = std::string(DEFAULT_STYLE);
}

engine::Value ReconnectPopup::defaultData() {
    return engine::Value::object({{"header", "SERVER-DISCONNECTED-POPUP-HEADER"},
                                  {"message", "SERVER-DISCONNECTED-POPUP-MESSAGE"},
                                  {"hideFooter", false}});
}

void ReconnectPopup::construct() {
    GenericPopup::construct();
    listenOnBus(FORCE_REMOVE_POPUP,
                [](BasePopup& popup, engine::Event&) { static_cast<ReconnectPopup&>(popup).reconnectControllers(); });
}

void ReconnectPopup::okButtonTriggeredHandler() { retry(); }

void ReconnectPopup::retry() {
    if (_retrying || !isLive()) return;
    _retrying = true;
    for (const auto& button : buttons()) button->setVisible(false);
    cancelReturn();
    // The callback and the timer may outlive the popup, so both hold it weakly and check `isLive`
    // before touching it.
    std::weak_ptr<ReconnectPopup> weak = std::static_pointer_cast<ReconnectPopup>(shared_from_this());
    auto callback = engine::Value::function([weak](const std::vector<engine::Value>&) {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->reconnectControllers();
        return engine::Value();
    });
    CustomEventDispatcher::instance().executeCommand(
        INIT_REMOTING_MANAGER_COMMAND, engine::Value::object({{"reconnect", true}, {"callback", callback}}));
    if (!isLive()) return;  // the sign-in answered at once and the popup is gone
    if (const auto& clock = LoaderSpinner::rootClock()) {
        _buttonsReturn = clock->delayCall(
            [weak] {
                if (auto popup = weak.lock(); popup && popup->isLive()) popup->showButtons();
            },
            RETRY_RETURN);
    }
    CustomEventDispatcher::instance().dispatchEventWith(PAUSE);
}

void ReconnectPopup::showButtons() {
    cancelReturn();
    _retrying = false;
    for (const auto& button : buttons()) button->setVisible(true);
}

// Called on each path that ends or restarts the wait, so an old timer can't bring the buttons back
// in the middle of a newer attempt.
void ReconnectPopup::cancelReturn() {
    if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_buttonsReturn);
    _buttonsReturn.reset();
}

void ReconnectPopup::reconnectControllers() {
    if (_reconnected || !isLive()) return;
    // Set before the command runs, so that a call arriving while it executes finds the flag and
    // returns.
    _reconnected = true;
    CustomEventDispatcher::instance().executeCommand(RECONNECT_ACTIVE_CONTROLLERS_COMMAND, engine::Value::object());
    cancelReturn();
    closePopup();
}

// Also covers a popup taken down without its own close: the queue manager calls this then, and the
// pending timer goes with it.
void ReconnectPopup::stopListening() {
    cancelReturn();
    GenericPopup::stopListening();
}

}  // namespace vortalis
