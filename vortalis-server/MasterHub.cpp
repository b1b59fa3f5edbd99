/*
 * Lets players signed in at several masters share one master's matchmaking. On the hub,
 * `MasterHubRole` turns each "PlayerHere" into a relayed connection that the local `MasterRole`
 * treats as a player; calls come in as "FromPlayer" and answers go back as "ToPlayer". On the
 * other masters, `MasterHubLink` wraps and unwraps these messages. It also remembers who is here
 * and who is queued, so that after a break `linkedUp` can rebuild the hub's view.
 */
#include "MasterHub.h"

#include <chrono>
#include <vector>

#include "Credentials.h"
#include "LinkDial.h"
#include "MasterRole.h"
#include "ServerLog.h"
#include "server/commands/ServerArgs.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

MasterHubRole::MasterHubRole(asio::io_context& io, MasterRole& master, std::string secret)
    : _io(io), _master(master), _gate(std::move(secret), "a master whose matchmaking is here") {}

MasterHubRole::~MasterHubRole() {
    // The relayed players' closes reach the master, which outlives this role.
    auto players = std::move(_players);
    // The map is taken out of the role first, so nothing a close sets off can change it during the
    // walk.
    for (auto& [key, player] : players) player->close("the hub stops");
}

// The only player calls the hub accepts from another master; `onMessage` logs and drops the rest.
bool MasterHubRole::relays(const std::string& function) {
    return function == "WaitingAdd" || function == "WaitingRemove" || function == "GameAccept" || function == "WaitingRefuse";
}

void MasterHubRole::onOpened(const std::shared_ptr<Connection>& connection) { _gate.opened(*connection); }

void MasterHubRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (!_gate.admit(connection, message)) return;
    const std::string& f = message.function;
    const std::uint64_t link = connection->number();
    const auto uid = ServerArgs::userId(message.args.get("uid"));
    // Every call on a master link concerns one account, so the uid is checked once here, ahead of
    // the function's name.
    if (!uid) return connection->refuse(message, ResultCode::FAILED, f + " names no player");
    if (f == "PlayerHere") {
        // The newest word on an account wins: over the same link it signed in again; over
        // another, its master linked anew before this side saw the old link go, and the player
        // left over there must not be matched any more.
        std::vector<std::uint64_t> links;
        // Links are collected first because `closeRelayed` is given the map being searched. If
        // account 7 was known over link 3 and now appears over link 5, {3, 7} is closed and {5, 7}
        // entered; a late "PlayerGone" or break of link 3 then no longer matches the new entry.
        for (const auto& [key, player] : _players)
            if (key.second == *uid) links.push_back(key.first);
        for (const std::uint64_t other : links)
            closeRelayed(_players, other, *uid, other == link ? "signed in again" : "its master linked anew");
        // Held weakly so that a relayed player does not keep a broken link's connection alive;
        // what is sent to it after that is dropped.
        std::weak_ptr<Connection> weakLink = connection;
        auto player = Connection::relayed(
            _io, _master, "MS-relay", ++_nextPlayer,
            [weakLink, uid = *uid](std::string_view function, const Value& args, const std::optional<std::string>& id) {
                if (auto to = weakLink.lock())
                    to->send("ToPlayer", Value::object({{"uid", uid}, {"f", std::string(function)}, {"args", args}, {"id", DialledLink::idValue(id)}}));
            });
        player->userId = *uid;
        _players[{link, *uid}] = player;
        _master.signedInElsewhere(player);
        return;
    }
    if (f == "PlayerGone") return closeRelayed(_players, link, *uid, "signed off at its master");
    if (f == "FromPlayer") {
        const auto found = _players.find({link, *uid});
        const Value function = message.args.get("f");
        if (found == _players.end() || !function.isString() || !relays(function.string())) {
            ServerLog::warning(connection->describe() + " relayed " + (function.isString() ? function.string() : std::string("nothing")) +
                               " of account " + std::to_string(*uid) + ", which the hub does not take");
            return;
        }
        ServerMessage call;
        call.function = function.string();
        // Arguments that are no object become an empty one, so the master can read keys from them
        // as from any call.
        call.args = message.args.get("args").isObject() ? message.args.get("args") : Value::object();
        call.id = DialledLink::idOf(message.args.get("id"));
        call.whole = Value::object({{"f", call.function}, {"args", call.args}});
        // Its own reference: the call may sign the player off.
        auto player = found->second;
        return _master.onMessage(player, call);
    }
    connection->refuse(message, ResultCode::FAILED, "a master link has no function \"" + f + "\"");
}

void MasterHubRole::onClosed(const std::shared_ptr<Connection>& connection) {
    const std::uint64_t link = connection->number();
    _gate.closed(*connection);
    // Players known over other links stay, since the key starts with the link's number.
    closeRelayedOfLink(_players, link, "its master's link broke");
}

