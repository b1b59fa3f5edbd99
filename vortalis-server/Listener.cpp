/*
 * Runs the accept loop and the keep-alive timer for one role's clients. `listen` starts both, and
 * each handler arms its successor until `stop` sets `_stopped`. The listener makes itself the
 * handler of its connections and passes their events on to the role, which lets it drop a closed
 * connection from `_connections` on the way.
 */
#include "Listener.h"

#include <chrono>
#include <vector>

#include "ServerLog.h"

namespace vortalis::server {

Listener::Listener(asio::io_context& io, Options options, IConnectionHandler& role)
    : _options(std::move(options)), _role(role), _acceptor(io), _timer(io) {}

// Stopping closes connections, whose events go on to `_role`, so the role must outlive the
// listener.
Listener::~Listener() { stop(); }

bool listenOn(asio::ip::tcp::acceptor& acceptor, const std::string& host, std::uint16_t port, const std::string& what,
              std::string& error) {
    asio::error_code failure;
    const auto address = asio::ip::make_address(host, failure);
    if (failure) {
        error = "\"" + host + "\" is not an address";
        return false;
    }
    const asio::ip::tcp::endpoint endpoint(address, port);
    acceptor.open(endpoint.protocol(), failure);
    // Each step runs only if the one before it succeeded, so `failure` keeps the first error. The
    // reuse option has to be set before the bind to have an effect on it.
    if (!failure) acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), failure);
    if (!failure) acceptor.bind(endpoint, failure);
    if (!failure) acceptor.listen(asio::socket_base::max_listen_connections, failure);
    if (failure) {
        error = what + " cannot listen on " + host + ":" + std::to_string(port) + ": " + failure.message();
        return false;
    }
    return true;
}

bool Listener::listen(std::string& error) {
    if (!listenOn(_acceptor, _options.host, _options.port, _options.role, error)) return false;
    // Asked of the socket because a configured port of 0 leaves the choice to the system.
    _port = _acceptor.local_endpoint().port();
    ServerLog::info(_options.role + " listening on " + _options.host + ":" + std::to_string(_port));
    acceptNext();
    keepAlive();
    return true;
}

void Listener::acceptNext() {
    _acceptor.async_accept([this, alive = std::weak_ptr<char>(_alive)](const asio::error_code& error, asio::ip::tcp::socket socket) {
        // `alive` is tested first: when the listener is destroyed, reading `_stopped` would
        // already touch freed memory.
        if (alive.expired() || _stopped) return;
        if (!error) {
            if (_connections.size() >= _options.maxConnections) {
                ServerLog::warning(_options.role + " refuses a client: " + std::to_string(_connections.size()) +
                                   " connections already");
                asio::error_code ignored;
                socket.close(ignored);
            } else {
                auto connection = std::make_shared<Connection>(std::move(socket), static_cast<IConnectionHandler&>(*this), _options.limits, _options.role,
                                                               ++_accepted);
                // The set owns the connection, so it goes in before `start` can cause any event.
                _connections.insert(connection);
                connection->start();
            }
        }
        // Also reached after a failed accept or a refused client, so one bad attempt does not end
        // the loop.
        acceptNext();
    });
}

void Listener::keepAlive() {
    _timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_options.pingSeconds)));
    _timer.async_wait([this, alive = std::weak_ptr<char>(_alive)](const asio::error_code& error) {
        if (alive.expired() || error || _stopped) return;
        // Silence is measured on the steady clock, so setting the system time closes nobody; the
        // ping's stamp is wall-clock milliseconds. With 15 s pings and a 120 s limit, a silent
        // client goes after 120 to about 135 s.
        const auto now = std::chrono::steady_clock::now();
        const double stamp = static_cast<double>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
        // Closing waits until the walk is over, because `onClosed` erases from `_connections` and
        // could invalidate the iterator in use.
        std::vector<std::shared_ptr<Connection>> silent;
        for (const auto& connection : _connections) {
            if (std::chrono::duration<double>(now - connection->lastHeard()).count() > _options.idleSeconds)
                silent.push_back(connection);
            else
                connection->send("Ping", engine::Value::object({{"ts", stamp}}));
        }
        for (const auto& connection : silent) connection->close("silent for too long");
        keepAlive();
    });
}

void Listener::stop() {
    if (_stopped) return;
    _stopped = true;
    asio::error_code ignored;
    _acceptor.close(ignored);
    _timer.cancel();
    // Walks a copy for the same reason: a close may come back through `onClosed` and change the
    // set.
    const auto open = _connections;
    for (const auto& connection : open) connection->close("the server stops");
    _connections.clear();
}

void Listener::onOpened(const std::shared_ptr<Connection>& connection) { _role.onOpened(connection); }

void Listener::onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) {
    _role.onMessage(connection, message);
}

bool Listener::onRecord(const std::shared_ptr<Connection>& connection, const engine::net::RecordMessage& record) {
    return _role.onRecord(connection, record);
}

void Listener::onClosed(const std::shared_ptr<Connection>& connection) {
    _connections.erase(connection);
    _role.onClosed(connection);
}

}  // namespace vortalis::server
