#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace vortalis::test {

// Whether the port is this process's to hand out: no other test process has it (a lock on a
// file named after it, held until this process ends; the system lets it go with the process),
// and this process has not handed it out before. Tests running side by side pick from one range;
// a port free now could otherwise go to two of them, whose servers then race to listen on it.
// Within a process the same holds: a test asks for its servers' ports one at a time, before any
// of them listens, so a port given again would go to two of its servers.
inline bool reservePortForThisProcess(std::uint16_t port) {
    static const std::filesystem::path folder = [] {
        std::error_code ignored;
        auto path = std::filesystem::temp_directory_path(ignored) / "vortalis-test-ports";
        std::filesystem::create_directories(path, ignored);
        std::filesystem::permissions(path, std::filesystem::perms::all, ignored);
        return path;
    }();
    static std::set<std::uint16_t> handedOut;
    if (handedOut.count(port)) return false;
    const std::string file = (folder / std::to_string(port)).string();
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // Without a folder to share, the bind check alone decides between processes. Otherwise the
    // descriptor stays open, and with it the lock.
    handedOut.insert(port);
    return true;
}

// Loopback ports nobody listens on at this moment, none handed out before in this process and
// none given to another test process. They
// come from below the system's range of passing ports: a port the system hands out (to another
// test's bind to port 0, or to an outgoing connection) could otherwise take one of ours while a
// test restarts its server on it.
inline std::vector<std::uint16_t> freeLoopbackPorts(std::size_t count) {
    constexpr std::uint32_t FIRST = 20000, SPAN = 12000;
    static std::uint32_t state = static_cast<std::uint32_t>(::getpid()) * 2654435761u ^
                                 static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::vector<std::uint16_t> ports;
    for (int tries = 0; ports.size() < count && tries < 1000; ++tries) {
        state = state * 1664525u + 1013904223u;
        const auto port = static_cast<std::uint16_t>(FIRST + (state >> 8) % SPAN);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool unused = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (unused && reservePortForThisProcess(port)) ports.push_back(port);
    }
    return ports;
}

inline std::uint16_t freeLoopbackPort() { return freeLoopbackPorts(1).front(); }

}  // namespace vortalis::test
