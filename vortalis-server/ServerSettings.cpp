/*
 * Builds the server's settings in layers: the defaults of ServerSettings, then the settings file,
 * then the command line. Both sources end in the same apply function, which finds the setting by
 * its name, checks the text and stores it, so a name means the same and has the same limits in
 * either place. A problem travels back as text, gains its place on the way (file and line, or the
 * option) and ends the parse at the first one found. Settings are checked one at a time; nothing
 * here compares one with another.
 */
#include "ServerSettings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace vortalis::server {

namespace {

// Reads the whole text as a number within the two limits, both included. std::stod throws on text
// that starts with no number and on a value too large for a double; both become a plain false. The
// output is written only on success, so a refused value never reaches a setting.
bool number(const std::string& text, double low, double high, double& out) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // std::stod stops at the first character it cannot use, so "30s" would read as 30; comparing
    // the used length refuses it. It also accepts "inf" and "nan", and a NaN would pass both limit
    // comparisons, hence the finite check.
    if (used != text.size() || !std::isfinite(value) || value < low || value > high) return false;
    out = value;
    return true;
}

// One setting; the reason when the value does not fit.
std::optional<std::string> apply(ServerSettings& s, const std::string& name, const std::string& value) {
    // Shared by the helpers below and by the branches that check a number themselves. A field is
    // assigned only after its check has passed, so a refused value leaves the settings as they
    // were.
    double n = 0;
    // The floor comparison refuses "5224.5", which the cast would otherwise cut to 5224. Port 0 is
    // refused as well, so the 0 that means "no hub" for the two hub link ports comes only from the
    // default: leaving the setting out is the way to have no hub.
    auto port = [&](std::uint16_t& field) -> std::optional<std::string> {
        if (!number(value, 1, 65535, n) || n != std::floor(n)) return "a port is a whole number from 1 to 65535";
        field = static_cast<std::uint16_t>(n);
        return std::nullopt;
    };
    // The lower limit of 0.001 keeps 0 out, so a rate, a burst or a replay time cannot be switched
    // off this way. The message shows only the upper limit, cut to a whole number.
    auto positive = [&](double& field, double high) -> std::optional<std::string> {
        if (!number(value, 0.001, high, n)) return "must be a positive number up to " + std::to_string(static_cast<long long>(high));
        field = n;
        return std::nullopt;
    };
    // Fractions are accepted, such as 2.5. The caller chooses the lower limit, which decides
    // whether 0 is a usable value: room-grace allows it, the others start at 1.
    auto seconds = [&](double& field, double low, double high) -> std::optional<std::string> {
        if (!number(value, low, high, n))
            return "is a number of seconds from " + std::to_string(static_cast<long long>(low)) + " to " +
                   std::to_string(static_cast<long long>(high));
        field = n;
        return std::nullopt;
    };
    if (name == "roles") {
        // The names accepted in the list. The message for an unknown role spells them out again,
        // so a new role has to be added in both places, and in the usage text.
        static const std::pair<const char*, ServerRoleKind> NAMES[] = {
            {"balancer", ServerRoleKind::Balancer}, {"master", ServerRoleKind::Master},       {"chat", ServerRoleKind::Chat},
            {"game", ServerRoleKind::Game},         {"files", ServerRoleKind::Files},         {"analytics", ServerRoleKind::Analytics},
            {"payment", ServerRoleKind::Payment}};
        // Collected apart from the settings, so that an unknown name later in the list changes
        // nothing. A role named twice counts once.
        std::set<ServerRoleKind> roles;
        std::stringstream list(value);
        // Items are compared exactly as they stand between the commas: "master,chat" gives two
        // roles, but "master, chat" is refused because the second item is " chat" with its space.
        // An empty item between two commas is refused too.
        for (std::string item; std::getline(list, item, ',');) {
            const auto known = std::find_if(std::begin(NAMES), std::end(NAMES), [&](const auto& entry) { return item == entry.first; });
            if (known == std::end(NAMES)) return "names roles from balancer, master, chat, game, files, analytics, payment (\"" + item + "\" is none)";
            roles.insert(known->second);
        }
        // An empty value yields no item at all, so the loop above cannot refuse it.
        if (roles.empty()) return "names at least one role";
        // Replaces the default set of every role instead of adding to it: after "game,files" the
        // process plays just those two.
        s.roles = roles;
    } else if (name == "game-servers") s.gameServers = value;
    else if (name == "game-link-port") return port(s.gameLinkPort);
    else if (name == "link-silence") {
        if (!number(value, 1, 3600, n)) return "is a number of seconds from 1 to 3600";
        s.linkSilenceSeconds = n;
    }
    else if (name == "link-secret") s.linkSecret = value;
    else if (name == "master-link-port") return port(s.masterLinkPort);
    else if (name == "master-hub") s.masterHub = value;
    else if (name == "chat-link-port") return port(s.chatLinkPort);
    else if (name == "chat-hub") s.chatHub = value;
    else if (name == "balance-masters") s.balancedMasters = value;
    else if (name == "balance-chats") s.balancedChats = value;
    else if (name == "host") s.host = value;
    else if (name == "public-host") s.publicHost = value;
    else if (name == "master-balancer-port") return port(s.masterBalancerPort);
    else if (name == "chat-balancer-port") return port(s.chatBalancerPort);
    else if (name == "master-port") return port(s.masterPort);
    else if (name == "chat-port") return port(s.chatPort);
    else if (name == "game-port") return port(s.gamePort);
    else if (name == "payment-port") return port(s.paymentPort);
    else if (name == "store-public-key") s.storePublicKey = value;
    else if (name == "file-port") return port(s.filePort);
    else if (name == "files") s.filesDir = value;
    else if (name == "assets") s.assetsDir = value;
    else if (name == "analytics-port") return port(s.analyticsPort);
    else if (name == "analytics-events") s.analyticsEvents = value;
    else if (name == "content") s.contentDir = value;
    else if (name == "database") s.database = value;
    else if (name == "database-connect-timeout") {
        // The field is an int, so a fraction such as 2.5 is refused here and not silently
        // shortened to 2.
        if (!number(value, 1, 3600, n) || n != std::floor(n)) return "is a whole number of seconds from 1 to 3600";
        s.databaseConnectSeconds = static_cast<int>(n);
    }
    // Never 0: a master that never looked would not find its lock gone, and one that never
    // waited would refuse to start beside any take-over.
    else if (name == "name-lock-check") return seconds(s.nameLockCheckSeconds, 1, 3600);
    else if (name == "takeover-wait") return seconds(s.takeoverWaitSeconds, 1, 300);
    else if (name == "log-level") {
        if (!ServerLog::parseLevel(value, s.logLevel)) return "is one of error, warning, info, debug";
    } else if (name == "max-frame") {
        // The upper limit is 16 MiB, 16 * 1024 * 1024 = 16777216, which fits the 32-bit field.
        if (!number(value, 64, 16 * 1024 * 1024, n)) return "is a byte count from 64 to 16777216";
        s.limits.maxFrame = static_cast<std::uint32_t>(n);
    } else if (name == "rate") return positive(s.limits.messagesPerSecond, 100000);
    else if (name == "burst") return positive(s.limits.burst, 100000);
    else if (name == "replay-workers") {
        if (!number(value, 1, 256, n)) return "is a count from 1 to 256";
        s.replayWorkers = static_cast<std::size_t>(n);
    } else if (name == "replay-seconds") return positive(s.replaySeconds, 3600);
    else if (name == "bot-wait") {
        // Here 0 is a value with its own meaning, no bots, so the lower limit is 0 and the shared
        // helper for positive numbers does not fit.
        if (!number(value, 0, 3600, n)) return "is a number of seconds from 0 (no bots) to 3600";
        s.botWaitSeconds = n;
    }
    else if (name == "join-time") return seconds(s.joinSeconds, 1, 3600);
    else if (name == "result-wait") return seconds(s.resultWaitSeconds, 1, 3600);
    else if (name == "room-grace") return seconds(s.roomGraceSeconds, 0, 3600);
    else if (name == "room-idle" || name == "room-length") {
        // Two ranges in one: exactly 0 leaves the length to the game's turn limits, and 1 to
        // 604800 (seven days) sets it. What lies between, such as 0.5, is refused, so a tiny value
        // cannot end rooms almost at once. Both names share the check, and the name then picks the
        // field.
        if (!number(value, 0, 7 * 24 * 3600, n) || (n > 0 && n < 1))
            return "is a number of seconds from 1 to 604800, or 0 (from the game's turn limits)";
        (name == "room-idle" ? s.roomIdleSeconds : s.roomSeconds) = n;
    }
    else if (name == "clock-offset-hours") {
        // Negative hours are allowed and shift the clock back: -24 puts the server one day behind
        // the system's clock.
        if (!number(value, -1e6, 1e6, n)) return "is a number of hours from -1000000 to 1000000";
        s.clockOffsetHours = n;
    }
    else return "is not a setting";
    return std::nullopt;
}

