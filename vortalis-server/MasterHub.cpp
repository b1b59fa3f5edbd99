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

namespace {

constexpr double RETRY_SECONDS = 1;

Value idValue(const std::optional<std::string>& id) { return id ? Value(*id) : Value(nullptr); }
std::optional<std::string> idOf(const Value& value) {
    return value.isString() ? std::optional<std::string>(value.string()) : std::nullopt;
}

}  // namespace

MasterHubRole::MasterHubRole(asio::io_context& io, MasterRole& master, std::string secret)
    : _io(io), _master(master), _gate(std::move(secret), "a master whose matchmaking is here") {}

MasterHubRole::~MasterHubRole() {
    // The relayed players' closes reach the master, which outlives this role.
    auto players = std::move(_players);
    for (auto& [key, player] : players) player->close("the hub stops");
}

bool MasterHubRole::relays(const std::string& function) {
    return function == "WaitingAdd" || function == "WaitingRemove" || function == "GameAccept" || function == "WaitingRefuse";
}

void MasterHubRole::onOpened(const std::shared_ptr<Connection>& connection) { _gate.opened(*connection); }

void MasterHubRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (!_gate.admit(connection, message)) return;
    const std::string& f = message.function;
    const std::uint64_t link = connection->number();
    const auto uid = ServerArgs::userId(message.args.get("uid"));
    if (!uid) return connection->refuse(message, ResultCode::FAILED, f + " names no player");
    if (f == "PlayerHere") {
        // The newest word on an account wins: over the same link it signed in again; over
        // another, its master linked anew before this side saw the old link go, and the player
        // left over there must not be matched any more.
        std::vector<std::uint64_t> links;
        for (const auto& [key, player] : _players)
            if (key.second == *uid) links.push_back(key.first);
        for (const std::uint64_t other : links) playerGone(other, *uid, other == link ? "signed in again" : "its master linked anew");
        std::weak_ptr<Connection> weakLink = connection;
        auto player = Connection::relayed(
            _io, _master, "MS-relay", ++_nextPlayer,
            [weakLink, uid = *uid](std::string_view function, const Value& args, const std::optional<std::string>& id) {
                if (auto to = weakLink.lock())
                    to->send("ToPlayer", Value::object({{"uid", uid}, {"f", std::string(function)}, {"args", args}, {"id", idValue(id)}}));
            });
        player->userId = *uid;
        _players[{link, *uid}] = player;
        _master.signedInElsewhere(player);
        return;
    }
    if (f == "PlayerGone") return playerGone(link, *uid, "signed off at its master");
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
        call.args = message.args.get("args").isObject() ? message.args.get("args") : Value::object();
        call.id = idOf(message.args.get("id"));
        call.whole = Value::object({{"f", call.function}, {"args", call.args}});
        // Its own reference: the call may sign the player off.
        auto player = found->second;
        return _master.onMessage(player, call);
    }
    connection->refuse(message, ResultCode::FAILED, "a master link has no function \"" + f + "\"");
}

void MasterHubRole::playerGone(std::uint64_t link, std::uint32_t uid, const char* why) {
    const auto found = _players.find({link, uid});
    if (found == _players.end()) return;
    auto player = found->second;
    _players.erase(found);
    player->close(why);
}

void MasterHubRole::onClosed(const std::shared_ptr<Connection>& connection) {
    const std::uint64_t link = connection->number();
    _gate.closed(*connection);
    std::vector<std::uint32_t> gone;
    for (const auto& [key, player] : _players)
        if (key.first == link) gone.push_back(key.second);
    for (const std::uint32_t uid : gone) playerGone(link, uid, "its master's link broke");
}

MasterHubLink::MasterHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret,
                             std::function<std::shared_ptr<Connection>(std::uint32_t uid)> localPlayer, LinkWatch watch)
    : _io(io),
      _host(std::move(host)),
      _port(port),
      _secret(std::move(secret)),
      _localPlayer(std::move(localPlayer)),
      _watch(watch.completed()),
      _retry(io),
      _checkTimer(io) {}

MasterHubLink::~MasterHubLink() {
    *_alive = false;
    _closing = true;
    _retry.cancel();
    _checkTimer.cancel();
    if (_connection) _connection->close("the master stops");
}

