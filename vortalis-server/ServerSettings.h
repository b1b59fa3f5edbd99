#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Connection.h"
#include "ServerBots.h"
#include "ServerLog.h"
#include "Storage.h"

namespace vortalis::server {

// The roles one process can play; a process plays those its settings name.
enum class ServerRoleKind { Balancer, Master, Chat, Game, Files, Analytics, Payment };

// Everything the server can be told, from a settings file ("name = value" lines, '#' starts a
// comment) and then the command line ("--name value"), which wins.
struct ServerSettings {
    std::string host = "127.0.0.1";
    std::uint16_t masterBalancerPort = 5222;
    std::uint16_t chatBalancerPort = 5223;
    std::uint16_t masterPort = 5224;
    std::uint16_t chatPort = 5225;
    std::uint16_t gamePort = 5226;
    // Which roles this process plays; by default every one. "balancer" is both load balancers;
    // "payment" runs only with a store key.
    std::set<ServerRoleKind> roles{ServerRoleKind::Balancer, ServerRoleKind::Master, ServerRoleKind::Chat, ServerRoleKind::Game,
                                   ServerRoleKind::Files, ServerRoleKind::Analytics, ServerRoleKind::Payment};
    bool plays(ServerRoleKind role) const { return roles.count(role) != 0; }
    // The game servers in other processes a master puts its rooms on, as "host:port" of their
    // link ports; empty: the game role of this process.
    std::string gameServers;
    // A master's link to a game server or to its hub heard from for none of this many seconds
    // counts as broken (a hung process, a half-open connection); it is pinged a few times within them.
    double linkSilenceSeconds = 30;
    // Several masters, one matchmaking: the hub master takes the other masters' links on
    // `masterLinkPort` (0: this master is no hub), and each other master names it as
    // `masterHub`, "host:port" of that port (empty: the matchmaking is this master's own).
    std::uint16_t masterLinkPort = 0;
    std::string masterHub;
    // Several chat servers, one chat, alike: the hub chat server takes the others' links on
    // `chatLinkPort` (0: no hub) and serves every chat session; each other one names it as
    // `chatHub` and relays its clients' calls there.
    std::uint16_t chatLinkPort = 0;
    std::string chatHub;
    // Where a game server takes the links of masters in other processes.
    std::uint16_t gameLinkPort = 5227;
    // What masters and game servers prove to each other over their links; never logged. A game
    // server without a master of its own, and a master with game servers elsewhere, need it.
    std::string linkSecret;
    // The masters and chat servers the balancers name, "host:port" each, handed out in turn;
    // empty: this process's own (the public host, and the master and chat ports).
    std::string balancedMasters;
    std::string balancedChats;
    // The address the balancers and the master name to clients; empty: host.
    std::string publicHost;
    std::string contentDir;
    // The SQLite file, or a "postgresql://" URI for a database several processes share;
    // empty: the XDG data folder's vortalis-server/vortalis.sqlite.
    std::string database;
    // A PostgreSQL connection that is not made in this many seconds fails (the URI's own
    // "connect_timeout" wins).
    int databaseConnectSeconds = DEFAULT_DATABASE_CONNECT_SECONDS;
    // How often a master looks that it still holds its name's lock, and how long its start waits
    // for take-overs of its name's results that hold the lock for their transaction.
    double nameLockCheckSeconds = DEFAULT_NAME_LOCK_CHECK_SECONDS;
    double takeoverWaitSeconds = DEFAULT_TAKEOVER_WAIT_SECONDS;
    LogLevel logLevel = LogLevel::Info;
    ConnectionLimits limits;
    std::size_t replayWorkers = 4;
    double replaySeconds = 30;
    // A player alone in the quick-fight queue this long plays a server bot; 0: never.
    double botWaitSeconds = DEFAULT_BOT_WAIT_SECONDS;
    // A room whose two players have not both joined this long after the master opened it closes
    // unplayed; the game server tells its masters, which ask after a room only past it.
    double joinSeconds = 60;
    // A game server tells the players that nobody won a match whose result its master has not
    // taken this long after it was sent.
    double resultWaitSeconds = 20;
    // A master asks after a room it has heard nothing of this long past its game server's join
    // time, and forgets a room it could not close this long past the room's length.
    double roomGraceSeconds = 30;
    // A running room in which a player has sent no record this long, and a room open this
    // long at all, are decided as if that player had left; 0: from the game's turn limits.
    double roomIdleSeconds = 0;
    double roomSeconds = 0;
    // Added to the system's clock, for a test that steps the server's days: the daily
    // calendar, the quests' days and the seasons follow the shifted clock.
    double clockOffsetHours = 0;
    // The payment server: store receipts POSTed to ".../verifyreceipt" on this port. It listens
    // only when the store's public key is set (base64 of the key's DER form, as the store gives
    // it): a receipt is credited only when that key verifies its signature.
    std::uint16_t paymentPort = 8081;
    std::string storePublicKey;
    // The HTTP file server of the data files and assets: the content folder (empty: the content
    // the server plays with), then, when set, a second folder (the build's baked assets).
    std::uint16_t filePort = 8080;
    std::string filesDir;
    std::string assetsDir;
    // The analytics sink and the file its events are appended to (empty: beside the database).
    std::uint16_t analyticsPort = 8082;
    std::string analyticsEvents;
};

struct ParsedSettings {
    std::optional<ServerSettings> settings;
    // Set for --help (the usage) and for an unusable line (what is wrong and where).
    std::string message;
    bool help = false;
};

ParsedSettings parseSettings(const std::vector<std::string>& arguments);
std::string settingsUsage();

}  // namespace vortalis::server
