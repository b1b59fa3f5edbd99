#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <asio.hpp>

#include "HttpServer.h"
#include "engine/net/CurlHttpClient.h"

namespace vortalis::server::test {

// One HTTP role on its own event loop in a thread of its own, so the test's clients (the
// game's own HTTP client, raw sockets) can block on it.
class HttpRoleRunner {
public:
    HttpRoleRunner(HttpServer::Options options, HttpServer::Handler handler)
        : _server(std::make_unique<HttpServer>(_io, std::move(options), std::move(handler))) {
        std::string error;
        _listening = _server->listen(error);
        _error = error;
        _thread = std::thread([this] { _io.run(); });
    }
    ~HttpRoleRunner() {
        asio::post(_io, [this] { _server->stop(); _work.reset(); });
        _thread.join();
    }
    bool listening() const { return _listening; }
    const std::string& error() const { return _error; }
    std::uint16_t port() const { return _server->port(); }
    std::string url(const std::string& target) const { return "http://127.0.0.1:" + std::to_string(port()) + target; }

private:
    asio::io_context _io;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> _work{asio::make_work_guard(_io)};
    std::unique_ptr<HttpServer> _server;
    bool _listening = false;
    std::string _error;
    std::thread _thread;
};

// A raw connection for what the game's client would never send.
class RawHttpConnection {
public:
    explicit RawHttpConnection(std::uint16_t port) {
        _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _connected = ::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawHttpConnection() { ::close(_socket); }
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    bool connected() const { return _connected; }
    void send(const std::string& bytes) { (void)::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Everything the server sends until it closes or `seconds` pass without a byte.
    std::string readAll(double seconds = 3) {
        std::string received;
        char chunk[16384];
        while (true) {
            pollfd wait{_socket, POLLIN, 0};
            if (::poll(&wait, 1, static_cast<int>(seconds * 1000)) <= 0) break;
            const ssize_t n = ::recv(_socket, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            received.append(chunk, static_cast<std::size_t>(n));
        }
        return received;
    }
    // Whether the server closed the connection (within `seconds`).
    bool closedByServer(double seconds = 3) {
        pollfd wait{_socket, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(seconds * 1000)) <= 0) return false;
        char byte;
        return ::recv(_socket, &byte, 1, MSG_PEEK) <= 0;
    }

private:
    int _socket = -1;
    bool _connected = false;
};

// The status of the first answer in raw bytes ("HTTP/1.1 404 ..."), 0 when there is none.
inline int statusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

// One request through the game's own HTTP client, waited for.
struct HttpOutcome {
    int status = 0;  // of the answer, error statuses too; 0 when none came
    std::string body;
};

inline HttpOutcome fetch(engine::HttpRequest request) {
    engine::CurlHttpClient client;
    HttpOutcome outcome;
    bool done = false;
    engine::HttpHandlers handlers;
    handlers.onComplete = [&](const engine::HttpResponse& response) {
        outcome = {response.status, response.body};
        done = true;
    };
    handlers.onError = [&](const engine::HttpError& error) {
        outcome = {error.status, error.body};
        done = true;
    };
    client.send(std::move(request), std::move(handlers));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome;
}

}  // namespace vortalis::server::test
