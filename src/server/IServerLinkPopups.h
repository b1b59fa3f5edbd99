#pragma once

#include <string>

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
};

}  // namespace vortalis
