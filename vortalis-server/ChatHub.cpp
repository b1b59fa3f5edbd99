#include "ChatHub.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "ServerLog.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

constexpr double RETRY_SECONDS = 1;

Value idValue(const std::optional<std::string>& id) { return id ? Value(*id) : Value(nullptr); }
std::optional<std::string> idOf(const Value& value) {
    return value.isString() ? std::optional<std::string>(value.string()) : std::nullopt;
}
// A relay's client number: a whole number, or none.
std::optional<std::uint64_t> clientOf(const Value& args) {
    const Value client = args.get("client");
    if (!client.isNumber() || client.number() < 0 || client.number() > 9007199254740991.0 ||
        client.number() != static_cast<double>(static_cast<std::uint64_t>(client.number())))
        return std::nullopt;
    return static_cast<std::uint64_t>(client.number());
}

}  // namespace

ChatHubRole::ChatHubRole(asio::io_context& io, IConnectionHandler& chat, std::string secret)
    : _io(io), _chat(chat), _gate(std::move(secret), "a chat server whose chat is here") {}

ChatHubRole::~ChatHubRole() {
    // The relayed clients' closes reach the chat role, which outlives this one.
    auto clients = std::move(_clients);
    for (auto& [key, client] : clients) client->close("the chat hub stops");
}

void ChatHubRole::onOpened(const std::shared_ptr<Connection>& connection) { _gate.opened(*connection); }

void ChatHubRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (!_gate.admit(connection, message)) return;
    const std::string& f = message.function;
    const std::uint64_t link = connection->number();
    const auto client = clientOf(message.args);
    if (!client) return connection->refuse(message, ResultCode::FAILED, f + " names no client");
    if (f == "ClientGone") return clientGone(link, *client, "closed at its chat server");
    if (f != "FromClient") return connection->refuse(message, ResultCode::FAILED, "a chat link has no function \"" + f + "\"");
    const Value function = message.args.get("f");
    if (!function.isString() || function.string().empty()) return connection->refuse(message, ResultCode::FAILED, "FromClient names no call");
    auto& relayed = _clients[{link, *client}];
    if (!relayed) {
        std::weak_ptr<Connection> weakLink = connection;
        _links[link] = connection;
        relayed = Connection::relayed(_io, _relayedSide, "CS-relay", ++_nextClient,
                                      [weakLink, number = *client](std::string_view name, const Value& args, const std::optional<std::string>& id) {
                                          if (auto to = weakLink.lock())
                                              to->send("ToClient", Value::object({{"client", static_cast<double>(number)},
                                                                                   {"f", std::string(name)},
                                                                                   {"args", args},
                                                                                   {"id", idValue(id)}}));
                                      });
    }
    ServerMessage call;
    call.function = function.string();
    call.args = message.args.get("args").isObject() ? message.args.get("args") : Value::object();
    call.id = idOf(message.args.get("id"));
    call.whole = Value::object({{"f", call.function}, {"args", call.args}});
    // Its own reference: the call may close the client.
    auto served = relayed;
    _chat.onMessage(served, call);
}

void ChatHubRole::clientGone(std::uint64_t link, std::uint64_t client, const char* why) {
    const auto found = _clients.find({link, client});
    if (found == _clients.end()) return;
    auto relayed = found->second;
    _clients.erase(found);
    relayed->close(why);
}

void ChatHubRole::relayedClosed(const std::shared_ptr<Connection>& client) {
    _chat.onClosed(client);
    // Still listed: the hub itself closed it, and the relay's client must go too.
    const auto found = std::find_if(_clients.begin(), _clients.end(), [&](const auto& entry) { return entry.second == client; });
    if (found == _clients.end()) return;
    const auto [link, number] = found->first;
    _clients.erase(found);
    const auto linkFound = _links.find(link);
    if (auto to = linkFound == _links.end() ? nullptr : linkFound->second.lock())
        to->send("CloseClient", Value::object({{"client", static_cast<double>(number)}}));
}

void ChatHubRole::onClosed(const std::shared_ptr<Connection>& connection) {
    const std::uint64_t link = connection->number();
    _gate.closed(*connection);
    _links.erase(link);
    std::vector<std::uint64_t> gone;
    for (const auto& [key, client] : _clients)
        if (key.first == link) gone.push_back(key.second);
    for (const std::uint64_t client : gone) clientGone(link, client, "its chat server's link broke");
}