MasterHubLink::MasterHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret,
                             std::function<std::shared_ptr<Connection>(std::uint32_t uid)> localPlayer, LinkWatch watch)
    : _localPlayer(std::move(localPlayer)),
      _link(io, host, port, std::move(secret), watch, "the matchmaking hub " + host + ":" + std::to_string(port), "ML",
            {[this](Connection& link) { linkedUp(link); }, [this](const ServerMessage& message) { fromHub(message); },
             [this](bool wasLinked) { broken(wasLinked); }}) {}

// Keeps `_queued` equal to what should be queued again after a break. Only a "WaitingAdd" without
// a uid of its own is remembered. One that could not be sent is erased instead, because `forward`
// tells the player it failed and a later requeue would contradict that. Leaving or accepting
// erases the entry even while the hub is away, so the player is not put back on relinking.
void MasterHubLink::noteQueueCall(std::uint32_t uid, const ServerMessage& message, bool sent) {
    const std::string& f = message.function;
    if (f == "WaitingAdd" && message.args.get("uid").isNullish()) {
        if (sent) _queued[uid] = message.args;
        else _queued.erase(uid);
    } else if (f == "WaitingRemove" || f == "GameAccept") {
        _queued.erase(uid);
    }
}

void MasterHubLink::forward(const std::shared_ptr<Connection>& player, const ServerMessage& message) {
    noteQueueCall(player->userId, message, linked());
    if (!linked()) {
        ServerLog::warning(player->describe() + " " + message.function + " while " + _link.name() + " is out of reach");
        // The player gets an answer at once; the call is not kept for later.
        return player->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
    }
    _link.send("FromPlayer", Value::object({{"uid", player->userId},
                                            {"f", message.function},
                                            {"args", message.args},
                                            {"id", DialledLink::idValue(message.id)}}));
}

void MasterHubLink::signedIn(std::uint32_t uid) {
    // Noted even when the hub is out of reach, as `linkedUp` announces everyone in this set.
    _here.insert(uid);
    _link.send("PlayerHere", Value::object({{"uid", uid}}));
}

void MasterHubLink::signedOff(std::uint32_t uid) {
    _queued.erase(uid);
    // A player never announced, or already signed off, causes no "PlayerGone".
    if (!_here.erase(uid)) return;
    _link.send("PlayerGone", Value::object({{"uid", uid}}));
}

void MasterHubLink::linkedUp(Connection& link) {
    ServerLog::info(_link.name() + " linked; " + std::to_string(_here.size()) + " players here are told to it");
    for (const std::uint32_t uid : _here) link.send("PlayerHere", Value::object({{"uid", uid}}));
    // Each after its "PlayerHere": the hub takes a player's calls only once it knows it.
    for (const auto& [uid, args] : _queued)
        link.send("FromPlayer", Value::object({{"uid", uid}, {"f", "WaitingAdd"}, {"args", args}, {"id", std::string(REQUEUE_ID)}}));
    if (!_queued.empty()) ServerLog::info(_link.name() + ": " + std::to_string(_queued.size()) + " players waiting here queued there again");
}

void MasterHubLink::fromHub(const ServerMessage& message) {
    const std::string& f = message.function;
    if (f == "ToPlayer") {
        const auto uid = ServerArgs::userId(message.args.get("uid"));
        const Value function = message.args.get("f");
        if (uid && function.isString()) {
            // This id marks the answer to a "WaitingAdd" that `linkedUp` sent by itself, not one
            // the player made.
            const bool requeue = message.args.get("id").isString() && message.args.get("id").string() == REQUEUE_ID;
            const bool refused = function.string() == "WaitingAdd" && message.args.get("args").get("r").toInt32() != 0;
            // A player who is matched or was turned down must not be queued again at the next
            // link. For example, a requeue answered with r = 0 leaves the entry in place, while
            // any other result removes it.
            if (function.string() == "GameJoin" || refused) _queued.erase(*uid);
            if (requeue) {
                if (refused)
                    ServerLog::warning(_link.name() + " did not queue account " + std::to_string(*uid) + " again (result " +
                                       std::to_string(message.args.get("args").get("r").toInt32()) + ")");
                // The player made no such call now, so the answer ends here and is not passed on.
                return;
            }
        }
        // The player may have left while the message was on its way; it is then dropped without a
        // word.
        auto player = uid ? _localPlayer(*uid) : nullptr;
        if (player && function.isString()) player->send(function.string(), message.args.get("args"), DialledLink::idOf(message.args.get("id")));
        return;
    }
    ServerLog::warning(_link.name() + " sent " + f + ", which a master does not take");
}

void MasterHubLink::broken(bool wasLinked) {
    // Failed attempts to connect do not log this. `_here` and `_queued` are left as they are,
    // since the next `linkedUp` is built from them.
    if (wasLinked)
        ServerLog::warning(_link.name() + " lost: the players here are out of its queue and challenges until it is back (" +
                           std::to_string(_queued.size()) + " waiting players are queued there again then)");
}

}  // namespace vortalis::server
