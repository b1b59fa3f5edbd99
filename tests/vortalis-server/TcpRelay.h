#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vortalis::server::test {

// A loopback TCP port in front of a Unix socket (the test database's), so that a client reaches
// it over real TCP: its sockets carry what TCP options it set, and `cut` breaks its connections
// the way a network fault reaches the client, by a reset, while the server's side just closes.
class TcpRelay {
public:
    explicit TcpRelay(std::string socketPath) : _socketPath(std::move(socketPath)) {
        _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(_listener, 64) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error(std::string("the relay cannot listen: ") + std::strerror(errno));
        _port = ntohs(address.sin_port);
        _stop = ::eventfd(0, EFD_CLOEXEC);
        _accepting = std::thread([this] { accept(); });
    }
    ~TcpRelay() {
        wake(_stop);
        _accepting.join();
        cut();
        ::close(_listener);
        ::close(_stop);
    }
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    std::uint16_t port() const { return _port; }

    // Every connection relayed so far is reset on the client's side and closed on the server's;
    // returns once they all are. New ones are relayed as before.
    void cut() {
        std::vector<std::unique_ptr<Pump>> pumps;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            pumps.swap(_pumps);
        }
        for (auto& pump : pumps) wake(pump->stop);
        for (auto& pump : pumps) {
            pump->thread.join();
            ::close(pump->stop);
        }
    }

private:
    struct Pump {
        int client = -1, server = -1, stop = -1;
        std::thread thread;
    };

    static void wake(int event) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(event, &one, sizeof one);
    }

    void accept() {
        while (true) {
            pollfd watched[] = {{_listener, POLLIN, 0}, {_stop, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) continue;
            if (watched[1].revents) return;
            const int client = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un path{};
            path.sun_family = AF_UNIX;
            std::strncpy(path.sun_path, _socketPath.c_str(), sizeof path.sun_path - 1);
            if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&path), sizeof path) != 0) {
                if (server >= 0) ::close(server);
                ::close(client);
                continue;
            }
            auto pump = std::make_unique<Pump>();
            pump->client = client;
            pump->server = server;
            pump->stop = ::eventfd(0, EFD_CLOEXEC);
            Pump* running = pump.get();
            pump->thread = std::thread([running] { relay(*running); });
            std::lock_guard<std::mutex> lock(_mutex);
            _pumps.push_back(std::move(pump));
        }
    }

    // Copies both ways until either side closes or the pump is stopped, which resets the client.
    static void relay(Pump& pump) {
        char buffer[65536];
        bool stopped = false;
        while (true) {
            pollfd watched[] = {{pump.client, POLLIN, 0}, {pump.server, POLLIN, 0}, {pump.stop, POLLIN, 0}};
            if (::poll(watched, 3, -1) < 0) continue;
            if (watched[2].revents) {
                stopped = true;
                break;
            }
            bool closed = false;
            for (int side = 0; side < 2 && !closed; ++side) {
                if (!watched[side].revents) continue;
                const int from = side == 0 ? pump.client : pump.server, to = side == 0 ? pump.server : pump.client;
                const auto got = ::read(from, buffer, sizeof buffer);
                closed = got <= 0;
                for (ssize_t sent = 0; !closed && sent < got;) {
                    const auto put = ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
                    closed = put <= 0;
                    sent += put > 0 ? put : 0;
                }
            }
            if (closed) break;
        }
        if (stopped) {
            const linger reset{1, 0};
            ::setsockopt(pump.client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        ::close(pump.client);
        ::close(pump.server);
    }

    const std::string _socketPath;
    int _listener = -1;
    int _stop = -1;
    std::uint16_t _port = 0;
    std::thread _accepting;
    std::mutex _mutex;
    std::vector<std::unique_ptr<Pump>> _pumps;
};

}  // namespace vortalis::server::test
