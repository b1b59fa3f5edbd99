#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <asio.hpp>

#include "Connection.h"
#include "LinkDial.h"

namespace vortalis::server {

// The dialling side of a link to another of our processes that proves the shared secret (a
// master's link to its hub, a chat server's to the chat hub): dialled at `start`, made again a
// second after it breaks, and counted as broken when it has said nothing for the watch's silence
// ("LinkPing", which the other side answers, goes a few times within it). Its owner hears the
// link proven, every other message, and the link's end; `send` is for a proven link only.
class DialledLink : public IConnectionHandler {
public:
    struct Handlers {
        // The other side took the proof: the link carries calls from now on.
        std::function<void(Connection& link)> linked;
        std::function<void(const engine::net::ServerMessage& message)> message;
        // The link ended; `wasLinked`: it had been proven.
        std::function<void(bool wasLinked)> broken;
    };

    // `name` is what the log calls the other side; `role` the connection's.
    DialledLink(asio::io_context& io, std::string host, std::uint16_t port, std::string secret, LinkWatch watch, std::string name,
                std::string role, Handlers handlers);
    ~DialledLink() override;
    DialledLink(const DialledLink&) = delete;
    DialledLink& operator=(const DialledLink&) = delete;

    void start();
    bool linked() const { return _connection && _connection->isOpen() && _linked; }
    // Closes the link when it has been silent too long, else pings it (the watch's timer calls it).
    void checkLink();
    void send(std::string_view function, const engine::Value& args);
    const std::string& name() const { return _name; }

    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

    // A request id as the link carries it (null for none), and back.
    static engine::Value idValue(const std::optional<std::string>& id) { return id ? engine::Value(*id) : engine::Value(nullptr); }
    static std::optional<std::string> idOf(const engine::Value& value) {
        return value.isString() ? std::optional<std::string>(value.string()) : std::nullopt;
    }

private:
    void dial();
    void retry(const std::string& why);

    asio::io_context& _io;
    std::string _host;
    std::uint16_t _port;
    std::string _secret;
    LinkWatch _watch;
    std::string _name;
    std::string _role;
    Handlers _handlers;
    asio::steady_timer _retry;
    asio::steady_timer _checkTimer;
    LinkSilence _silence;
    std::shared_ptr<Connection> _connection;
    bool _linked = false;
    bool _closing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