std::string MasterHubLink::name() const { return "the matchmaking hub " + _host + ":" + std::to_string(_port); }

void MasterHubLink::start() {
    dial();
    watchLinks(_checkTimer, _watch, _alive, [this] { checkLink(); });
}

void MasterHubLink::checkLink() {
    if (auto connection = _connection) _silence.check(*connection, _watch.clockMs(), _watch.silenceSeconds * 1000, _linked, name());
}

void MasterHubLink::dial() {
    dialLink(_io, _host, _port, _alive, [this](std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure) {
        if (_closing) return;
        if (!socket) return retry(failure);
        _connection = std::make_shared<Connection>(std::move(*socket), *this, ConnectionLimits::forLink(), "ML", 1);
        _silence.heard(_watch.clockMs());
        _connection->start();
    });
}

void MasterHubLink::retry(const std::string& why) {
    ServerLog::debug(name() + ": " + why + "; trying again");
    _retry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(RETRY_SECONDS)));
    _retry.async_wait([this, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        if (!error && !alive.expired() && !_closing) dial();
    });
}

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
        ServerLog::warning(player->describe() + " " + message.function + " while " + name() + " is out of reach");
        return player->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
    }
    _connection->send("FromPlayer", Value::object({{"uid", player->userId},
                                                   {"f", message.function},
                                                   {"args", message.args},
                                                   {"id", idValue(message.id)}}));
}

void MasterHubLink::signedIn(std::uint32_t uid) {
    _here.insert(uid);
    if (linked()) _connection->send("PlayerHere", Value::object({{"uid", uid}}));
}

void MasterHubLink::signedOff(std::uint32_t uid) {
    _queued.erase(uid);
    if (!_here.erase(uid)) return;
    if (linked()) _connection->send("PlayerGone", Value::object({{"uid", uid}}));
}

void MasterHubLink::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (connection != _connection) return;
    _silence.heard(_watch.clockMs());
    if (answerLinkCalls(*connection, message, _secret)) return;
    const std::string& f = message.function;
    if (f == "LinkOpen") {
        if (message.args.get("r").toInt32() != 0) return connection->close("the hub refused the link");
        _linked = true;
        ServerLog::info(name() + " linked; " + std::to_string(_here.size()) + " players here are told to it");
        for (const std::uint32_t uid : _here) connection->send("PlayerHere", Value::object({{"uid", uid}}));
        // Each after its "PlayerHere": the hub takes a player's calls only once it knows it.
        for (const auto& [uid, args] : _queued)
            connection->send("FromPlayer", Value::object({{"uid", uid}, {"f", "WaitingAdd"}, {"args", args}, {"id", std::string(REQUEUE_ID)}}));
        if (!_queued.empty()) ServerLog::info(name() + ": " + std::to_string(_queued.size()) + " players waiting here queued there again");
        return;
    }
    if (f == "ToPlayer") {
        const auto uid = ServerArgs::userId(message.args.get("uid"));
        const Value function = message.args.get("f");
        if (uid && function.isString()) {
            const bool requeue = message.args.get("id").isString() && message.args.get("id").string() == REQUEUE_ID;
            const bool refused = function.string() == "WaitingAdd" && message.args.get("args").get("r").toInt32() != 0;
            if (function.string() == "GameJoin" || refused) _queued.erase(*uid);
            if (requeue) {
                if (refused)
                    ServerLog::warning(name() + " did not queue account " + std::to_string(*uid) + " again (result " +
                                       std::to_string(message.args.get("args").get("r").toInt32()) + ")");
                return;
            }
        }
        auto player = uid ? _localPlayer(*uid) : nullptr;
        if (player && function.isString()) player->send(function.string(), message.args.get("args"), idOf(message.args.get("id")));
        return;
    }
    ServerLog::warning(name() + " sent " + f + ", which a master does not take");
}

void MasterHubLink::onClosed(const std::shared_ptr<Connection>& connection) {
    if (connection != _connection) return;
    _connection.reset();
    if (_linked)
        ServerLog::warning(name() + " lost: the players here are out of its queue and challenges until it is back (" +
                           std::to_string(_queued.size()) + " waiting players are queued there again then)");
    _linked = false;
    if (!_closing) retry("the link broke");
}

}  // namespace vortalis::server
