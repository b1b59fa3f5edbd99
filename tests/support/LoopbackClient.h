#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "engine/net/FrameCodec.h"

namespace vortalis::server::test {

// A client of the server on loopback, on a plain non-blocking socket, for tests that run the
// server's event loop in the same thread: every wait pumps that loop until what is awaited has
// come, or a bound on the wait runs out.
class LoopbackClient {
public:
    LoopbackClient(asio::io_context& serverLoop, std::uint16_t port) : _loop(serverLoop) {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        int one = 1;
        ::setsockopt(_socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::fcntl(_socket, F_SETFL, ::fcntl(_socket, F_GETFL) | O_NONBLOCK);
    }
    ~LoopbackClient() { disconnect(); }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool connected() const { return _connected; }
    void disconnect() {
        if (_socket >= 0) ::close(_socket);
        _socket = -1;
    }

    void sendRaw(std::string_view bytes) {
        while (!bytes.empty() && _socket >= 0) {
            const ssize_t n = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pump();
            } else {
                return;
            }
        }
    }
    void send(std::string_view function, const engine::Value& args, const std::optional<std::string>& id = {}) {
        sendRaw(engine::net::encodeFrame(engine::net::messageText(function, args, id)));
    }

    // The next message other than "Ping", or nothing when none comes within the wait.
    std::optional<engine::net::ServerMessage> next(double seconds = 5) {
        waitUntil([this] { return !_inbox.empty() || _closed; }, seconds);
        if (_inbox.empty()) return std::nullopt;
        auto message = std::move(_inbox.front());
        _inbox.pop_front();
        return message;
    }
    // The next message with that function; the ones before it are dropped.
    std::optional<engine::net::ServerMessage> nextOf(const std::string& function, double seconds = 5) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            auto message = next(std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
            if (!message) return std::nullopt;
            if (message->function == function) return message;
        }
        return std::nullopt;
    }
    // The reply to one request, found by the request id this client gives it (the pushes and
    // other replies before it are dropped); an empty object, and a test failure, when none comes
    // within the wait.
    engine::Value call(const std::string& function, const engine::Value& args, double seconds = 10) {
        const std::string id = "cmd:" + std::to_string(_nextRequestId++);
        send(function, args, id);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            auto message = nextOf(function, std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count());
            if (!message) break;
            if (message->args.get("id").toText() == id) return message->args;
        }
        ADD_FAILURE() << "no reply to " << function;
        return engine::Value::object();
    }
    // A new account named `name` with the e-mail "<name>@example.org", signed in on this
    // connection: the master's reply.
    engine::Value registerAccount(const std::string& name, const std::string& password = "pw") {
        return call("Register", engine::Value::object({{"username", name},
                                                       {"password", engine::Md5::hexDigest(password)},
                                                       {"email", name + "@example.org"}}));
    }
    // Whether the server closed the connection within the wait.
    bool closedByServer(double seconds = 5) {
        waitUntil([this] { return _closed; }, seconds);
        return _closed;
    }
    // What arrived so far, without waiting longer than one pump.
    std::deque<engine::net::ServerMessage>& inbox() {
        pump();
        return _inbox;
    }

    void pump() {
        _loop.run_for(std::chrono::milliseconds(1));
        read();
    }
    void waitUntil(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < until) pump();
    }

private:
    void read() {
        if (_socket < 0 || _closed) return;
        char buffer[64 * 1024];
        while (true) {
            const ssize_t n = ::recv(_socket, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                _closed = true;
                return;
            }
            if (n < 0) return;
            std::vector<std::string> bodies;
            _decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), bodies);
            for (const auto& body : bodies) {
                auto parsed = engine::net::parseMessage(body);
                if (parsed.ok() && parsed.message->function != "Ping") _inbox.push_back(std::move(*parsed.message));
            }
        }
    }

    asio::io_context& _loop;
    int _socket = -1;
    bool _connected = false;
    bool _closed = false;
    int _nextRequestId = 0;
    engine::net::FrameDecoder _decoder{16 * 1024 * 1024};
    std::deque<engine::net::ServerMessage> _inbox;
};

}  // namespace vortalis::server::test
