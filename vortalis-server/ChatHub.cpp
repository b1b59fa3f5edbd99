/*
 * Carries chat calls between chat servers over a link proven with a shared secret. On the hub,
 * ChatHubRole passes a link's message through its gate, finds or makes the relayed connection for
 * that link and client number, and hands the unpacked call to the chat role; what the chat role
 * sends to that connection goes back over the same link as ToClient. On the relaying server,
 * ChatHubLink wraps its clients' calls as FromClient and fromHub unpacks what comes back. Both
 * sides name a client by the number of its connection on the relay.
 */
#include "ChatHub.h"

#include <algorithm>
#include <vector>

#include "ServerLog.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

// A relay's client number: a whole number, or none.
std::optional<std::uint64_t> clientOf(const Value& args) {
    // The range is checked before the cast, since converting a double outside the target's range
    // is undefined. 9007199254740991 is 2^53 - 1, up to which a double holds whole numbers
    // exactly. The round trip then refuses fractions: 3.5 casts to 3, which differs from 3.5, so
    // there is no client.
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
    // With the entries moved out first, a close that comes back through relayedClosed finds
    // nothing to erase, so this loop's iterators stay valid and no CloseClient is sent.
    for (auto& [key, client] : clients) client->close("the chat hub stops");
}

void ChatHubRole::onOpened(const std::shared_ptr<Connection>& connection) { _gate.opened(*connection); }

void ChatHubRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (!_gate.admit(connection, message)) return;
    const std::string& f = message.function;
    const std::uint64_t link = connection->number();
    const auto client = clientOf(message.args);
    if (!client) return connection->refuse(message, ResultCode::FAILED, f + " names no client");
    // Handled before the map is touched below, so a client that leaves without having called gets
    // no relayed connection made for it.
    if (f == "ClientGone") return closeRelayed(_clients, link, *client, "closed at its chat server");
    if (f != "FromClient") return connection->refuse(message, ResultCode::FAILED, "a chat link has no function \"" + f + "\"");
    const Value function = message.args.get("f");
    if (!function.isString() || function.string().empty()) return connection->refuse(message, ResultCode::FAILED, "FromClient names no call");
    // The key pairs the link with the client number because each relay numbers its own clients:
    // client 7 on links 2 and 5 gives the entries {2, 7} and {5, 7}. A first call finds an empty
    // pointer here and makes the connection.
    auto& relayed = _clients[{link, *client}];
    if (!relayed) {
        std::weak_ptr<Connection> weakLink = connection;
        _links[link] = connection;
        // The sender holds the link weakly, so a relayed client does not keep a broken link alive,
        // and what it sends after the link is gone is dropped.
        relayed = Connection::relayed(_io, _relayedSide, "CS-relay", ++_nextClient,
                                      [weakLink, number = *client](std::string_view name, const Value& args, const std::optional<std::string>& id) {
                                          if (auto to = weakLink.lock())
                                              to->send("ToClient", Value::object({{"client", static_cast<double>(number)},
                                                                                   {"f", std::string(name)},
                                                                                   {"args", args},
                                                                                   {"id", DialledLink::idValue(id)}}));
                                      });
    }
    ServerMessage call;
    call.function = function.string();
    // The chat role looks its arguments up by key, so anything but an object becomes an empty one.
    call.args = message.args.get("args").isObject() ? message.args.get("args") : Value::object();
    call.id = DialledLink::idOf(message.args.get("id"));
    call.whole = Value::object({{"f", call.function}, {"args", call.args}});
    // Its own reference: the call may close the client.
    auto served = relayed;
    _chat.onMessage(served, call);
}

