/*
 * Accepts connections and runs each as a session that reads, parses, calls the handler and writes
 * the answer, then looks for the next request in what it already holds. The server's set and the
 * pending reads and writes keep a session alive, while the timer only watches it. Callbacks may
 * run after the server is gone, so they test a weak pointer to its `_alive` or the session's
 * `_closed` before touching it. Nothing here locks: callbacks, stop() and the destructor must not
 * run at the same time on different threads.
 */
#include "HttpServer.h"

#include <array>
#include <chrono>

#include "Listener.h"
#include "ServerLog.h"

namespace vortalis::server {

// The added line end is part of the body and counted in Content-Length: "no" is sent as 3 bytes.
HttpResponse HttpResponse::text(int status, std::string body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = std::move(body) + "\n";
    return response;
}

// A status missing from this list is still sent, with "Unknown" as its reason.
const char* httpReason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 413: return "Content Too Large";
        case 415: return "Unsupported Media Type";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

std::string formatHttpResponse(const HttpResponse& response, bool keepAlive, bool headOnly) {
    std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + httpReason(response.status) + "\r\n";
    // A 204 carries no body, and says no length either.
    if (response.status != 204) out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.contentType.empty()) out += "Content-Type: " + response.contentType + "\r\n";
    for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
    // Carries the blank line that ends the head, so any further header has to be added above it.
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!headOnly && response.status != 204) out += response.body;
    return out;
}

// One connection. It must be owned by a shared_ptr before start(), because the callbacks take
// shared_from_this(), which a constructor cannot use.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
public:
    Session(HttpServer& server, asio::ip::tcp::socket socket)
        : _server(server), _alive(server._alive), _socket(std::move(socket)), _timer(server._io) {}

    void start() {
        armTimer();
        next();
    }

    // `_closed` is what stops callbacks that are cancelled or already queued. The session stays in
    // the server's set: finish() or stop() takes it out.
    void close() {
        asio::error_code ignored;
        _closed = true;
        _timer.cancel();
        _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        _socket.close(ignored);
    }

