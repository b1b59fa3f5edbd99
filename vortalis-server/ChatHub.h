#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <asio.hpp>

#include "Connection.h"
#include "DialledLink.h"
#include "LinkDial.h"
#include "LinkGate.h"
#include "RelayedConnections.h"

namespace vortalis::server {

// Several chat servers, one chat. Presence, lobbies, private lines and friend pushes all need to
// know who is signed in where, so one chat server, the hub, serves every chat session; each other
// chat server takes its clients' connections (their sockets, frames, rates and pings) and relays
// every call of theirs to the hub and everything the hub sends them back. On the hub such a
// client is a relayed connection that its chat role serves as any of its own.
//
// The link, proven with the shared secret as the masters' links are:
//   "FromClient" {client, f, args, id} a call of the relay's client number `client`
//   "ClientGone" {client}              that client's connection closed
//   "ToClient" {client, f, args, id}   (hub to relay) a message for that client
//   "CloseClient" {client}             (hub to relay) the hub closed that client (it signed in
//                                      to chat again elsewhere, or broke the rules)
// A link that breaks signs its clients off on the hub (their friends and lobby mates hear them
// go); the relay then closes its clients' connections, whose clients sign in again through the
// chat balancer, as after any lost chat server.
class ChatHubRole : public IConnectionHandler {
public:
    ChatHubRole(asio::io_context& io, IConnectionHandler& chat, std::string secret);
    ~ChatHubRole() override;
    ChatHubRole(const ChatHubRole&) = delete;
    ChatHubRole& operator=(const ChatHubRole&) = delete;

    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

    // Relayed clients, for tests and logs.
    std::size_t relayedClients() const { return _clients.size(); }

private:
    // The handler of the relayed clients: the chat role's, and a close the hub made told to
    // the relay.
    struct RelayedSide : IConnectionHandler {
        explicit RelayedSide(ChatHubRole& owner) : owner(owner) {}
        void onMessage(const std::shared_ptr<Connection>& client, const engine::net::ServerMessage& message) override {
            owner._chat.onMessage(client, message);
        }
        void onClosed(const std::shared_ptr<Connection>& client) override { owner.relayedClosed(client); }
        ChatHubRole& owner;
    };

    void relayedClosed(const std::shared_ptr<Connection>& client);

    asio::io_context& _io;
    IConnectionHandler& _chat;
    RelayedSide _relayedSide{*this};
    LinkGate _gate;
    // (link, the relay's client number) -> the client as the hub's chat role serves it
    RelayedConnections<std::uint64_t> _clients;
    std::map<std::uint64_t, std::weak_ptr<Connection>> _links;
    std::uint64_t _nextClient = 0;
};

// The relaying chat server: the handler of its clients' connections, and its link to the hub,
// made again a second after it breaks and counted as broken when it has said nothing for the
// watch's silence. A client that calls while the link is down is closed: nothing of the chat can
// be served without the hub.
class ChatHubLink : public IConnectionHandler {
public:
    ChatHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret, LinkWatch watch = {});

    void start() { _link.start(); }
    bool linked() const { return _link.linked(); }
    // Closes the link when it has been silent too long, else pings it (the watch's timer calls it).
    void checkLink() { _link.checkLink(); }

    // The clients' connections.
    void onOpened(const std::shared_ptr<Connection>& client) override;
    void onMessage(const std::shared_ptr<Connection>& client, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& client) override;

private:
    void fromHub(const engine::net::ServerMessage& message);
    void broken(bool wasLinked);

    std::map<std::uint64_t, std::weak_ptr<Connection>> _clients;
    // Last: its handlers reach the fields above.
    DialledLink _link;
};

}  // namespace vortalis::server
