/*
 * Turns the byte stream of one server role into messages and back. poll() drives the socket; its
 * bytes go through the decoder, complete frames are parsed, pings are answered here and other
 * messages reach the callback. Connects, closes and socket errors are raised as events. A callback
 * may disconnect or reconnect this object, so _socketGeneration moves on when the socket is
 * replaced or dropped, and onSocketData() compares it before handling the next message.
 */
#include "server/ServerConnection.h"

#include <vector>

#include "engine/core/Json.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {
// The stamp ties a message to its place in its connection's send sequence.
constexpr std::uint32_t STAMP_MULTIPLIER = 0x2F0B3A49u;
constexpr std::uint32_t STAMP_XOR = 0x5A17C3E1u;
constexpr std::uint32_t STAMP_MASK = 0x7FFFFFFFu;
}  // namespace

// Unsigned arithmetic lets the product wrap, and the mask clears the top bit, so the result fits a
// non-negative 32-bit integer. Counter 0 gives 0x5A17C3E1 and counter 1 gives 0x751CF9A8.
std::uint32_t ServerConnection::stampOf(std::int32_t counter) {
    return ((static_cast<std::uint32_t>(counter) * STAMP_MULTIPLIER) ^ STAMP_XOR) & STAMP_MASK;
}

ServerConnection::ServerConnection(std::string role) : _role(std::move(role)) {}

// The handlers capture `this`, so they are taken off before the socket is destroyed.
ServerConnection::~ServerConnection() {
    if (_socket) {
        _socket->onConnect = nullptr;
        _socket->onClose = nullptr;
        _socket->onIoError = nullptr;
        _socket->onData = nullptr;
    }
}

std::string ServerConnection::toString() const { return "[" + _role + "|" + _host + ":" + std::to_string(_port) + "]"; }

void ServerConnection::log(std::string_view text) const {
    Debug::log(_role + ": " + std::string(text), Debug::LOG_CHANNEL_REMOTING, Debug::LOG_LEVEL_NORMAL);
}

void ServerConnection::connect(const std::string& host, std::int32_t port) {
    _host = host;
    _port = port;
    if (_socket) disconnect();
    // Policy files are a browser runtime's gate; a native socket has none to ask for.
    auto socket = std::make_unique<engine::net::TcpSocket>();
    std::string error;
    // The old socket is gone by now. A connect that fails at once is only logged, raises no event
    // and leaves connected() false.
    if (!socket->connect(host, port, error)) {
        log("could not connect " + error);
        return;
    }
    _socket = std::move(socket);
    ++_socketGeneration;
    // Drops a half-read frame of the old stream, which would otherwise be joined to the first
    // bytes of the new one.
    _decoder.reset();
    _socket->onConnect = [this] {
        log("socket connected");
        dispatchEventWith(CONNECT);
    };
    _socket->onClose = [this] { onSocketClose(); };
    _socket->onIoError = [this](const std::string& text, int errorId) { onSocketError(text, errorId); };
    _socket->onData = [this](std::string_view bytes) { onSocketData(bytes); };
}

void ServerConnection::disconnect() {
    if (!_socket) return;
    log("Disconnect server.");
    _socket->onConnect = nullptr;
    _socket->onClose = nullptr;
    _socket->onIoError = nullptr;
    _socket->onData = nullptr;
    _socket->close();
    _socket.reset();
    ++_socketGeneration;
    _decoder.reset();
}

void ServerConnection::clean() {
    log("Clean server.");
    disconnect();
    _callback = nullptr;
}

bool ServerConnection::connected() const { return _socket && _socket->connected(); }

void ServerConnection::poll() {
    if (_socket) _socket->poll();
}

void ServerConnection::onSocketClose() {
    log("socket closed");
    // Called from inside the socket's own poll, which stops touching itself once it is gone.
    _socket.reset();
    ++_socketGeneration;
    _decoder.reset();
    // Raised last, so a listener finds connected() false and can call connect() again at once.
    dispatchEventWith(CLOSE);
}

void ServerConnection::onSocketError(const std::string& text, int errorId) {
    log("socket error " + text);
    dispatchEventWith(IO_ERROR, false, Value::object({{"text", text}, {"errorID", errorId}}));
}

void ServerConnection::onSocketData(std::string_view bytes) {
    // Kept to notice a change of socket: if the second of three messages makes the callback
    // reconnect, the third belongs to the old link and is not delivered.
    const std::uint64_t generation = _socketGeneration;
    std::vector<std::string> bodies;
    if (!_decoder.feed(bytes, bodies)) {
        Debug::error(_role + ": Error: frame of " + std::to_string(_decoder.refusedLength()) +
                         " bytes is over the limit; closing the connection",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        // Complete frames before the broken one still count.
    }
    const bool broken = _decoder.failed();
    for (const std::string& body : bodies) {
        const auto parsed = engine::net::parseMessage(body);
        if (!parsed.ok()) {
            log("Error: invalid format " + body);
        } else if (parsed.message->function == "Ping") {
            send("Pong", Value::object({{"ts", parsed.message->args.get("ts")}}));
        } else {
            log("recive: " + parsed.message->function);
            if (_callback) {
                // The callback may clean this connection, dropping the callback itself.
                MessageCallback callback = _callback;
                callback(parsed.message->whole);
            }
        }
        if (generation != _socketGeneration || !_socket) return;
    }
    // Comes after the complete frames were delivered, and raises CLOSE just as a close by the peer
    // does.
    if (broken) onSocketClose();
}

void ServerConnection::send(std::string_view function, const Value& args, const std::optional<std::string>& id) {
    const std::uint32_t stamp = stampOf(_commandCounter);
    // Pongs use up a counter value too, since they are sent through here.
    ++_commandCounter;
    if (!connected()) {
        log("Error: socket closed while sending " + std::string(function));
        return;
    }
    const std::string text = engine::net::messageText(function, args, id, stamp);
    if (function != "Pong") {
        // The finished text is parsed again so that the log shows what goes to the socket, with
        // credentials masked; pongs are left out.
        const auto reparsed = engine::Json::parse(text);
        log("send: " + engine::Json::stringify(engine::net::maskedForLog(reparsed.value)));
    }
    _socket->write(engine::net::encodeFrame(text));
}

}  // namespace vortalis
