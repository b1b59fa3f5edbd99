/*
 * Keeps an outgoing connection going: a successful dial wraps its socket in a Connection whose
 * events come back to this object, and a failed dial or an ended connection arms a timer that
 * dials again. A connection counts as linked only after a "LinkOpen" with r 0. The dial and both
 * timers can call back late, so _alive and _closing are checked or handed along with them.
 */
#include "DialledLink.h"

#include <chrono>

#include "ServerLog.h"

namespace vortalis::server {

namespace {

constexpr double RETRY_SECONDS = 1;

}  // namespace

DialledLink::DialledLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret, LinkWatch watch,
                         std::string name, std::string role, Handlers handlers)
    : _io(io),
      _host(std::move(host)),
      _port(port),
      _secret(std::move(secret)),
      _watch(watch.completed()),
      _name(std::move(name)),
      _role(std::move(role)),
      _handlers(std::move(handlers)),
      _retry(io),
      _checkTimer(io) {}

DialledLink::~DialledLink() {
    *_alive = false;
    // Set before the close below, so that an onClosed it leads to does not arm the retry timer
    // again.
    _closing = true;
    _retry.cancel();
    _checkTimer.cancel();
    // Its owner is going: the end of the link is not told.
    _handlers = {};
    if (_connection) _connection->close("the process stops");
}

void DialledLink::start() {
    dial();
    watchLinks(_checkTimer, _watch, _alive, [this] { checkLink(); });
}

void DialledLink::checkLink() {
    // The local copy keeps the connection alive through the check, even if onClosed resets
    // _connection meanwhile.
    if (auto connection = _connection) _silence.check(*connection, _watch.clockMs(), _watch.silenceSeconds * 1000, _linked, _name);
}

void DialledLink::send(std::string_view function, const engine::Value& args) {
    // A call made before the proof or between two connections is dropped, not queued.
    if (linked()) _connection->send(function, args);
}

void DialledLink::dial() {
    dialLink(_io, _host, _port, _alive, [this](std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure) {
        if (_closing) return;
        if (!socket) return retry(failure);
        _connection = std::make_shared<Connection>(std::move(*socket), *this, ConnectionLimits::forLink(), _role, 1);
        // Silence is counted from here, so the time spent without a connection is not held against
        // the new one.
        _silence.heard(_watch.clockMs());
        _connection->start();
    });
}

void DialledLink::retry(const std::string& why) {
    ServerLog::debug(_name + ": " + why + "; trying again");
    _retry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(RETRY_SECONDS)));
    _retry.async_wait([this, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        // Cancelling does not recall a wait that has already expired: its handler still arrives
        // without an error, hence the other two checks.
        if (!error && !alive.expired() && !_closing) dial();
    });
}

void DialledLink::onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) {
    // A late event of an earlier connection must not touch the state of the current one.
    if (connection != _connection) return;
    _silence.heard(_watch.clockMs());
    if (answerLinkCalls(*connection, message, _secret)) return;
    if (message.function == "LinkOpen") {
        if (message.args.get("r").toInt32() != 0) return connection->close("the other side refused the link");
        _linked = true;
        if (_handlers.linked) _handlers.linked(*connection);
        return;
    }
    if (_handlers.message) _handlers.message(message);
}

void DialledLink::onClosed(const std::shared_ptr<Connection>& connection) {
    if (connection != _connection) return;
    _connection.reset();
    // Kept aside because the state is cleared before the handler runs: an owner that asks linked()
    // from there gets false.
    const bool wasLinked = _linked;
    _linked = false;
    if (_handlers.broken) _handlers.broken(wasLinked);
    if (!_closing) retry("the link broke");
}

}  // namespace vortalis::server
