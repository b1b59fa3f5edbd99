// vortalis-server: the load balancers, the master server and the game server (those its settings
// name) on one event loop.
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
#include "ChatHub.h"
#include "ChatRole.h"
#include "FileServerRole.h"
#include "GameLinkRole.h"
#include "GameRole.h"
#include "GameServerLinks.h"
#include "MasterHub.h"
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

// Runs in three stages: settings and content are read and checked, the roles are built and wired
// to each other, then ports are opened and the event loop runs until a signal stops it. Returns 0
// for help or a normal stop, 2 when settings, content, storage or a role is refused, and 1 when a
// required port cannot be opened. The parts are locals that hold references to one another, so
// their order of declaration matters: destruction runs backwards, and users must go before what
// they use.
int main(int argc, char** argv) {
    engine::installCrashTrace();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const ParsedSettings parsed = parseSettings(arguments);
    // Tested before the settings, so asking for help ends with 0 whether or not parsed.settings
    // holds a value. The same message field carries the complaint when the settings are refused.
    if (parsed.help) {
        std::cout << parsed.message;
        return 0;
    }
    if (!parsed.settings) {
        std::cerr << "vortalis-server: " << parsed.message << '\n';
        return 2;
    }
    // Refers into parsed, which lives as long as main does; the lambdas below rely on that when
    // they capture settings by reference.
    const ServerSettings& settings = *parsed.settings;
    ServerLog::setLevel(settings.logLevel);

    // One string shared by the loaders and parsers below. A later failure may overwrite it, so it
    // is logged right after the call that failed.
    std::string error;
    // Also the base for descriptions.json, the progression tables, the store products and, when no
    // files directory is set, the folder the file server offers.
    const std::string contentDir = settings.contentDir.empty() ? runner::BattleContent::defaultDirectory() : settings.contentDir;
    auto content = runner::BattleContent::load(contentDir, error);
    if (!content) {
        ServerLog::error("the content cannot be loaded: " + error);
        return 2;
    }
    // Installed once here, before any worker is forked: each replay finds it in place.
    content->install();

    // Opening is not checked here: a missing file gives an empty text, and it is fromDescriptions
    // that accepts or refuses it. The text is kept because the room bounds and the bot roster are
    // parsed from it later.
    std::ifstream descriptionsFile(contentDir + "/descriptions.json");
    std::stringstream descriptions;
    descriptions << descriptionsFile.rdbuf();
    auto economy = Economy::fromDescriptions(descriptions.str(), error);
    if (!economy) {
        ServerLog::error(error);
        return 2;
    }
    // Loaded whatever roles are chosen, as are the content, economy and storage: a process that
    // only serves chat still stops with 2 if these tables cannot be read.
    auto tables = ProgressionTables::load(ProgressionTables::defaultPath(contentDir), error);
    if (!tables) {
        ServerLog::error(error);
        return 2;
    }
    // The master, the chat role and a linked game server's choice check share this one storage by
    // reference, so it is declared ahead of them.
    auto storage = openStorage(settings.database, error, settings.databaseConnectSeconds);
    if (!storage) {
        ServerLog::error(error);
        return 2;
    }
    ServerLog::info("storage: " + (settings.database.empty() ? defaultDatabasePath(error) : redactedLocation(settings.database)));

    // Nothing queued on the loop runs until io.run() at the end of main. That lets the code below
    // start links and still set callbacks on the roles afterwards.
    asio::io_context io;
    // Listeners bind to settings.host, while publicHost is what the master, the game link and the
    // balancers are given as this machine's address. The two differ when the bound address is not
    // one that clients can reach, such as a wildcard.
    const std::string publicHost = settings.publicHost.empty() ? settings.host : settings.publicHost;
    const bool playsMaster = settings.plays(ServerRoleKind::Master), playsGame = settings.plays(ServerRoleKind::Game);
    // Shared by the game role and the master's trial and practice checks. It comes after
    // content->install() because its workers need the installed content.
    ReplayService replays(io, *content, settings.replayWorkers, settings.replaySeconds);
    auto bounds = GameRole::boundsOfLevels(descriptions.str(), error, settings.joinSeconds);
    if (!bounds) {
        ServerLog::error(error);
        return 2;
    }
    // A master with game servers elsewhere, and a game server without a master here, talk over
    // links that prove the shared secret; neither runs without it.
    const bool remoteRooms = playsMaster && !settings.gameServers.empty();
    // A game role alone is linked; master and game together without --game-servers are not, since
    // the master calls the game directly; the same pair with --game-servers is linked again,
    // because the master then reaches rooms only through links.
    const bool linkedGame = playsGame && (!playsMaster || remoteRooms);
    if ((remoteRooms || linkedGame) && settings.linkSecret.empty()) {
        ServerLog::error(std::string(remoteRooms ? "--game-servers" : "a game server without a master of its own") +
                         " needs --link-secret, the secret masters and game servers share");
        return 2;
    }
    // Several masters with one matchmaking: the hub, and the masters linked to it.
    const bool isHub = playsMaster && settings.masterLinkPort != 0;
    // Both need the master role: --master-hub in a process without a master has no effect here.
    const bool hubbed = playsMaster && !settings.masterHub.empty();
    if ((isHub || hubbed) && settings.linkSecret.empty()) {
        ServerLog::error(std::string(isHub ? "--master-link-port" : "--master-hub") + " needs --link-secret, the secret the masters share");
        return 2;
    }
    const bool playsChat = settings.plays(ServerRoleKind::Chat);
    const bool isChatHub = playsChat && settings.chatLinkPort != 0;
    const bool chatHubbed = playsChat && !settings.chatHub.empty();
    if ((isChatHub || chatHubbed) && settings.linkSecret.empty()) {
        ServerLog::error(std::string(isChatHub ? "--chat-link-port" : "--chat-hub") + " needs --link-secret, the secret the chat servers share");
        return 2;
    }
    // Beyond being contradictory settings, the pair would leave chat null while the chat hub role
    // is built from *chat. This refusal keeps that dereference valid.
    if (isChatHub && chatHubbed) {
        ServerLog::error("a chat server is the chat hub (--chat-link-port) or links to one (--chat-hub), not both");
        return 2;
    }
    if (isHub && hubbed) {
        ServerLog::error("a master is the matchmaking hub (--master-link-port) or links to one (--master-hub), not both");
        return 2;
    }
    // Rooms must come from somewhere: a game role here, named game servers, or the hub. A master
    // linked to a hub passes, and gets NoGameRooms below.
    if (playsMaster && !playsGame && settings.gameServers.empty() && !hubbed) {
        ServerLog::error("a master without the game role of its own needs --game-servers");
        return 2;
    }
    // A role that is not played stays a null pointer, and later code tests the pointer instead of
    // the settings. gameLink refers to *game, so it is declared second and destroyed first.
    std::unique_ptr<GameRole> game;
    std::unique_ptr<GameLinkRole> gameLink;
    if (playsGame) {
        GameRole::Options gameOptions;
        gameOptions.joinSeconds = settings.joinSeconds;
        // Zero or less means "take the bound derived from the levels": a setting of 0 uses
        // bounds->idleSeconds, a setting of 90 uses 90. The room length below follows the same
        // rule.
        gameOptions.idleSeconds = settings.roomIdleSeconds > 0 ? settings.roomIdleSeconds : bounds->idleSeconds;
        gameOptions.roomSeconds = settings.roomSeconds > 0 ? settings.roomSeconds : bounds->roomSeconds;
        // The casts drop fractions in the log text only; a bound of 12.9 is shown as 12 but
        // applied as 12.9.
        ServerLog::info("rooms: both players join within " + std::to_string(static_cast<long long>(gameOptions.joinSeconds)) +
                        " s; a player quiet for " + std::to_string(static_cast<long long>(gameOptions.idleSeconds)) +
                        " s, or a room open for " + std::to_string(static_cast<long long>(gameOptions.roomSeconds)) +
                        " s, is decided as a player leaving");
        game = std::make_unique<GameRole>(io, replays, gameOptions);
        if (linkedGame) {
            GameLinkRole::Options linkOptions;
            linkOptions.resultWaitSeconds = settings.resultWaitSeconds;
            gameLink = std::make_unique<GameLinkRole>(*game, settings.linkSecret, publicHost, settings.gamePort, linkOptions);
            // Set only for a linked game, which checks players' choices against the storage this
            // process opened.
            game->checkChoices = [&storage](std::uint32_t uid, const engine::Value& data) { return unheldChoiceOf(*storage, uid, data); };
        }
    }
    // The master keeps its rooms in one of gameServers, noRooms or game. All three are declared
    // before it, so they are still there when it is destroyed.
    std::unique_ptr<GameServerLinks> gameServers;
    std::unique_ptr<NoGameRooms> noRooms;
    std::unique_ptr<MasterRole> master;
    if (playsMaster) {
        MasterRole::Options masterOptions;
        masterOptions.gameHost = publicHost;
        masterOptions.gamePort = settings.gamePort;
        masterOptions.tables = tables;
        masterOptions.botWaitSeconds = settings.botWaitSeconds;
        masterOptions.nameLockCheckSeconds = settings.nameLockCheckSeconds;
        masterOptions.takeoverWaitSeconds = settings.takeoverWaitSeconds;
        // The same on every start of this master, and its own among masters sharing a database.
        masterOptions.name = publicHost + ":" + std::to_string(settings.masterPort);
        auto bots = BotRoster::fromDescriptions(descriptions.str(), error);
        if (!bots) {
            ServerLog::error(error);
            return 2;
        }
        masterOptions.bots = std::make_shared<const BotRoster>(std::move(*bots));
        // Hours to milliseconds: 1.5 becomes 5400000, and a negative setting moves the clock back.
        // With 0, clockMs is left unset. The offset is captured by value because this block has
        // ended by the time the loop runs.
        const double clockOffsetMs = settings.clockOffsetHours * 3600000.0;
        if (clockOffsetMs != 0) {
            masterOptions.clockMs = [clockOffsetMs] {
                return clockOffsetMs + static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                               std::chrono::system_clock::now().time_since_epoch())
                                                               .count());
            };
        }
        // Remote rooms are tested first, so a process with its own game role and --game-servers
        // still goes through the links. Exactly one branch runs, and it moves economy away;
        // nothing after this may use it.
        if (remoteRooms) {
            auto addresses = GameServerLinks::parseAddresses(settings.gameServers, error);
            if (!addresses) {
                ServerLog::error("--game-servers: " + error);
                return 2;
            }
            GameServerLinks::Options linkOptions;
            linkOptions.silenceSeconds = settings.linkSilenceSeconds;
            linkOptions.graceSeconds = settings.roomGraceSeconds;
            // A game server that does not tell its rooms' length is taken to play them as this
            // process would.
            linkOptions.roomSeconds = settings.roomSeconds > 0 ? settings.roomSeconds : bounds->roomSeconds;
            gameServers = std::make_unique<GameServerLinks>(io, std::move(*addresses), settings.linkSecret, linkOptions);
            master = std::make_unique<MasterRole>(*storage, *gameServers, std::move(*economy), masterOptions);
            gameServers->start();
        } else if (game) {
            master = std::make_unique<MasterRole>(*storage, *game, std::move(*economy), masterOptions);
        } else {
            // Its matches are the hub's, and so are their rooms.
            noRooms = std::make_unique<NoGameRooms>(io);
            master = std::make_unique<MasterRole>(*storage, *noRooms, std::move(*economy), masterOptions);
        }
        // A constructor returns no status, so the master leaves its failure as text; empty means
        // it started.
        if (!master->startError().empty()) {
            ServerLog::error(master->startError());
            return 2;
        }
        // Set after construction because the checks call back into the master: a replay is run by
        // replays, and unheldChoice tells whether the player lacks something they chose. The
        // lambdas capture the master variable itself, so it must not be reset while the loop runs.
        master->progression().trialCheck = trialReplayCheck(
            replays, [&master](std::uint32_t uid, const engine::Value& choices) { return master->unheldChoice(uid, choices); });
        master->progression().practiceCheck = practiceReplayCheck(
            replays, [&master](std::uint32_t uid, const engine::Value& choices) { return master->unheldChoice(uid, choices); });
    }
    std::unique_ptr<MasterHubRole> hubRole;
    std::unique_ptr<MasterHubLink> hubLink;
    // isHub implies playsMaster, so master is not null here; the same holds for the hubbed block
    // below.
    if (isHub) hubRole = std::make_unique<MasterHubRole>(io, *master, settings.linkSecret);
    if (hubbed) {
        const auto hub = GameServerLinks::parseAddresses(settings.masterHub, error);
        // Exactly one address is accepted. Two valid ones give "names one master", while a list
        // that does not parse gives the parser's own error.
        if (!hub || hub->size() != 1) {
            ServerLog::error("--master-hub: " + (hub ? std::string("names one master") : error));
            return 2;
        }
        hubLink = std::make_unique<MasterHubLink>(io, hub->front().host, hub->front().port, settings.linkSecret,
                                                  [&master](std::uint32_t uid) { return master->signedInConnection(uid); },
                                                  LinkWatch{settings.linkSilenceSeconds, -1, nullptr});
        // The master is pointed at the link before the link starts, so the wiring is complete when
        // the first message arrives.
        master->matchmakeAt(*hubLink);
        hubLink->start();
    }
    // A chat server linked to a hub serves no session itself: its clients are the hub's.
    std::unique_ptr<ChatRole> chat = playsChat && !chatHubbed ? std::make_unique<ChatRole>(*storage) : nullptr;
    // chat is not null here, since a chat server that is both hub and linked was refused above.
    std::unique_ptr<ChatHubRole> chatHubRole = isChatHub ? std::make_unique<ChatHubRole>(io, *chat, settings.linkSecret) : nullptr;
    std::unique_ptr<ChatHubLink> chatHubLink;
    if (chatHubbed) {
        const auto hub = GameServerLinks::parseAddresses(settings.chatHub, error);
        if (!hub || hub->size() != 1) {
            ServerLog::error("--chat-hub: " + (hub ? std::string("names one chat server") : error));
            return 2;
        }
        chatHubLink = std::make_unique<ChatHubLink>(io, hub->front().host, hub->front().port, settings.linkSecret,
                                                    LinkWatch{settings.linkSilenceSeconds, -1, nullptr});
        chatHubLink->start();
    }
    // Both are set together or not at all, which is why the listener code tests masterBalancer
    // alone.
    std::unique_ptr<LoadBalancerRole> masterBalancer, chatBalancer;
    if (settings.plays(ServerRoleKind::Balancer)) {
        // An empty list means the server of this process: one target, publicHost with ownPort. A
        // list that does not parse is logged here and returned as nullopt, so the caller only has
        // to stop.
        auto targets = [&](const std::string& list, std::uint16_t ownPort, const char* what) -> std::optional<std::vector<LoadBalancerRole::Target>> {
            if (list.empty()) return std::vector<LoadBalancerRole::Target>{{publicHost, ownPort}};
            auto addresses = GameServerLinks::parseAddresses(list, error);
            if (!addresses) {
                ServerLog::error(std::string(what) + ": " + error);
                return std::nullopt;
            }
            std::vector<LoadBalancerRole::Target> named;
            for (auto& address : *addresses) named.push_back({address.host, address.port});
            return named;
        };
        auto masters = targets(settings.balancedMasters, settings.masterPort, "--balance-masters");
        auto chats = targets(settings.balancedChats, settings.chatPort, "--balance-chats");
        // Tested after both calls, so one start reports mistakes in both lists.
        if (!masters || !chats) return 2;
        masterBalancer = std::make_unique<LoadBalancerRole>("ConnectMaster", std::move(*masters));
        chatBalancer = std::make_unique<LoadBalancerRole>("ConnectChat", std::move(*chats));
    }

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
    // A missing master or key is logged as information and the rest of the server still runs. The
    // master comes first because a verified purchase is credited through it.
    if (settings.plays(ServerRoleKind::Payment) && !master) {
        ServerLog::info("no master in this process: no payment server");
    } else if (settings.plays(ServerRoleKind::Payment) && settings.storePublicKey.empty()) {
        ServerLog::info("no store public key: no payment server");
    } else if (settings.plays(ServerRoleKind::Payment)) {
        auto products = StoreProducts::load(StoreProducts::defaultPath(contentDir), error);
        PaymentRole::Options paymentOptions;
        paymentOptions.host = settings.host;
        paymentOptions.port = settings.paymentPort;
        paymentOptions.storePublicKey = settings.storePublicKey;
        // If the products fail to load, payments simply stays null, so the single test below
        // covers both failures and error holds the reason for whichever occurred.
        if (products) {
            payments = PaymentRole::create(
                io, paymentOptions, std::move(*products),
                [&master](std::uint32_t uid, const std::string& orderId, const StoreProduct& product) {
                    return master->purchaseVerified(uid, orderId, product.itemId, product.rewards);
                },
                error);
        }
        if (!payments) {
            ServerLog::error(error);
            return 2;
        }
    }
    std::unique_ptr<AnalyticsRole> analytics;
    if (settings.plays(ServerRoleKind::Analytics)) {
        const std::string eventsPath =
            settings.analyticsEvents.empty() ? AnalyticsRole::defaultEventsPath(settings.database, error) : settings.analyticsEvents;
        // An empty path means no default could be found; it leads to the same null as a file that
        // cannot be opened, and both end the start.
        analytics = eventsPath.empty() ? nullptr : AnalyticsRole::open(eventsPath, error);
        if (!analytics) {
            ServerLog::error(error);
            return 2;
        }
    }
    std::vector<std::filesystem::path> servedFolders{settings.filesDir.empty() ? contentDir : settings.filesDir};
    if (!settings.assetsDir.empty()) servedFolders.emplace_back(settings.assetsDir);
    // Built whether or not the file role is played. The HTTP handler captures it by reference, so
    // it is declared before httpServers.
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
    if (settings.plays(ServerRoleKind::Files))
        httpServers.push_back(std::make_unique<HttpServer>(io, httpOptions("the file server", settings.filePort),
                                                           [&files](const HttpRequest& request) { return files.answer(request); }));
    if (analytics)
        httpServers.push_back(std::make_unique<HttpServer>(io, httpOptions("the analytics sink", settings.analyticsPort),
                                                           [&analytics](const HttpRequest& request) { return analytics->answer(request); }));

    // Declared after the roles they serve, so the listeners are destroyed first.
    std::vector<std::unique_ptr<Listener>> listeners;
    if (masterBalancer) {
        listeners.push_back(std::make_unique<Listener>(io, options("LB-master", settings.masterBalancerPort), *masterBalancer));
        listeners.push_back(std::make_unique<Listener>(io, options("LB-chat", settings.chatBalancerPort), *chatBalancer));
    }
    if (master) listeners.push_back(std::make_unique<Listener>(io, options("MS", settings.masterPort), *master));
    if (game) listeners.push_back(std::make_unique<Listener>(io, options("GS", settings.gamePort), *game));
    if (gameLink) {
        Listener::Options link = options("GL", settings.gameLinkPort);
        // Links between servers get their own limits in place of the client limits that options()
        // fills in.
        link.limits = ConnectionLimits::forLink();
        listeners.push_back(std::make_unique<Listener>(io, link, *gameLink));
    }
    if (hubRole) {
        Listener::Options link = options("ML", settings.masterLinkPort);
        link.limits = ConnectionLimits::forLink();
        listeners.push_back(std::make_unique<Listener>(io, link, *hubRole));
    }
    if (chat) listeners.push_back(std::make_unique<Listener>(io, options("CS", settings.chatPort), *chat));
    // Takes the same port and role name as the plain chat listener. The two never meet, because
    // chat is built only when this process is not linked to a chat hub.
    if (chatHubLink) listeners.push_back(std::make_unique<Listener>(io, options("CS", settings.chatPort), *chatHubLink));
    if (chatHubRole) {
        Listener::Options link = options("CL", settings.chatLinkPort);
        link.limits = ConnectionLimits::forLink();
        listeners.push_back(std::make_unique<Listener>(io, link, *chatHubRole));
    }
    // Ports are opened only once all roles are built, so a refused configuration never gets this
    // far. The first port that fails ends the program.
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
        // A server that could not listen stays in the vector, so stop() is called on it too at
        // shutdown.
        if (!http->listen(error)) ServerLog::warning(error + "; it is left out");
    }

    asio::signal_set stopSignals(io, SIGTERM, SIGINT);
    // The handler runs on the event loop, not inside the signal itself, so it may log and touch
    // the servers freely. The pending wait also keeps io.run() from returning when nothing else is
    // queued.
    stopSignals.async_wait([&](const asio::error_code& failure, int signal) {
        if (failure) return;
        ServerLog::info(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        for (auto& listener : listeners) listener->stop();
        if (payments) payments->stop();
        for (auto& http : httpServers) http->stop();
        // Last, because it makes io.run() return without running the handlers still queued; the
        // servers are told to stop before that.
        io.stop();
    });
    // Writing to a connection the other side has closed would by default kill the process with
    // SIGPIPE; ignored, the write fails with an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    ServerLog::info("vortalis-server running");
    // Only this thread runs the loop, so handlers on it never overlap one another. It blocks here
    // until the signal handler stops it.
    io.run();
    ServerLog::info("vortalis-server stopped");
    return 0;
}
