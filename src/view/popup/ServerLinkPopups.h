#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/IServerLinkPopups.h"

namespace vortalis {

class NativePopup;

// The game's popups for the server link: connection errors and sign-in errors as native message
// boxes (they can show before any asset exists), each with an OK button so that no failure
// leaves the player behind a box that cannot be closed; the server-disconnected popup on
// "reconnectPopupLayer"; the login popup on "defaultPopupLayer" over the dark overlay.
class ServerLinkPopups : public IServerLinkPopups {
public:
    static constexpr std::string_view LINK_WEB_POPUP_TYPE_ID = "popup-linkWebPopup";

    void showConnectionError(const std::string& headerKey, const std::string& messageKey, const std::string& detail) override;
    void showReconnectPopup(const std::string& headerKey, const std::string& messageKey) override;
    void showMessageBox(const std::string& headerKey, const std::string& messageKey, std::function<void()> onClose) override;
    void showGenericPopup(const std::string& headerKey, const std::string& messageKey) override;
    bool showLoginPopup(std::function<void(const engine::Value& closeData)> onClose) override;
    // "popup-linkWebPopup" of the game data on "defaultPopupLayer"; false when the game data
    // lacks it (the factory logs why).
    bool showLinkWebPopup(std::function<void(const engine::Value& closeData)> onClose) override;

    // The boxes still on the native stage, oldest first.
    std::vector<std::shared_ptr<NativePopup>> shownBoxes() const;

private:
    void show(std::shared_ptr<NativePopup> box, std::function<void()> onClose);

    std::vector<std::weak_ptr<NativePopup>> _boxes;
};

}  // namespace vortalis
