/*
 * Serves canned HTTP answers over non-blocking sockets, with all socket traffic done inside
 * pump(). A pump accepts clients, collects their bytes until a request is complete, builds the
 * whole answer as one string and sends as much as the route's pace and the socket allow. Progress
 * is kept per connection, so a slow or stalled answer does not hold up the others. A connection
 * copies its route's settings when its request completes; after that only release() changes them.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

struct LoopbackHttpServer::Connection {
    int fd = -1;
    std::string input;
    bool answered = false;
    std::string output;
    // Offset into `output` of the next byte to send; the answer is out once it equals the size of
    // `output`.
    std::size_t sent = 0;
    std::size_t bytesPerPump = 0;
    bool stall = false;
    bool keepOpen = false;
    std::string path;
    // The connection owns its descriptor, so erasing it from the server's list is what closes the
    // socket.
    ~Connection() {
        if (fd >= 0) ::close(fd);
    }
};

namespace {
void makeNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_listener < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it took.
    address.sin_port = 0;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(_listener, 16) != 0)
        throw std::runtime_error("test server: cannot listen on the loopback address");
    socklen_t length = sizeof address;
    ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // The accept loop in pump() ends when accept fails, so the listener must not block when no
    // client is waiting.
    makeNonBlocking(_listener);
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _connections.clear();
    if (_listener >= 0) ::close(_listener);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::pump() {
    for (;;) {
        const int fd = ::accept(_listener, nullptr, nullptr);
        if (fd < 0) break;
        makeNonBlocking(fd);
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        _connections.push_back(std::move(connection));
    }

    for (auto& connection : _connections) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(connection->fd, buffer, sizeof buffer, 0);
            // Ends the loop both when nothing is waiting and when the client has closed; the probe
            // at the end of pump() tells the two apart.
            if (got <= 0) break;
            connection->input.append(buffer, static_cast<std::size_t>(got));
        }
        if (!connection->answered) {
            const auto headerEnd = connection->input.find("\r\n\r\n");
            // Headers may arrive in pieces: the bytes stay in `input`, and a later pump parses
            // again from the start.
            if (headerEnd == std::string::npos) continue;
            Received request;
            const std::string head = connection->input.substr(0, headerEnd);
            const auto firstLineEnd = head.find("\r\n");
            const std::string firstLine = head.substr(0, firstLineEnd);
            const auto space1 = firstLine.find(' ');
            const auto space2 = firstLine.find(' ', space1 + 1);
            request.method = firstLine.substr(0, space1);
            request.target = firstLine.substr(space1 + 1, space2 - space1 - 1);
            std::size_t at = firstLineEnd == std::string::npos ? head.size() : firstLineEnd + 2;
            while (at < head.size()) {
                auto end = head.find("\r\n", at);
                if (end == std::string::npos) end = head.size();
                const std::string line = head.substr(at, end - at);
                const auto colon = line.find(':');
                if (colon != std::string::npos) {
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    request.headers[lower(line.substr(0, colon))] = value;
                }
                at = end + 2;
            }
            std::size_t bodyLength = 0;
            if (auto length = request.headers.find("content-length"); length != request.headers.end())
                bodyLength = std::stoul(length->second);
            // The 4 is the blank line's "\r\n\r\n". With headerEnd 60 and a 5-byte body, the
            // request is complete at 69 bytes.
            if (connection->input.size() < headerEnd + 4 + bodyLength) continue;
            request.body = connection->input.substr(headerEnd + 4, bodyLength);

            // Routes match without the query: "/a?x=1" finds "/a", while the recorded target keeps
            // the query.
            const std::string path = request.target.substr(0, request.target.find('?'));
            Route route;
            if (auto found = _routes.find(path); found != _routes.end()) route = found->second;
            else route = Route::answer("not found", 404);
            _received.push_back(std::move(request));
            connection->answered = true;
            connection->stall = route.stall;
            connection->path = path;
            connection->bytesPerPump = route.bytesPerPump;
            std::string response = "HTTP/1.1 " + std::to_string(route.status) + " " + reasonOf(route.status) + "\r\n";
            response += "Connection: close\r\n";
            if (route.announceLength) response += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
            for (const auto& [name, value] : route.headers) response += name + ": " + value + "\r\n";
            response += "\r\n";
            // cutAfter wins over hangAfter, and npos means the whole body. The announced length
            // stays that of the full body: 10 bytes cut after 4 announce 10 and send 4.
            const std::size_t bodyBytes = route.cutAfter > 0 ? route.cutAfter : route.hangAfter > 0 ? route.hangAfter : std::string::npos;
            response += route.body.substr(0, bodyBytes);
            connection->keepOpen = route.hangAfter > 0;
            connection->output = std::move(response);
        }
        if (connection->stall) continue;
        const std::size_t remaining = connection->output.size() - connection->sent;
        // The limit counts the status line and headers too. An answer of 250 bytes at 100 per pump
        // goes out as 100, 100 and 50.
        const std::size_t chunk = connection->bytesPerPump ? std::min(remaining, connection->bytesPerPump) : remaining;
        if (chunk > 0) {
            const ssize_t written = ::send(connection->fd, connection->output.data() + connection->sent, chunk, MSG_NOSIGNAL);
            // A failed send leaves the offset alone, so the same bytes are tried again on the next
            // pump.
            if (written > 0) connection->sent += static_cast<std::size_t>(written);
        }
    }

    // A connection whose answer is out is closed; so is one the client dropped.
    std::erase_if(_connections, [](const std::unique_ptr<Connection>& connection) {
        if (connection->answered && !connection->stall && !connection->keepOpen &&
            connection->sent == connection->output.size())
            return true;
        // Peeking leaves the byte for the next read. Zero means the client closed its side; -1, as
        // when nothing is waiting, keeps the connection.
        char probe;
        const ssize_t got = ::recv(connection->fd, &probe, 1, MSG_PEEK);
        return got == 0;
    });
}

void LoopbackHttpServer::release(const std::string& path) {
    // Changes the route for later requests, and below the connections already waiting on that
    // path.
    if (auto found = _routes.find(path); found != _routes.end()) found->second.stall = false;
    for (auto& connection : _connections)
        if (connection->path == path) connection->stall = false;
}

bool LoopbackHttpServer::runUntil(const std::function<void()>& poll, const std::function<bool()>& done,
                                  int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // The server goes first, so `poll` can see what this round sent, and `done` is checked
        // only after both have run.
        pump();
        poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