// Applies the file line by line and stops at the first problem. The lines before it have already
// changed the settings by then, so the caller must not use them after a failure; parseSettings
// returns without handing them out.
std::optional<std::string> readFile(ServerSettings& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read the settings file " + path;
    std::string line;
    // Blank and comment lines are counted too, so the number in a message is the one an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // The comment is cut off before the '=' is looked for, so an '=' inside a comment does not
        // count. It starts at any '#', even within a value, so a value that contains one can be
        // given only on the command line.
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto equals = line.find('=');
        auto trim = [](std::string text) {
            const auto first = text.find_first_not_of(" \t\r");
            if (first == std::string::npos) return std::string();
            return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
        };
        if (trim(line).empty()) continue;
        // The first '=' separates name and value, so later ones belong to the value, as in a URI
        // with "connect_timeout=5" or base64 that ends in '='.
        if (equals == std::string::npos) return path + " line " + std::to_string(number) + ": expected name = value";
        const std::string name = trim(line.substr(0, equals));
        // Nothing after the '=' gives an empty value: a text setting takes it, a number or a port
        // refuses it. "config" is no name that apply knows, so a settings file cannot pull in
        // another.
        if (auto problem = apply(s, name, trim(line.substr(equals + 1))))
            return path + " line " + std::to_string(number) + ": " + name + " " + *problem;
    }
    return std::nullopt;
}

}  // namespace

