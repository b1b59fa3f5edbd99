#pragma once

#include <functional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// The popups the server link puts up, given by whoever owns the popup layers (the game manager
// installs the game's own; tests install a double). Texts are localisation keys, except the
// detail, which is shown as given.
class IServerLinkPopups {
public:
    virtual ~IServerLinkPopups() = default;
    // A native message box above everything: the header key's text, the message key's text,
    // two line breaks and the detail. With an OK button, which removes the box.
    virtual void showConnectionError(const std::string& headerKey, const std::string& messageKey,
                                     const std::string& detail) = 0;
    // The server-disconnected popup on "reconnectPopupLayer", modal and centred, its footer
    // shown; its retry signs in again with "reconnect" set and closes it once that login is done.
    virtual void showReconnectPopup(const std::string& headerKey, const std::string& messageKey) = 0;
    // A native message box with an OK button; onClose runs when the player closes it.
    virtual void showMessageBox(const std::string& headerKey, const std::string& messageKey,
                                std::function<void()> onClose) = 0;
    // A message popup of the game with the header's and the message's texts and an OK button,
    // on "defaultPopupLayer", modal and centred (after what that layer shows now).
    virtual void showGenericPopup(const std::string& headerKey, const std::string& messageKey) = 0;
    // The login popup (popup type "login") on "defaultPopupLayer" over a black overlay at
    // alpha 0.7; onClose gets the data of its "close" ({"service"}, {"email", "pass"} or
    // {"email", "pass", "username"}). False when this game has no login popup to show.
    virtual bool showLoginPopup(std::function<void(const engine::Value& closeData)> onClose) = 0;
    // The e-mail link popup ("popup-linkWebPopup") on "defaultPopupLayer"; onClose gets its
    // close data ({"exitBy": "ok", "email", "pass"} when both were given). False when this game
    // has none.
    virtual bool showLinkWebPopup(std::function<void(const engine::Value& closeData)> onClose) = 0;
};

}  // namespace vortalis
