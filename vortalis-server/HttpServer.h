#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "HttpRequestParser.h"

namespace vortalis::server {

struct HttpResponse {
    int status = 200;
    std::string contentType;  // empty: no Content-Type (no body)
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // further ones ("Allow")

    static HttpResponse text(int status, std::string body);
};

// "HTTP/1.1 <status> <reason>" with Content-Length (of the body a GET would get, also for a
// HEAD, which gets no body), Content-Type and Connection.
std::string formatHttpResponse(const HttpResponse& response, bool keepAlive, bool headOnly);
const char* httpReason(int status);

// The listening side shared by the HTTP roles: one handler answers every complete request, in
// the order they arrive on a connection (pipelined requests are answered one after the other).
// A connection is kept while its client asks for it, closed after an answer it does not; a
// malformed request gets its error status and the connection is closed, so a client that lost
// the request boundary can never be misread. Each request must arrive whole within
// `requestSeconds` (408 when part of one came, a quiet close when nothing did), so a client
// that sends slowly or not at all holds its connection for a bounded time; connections past
// `maxConnections` are closed at once. Nothing a client sends can stop the others being served.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    struct Options {
        std::string role = "HTTP server";  // for the log
        std::string host = "127.0.0.1";
        std::uint16_t port = 0;  // 0 picks a free port (tests)
        HttpRequestLimits limits;
        double requestSeconds = 15;
        std::size_t maxConnections = 256;
        // How a request that is refused before the handler sees it (malformed, too large, too
        // slow) is answered, with its status and the reason; empty: the reason as a line of text.
        std::function<HttpResponse(int status, const std::string& why)> refusal;
    };

    HttpServer(asio::io_context& io, Options options, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    bool listen(std::string& error);
    std::uint16_t port() const { return _port; }
    void stop();
    std::size_t connectionCount() const { return _sessions.size(); }

private:
    class Session;
    void acceptNext();

    asio::io_context& _io;
    Options _options;
    Handler _handler;
    asio::ip::tcp::acceptor _acceptor;
    std::uint16_t _port = 0;
    std::set<std::shared_ptr<Session>> _sessions;
    std::shared_ptr<char> _alive = std::make_shared<char>();
};

}  // namespace vortalis::server