// The defaults, limits and names in this text are written by hand and not taken from
// ServerSettings or apply. Changing a default port, for example, means changing it here as well.
std::string settingsUsage() {
    return "usage: vortalis-server [--config FILE] [--name value ...]\n"
           "Plays the game's servers on one event loop: the master and chat load balancers, the master\n"
           "server (accounts, login reply, player state, quick-fight queue) and the game server (rooms\n"
           "of two, record relay, results decided by a replay of the match), the HTTP file server of the\n"
           "game's data files and assets and the analytics sink: every one, or those --roles names. A\n"
           "file server or sink whose port is taken is left out (a warning says so); every other role\n"
           "must get its port.\n"
           "  --config FILE                settings file: one \"name = value\" per line, '#' comments;\n"
           "                               the command line overrides it\n"
           "  --host ADDRESS               address to listen on (default 127.0.0.1)\n"
           "  --public-host ADDRESS        address named to clients (default: the host)\n"
           "  --master-balancer-port N     master load balancer (default 5222)\n"
           "  --chat-balancer-port N       chat load balancer (default 5223)\n"
           "  --master-port N              master server named by its balancer (default 5224)\n"
           "  --chat-port N                chat server named by its balancer (default 5225)\n"
           "  --game-port N                game server (default 5226)\n"
           "  --roles LIST                 the roles this process plays, comma-separated, from balancer\n"
           "                               (both load balancers), master, chat, game, files,\n"
           "                               analytics and payment (default: all of them)\n"
           "  --game-servers LIST          the game servers in other processes the master opens its\n"
           "                               rooms on, host:port of their link ports, comma-separated;\n"
           "                               each room goes to the one with the fewest (default: none,\n"
           "                               the game role of this process)\n"
           "  --game-link-port N           where a game server takes masters' links (default 5227)\n"
           "  --link-silence S             a master counts its link to a game server, or to its hub,\n"
           "                               that said nothing for S seconds as lost (default 30)\n"
           "  --master-link-port N         makes this master the hub of several: their players' queue,\n"
           "                               challenges and matches are kept here; their links come here\n"
           "  --master-hub HOST:PORT       this master's matchmaking is the hub's, at its link port\n"
           "  --chat-link-port N           makes this chat server the hub of several: every chat\n"
           "                               session (presence, lobbies, private lines) is served here\n"
           "  --chat-hub HOST:PORT         this chat server relays its clients to the chat hub\n"
           "  --link-secret TEXT           the secret masters, chat and game servers prove to each other;\n"
           "                               needed by a game server without a master of its own and by\n"
           "                               a master with --game-servers; never logged\n"
           "  --balance-masters LIST       the masters the master load balancer names, host:port,\n"
           "                               comma-separated, in turn (default: this process's own)\n"
           "  --balance-chats LIST         the same for the chat load balancer\n"
           "  --content DIR                the game's content (descriptions.json, levels/)\n"
           "  --database FILE              the SQLite file (default: $XDG_DATA_HOME/vortalis-server/\n"
           "                               vortalis.sqlite, or ~/.local/share/vortalis-server/...)\n"
           "  --database postgresql://USER@HOST/DB\n"
           "                               PostgreSQL instead, e.g. for several server processes on\n"
           "                               one database; any libpq URI (a password is better kept\n"
           "                               in ~/.pgpass or PGPASSWORD: it is never logged)\n"
           "  --database-connect-timeout S a PostgreSQL connection not made in S seconds fails\n"
           "                               (default 3; a connect_timeout in the URI wins)\n"
           "  --name-lock-check S          a master looks every S seconds that it still holds the lock\n"
           "                               of its name, and takes it again when it went (default 5)\n"
           "  --takeover-wait S            a master starting while another takes over its name's\n"
           "                               held results waits at most S seconds for it (default 5)\n"
           "  --log-level LEVEL            error, warning, info (default) or debug\n"
           "  --max-frame BYTES            longest message accepted (default 262144)\n"
           "  --rate N, --burst N          messages per second per client, and the burst (60, 120)\n"
           "  --replay-workers N           replays at once, each in a worker process (default 4)\n"
           "  --replay-seconds S           a replay that takes longer is undecided (default 30)\n"
           "  --bot-wait S                 a player alone in a quick fight (moves or timed) this long\n"
           "                               plays a server bot (default 15; 0: never)\n"
           "  --join-time S                a room whose two players have not both joined S seconds\n"
           "                               after it opened closes unplayed (default 60); a game\n"
           "                               server tells its masters its own\n"
           "  --result-wait S              a game server whose master has not taken a match's result\n"
           "                               S seconds after it was sent tells the players that nobody\n"
           "                               won (default 20; keep it below the 60 s a device waits for\n"
           "                               its verdict, less the room's 10 s wait for the second end)\n"
           "  --room-grace S               a master asks after a room it has heard nothing of S\n"
           "                               seconds past its game server's join time, and forgets a\n"
           "                               room it could not close S seconds past the room's length\n"
           "                               (default 30)\n"
           "  --room-idle S                a running match in which a player sends no record this\n"
           "                               long counts as that player's leaving (its loss; default\n"
           "                               0: three of the longest turns of the game's levels)\n"
           "  --room-length S              a room open this long is decided the same way, the player\n"
           "                               heard from least recently losing (default 0: as long as a\n"
           "                               match of the longest level's turns can last)\n"
           "  --clock-offset-hours H       shifts the server's clock (days and seasons), for tests\n"
           "  --payment-port N             payment server, for store receipts (default 8081)\n"
           "  --store-public-key BASE64    the store's key that signs its receipts; without it no\n"
           "                               payment server runs and no purchase is credited\n"
           "  --file-port N                HTTP file server of the data files and assets (default 8080)\n"
           "  --files DIR                  the folder it serves (default: the content folder)\n"
           "  --assets DIR                 a second folder it serves, for what the first lacks (the\n"
           "                               build folder's baked assets and asset lists)\n"
           "  --analytics-port N           analytics sink, for the game's tracking events (default 8082)\n"
           "  --analytics-events FILE      the file the events are appended to, one JSON line each\n"
           "                               (default: analytics-events.jsonl beside the SQLite file,\n"
           "                               or in the default data folder)\n"
           "  --help                       this text\n"
           "SIGTERM or SIGINT stop it gracefully.\n";
}

