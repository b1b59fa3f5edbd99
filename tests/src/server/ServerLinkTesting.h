#pragma once

#include <memory>
#include <string>
#include <vector>

#include "events/CustomEventDispatcher.h"
#include "server/IServerLinkPopups.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/AbstractCommand.h"
#include "support/LogCapture.h"
#include "support/ScriptedFrameServer.h"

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

// A fresh server link (manager, bus, request ids, user data) with a popup double and the log
// captured; torn down in the same order.
class ServerLinkFixture {
public:
    ServerLinkFixture() {
        reset();
        manager().popups(popups);
    }
    ~ServerLinkFixture() { reset(); }

    static RemotingManager& manager() { return RemotingManager::instance(); }
    static void poll() { RemotingManager::instance().poll(); }
    bool pumpUntil(const std::function<bool()>& done, std::initializer_list<ScriptedFrameServer*> servers,
                   double seconds = 20) {
        return ::pumpUntil(done, [] { poll(); }, servers, seconds);
    }
    // Pumps for a short while whatever happens (to let bytes travel).
    void settle(std::initializer_list<ScriptedFrameServer*> servers, double seconds = 0.05) {
        ::pumpUntil([] { return false; }, [] { poll(); }, servers, seconds);
    }

    std::shared_ptr<PopupsDouble> popups = std::make_shared<PopupsDouble>();
    LogCapture log;

private:
    static void reset() {
        RemotingManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        AbstractCommand::resetCommandCounter();
        RemoteUserData::reset();
    }
};

}  // namespace vortalis::test
