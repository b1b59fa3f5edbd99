// vortalis-server: the load balancers, the master server and the game server on one event loop.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include <asio.hpp>

#include "AnalyticsRole.h"
#include "BattleContent.h"
#include "ChatRole.h"
#include "FileServerRole.h"
#include "GameRole.h"
#include "HttpServer.h"
#include "Listener.h"
#include "LoadBalancerRole.h"
#include "MasterRole.h"
#include "PaymentRole.h"
#include "ProgressionTables.h"
#include "ReplayService.h"
#include "TrialsReplay.h"
#include "ServerLog.h"
#include "ServerSettings.h"
#include "Storage.h"
#include "engine/core/CrashTrace.h"

using namespace vortalis;
using namespace vortalis::server;

int main(int argc, char** argv) {
    engine::installCrashTrace();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedSettings parsed = parseSettings(arguments);
    if (parsed.help) {
        std::cout << parsed.message;
        return 0;
    }
    if (!parsed.settings) {
        std::cerr << "vortalis-server: " << parsed.message << '\n';
        return 2;
    }
    const ServerSettings& settings = *parsed.settings;
    ServerLog::setLevel(settings.logLevel);

    std::string error;
    const std::string contentDir = settings.contentDir.empty() ? runner::BattleContent::defaultDirectory() : settings.contentDir;
    auto content = runner::BattleContent::load(contentDir, error);
    if (!content) {
        ServerLog::error("the content cannot be loaded: " + error);
        return 2;
    }
    // Installed once here, before any worker is forked: each replay finds it in place.
    content->install();

    std::ifstream descriptionsFile(contentDir + "/descriptions.json");
    std::stringstream descriptions;
    descriptions << descriptionsFile.rdbuf();
    auto economy = Economy::fromDescriptions(descriptions.str(), error);
    if (!economy) {
        ServerLog::error(error);
        return 2;
    }
    auto tables = ProgressionTables::load(ProgressionTables::defaultPath(contentDir), error);
    if (!tables) {
        ServerLog::error(error);
        return 2;
    }
    auto storage = openStorage(settings.database, error, settings.databaseConnectSeconds);
    if (!storage) {
        ServerLog::error(error);
        return 2;
    }
    ServerLog::info("storage: " + (settings.database.empty() ? defaultDatabasePath(error) : redactedLocation(settings.database)));

    asio::io_context io;
    const std::string publicHost = settings.publicHost.empty() ? settings.host : settings.publicHost;
    ReplayService replays(io, *content, settings.replayWorkers, settings.replaySeconds);
    auto bounds = GameRole::boundsOfLevels(descriptions.str(), error);
    if (!bounds) {
        ServerLog::error(error);
        return 2;
    }
    GameRole::Options gameOptions;
    gameOptions.idleSeconds = settings.roomIdleSeconds > 0 ? settings.roomIdleSeconds : bounds->idleSeconds;
    gameOptions.roomSeconds = settings.roomSeconds > 0 ? settings.roomSeconds : bounds->roomSeconds;
    ServerLog::info("rooms: a player quiet for " + std::to_string(static_cast<long long>(gameOptions.idleSeconds)) +
                    " s, or a room open for " + std::to_string(static_cast<long long>(gameOptions.roomSeconds)) +
                    " s, is decided as a player leaving");
    GameRole game(io, replays, gameOptions);
    MasterRole::Options masterOptions;
    masterOptions.gameHost = publicHost;
    masterOptions.gamePort = settings.gamePort;
    masterOptions.tables = tables;
    masterOptions.botWaitSeconds = settings.botWaitSeconds;
    auto bots = BotRoster::fromDescriptions(descriptions.str(), error);
    if (!bots) {
        ServerLog::error(error);
        return 2;
    }
    masterOptions.bots = std::make_shared<const BotRoster>(std::move(*bots));
    const double clockOffsetMs = settings.clockOffsetHours * 3600000.0;
    if (clockOffsetMs != 0) {
        masterOptions.clockMs = [clockOffsetMs] {
            return clockOffsetMs + static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           std::chrono::system_clock::now().time_since_epoch())
                                                           .count());
        };
    }
    MasterRole master(*storage, game, std::move(*economy), masterOptions);
    master.progression().trialCheck =
        trialReplayCheck(replays, [&master](std::uint32_t uid, const engine::Value& choices) { return master.unheldChoice(uid, choices); });
    master.progression().practiceCheck =
        practiceReplayCheck(replays, [&master](std::uint32_t uid, const engine::Value& choices) { return master.unheldChoice(uid, choices); });
    game.onMatchEnded = [&master](const MatchResult& result) { master.matchEnded(result); };
    ChatRole chat(*storage);
    LoadBalancerRole masterBalancer("ConnectMaster", publicHost, settings.masterPort);
    LoadBalancerRole chatBalancer("ConnectChat", publicHost, settings.chatPort);

    auto options = [&](const char* role, std::uint16_t port) {
        Listener::Options o;
        o.role = role;
        o.host = settings.host;
        o.port = port;
        o.limits = settings.limits;
        return o;
    };
    // Purchases are credited only for receipts the store's key verifies: without the key there
    // is nothing to check them with, so no payment server runs. A key or table that cannot be
    // read stops the program before it takes any port.
    std::unique_ptr<PaymentRole> payments;
    if (settings.storePublicKey.empty()) {
        ServerLog::info("no store public key: no payment server");
    } else {
        auto products = StoreProducts::load(StoreProducts::defaultPath(contentDir), error);
        PaymentRole::Options paymentOptions;
        paymentOptions.host = settings.host;
        paymentOptions.port = settings.paymentPort;
        paymentOptions.storePublicKey = settings.storePublicKey;
        if (products) {
            payments = PaymentRole::create(
                io, paymentOptions, std::move(*products),
                [&master](std::uint32_t uid, const std::string& orderId, const StoreProduct& product) {
                    return master.purchaseVerified(uid, orderId, product.itemId, product.rewards);
                },
                error);
        }
        if (!payments) {
            ServerLog::error(error);
            return 2;
        }
    }
    const std::string eventsPath =
        settings.analyticsEvents.empty() ? AnalyticsRole::defaultEventsPath(settings.database, error) : settings.analyticsEvents;
    auto analytics = eventsPath.empty() ? nullptr : AnalyticsRole::open(eventsPath, error);
    if (!analytics) {
        ServerLog::error(error);
        return 2;
    }
    std::vector<std::filesystem::path> servedFolders{settings.filesDir.empty() ? contentDir : settings.filesDir};
    if (!settings.assetsDir.empty()) servedFolders.emplace_back(settings.assetsDir);
    FileServerRole files(std::move(servedFolders));
    auto httpOptions = [&](const char* role, std::uint16_t port) {
        HttpServer::Options o;
        o.role = role;
        o.host = settings.host;
        o.port = port;
        return o;
    };
    // The file server and the sink serve the game beside its sockets; a second server on this
    // machine (another game's, a test's) already holding their ports must not keep this one
    // from playing, so they alone are left out when their port is taken.
    std::vector<std::unique_ptr<HttpServer>> httpServers;
    httpServers.push_back(std::make_unique<HttpServer>(io, httpOptions("the file server", settings.filePort),
                                                       [&files](const HttpRequest& request) { return files.answer(request); }));
    httpServers.push_back(std::make_unique<HttpServer>(io, httpOptions("the analytics sink", settings.analyticsPort),
                                                       [&analytics](const HttpRequest& request) { return analytics->answer(request); }));

    std::vector<std::unique_ptr<Listener>> listeners;
    listeners.push_back(std::make_unique<Listener>(io, options("LB-master", settings.masterBalancerPort), masterBalancer));
    listeners.push_back(std::make_unique<Listener>(io, options("LB-chat", settings.chatBalancerPort), chatBalancer));
    listeners.push_back(std::make_unique<Listener>(io, options("MS", settings.masterPort), master));
    listeners.push_back(std::make_unique<Listener>(io, options("GS", settings.gamePort), game));
    listeners.push_back(std::make_unique<Listener>(io, options("CS", settings.chatPort), chat));
    for (auto& listener : listeners) {
        if (!listener->listen(error)) {
            ServerLog::error(error);
            return 1;
        }
    }
    if (payments && !payments->listen(error)) {
        ServerLog::error(error);
        return 1;
    }
    for (auto& http : httpServers) {
        if (!http->listen(error)) ServerLog::warning(error + "; it is left out");
    }

    asio::signal_set stopSignals(io, SIGTERM, SIGINT);
    stopSignals.async_wait([&](const asio::error_code& failure, int signal) {
        if (failure) return;
        ServerLog::info(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        for (auto& listener : listeners) listener->stop();
        if (payments) payments->stop();
        for (auto& http : httpServers) http->stop();
        io.stop();
    });
    std::signal(SIGPIPE, SIG_IGN);
    ServerLog::info("vortalis-server running");
    io.run();
    ServerLog::info("vortalis-server stopped");
    return 0;
}