// Goes over the arguments three times: for help, for settings files, then for the settings
// themselves. The result carries settings only when every step succeeded; otherwise the message
// says why not. No arguments at all give the defaults.
ParsedSettings parseSettings(const std::vector<std::string>& arguments) {
    ParsedSettings parsed;
    ServerSettings settings;
    // Help is looked for first, so that it is shown even when another argument is wrong or a
    // settings file cannot be read.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--help" || arguments[i] == "-h") {
            parsed.help = true;
            parsed.message = settingsUsage();
            return parsed;
        }
    }
    // Files are read before any other option, wherever --config stands, which is what lets the
    // command line win. With "--game-port 6000 --config f", 6000 holds even if the file names
    // another port. Several files apply in their order, the later one winning.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] != "--config") continue;
        if (auto problem = readFile(settings, arguments[i + 1])) {
            parsed.message = *problem;
            return parsed;
        }
    }
    // Words are taken in pairs, name then value. A name given twice keeps its last value.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // A last word without a value ends here, including a lone --config, which the pass above
        // does not see because it needs a word to follow.
        if (word.rfind("--", 0) != 0 || i + 1 >= arguments.size()) {
            parsed.message = "\"" + word + "\": expected --name value (see --help)";
            return parsed;
        }
        // The value is taken without looking for dashes, so "--clock-offset-hours -5" works.
        // Stepping the index here keeps the loop from reading the value as a name.
        const std::string value = arguments[++i];
        // Its file was applied in the pass above, and apply would refuse "config" as a setting.
        if (word == "--config") continue;
        if (auto problem = apply(settings, word.substr(2), value)) {
            // The reasons are worded to follow the name, as in "--log-level is one of error,
            // warning, info, debug". The value itself is not added here.
            parsed.message = word + " " + *problem;
            return parsed;
        }
    }
    parsed.settings = settings;
    return parsed;
}

}  // namespace vortalis::server
