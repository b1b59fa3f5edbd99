#pragma once

#include <optional>
#include <string>
#include <vector>
#include <sys/types.h>

namespace vortalis {

// The game's own server program (vortalis-server) run as a child of the game, for the "local"
// environment when nothing answers on the master balancer's port: a fresh clone then plays with
// nothing else installed. It keeps its data in the user's data folder (the program's default)
// unless told otherwise, and is stopped (SIGTERM, then SIGKILL after a grace period) when this
// object goes.
class LocalServerProcess {
public:
    struct Options {
        // Empty: "vortalis-server" found beside the game's executable in the build.
        std::string executable;
        // Unset: the program's own defaults.
        std::optional<int> masterPort;
        std::optional<int> gamePort;
        // The port the chat balancer names, where the chat server listens.
        std::optional<int> chatPort;
        // Its analytics sink, where the game's events go.
        std::optional<int> analyticsPort;
        // Its file server of the data files and assets.
        std::optional<int> filePort;
        std::string database;
        // Further "--name value" settings of the program (tests: its payment server).
        std::vector<std::string> extraArguments;
        // How long start() waits for the master balancer to answer; 0: not at all (the caller
        // connects again until it answers, see answersOn).
        double startSeconds = 10;
    };

    LocalServerProcess() = default;
    ~LocalServerProcess();
    LocalServerProcess(const LocalServerProcess&) = delete;
    LocalServerProcess& operator=(const LocalServerProcess&) = delete;

    // Starts the program with both balancers on the given ports and waits (bounded by
    // startSeconds) until the master balancer accepts a connection. False, with the reason in
    // `error`, when no program is found, it exits, or it does not answer in time (it is then
    // stopped).
    bool start(const Options& options, int masterBalancerPort, int chatBalancerPort, std::string& error);
    bool running();
    // Whether something accepts connections on that loopback port now.
    static bool answersOn(int port);
    void stop();
    pid_t pid() const noexcept { return _pid; }

    // The program beside the running executable (its folder, or ../vortalis-server/ and
    // ../../vortalis-server/ of a build tree), or empty.
    static std::string findExecutable();

private:
    pid_t _pid = -1;
};

}  // namespace vortalis
