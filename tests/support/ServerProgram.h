#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vortalis::test {

// The server program (the path the test binary was built with, VORTALIS_SERVER_PATH) in a
// process of its own, with the arguments given; killed when the object goes, unless stopped
// before.
class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& arguments) {
        _pid = ::fork();
        if (_pid == 0) {
            std::vector<char*> argv{const_cast<char*>(VORTALIS_SERVER_PATH)};
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(VORTALIS_SERVER_PATH, argv.data());
            ::_exit(127);
        }
    }
    ~ServerProcess() { stop(SIGKILL); }
    // The signal only, without waiting for the process to end (SIGSTOP, SIGCONT).
    void signal(int signal) {
        if (_pid > 0) ::kill(_pid, signal);
    }
    void stop(int signal) {
        if (_pid <= 0) return;
        ::kill(_pid, signal);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
};

// Whether a connection to the port on this machine is taken within the seconds given.
inline bool waitForPort(std::uint16_t port, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (open) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

}  // namespace vortalis::test
