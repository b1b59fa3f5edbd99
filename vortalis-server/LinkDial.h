#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <asio.hpp>

#include "Connection.h"

namespace vortalis::server {

// Connects a socket to host:port for a link between our own processes: an address at once, a
// name resolved on each try, so that a server that moved is found again. `done` gets the
// connected socket, or null and why not; it is called once, on the loop, unless `alive` has
// expired by then.
using LinkDialed = std::function<void(std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure)>;
void dialLink(asio::io_context& io, const std::string& host, std::uint16_t port, std::weak_ptr<bool> alive, LinkDialed done);

// How the dialling side watches its links.
struct LinkWatch {
    double silenceSeconds = 30;
    // How often the links are looked at and pinged, on the owner's own timer; 0: never (tests
    // call the check after stepping their clock). By default a third of the silence.
    double checkSeconds = -1;
    // Milliseconds on a steady clock; by default the system's.
    std::function<double()> clockMs;
    // The same with the defaults filled in.
    LinkWatch completed() const;
};

// Calls `check` every `watch.checkSeconds` on `timer` until the timer is cancelled or `alive`
// expires; nothing when the watch checks never.
void watchLinks(asio::steady_timer& timer, const LinkWatch& watch, std::weak_ptr<bool> alive, std::function<void()> check);

// The dialling side's answers to what every link of ours says on its own: the keep-alive's
// reply ("LinkPing"), the peer's "Ping", and the "LinkChallenge", answered by "LinkOpen" with the
// proof of `secret` and `more` keys beside it. True when `message` was one of those.
bool answerLinkCalls(Connection& connection, const engine::net::ServerMessage& message, const std::string& secret,
                     engine::Value more = engine::Value::object());

// How long a dialled link has said nothing, on its owner's clock. The other side answers
// "LinkPing" (the connection swallows a "Pong", so the link's own call is asked instead); a link
// silent for longer than the silence (a process that hangs, a connection whose other end is gone
// without a word, a process that took the connection and never spoke) is closed. Bytes that
// wait unread in the connection's socket count as heard: the silence is the other side's, never
// this process's own delay in reading.
class LinkSilence {
public:
    // At the connection's opening and at every message that arrives on it.
    void heard(double nowMs) { _heardMs = nowMs; }
    // Closes the connection when it has been silent for longer than `silenceMs`; else, when
    // `ping` (a proven link: an unproven one takes no call), pings it. True when it pinged.
    bool check(Connection& connection, double nowMs, double silenceMs, bool ping, const std::string& name);

private:
    double _heardMs = 0;
};

}  // namespace vortalis::server
