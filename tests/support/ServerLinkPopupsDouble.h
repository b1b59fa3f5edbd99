#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "server/IServerLinkPopups.h"

namespace vortalis::test {

// Records the popups the server link puts up.
struct PopupsDouble : IServerLinkPopups {
    struct Box {
        std::string header, message, detail;
    };
    std::vector<Box> errorBoxes;
    int reconnectPopups = 0;
    void showConnectionError(const std::string& header, const std::string& message, const std::string& detail) override {
        errorBoxes.push_back({header, message, detail});
    }
    void showReconnectPopup(const std::string&, const std::string&) override { ++reconnectPopups; }
    // Message boxes with their close, which the test runs when it closes the box.
    std::vector<std::pair<std::string, std::function<void()>>> messageBoxes;
    void showMessageBox(const std::string&, const std::string& message, std::function<void()> onClose) override {
        messageBoxes.emplace_back(message, std::move(onClose));
    }
    // Message popups of the game: header and message keys.
    std::vector<std::pair<std::string, std::string>> genericPopups;
    void showGenericPopup(const std::string& header, const std::string& message) override {
        genericPopups.emplace_back(header, message);
    }
    // The login popup: false as a game without one; otherwise kept open until the test closes it.
    bool hasLoginPopup = true;
    std::vector<std::function<void(const engine::Value&)>> linkPopups;
    bool showLinkWebPopup(std::function<void(const engine::Value&)> onClose) override {
        linkPopups.push_back(std::move(onClose));
        return true;
    }
    std::vector<std::function<void(const engine::Value&)>> loginPopups;
    bool showLoginPopup(std::function<void(const engine::Value&)> onClose) override {
        if (!hasLoginPopup) return false;
        loginPopups.push_back(std::move(onClose));
        return true;
    }
};

}  // namespace vortalis::test