void ChatHubRole::relayedClosed(const std::shared_ptr<Connection>& client) {
    // The map is searched only after the chat role has run, so nothing that call changes can leave
    // a stale iterator.
    _chat.onClosed(client);
    // Still listed: the hub itself closed it, and the relay's client must go too.
    const auto found = std::find_if(_clients.begin(), _clients.end(), [&](const auto& entry) { return entry.second == client; });
    if (found == _clients.end()) return;
    // Copied out before the erase, which destroys the key.
    const auto [link, number] = found->first;
    _clients.erase(found);
    const auto linkFound = _links.find(link);
    if (auto to = linkFound == _links.end() ? nullptr : linkFound->second.lock())
        to->send("CloseClient", Value::object({{"client", static_cast<double>(number)}}));
}

void ChatHubRole::onClosed(const std::shared_ptr<Connection>& connection) {
    const std::uint64_t link = connection->number();
    _gate.closed(*connection);
    // Forgetting the link first means relayedClosed finds nowhere to send CloseClient while the
    // link's clients are closed below.
    _links.erase(link);
    closeRelayedOfLink(_clients, link, "its chat server's link broke");
}

// The host is copied into the link, not moved, because the same initializer also builds the link's
// name from it. The handlers capture this, so the object must stay at one address while the link
// lives.
ChatHubLink::ChatHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret, LinkWatch watch)
    : _link(io, host, port, std::move(secret), watch, "the chat hub " + host + ":" + std::to_string(port), "CL",
            {[this](Connection&) { ServerLog::info(_link.name() + " linked"); }, [this](const ServerMessage& message) { fromHub(message); },
             [this](bool wasLinked) { broken(wasLinked); }}) {}

// Held weakly: the entry lets fromHub find the connection without keeping it alive.
void ChatHubLink::onOpened(const std::shared_ptr<Connection>& client) { _clients[client->number()] = client; }

void ChatHubLink::onMessage(const std::shared_ptr<Connection>& client, const ServerMessage& message) {
    if (!linked()) {
        ServerLog::warning(client->describe() + " " + message.function + " while " + _link.name() + " is out of reach");
        return client->close("the chat hub is out of reach");
    }
    // The request id goes along so that the hub's answer can carry it back to the client.
    _link.send("FromClient", Value::object({{"client", static_cast<double>(client->number())},
                                            {"f", message.function},
                                            {"args", message.args},
                                            {"id", DialledLink::idValue(message.id)}}));
}

void ChatHubLink::onClosed(const std::shared_ptr<Connection>& client) {
    _clients.erase(client->number());
    _link.send("ClientGone", Value::object({{"client", static_cast<double>(client->number())}}));
}

void ChatHubLink::fromHub(const ServerMessage& message) {
    const std::string& f = message.function;
    const auto number = clientOf(message.args);
    const auto found = number ? _clients.find(*number) : _clients.end();
    // A bad number, an unknown client and a connection already gone all end as null. Messages for
    // such a client are dropped without a log line, since it may have closed while the hub's
    // message was under way.
    auto client = found == _clients.end() ? nullptr : found->second.lock();
    if (f == "CloseClient") {
        if (client) client->close("closed by the chat hub");
        return;
    }
    if (f == "ToClient") {
        const Value function = message.args.get("f");
        if (client && function.isString()) client->send(function.string(), message.args.get("args"), DialledLink::idOf(message.args.get("id")));
        return;
    }
    ServerLog::warning(_link.name() + " sent " + f + ", which a chat server does not take");
}

void ChatHubLink::broken(bool wasLinked) {
    if (!wasLinked) return;
    // The hub has signed these clients off; they sign in again, here or elsewhere, once they see
    // their connection go.
    ServerLog::warning(_link.name() + " lost: its " + std::to_string(_clients.size()) + " clients here are closed");
    // Strong references are gathered first: a close may lead to onClosed, which erases from
    // _clients and would break a loop over that map.
    std::vector<std::shared_ptr<Connection>> clients;
    for (const auto& [number, weak] : _clients)
        if (auto client = weak.lock()) clients.push_back(client);
    for (const auto& client : clients) client->close("the chat hub is out of reach");
}

}  // namespace vortalis::server
