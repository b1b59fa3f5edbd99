#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include <asio.hpp>

#include "Connection.h"
#include "DialledLink.h"
#include "LinkDial.h"
#include "LinkGate.h"
#include "RelayedConnections.h"

namespace vortalis::server {

class MasterRole;

// Several masters, one matchmaking. One master, the hub, keeps the quick-fight queue, the
// challenges and who is signed in for them, and opens every match's room; each other master
// links to it, tells it who signs in and off there, and relays its players' matchmaking calls
// ("WaitingAdd", "WaitingRemove", "GameAccept", "WaitingRefuse") to it and everything the hub
// sends those players back: replies, "GameJoin", challenges, and the pushes of their decided
// matches. A player on another master is, on the hub, a relayed connection that the hub's
// master serves as any of its own.
//
// The link, proven with the shared secret as the game links are (the hub sends "LinkChallenge"
// {challenge}, the other master answers "LinkOpen" {proof}; any other call before it closes the
// link):
//   "PlayerHere" {uid}              a player signed in on the linked master
//   "PlayerGone" {uid}              it signed off there
//   "FromPlayer" {uid, f, args, id} a matchmaking call of that player
//   "ToPlayer" {uid, f, args, id}   (hub to master) a message for that player
// A link that breaks signs its players off on the hub: they leave the queue and their
// challenges end, as when they close their own connection.
class MasterHubRole : public IConnectionHandler {
public:
    MasterHubRole(asio::io_context& io, MasterRole& master, std::string secret);
    ~MasterHubRole() override;
    MasterHubRole(const MasterHubRole&) = delete;
    MasterHubRole& operator=(const MasterHubRole&) = delete;

    // The matchmaking calls a linked master relays.
    static bool relays(const std::string& function);

    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

private:
    asio::io_context& _io;
    MasterRole& _master;
    LinkGate _gate;
    // (link, uid) -> the player as the hub's master serves it
    RelayedConnections<std::uint32_t> _players;
    std::uint64_t _nextPlayer = 0;
};

// The other master's side: its link to the hub, made again a second after it breaks, and counted
// as broken when it has said nothing for the watch's silence ("LinkPing", which the hub answers,
// goes a few times within it). While the link is down a matchmaking call fails
// (USER_UNAVAILABLE); once it is up again the hub hears of every player signed in here.
//
// A broken link drops this master's players from the hub's quick-fight queue, and their clients
// have no word for that: they wait on for a "GameJoin". So this side remembers who of its players
// waits in the hub's queue (from their "WaitingAdd" until their "WaitingRemove", "GameAccept",
// "GameJoin", a refused "WaitingAdd" or their signing off) and queues them there again as soon
// as the link is back; the hub's replies to those calls are this side's own and reach no client.
class MasterHubLink {
public:
    // The id of the calls that queue a player again after the link came back.
    static constexpr std::string_view REQUEUE_ID = "hub:requeue";

    // `localPlayer`: the signed-in connection of an account here, or null.
    MasterHubLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret,
                  std::function<std::shared_ptr<Connection>(std::uint32_t uid)> localPlayer, LinkWatch watch = {});

    void start() { _link.start(); }
    bool linked() const { return _link.linked(); }
    void forward(const std::shared_ptr<Connection>& player, const engine::net::ServerMessage& message);
    void signedIn(std::uint32_t uid);
    void signedOff(std::uint32_t uid);
    // Closes the link when it has been silent too long, else pings it (the watch's timer calls it).
    void checkLink() { _link.checkLink(); }

private:
    void linkedUp(Connection& link);
    void fromHub(const engine::net::ServerMessage& message);
    void broken(bool wasLinked);
    // Keeps `_queued` as the player's call changes its place in the hub's queue.
    void noteQueueCall(std::uint32_t uid, const engine::net::ServerMessage& message, bool sent);

    std::function<std::shared_ptr<Connection>(std::uint32_t)> _localPlayer;
    std::set<std::uint32_t> _here;
    // Players here waiting in the hub's quick-fight queue: the args of their "WaitingAdd".
    std::map<std::uint32_t, engine::Value> _queued;
    // Last: its handlers reach the fields above.
    DialledLink _link;
};

}  // namespace vortalis::server
