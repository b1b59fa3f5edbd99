/*
 * Drives one non-blocking socket through connecting, connected and closed, with _fd and _connected
 * holding the state. A poll finishes the connect, then sends what is queued, then reads until the
 * system has no more. Since a handler may destroy the socket, poll and write hold their own copy
 * of the _alive flag, and the steps return its value so that no member is touched afterwards.
 */
#include "engine/net/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::net {

namespace {
constexpr std::size_t READ_CHUNK = 64 * 1024;
}

TcpSocket::~TcpSocket() {
    *_alive = false;
    close();
}

bool TcpSocket::connect(const std::string& host, int port, std::string& error) {
    close();
    if (port <= 0 || port > 65535) {
        error = "port out of range: " + std::to_string(port);
        return false;
    }
    addrinfo hints{};
    // The lookup may return IPv4 or IPv6 addresses; the socket is made for the first one.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int resolved = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0 || !found) {
        error = "cannot resolve host " + host + ": " + ::gai_strerror(resolved);
        return false;
    }
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        error = std::string("cannot create a socket: ") + std::strerror(errno);
        ::freeaddrinfo(found);
        return false;
    }
    // Without TCP_NODELAY a small write could be held back to be merged with later ones.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    const int started = ::connect(fd, found->ai_addr, found->ai_addrlen);
    // Saved at once, since freeaddrinfo may change errno.
    const int startError = errno;
    ::freeaddrinfo(found);
    _fd = fd;
    _connected = false;
    if (started == 0) {
        // Loopback may connect at once; it is reported on the next poll like any other.
        return true;
    }
    if (startError != EINPROGRESS) {
        // Reported from poll, as a failed connect is on every other path.
        _pendingConnectError = startError;
    }
    return true;
}

void TcpSocket::close() {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
    _connected = false;
    // Bytes left from this connection must not go out on the next one, which uses the same object.
    _output.clear();
    _outputOffset = 0;
    _pendingConnectError = 0;
}

bool TcpSocket::write(std::string_view bytes) {
    if (!connected()) return false;
    _output.append(bytes);
    auto alive = _alive;
    flush(alive);
    return true;
}

void TcpSocket::poll() {
    if (_fd < 0) return;
    auto alive = _alive;
    if (!_connected) {
        // True can also mean still connecting, or that onConnect closed the socket and began a new
        // connect, so both fields are tested.
        if (!finishConnect(alive) || _fd < 0 || !_connected) return;
    }
    if (!flush(alive) || _fd < 0) return;
    readAvailable(alive);
}

bool TcpSocket::finishConnect(const std::shared_ptr<bool>& alive) {
    int failure = _pendingConnectError;
    if (failure == 0) {
        // The zero timeout only asks whether the connect has ended. A writable socket means it
        // has, and SO_ERROR then gives the result, 0 for success.
        pollfd watch{_fd, POLLOUT, 0};
        if (::poll(&watch, 1, 0) <= 0) return true;  // still connecting
        socklen_t length = sizeof failure;
        if (::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &failure, &length) != 0) failure = errno;
    }
    if (failure != 0) {
        // A refused connect leaves no socket to use: closed, then reported.
        close();
        reportIoError(failure);
        return *alive;
    }
    _connected = true;
    // Handlers are called through copies: one may destroy this socket, and with it the member.
    if (auto handler = onConnect) handler();
    return *alive;
}

bool TcpSocket::flush(const std::shared_ptr<bool>& alive) {
    // _outputOffset marks what is already sent: with 60 of 100 queued bytes taken, the next send
    // starts at 60 and offers 40.
    while (_fd >= 0 && _outputOffset < _output.size()) {
        // MSG_NOSIGNAL turns the SIGPIPE of a lost connection, which by default ends the process,
        // into an EPIPE error.
        const ssize_t n = ::send(_fd, _output.data() + _outputOffset, _output.size() - _outputOffset, MSG_NOSIGNAL);
        if (n > 0) {
            _outputOffset += static_cast<std::size_t>(n);
            continue;
        }
        // The system's send buffer is full; the rest stays queued for a later flush.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        const int failure = errno;
        if (failure == EPIPE || failure == ECONNRESET) {
            reportClose();
        } else {
            reportIoError(failure);
        }
        return *alive;
    }
    if (_outputOffset == _output.size()) {
        _output.clear();
        _outputOffset = 0;
    }
    return *alive;
}

bool TcpSocket::readAvailable(const std::shared_ptr<bool>& alive) {
    char buffer[READ_CHUNK];
    while (_fd >= 0 && _connected) {
        const ssize_t n = ::recv(_fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            // The view points into the local buffer, so a handler must copy what it wants to keep.
            if (auto handler = onData) handler(std::string_view(buffer, static_cast<std::size_t>(n)));
            if (!*alive) return false;
            continue;
        }
        // Zero bytes is the peer's end of stream, not an empty read.
        if (n == 0) {
            reportClose();
            return *alive;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        if (errno == EINTR) continue;
        const int failure = errno;
        if (failure == ECONNRESET) {
            reportClose();
        } else {
            reportIoError(failure);
        }
        return *alive;
    }
    return *alive;
}

void TcpSocket::reportIoError(int errorId) {
    if (auto handler = onIoError) handler(std::strerror(errorId), errorId);
}

void TcpSocket::reportClose() {
    // Closing first lets the handler start a new connect, which a close afterwards would undo.
    close();
    if (auto handler = onClose) handler();
}

}  // namespace engine::net