ChatHubLink::ChatHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret, LinkWatch watch)
    : _io(io), _host(std::move(host)), _port(port), _secret(std::move(secret)), _watch(watch.completed()), _retry(io), _checkTimer(io) {}

ChatHubLink::~ChatHubLink() {
    *_alive = false;
    _closing = true;
    _retry.cancel();
    _checkTimer.cancel();
    if (_link) _link->close("the chat server stops");
}

std::string ChatHubLink::name() const { return "the chat hub " + _host + ":" + std::to_string(_port); }

void ChatHubLink::start() {
    dial();
    watchLinks(_checkTimer, _watch, _alive, [this] { checkLink(); });
}

void ChatHubLink::checkLink() {
    if (auto link = _link) _silence.check(*link, _watch.clockMs(), _watch.silenceSeconds * 1000, _linked, name());
}

void ChatHubLink::dial() {
    dialLink(_io, _host, _port, _alive, [this](std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure) {
        if (_closing) return;
        if (!socket) return retry(failure);
        _link = std::make_shared<Connection>(std::move(*socket), _linkSide, ConnectionLimits::forLink(), "CL", 1);
        _silence.heard(_watch.clockMs());
        _link->start();
    });
}

void ChatHubLink::retry(const std::string& why) {
    ServerLog::debug(name() + ": " + why + "; trying again");
    _retry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(RETRY_SECONDS)));
    _retry.async_wait([this, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        if (!error && !alive.expired() && !_closing) dial();
    });
}

void ChatHubLink::onOpened(const std::shared_ptr<Connection>& client) { _clients[client->number()] = client; }

void ChatHubLink::onMessage(const std::shared_ptr<Connection>& client, const ServerMessage& message) {
    if (!linked()) {
        ServerLog::warning(client->describe() + " " + message.function + " while " + name() + " is out of reach");
        return client->close("the chat hub is out of reach");
    }
    _link->send("FromClient", Value::object({{"client", static_cast<double>(client->number())},
                                             {"f", message.function},
                                             {"args", message.args},
                                             {"id", idValue(message.id)}}));
}

void ChatHubLink::onClosed(const std::shared_ptr<Connection>& client) {
    _clients.erase(client->number());
    if (linked()) _link->send("ClientGone", Value::object({{"client", static_cast<double>(client->number())}}));
}

void ChatHubLink::fromHub(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (connection != _link) return;
    _silence.heard(_watch.clockMs());
    if (answerLinkCalls(*connection, message, _secret)) return;
    const std::string& f = message.function;
    if (f == "LinkOpen") {
        if (message.args.get("r").toInt32() != 0) return connection->close("the chat hub refused the link");
        _linked = true;
        ServerLog::info(name() + " linked");
        return;
    }
    if (f == "CloseClient") {
        const auto number = clientOf(message.args);
        const auto found = number ? _clients.find(*number) : _clients.end();
        if (auto client = found == _clients.end() ? nullptr : found->second.lock()) client->close("closed by the chat hub");
        return;
    }
    if (f == "ToClient") {
        const auto number = clientOf(message.args);
        const Value function = message.args.get("f");
        const auto found = number ? _clients.find(*number) : _clients.end();
        auto client = found == _clients.end() ? nullptr : found->second.lock();
        if (client && function.isString()) client->send(function.string(), message.args.get("args"), idOf(message.args.get("id")));
        return;
    }
    ServerLog::warning(name() + " sent " + f + ", which a chat server does not take");
}

void ChatHubLink::linkClosed(const std::shared_ptr<Connection>& connection) {
    if (connection != _link) return;
    _link.reset();
    const bool wasLinked = _linked;
    _linked = false;
    if (wasLinked) {
        // The hub has signed these clients off; they sign in again, here or elsewhere, once they
        // see their connection go.
        ServerLog::warning(name() + " lost: its " + std::to_string(_clients.size()) + " clients here are closed");
        std::vector<std::shared_ptr<Connection>> clients;
        for (const auto& [number, weak] : _clients)
            if (auto client = weak.lock()) clients.push_back(client);
        for (const auto& client : clients) client->close("the chat hub is out of reach");
    }
    if (!_closing) retry("the link broke");
}

}  // namespace vortalis::server
