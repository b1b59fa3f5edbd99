#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine::net {

// A TCP client socket that never blocks the game loop: connect() only starts connecting, and
// poll() (called from the frame loop, App::addPoller) finishes the connect, reads what has
// arrived and writes what is still queued. Everything it reports arrives from inside poll(),
// or from connect() for a failure known at once, never from another thread.
//
// Notifications, in the order a socket's life brings them:
//  - onConnect: the connect completed;
//  - onData(bytes): bytes arrived, as many as one read gave;
//  - onClose: the peer closed (or reset) the connection; the socket is closed already;
//  - onIoError(text, errorId): the connect failed, or a read or write failed for another
//    reason; the socket stays as it is (a refused connect leaves it closed).
// close() from this side reports nothing. A handler may close or destroy the socket: poll()
// then returns at once and touches nothing of it again.
class TcpSocket {
public:
    std::function<void()> onConnect;
    std::function<void()> onClose;
    std::function<void(const std::string& text, int errorId)> onIoError;
    std::function<void(std::string_view bytes)> onData;

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Starts connecting; a socket open before is closed first, silently. False, with the reason
    // in `error`, when no socket could be made (a host that does not resolve, a port out of
    // range); nothing is reported then.
    bool connect(const std::string& host, int port, std::string& error);
    void close();

    bool connecting() const noexcept { return _fd >= 0 && !_connected; }
    bool connected() const noexcept { return _fd >= 0 && _connected; }

    // Queues the bytes and writes as much as the socket takes now; the rest goes out on later
    // polls, in order. False when not connected (nothing is queued).
    bool write(std::string_view bytes);
    // Bytes queued but not yet taken by the system.
    std::size_t pendingOutput() const noexcept { return _output.size() - _outputOffset; }

    void poll();

private:
    // Each returns false when a handler closed or destroyed the socket meanwhile.
    bool finishConnect(const std::shared_ptr<bool>& alive);
    bool readAvailable(const std::shared_ptr<bool>& alive);
    bool flush(const std::shared_ptr<bool>& alive);
    void reportIoError(int errorId);
    void reportClose();

    int _fd = -1;
    // A connect refused at once, reported by the next poll.
    int _pendingConnectError = 0;
    bool _connected = false;
    std::string _output;
    std::size_t _outputOffset = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine::net
