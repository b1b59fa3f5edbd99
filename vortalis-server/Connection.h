#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <asio.hpp>

#include "engine/core/Value.h"
#include "engine/net/FrameCodec.h"

namespace vortalis::server {

class Connection;

// What a server role does with its connections. Calls come from the event loop only.
class IConnectionHandler {
public:
    virtual ~IConnectionHandler() = default;
    virtual void onOpened(const std::shared_ptr<Connection>&) {}
    // A well-formed message within the connection's rate ("Pong" never reaches this).
    virtual void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) = 0;
    // A well-formed message that carries one record (see readRecordMessage), before it is read
    // whole: true when the handler took it as it is, and onMessage is not called for it; false
    // (the default) sends it the usual way, so that what the shortcut does not take, every
    // refusal included, is answered as any message is.
    virtual bool onRecord(const std::shared_ptr<Connection>&, const engine::net::RecordMessage&) { return false; }
    // Once per connection, whoever closed it.
    virtual void onClosed(const std::shared_ptr<Connection>&) {}
};

// What one client may cost the server before it is cut off.
struct ConnectionLimits {
    std::uint32_t maxFrame = engine::net::FrameDecoder::DEFAULT_MAX_BODY;
    // Messages per second on average, and the burst allowed above it.
    double messagesPerSecond = 60;
    double burst = 120;
    // Malformed or over-rate messages tolerated before the connection is closed.
    int maxStrikes = 8;
    // Output queued for a client that does not read; beyond it the client is dropped, so one
    // slow reader never holds memory or the others' relay.
    std::size_t maxPendingOutput = 4 * 1024 * 1024;

    // A link between our own processes carries all the calls of many clients: a client's rate
    // would choke it.
    static ConnectionLimits forLink() {
        ConnectionLimits limits;
        limits.messagesPerSecond = 100000;
        limits.burst = 100000;
        limits.maxPendingOutput = 64 * 1024 * 1024;
        return limits;
    }
};

// The result codes the server puts under "args"."r".
struct ResultCode {
    static constexpr int SUCCESS = 0;
    static constexpr int DB = 2;
    static constexpr int USER_NOTFOUND = 3;
    static constexpr int USER_INVALID = 4;
    static constexpr int WRONGPASSWORD = 5;
    static constexpr int USEREXISTS = 6;
    static constexpr int USER_UNAVAILABLE = 12;
    static constexpr int EMAIL_EXISTS = 17;
    static constexpr int INVALID_EMAIL = 18;
    static constexpr int FAILED = 22;
    static constexpr int CHALLENGE_TOO_FAST = 33;
};

// One client socket of one role: reads frames, checks each message, answers "Ping"'s partner
// "Pong" by ignoring it, holds the client to its rate, and writes replies and pushes in order
// without ever blocking the event loop. Malformed frames and over-rate messages get an "Error"
// message and a strike; too many strikes, or a length above the cap, close the connection.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::ip::tcp::socket socket, IConnectionHandler& handler, ConnectionLimits limits, std::string role,
               std::uint64_t number);

    // What a relayed connection sends goes here instead of to a socket.
    using Forward = std::function<void(std::string_view function, const engine::Value& args, const std::optional<std::string>& id)>;
    // A client whose socket is on another process: the role serves it as any other, its
    // messages are handed in by whoever relays them (`handler.onMessage` is not called for it
    // by the connection), and everything sent to it goes to `forward`. Its close tells
    // `handler`, as any connection's does; it reads nothing and is never started.
    static std::shared_ptr<Connection> relayed(asio::io_context& io, IConnectionHandler& handler, std::string role,
                                               std::uint64_t number, Forward forward);

    void start();
    // A push or a reply: {"f": function, "args": args} with "id" when given.
    void send(std::string_view function, const engine::Value& args, const std::optional<std::string>& id = {});
    // The same as send(function, {key: record, "r": 0}) for the record given as its JSON string
    // (as messageText writes it), the text written without building it as values first: how a
    // game server passes on every record of a match.
    void sendQuotedRecord(std::string_view function, std::string_view key, std::string_view quoted);
    // The reply to a request: its args with "r" and the request's id inside "args", where the
    // client's routing looks for it.
    void reply(const engine::net::ServerMessage& request, engine::Value args = engine::Value::object(),
               int result = ResultCode::SUCCESS);
    // A failure reply that also counts as a strike against the client.
    void refuse(const engine::net::ServerMessage& request, int result, std::string_view why);
    void close(std::string_view reason);

    bool isOpen() const { return !_closed; }
    std::uint64_t number() const { return _number; }
    const std::string& role() const { return _role; }
    std::string describe() const;
    std::chrono::steady_clock::time_point lastHeard() const { return _lastHeard; }
    // Bytes from the other side wait in the socket, not read yet.
    bool hasUnreadInput() const;

    // What the role keeps on the connection.
    std::uint32_t userId = 0;
    std::uint64_t roomId = 0;
    // The seat of the room this connection holds (0: the host).
    int roomSide = 0;

private:
    void readMore();
    void onRead(const asio::error_code& error, std::size_t bytes);
    void handleBody(std::string_view body);
    bool takeToken();
    void strike(std::string_view why, bool tell);
    void queue(std::string_view text);
    void writeMore();

    asio::ip::tcp::socket _socket;
    IConnectionHandler& _handler;
    ConnectionLimits _limits;
    std::string _role;
    std::uint64_t _number;
    std::string _peer;
    engine::net::FrameDecoder _decoder;
    std::vector<std::string_view> _bodies;
    std::string _queued;
    std::string _writing;
    std::string _recordText;
    bool _writeRunning = false;
    bool _closed = false;
    double _tokens;
    std::chrono::steady_clock::time_point _refilled;
    std::chrono::steady_clock::time_point _lastHeard;
    int _strikes = 0;
    Forward _forward;
    // Last, so that the fields every message touches lie together rather than on both sides
    // of it: a loop holds a thousand connections.
    std::array<char, 16 * 1024> _buffer{};
};

}  // namespace vortalis::server
