#pragma once

// A match flow whose server link talks to a scripted master server and a scripted game server
// on loopback (nothing is connected yet: each test opens what it needs). The battle host shows
// its popups through a double that records them; time, the link and both servers move together.
// Header-only, like the match-flow fixture it builds on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/RemotingManager.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/ScriptedFrameServer.h"

namespace vortalis::test {

class ScriptedServersFixture : public MatchFlowFixture {
protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        RemotingManager::resetInstance();
        RemoteUserData::userId = "41";
        controllers->registerController(ControllerConfig::BATTLE_SCENE_CONTROLLER, [this] {
            BattleSceneController::Services services;
            services.rootClock = rootClock;
            services.levelLayout = [](const std::string& name) { return readFile(repositoryRoot() + "/content/levels/" + name + ".xml"); };
            services.showPopup = [this](std::string_view type, std::string_view layer) -> std::shared_ptr<engine::EventDispatcher> {
                shownPopups.push_back(std::string(type) + " " + std::string(layer));
                return popup = std::make_shared<engine::EventDispatcher>();
            };
            return std::make_shared<BattleSceneController>(services);
        });
    }
    void TearDown() override {
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        RemotingManager::resetInstance();
        MatchFlowFixture::TearDown();
    }

    // The link and the servers without the clocks, until done holds (or the wall-clock limit).
    void pump(const std::function<bool()>& done, double seconds = 5) {
        pumpUntil(done, [] { RemotingManager::instance().poll(); }, {&gameServer, &masterServer}, seconds);
    }
    // The battle's clocks, the link and the servers, frame by frame.
    void stepFor(double seconds) {
        for (double passed = 0; passed < seconds; passed += FRAME) {
            step();
            RemotingManager::instance().poll();
            gameServer.pump();
            masterServer.pump();
        }
    }

    ScriptedFrameServer gameServer;
    ScriptedFrameServer masterServer;
    // The last popup the battle host showed, and every one as "type layer", in order.
    std::shared_ptr<engine::EventDispatcher> popup;
    std::vector<std::string> shownPopups;
};

}  // namespace vortalis::test
