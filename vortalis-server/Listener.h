#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <asio.hpp>

#include "Connection.h"

namespace vortalis::server {

// Opens, binds and listens on the address with the acceptor; false with the reason (naming
// `what`) in `error` when the address is no address or cannot be taken.
bool listenOn(asio::ip::tcp::acceptor& acceptor, const std::string& host, std::uint16_t port, const std::string& what,
              std::string& error);

// The listening socket of one role: accepts clients up to a limit, gives each a connection
// bound to the role, pings them so that their links stay known, and closes those that fell
// silent. The listener outlives its connections' use: stop() closes them all.
class Listener : public IConnectionHandler {
public:
    struct Options {
        std::string role;
        std::string host = "127.0.0.1";
        // 0 picks a free port (tests).
        std::uint16_t port = 0;
        ConnectionLimits limits;
        std::size_t maxConnections = 4096;
        // A ping every this many seconds; a client heard from for none of idleSeconds is closed.
        double pingSeconds = 15;
        double idleSeconds = 120;
    };

    Listener(asio::io_context& io, Options options, IConnectionHandler& role);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // False with the reason in `error` when the address cannot be taken.
    bool listen(std::string& error);
    std::uint16_t port() const { return _port; }
    void stop();
    std::size_t connectionCount() const { return _connections.size(); }

private:
    void acceptNext();
    void keepAlive();
    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    bool onRecord(const std::shared_ptr<Connection>& connection, const engine::net::RecordMessage& record) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

    Options _options;
    IConnectionHandler& _role;
    asio::ip::tcp::acceptor _acceptor;
    asio::steady_timer _timer;
    std::set<std::shared_ptr<Connection>> _connections;
    std::uint64_t _accepted = 0;
    std::uint16_t _port = 0;
    bool _stopped = false;
    // The accept and ping handlers a stopped or destroyed listener leaves queued on the loop run
    // later; they hold this weakly and do nothing once it is gone.
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

}  // namespace vortalis::server
