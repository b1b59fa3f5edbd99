#pragma once

#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../server/ServerLinkTesting.h"
#include "command/InitRemotingManagerCommand.h"
#include "config/AppConstants.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "platform/PlatformServices.h"
#include "server/LocalServerProcess.h"
#include "socialTemplate/resources/AccountCache.h"
#include "support/LocalGamePorts.h"
#include "support/TempFolder.h"
#include "utils/FlashCookies.h"

namespace vortalis::test {

// The game's sign-in with its stores on "disks" that survive a restart of the program
// (restart()), the bus's "DATA_LOADED" replies collected, and the real server program on free
// ports with a database of its own.
class LoginFixture : public ServerLinkFixture {
public:
    LoginFixture() {
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        AppConstants::enviroment = std::string(AppConstants::ENVIRONMENT_QA);
        AppConstants::masterServerLoadBalancer_IP = "127.0.0.1";
        AppConstants::chatServerLoadBalancer_IP = "127.0.0.1";
        AppConstants::masterServerLoadBalancer_Port = masterBalancerPort;
        AppConstants::chatServerLoadBalancer_Port = chatBalancerPort;
        serverOptions.masterPort = ports.master;
        serverOptions.gamePort = ports.game;
        serverOptions.chatPort = ports.chat;
        serverOptions.analyticsPort = ports.analytics;
        serverOptions.filePort = ports.files;
        serverOptions.database = (folder.path() / "vortalis.sqlite").string();
        openStores();
        listenToBus();
    }
    ~LoginFixture() {
        // A failed sign-in is read from its log.
        if (::testing::Test::HasFailure())
            for (const auto& line : log.output()) std::cerr << "  log: " << line << "\n";
        command.reset();
        PlatformServices::reset();
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        engine::CredentialStorage::setProvider(nullptr);
        AppConstants::reset();
    }

    bool startServer() {
        std::string error;
        const bool started = server.start(serverOptions, masterBalancerPort, chatBalancerPort, error);
        EXPECT_TRUE(started) << error;
        return started;
    }

    // Runs the command with a callback that counts; true once it was called (within the wait).
    bool login(bool reconnect = false, double seconds = 30, std::initializer_list<ScriptedFrameServer*> servers = {}) {
        const int before = callbacks;
        engine::Value data = engine::Value::object({{"callback", engine::Value::function([this](const std::vector<engine::Value>&) {
                                                         ++callbacks;
                                                         return engine::Value();
                                                     })}});
        if (reconnect) data.set("reconnect", true);
        command->execute(data);
        return pumpUntil([&] { return callbacks > before; }, servers, seconds);
    }

    // As after quitting and starting the program again: a new link and command, the same disks.
    void restart() {
        command.reset();
        RemotingManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        RemoteUserData::reset();
        RemotingManager::instance().popups(popups);
        openStores();
        listenToBus();
        command = std::make_shared<InitRemotingManagerCommand>();
    }

    // Signs in as a new guest on the running server, then stops the server and waits for the
    // reconnect popup; returns the account's user id.
    std::string signInThenLoseTheServer() {
        popups->hasLoginPopup = false;
        EXPECT_TRUE(login());
        const std::string uid = RemoteUserData::userId.value_or("");
        server.stop();
        EXPECT_TRUE(pumpUntil([&] { return popups->reconnectPopups == 1; }, {}));
        return uid;
    }

    engine::Value saved(std::string_view service) { return AccountCache::instance().getServiceData(service); }

    TempFolder folder;
    LocalGamePorts ports = LocalGamePorts::pick();
    int masterBalancerPort = ports.masterBalancer;
    int chatBalancerPort = ports.chatBalancer;
    LocalServerProcess::Options serverOptions;
    LocalServerProcess server;
    std::shared_ptr<InitRemotingManagerCommand> command = std::make_shared<InitRemotingManagerCommand>();
    std::vector<engine::Value> dataLoaded;
    int callbacks = 0;
    engine::EventDispatcher cacheBus;

private:
    void openStores() {
        AccountCache::resetInstance();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        engine::CredentialStorage::setProvider(std::make_shared<engine::MemoryCredentialStore>(vault));
        FlashCookies::init("Vrt_Account");
        AccountCache::instance().init(&cacheBus);
    }
    void listenToBus() {
        CustomEventDispatcher::instance().addEventListener(InitRemotingManagerCommand::DATA_LOADED,
                                                           [this](engine::Event& event) { dataLoaded.push_back(event.data()); });
    }
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    std::shared_ptr<engine::MemoryCredentialStore::Vault> vault = std::make_shared<engine::MemoryCredentialStore::Vault>();
};

}  // namespace vortalis::test
