#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the HTTP client. It never blocks and has no
// thread of its own: pump() accepts, reads and writes whatever is ready, so a test drives
// server and client in one loop (see runUntil). Each connection serves one request and closes.
class LoopbackHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        bool announceLength = true;      // false: no Content-Length, the body ends when the connection closes
        std::size_t bytesPerPump = 0;    // 0: send all at once; else at most this much per pump()
        bool stall = false;              // accept and read, answer only once released
        std::size_t cutAfter = 0;        // > 0: close after that many body bytes, whatever was announced
        std::size_t hangAfter = 0;       // > 0: send that many body bytes, then keep the connection open, silent
        std::vector<std::pair<std::string, std::string>> headers;

        static Route answer(std::string body, int status = 200) {
            Route route;
            route.body = std::move(body);
            route.status = status;
            return route;
        }
        static Route stalled() {
            Route route;
            route.stall = true;
            return route;
        }
        Route& held() { return stall = true, *this; }
        Route& inPiecesOf(std::size_t bytes) { return bytesPerPump = bytes, *this; }
        Route& withoutLength() { return announceLength = false, *this; }
        Route& cutAfterBytes(std::size_t bytes) { return cutAfter = bytes, *this; }
        Route& hangAfterBytes(std::size_t bytes) { return hangAfter = bytes, *this; }
        Route& header(std::string name, std::string value) { return headers.emplace_back(std::move(name), std::move(value)), *this; }
    };
    struct Received {
        std::string method;
        std::string target;  // path and query
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:<port>" + path
    std::string url(const std::string& path) const;
    // Requests to a path without a route get 404.
    void route(const std::string& path, Route route) { _routes[path] = std::move(route); }
    // Lets held and stalled answers of that path go out from the next pump() on.
    void release(const std::string& path);
    const std::vector<Received>& received() const { return _received; }
    std::size_t openConnections() const { return _connections.size(); }

    void pump();

    // Pumps the server and calls `poll` until `done` holds or `timeoutMs` of real time pass;
    // false on time-out. The time bound only keeps a broken test from hanging.
    bool runUntil(const std::function<void()>& poll, const std::function<bool()>& done, int timeoutMs = 5000);

private:
    struct Connection;
    int _listener = -1;
    int _port = 0;
    std::map<std::string, Route> _routes;
    std::vector<Received> _received;
    std::vector<std::unique_ptr<Connection>> _connections;
};
