#include "Connection.h"

#include <algorithm>

#include "ServerLog.h"
#include "engine/core/Json.h"

namespace vortalis::server {

using engine::net::ServerMessage;

Connection::Connection(asio::ip::tcp::socket socket, IConnectionHandler& handler, ConnectionLimits limits,
                       std::string role, std::uint64_t number)
    : _socket(std::move(socket)),
      _handler(handler),
      _limits(limits),
      _role(std::move(role)),
      _number(number),
      _decoder(limits.maxFrame),
      _tokens(limits.burst),
      _refilled(std::chrono::steady_clock::now()),
      _lastHeard(_refilled) {
    asio::error_code ignored;
    const auto endpoint = _socket.remote_endpoint(ignored);
    _peer = ignored ? std::string("?") : endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
    _socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Writes go straight to the socket and must never wait for a slow reader: what it does not
    // take at once is left to the loop.
    _socket.non_blocking(true, ignored);
}

std::shared_ptr<Connection> Connection::relayed(asio::io_context& io, IConnectionHandler& handler, std::string role,
                                               std::uint64_t number, Forward forward) {
    ConnectionLimits limits;
    auto connection = std::make_shared<Connection>(asio::ip::tcp::socket(io), handler, limits, std::move(role), number);
    connection->_peer = "relayed";
    connection->_forward = std::move(forward);
    return connection;
}

std::string Connection::describe() const { return "[" + _role + "#" + std::to_string(_number) + " " + _peer + "]"; }

bool Connection::hasUnreadInput() const {
    asio::error_code error;
    const std::size_t waiting = _socket.available(error);
    return !error && waiting > 0;
}

void Connection::start() {
    _handler.onOpened(shared_from_this());
    if (!_closed) readMore();
}

void Connection::readMore() {
    _socket.async_read_some(asio::buffer(_buffer), [self = shared_from_this()](const asio::error_code& error,
                                                                               std::size_t bytes) {
        self->onRead(error, bytes);
    });
}

void Connection::onRead(const asio::error_code& error, std::size_t bytes) {
    if (_closed) return;
    if (error) {
        close(error == asio::error::eof ? "closed by the client" : "read failed: " + error.message());
        return;
    }
    _lastHeard = std::chrono::steady_clock::now();
    _bodies.clear();
    const bool sane = _decoder.feed(std::string_view(_buffer.data(), bytes), _bodies);
    // The bodies point into the read buffer, which the next read (started below) overwrites.
    for (const std::string_view body : _bodies) {
        if (_closed) return;
        handleBody(body);
    }
    if (_closed) return;
    if (!sane) {
        close("a frame length of " + std::to_string(_decoder.refusedLength()) + " bytes is above the cap");
        return;
    }
    readMore();
}

bool Connection::takeToken() {
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - _refilled).count();
    _refilled = now;
    _tokens = std::min(_limits.burst, _tokens + seconds * _limits.messagesPerSecond);
    if (_tokens < 1) return false;
    _tokens -= 1;
    return true;
}

void Connection::strike(std::string_view why, bool tell) {
    ++_strikes;
    ServerLog::warning(describe() + " " + std::string(why));
    if (_strikes > _limits.maxStrikes) {
        close("too many bad or over-rate messages");
        return;
    }
    // A message that names no function has no reply of its own to carry the failure.
    if (tell) send("Error", engine::Value::object({{"r", ResultCode::FAILED}, {"message", std::string(why)}}));
}

void Connection::handleBody(std::string_view body) {
    if (!takeToken()) {
        strike("is over its message rate", true);
        return;
    }
    // The debug log shows every message whole, so it takes the whole way too.
    if (ServerLog::level() < LogLevel::Debug) {
        const auto record = engine::net::readRecordMessage(body);
        if (record && _handler.onRecord(shared_from_this(), *record)) return;
    }
    auto parsed = engine::net::parseMessage(body);
    if (!parsed.ok()) {
        strike("sent an invalid message: " + parsed.error, true);
        return;
    }
    if (parsed.message->function == "Pong") return;
    // The dump costs more than the relay itself: made only when it is written.
    if (ServerLog::level() >= LogLevel::Debug)
        ServerLog::debug(describe() + " receive: " + engine::Json::stringify(engine::net::maskedForLog(parsed.message->whole)));
    _handler.onMessage(shared_from_this(), *parsed.message);
}

void Connection::send(std::string_view function, const engine::Value& args, const std::optional<std::string>& id) {
    if (_closed) return;
    if (_forward) return _forward(function, args, id);
    queue(engine::net::messageText(function, args, id));
}

void Connection::sendQuotedRecord(std::string_view function, std::string_view key, std::string_view quoted) {
    if (_closed) return;
    if (_forward)
        return _forward(function, engine::Value::object({{std::string(key), engine::Json::parse(quoted).value}, {"r", 0}}), std::nullopt);
    // Every record of a match passes here: its text is made in a buffer kept for the next.
    _recordText.clear();
    engine::net::appendQuotedRecordMessageText(_recordText, function, key, quoted);
    queue(_recordText);
}

void Connection::queue(std::string_view text) {
    if (_queued.size() + _writing.size() + text.size() > _limits.maxPendingOutput) {
        close("does not read what it is sent");
        return;
    }
    if (_writeRunning) {
        engine::net::appendFrame(_queued, text);
        return;
    }
    // Nothing is on its way: the frame goes out now, its header and text in one call and without
    // a copy, rather than after a turn of the loop. Only what the socket does not take is kept.
    const std::array<char, 4> header = engine::net::frameHeader(text.size());
    const std::array<asio::const_buffer, 2> parts{asio::buffer(header), asio::buffer(text.data(), text.size())};
    asio::error_code error;
    std::size_t written = _socket.write_some(parts, error);
    if (error) written = 0;
    if (written == header.size() + text.size()) return;
    // The rest, and any failure, go the loop's way: a failed write closes the connection from
    // its completion, never from inside the caller's send (a role sending to several players of
    // a room must not see the room change under it).
    if (written < header.size()) _queued.append(header.data() + written, header.size() - written);
    const std::size_t fromText = written > header.size() ? written - header.size() : 0;
    _queued.append(text.data() + fromText, text.size() - fromText);
    writeMore();
}

void Connection::reply(const ServerMessage& request, engine::Value args, int result) {
    if (!args.isObject()) args = engine::Value::object();
    args.set("r", result);
    if (request.id) args.set("id", *request.id);
    send(request.function, args, request.id);
}

void Connection::refuse(const ServerMessage& request, int result, std::string_view why) {
    reply(request, engine::Value::object(), result);
    strike(std::string("call ") + request.function + " refused: " + std::string(why), false);
}

void Connection::writeMore() {
    if (_closed || _queued.empty()) {
        _writeRunning = false;
        return;
    }
    _writeRunning = true;
    _writing.swap(_queued);
    _queued.clear();
    asio::async_write(_socket, asio::buffer(_writing), [self = shared_from_this()](const asio::error_code& error, std::size_t) {
        self->_writing.clear();
        if (error) {
            self->_writeRunning = false;
            self->close("write failed: " + error.message());
            return;
        }
        self->writeMore();
    });
}

void Connection::close(std::string_view reason) {
    if (_closed) return;
    _closed = true;
    ServerLog::info(describe() + " closed: " + std::string(reason));
    asio::error_code ignored;
    _socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    _socket.close(ignored);
    _handler.onClosed(shared_from_this());
}

}  // namespace vortalis::server
