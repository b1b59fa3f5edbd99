#pragma once

#include <memory>
#include <string>
#include <vector>

#include "events/CustomEventDispatcher.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/AbstractCommand.h"
#include "support/LogCapture.h"
#include "support/ServerLinkPopupsDouble.h"
#include "support/ScriptedFrameServer.h"

namespace vortalis::test {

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
