#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/net/FrameCodec.h"

// A server of length-prefixed JSON frames on 127.0.0.1 for tests of the client's server link.
// It has no thread of its own: pump() accepts, reads and writes whatever is ready, so a test
// drives this server and the client in one loop (pumpUntil). The test scripts what it answers:
// onAccept runs for each new client, onMessage for each well-formed message; raw bytes can be
// written as they are (split headers, several frames at once, zero-length frames).
class ScriptedFrameServer {
public:
    using Message = engine::net::ServerMessage;

    ScriptedFrameServer();
    ~ScriptedFrameServer();
    ScriptedFrameServer(const ScriptedFrameServer&) = delete;
    ScriptedFrameServer& operator=(const ScriptedFrameServer&) = delete;

    std::uint16_t port() const noexcept { return _port; }
    void pump();

    std::size_t clientCount() const noexcept { return _clients.size(); }
    // Clients still open.
    std::size_t openClientCount() const;
    void sendRaw(std::size_t client, std::string_view bytes);
    void send(std::size_t client, std::string_view function, const engine::Value& args,
              const std::optional<std::string>& id = {});
    // Closes one client's socket from the server side.
    void closeClient(std::size_t client);
    // Closes every client and the listening socket: new connects are refused.
    void shutDown();

    // Every message a client sent, in order ("Pong" included).
    const std::vector<Message>& received(std::size_t client) const { return _clients.at(client).received; }
    // All messages of every client, in arrival order.
    const std::vector<Message>& allReceived() const noexcept { return _all; }
    // The first message with that function from any client, if any.
    std::optional<Message> first(std::string_view function) const;
    std::size_t countOf(std::string_view function) const;

    std::function<void(std::size_t client)> onAccept;
    std::function<void(std::size_t client, const Message& message)> onMessage;

private:
    struct Client {
        int fd = -1;
        engine::net::FrameDecoder decoder;
        std::string output;
        std::vector<Message> received;
    };
    void flush(Client& client);

    int _listener = -1;
    std::uint16_t _port = 0;
    std::deque<Client> _clients;
    std::vector<Message> _all;
};

// Runs the client's poll and the servers' pumps until done() holds or the wait runs out.
bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& clientPoll,
               std::initializer_list<ScriptedFrameServer*> servers, double seconds = 5);

// ---- implementation (header-only: every test binary links the support library, few use this)

inline ScriptedFrameServer::ScriptedFrameServer() {
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (_listener < 0) throw std::runtime_error("ScriptedFrameServer: no socket");
    int one = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 16) != 0)
        throw std::runtime_error("ScriptedFrameServer: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
}

inline ScriptedFrameServer::~ScriptedFrameServer() { shutDown(); }

inline void ScriptedFrameServer::shutDown() {
    for (auto& client : _clients) {
        if (client.fd >= 0) ::close(client.fd);
        client.fd = -1;
    }
    if (_listener >= 0) ::close(_listener);
    _listener = -1;
}

inline std::size_t ScriptedFrameServer::openClientCount() const {
    std::size_t open = 0;
    for (const auto& client : _clients) open += client.fd >= 0;
    return open;
}

inline void ScriptedFrameServer::pump() {
    while (_listener >= 0) {
        const int fd = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        _clients.emplace_back();
        _clients.back().fd = fd;
        if (onAccept) onAccept(_clients.size() - 1);
    }
    for (std::size_t index = 0; index < _clients.size(); ++index) {
        Client& client = _clients[index];
        flush(client);
        char buffer[65536];
        while (client.fd >= 0) {
            const ssize_t n = ::recv(client.fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                ::close(client.fd);
                client.fd = -1;
                break;
            }
            if (n < 0) break;
            std::vector<std::string> bodies;
            client.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), bodies);
            for (const auto& body : bodies) {
                auto parsed = engine::net::parseMessage(body);
                if (!parsed.ok()) continue;
                client.received.push_back(*parsed.message);
                _all.push_back(*parsed.message);
                if (onMessage) onMessage(index, *parsed.message);
            }
        }
    }
}

inline void ScriptedFrameServer::flush(Client& client) {
    while (client.fd >= 0 && !client.output.empty()) {
        const ssize_t n = ::send(client.fd, client.output.data(), client.output.size(), MSG_NOSIGNAL);
        if (n > 0) {
            client.output.erase(0, static_cast<std::size_t>(n));
        } else {
            break;
        }
    }
}

inline void ScriptedFrameServer::sendRaw(std::size_t client, std::string_view bytes) {
    Client& target = _clients.at(client);
    target.output.append(bytes);
    flush(target);
}

inline void ScriptedFrameServer::send(std::size_t client, std::string_view function, const engine::Value& args,
                               const std::optional<std::string>& id) {
    sendRaw(client, engine::net::encodeFrame(engine::net::messageText(function, args, id)));
}

inline void ScriptedFrameServer::closeClient(std::size_t client) {
    Client& target = _clients.at(client);
    if (target.fd >= 0) ::close(target.fd);
    target.fd = -1;
}

inline std::optional<ScriptedFrameServer::Message> ScriptedFrameServer::first(std::string_view function) const {
    for (const auto& message : _all)
        if (message.function == function) return message;
    return std::nullopt;
}

inline std::size_t ScriptedFrameServer::countOf(std::string_view function) const {
    std::size_t count = 0;
    for (const auto& message : _all) count += message.function == function;
    return count;
}

inline bool pumpUntil(const std::function<bool()>& done, const std::function<void()>& clientPoll,
               std::initializer_list<ScriptedFrameServer*> servers, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        for (auto* server : servers) server->pump();
        if (clientPoll) clientPoll();
        for (auto* server : servers) server->pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
