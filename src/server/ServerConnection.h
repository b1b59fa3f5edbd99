#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/net/FrameCodec.h"
#include "engine/net/TcpSocket.h"

namespace vortalis {

// One framed connection to one server of one role ("MS", "LB", "CS" or "GS"). It frames what is
// sent, reassembles what arrives, drops malformed messages, answers the server's keep-alive
// "Ping" itself and hands every other message to one callback. The remoting manager is its only
// user.
//
// Events raised on it: "connect"; "close" (the peer closed; the connection has already dropped
// its socket); "ioError" and "securityError" (data {"text", "errorID"}; the socket stays as it
// was). Closing from this side raises nothing.
//
// The message callback runs inside poll() and may disconnect or clean this very connection:
// the receiving loop then stops at once. Keep the connection itself alive (shared_ptr) until
// poll() returns; the manager does.
class ServerConnection : public engine::EventDispatcher {
public:
    static constexpr std::string_view CONNECT = "connect";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view IO_ERROR = "ioError";
    static constexpr std::string_view SECURITY_ERROR = "securityError";

    // A frame body larger than this is no message of the game's servers: the link is closed
    // rather than a broken length making it buffer gigabytes.
    static constexpr std::uint32_t MAX_FRAME_BODY = 16 * 1024 * 1024;

    using MessageCallback = std::function<void(const engine::Value& message)>;

    explicit ServerConnection(std::string role);
    ~ServerConnection() override;

    void connect(const std::string& host, std::int32_t port);
    void disconnect();
    void clean();
    bool connected() const;
    // Frames and writes one message; the stamp is taken from the send counter first, also for
    // a send refused because the socket is not connected.
    void send(std::string_view function, const engine::Value& args, const std::optional<std::string>& id = {});
    void serverResponseCallback(MessageCallback callback) { _callback = std::move(callback); }

    const std::string& type() const noexcept { return _role; }
    std::string toString() const;
    const std::string& host() const noexcept { return _host; }
    std::int32_t port() const noexcept { return _port; }
    std::int32_t sendCounter() const noexcept { return _commandCounter; }

    // Drives the socket; called by the remoting manager from the game loop.
    void poll();

    // The stamp "s" of the message sent at that counter value.
    static std::uint32_t stampOf(std::int32_t counter);

private:
    void log(std::string_view text) const;
    void onSocketData(std::string_view bytes);
    void onSocketClose();
    void onSocketError(const std::string& text, int errorId);

    std::string _role;
    std::string _host;
    std::int32_t _port = 0;
    std::unique_ptr<engine::net::TcpSocket> _socket;
    engine::net::FrameDecoder _decoder{MAX_FRAME_BODY};
    std::int32_t _commandCounter = 0;
    MessageCallback _callback;
    // The socket object changes on every connect; a callback that replaced or dropped it ends
    // the receiving loop of the old one.
    std::uint64_t _socketGeneration = 0;
};

}  // namespace vortalis