private:
    // Each request has the same time to arrive whole, counted from the end of the one before.
    void armTimer() {
        // Setting a new expiry cancels the wait before it, whose callback then arrives with an
        // error and returns.
        _timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_server._options.requestSeconds)));
        _timer.async_wait([weak = weak_from_this()](const asio::error_code& error) {
            auto self = weak.lock();
            if (!self || error || self->_closed) return;
            // A client that does not take its answer, or dawdles after it, is let go.
            if (self->_writing || self->_draining || self->_received.empty()) return self->finish();
            // answer() arms the timer again with `_writing` set, so a client that does not take
            // the 408 either is closed at the next expiry.
            self->answer(self->refusal(408, "the request did not arrive in time"), false, false);
        });
    }

    // Answers what is already received, or reads more.
    void next() {
        if (_closed || _alive.expired()) return;
        const HttpParse parse = parseHttpRequest(_received, _server._options.limits);
        if (parse.kind == HttpParse::Kind::Refused) {
            ServerLog::info(_server._options.role + ": request refused (" + std::to_string(parse.status) + "): " + parse.why);
            return answer(refusal(parse.status, parse.why), false, false);
        }
        if (parse.kind == HttpParse::Kind::Complete) {
            // The request holds its own copies, so its bytes can go before the handler runs.
            // Pipelined bytes behind it stay for the next() that follows the answer.
            _received.erase(0, parse.consumed);
            const HttpRequest& request = parse.request;
            HttpResponse response = _server._handler(request);
            ServerLog::debug(_server._options.role + ": " + request.method + " " + request.path + " " + std::to_string(response.status));
            return answer(response, request.keepAlive, request.method == "HEAD");
        }
        // Reached only when the held bytes make no whole request, which together with the parser's
        // limits bounds `_received`. The client's end of stream arrives as an error and finishes
        // the session.
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
            if (self->_closed || self->_alive.expired()) return;
            if (error) return self->finish();
            self->_received.append(self->_chunk.data(), bytes);
            self->next();
        });
    }

    HttpResponse refusal(int status, const std::string& why) const {
        const auto& shape = _server._options.refusal;
        return shape ? shape(status, why) : HttpResponse::text(status, why);
    }

    // The flag tells the timer to close quietly instead of starting a second answer, and the
    // client gets a full `requestSeconds` to take this one.
    void answer(const HttpResponse& response, bool keepAlive, bool headOnly) {
        _writing = true;
        armTimer();
        // async_write only refers to the bytes, so they live in a member that must not change
        // until the write is done.
        _response = formatHttpResponse(response, keepAlive, headOnly);
        asio::async_write(_socket, asio::buffer(_response), [self = shared_from_this(), keepAlive](const asio::error_code& error, std::size_t) {
            if (self->_closed || self->_alive.expired()) return;
            self->_writing = false;
            if (error) return self->finish();
            if (!keepAlive) return self->drain();
            self->armTimer();
            self->next();
        });
    }

    // Closing with unread bytes pending would reset the connection, and the client could lose
    // the answer before reading it: end the sending side, then read to the client's close.
    void drain() {
        // The timer is not armed again here, so the time set by answer() covers the whole drain
        // and a client that keeps sending is still let go. What is read is thrown away.
        _draining = true;
        asio::error_code ignored;
        _socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
            if (self->_closed || self->_alive.expired()) return;
            if (error) return self->finish();
            self->drain();
        });
    }

    // The erase may drop the set's hold on this session; the callback that called here still holds
    // its own until it returns.
    void finish() {
        close();
        if (!_alive.expired()) _server._sessions.erase(shared_from_this());
    }

    // May dangle once the server is destroyed, so `_alive` or `_closed` is tested before it is
    // used in a callback.
    HttpServer& _server;
    std::weak_ptr<char> _alive;  // the server's: gone, nothing of it is touched
    asio::ip::tcp::socket _socket;
    asio::steady_timer _timer;
    std::array<char, 16 * 1024> _chunk{};
    // Bytes not yet consumed: part of a request, or pipelined ones waiting their turn.
    std::string _received;
    std::string _response;
    bool _writing = false;
    bool _draining = false;
    bool _closed = false;
};

// Opens nothing: connections are taken only after listen() succeeds.
HttpServer::HttpServer(asio::io_context& io, Options options, Handler handler)
    : _io(io), _options(std::move(options)), _handler(std::move(handler)), _acceptor(io) {}

// The sessions are closed while `_alive` still exists, so callbacks that come later find `_closed`
// set.
HttpServer::~HttpServer() { stop(); }

bool HttpServer::listen(std::string& error) {
    if (!listenOn(_acceptor, _options.host, _options.port, _options.role, error)) return false;
    // Read back from the socket, since with port 0 in the options the system picks the number.
    _port = _acceptor.local_endpoint().port();
    ServerLog::info(_options.role + " listening on " + _options.host + ":" + std::to_string(_port));
    acceptNext();
    return true;
}

void HttpServer::acceptNext() {
    // `alive` has to be tested before `_acceptor`, which is itself a member of the server. A
    // failed accept does not end the loop; only a closed acceptor or a destroyed server does.
    _acceptor.async_accept([this, alive = std::weak_ptr<char>(_alive)](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (alive.expired() || !_acceptor.is_open()) return;
        if (!error) {
            // Sessions still draining count as well. With a cap of 256, the 257th connection is
            // closed without an answer.
            if (_sessions.size() >= _options.maxConnections) {
                ServerLog::warning(_options.role + ": " + std::to_string(_sessions.size()) + " connections open, one more refused");
                asio::error_code ignored;
                socket.close(ignored);
            } else {
                auto session = std::make_shared<Session>(*this, std::move(socket));
                _sessions.insert(session);
                session->start();
            }
        }
        acceptNext();
    });
}

// Can be called again, as the destructor does after an explicit stop. The loop walks a copy, so
// the set may change meanwhile and each session lives until its close() returns.
void HttpServer::stop() {
    asio::error_code ignored;
    _acceptor.close(ignored);
    for (const auto& session : std::set<std::shared_ptr<Session>>(_sessions)) session->close();
    _sessions.clear();
}

}  // namespace vortalis::server
