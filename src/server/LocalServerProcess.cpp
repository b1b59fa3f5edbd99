/*
 * Runs the server program as one child process whose life is tied to this object. start() ends any
 * earlier child, builds the command line, forks and execs, then polls until the master balancer's
 * port answers or the time is up. running(), stop() and start() share _pid: a positive value is a
 * child not yet reaped, and each path that reaps it sets -1, so a process id the system has reused
 * is not signalled later.
 */
#include "server/LocalServerProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "utils/Debug.h"

namespace vortalis {

bool LocalServerProcess::answersOn(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

LocalServerProcess::~LocalServerProcess() { stop(); }

// The first match wins. With the game in /b/game/bin the candidates are
// /b/game/bin/vortalis-server, /b/game/vortalis-server/vortalis-server and
// /b/vortalis-server/vortalis-server.
std::string LocalServerProcess::findExecutable() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const auto folder = self.parent_path();
    for (const auto& candidate : {folder / "vortalis-server", folder / ".." / "vortalis-server" / "vortalis-server",
                                  folder / ".." / ".." / "vortalis-server" / "vortalis-server"}) {
        // A directory can pass X_OK as well, so the regular-file test is needed.
        if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return std::filesystem::weakly_canonical(candidate, ec).string();
    }
    return {};
}

bool LocalServerProcess::start(const Options& options, int masterBalancerPort, int chatBalancerPort, std::string& error) {
    stop();
    const std::string executable = options.executable.empty() ? findExecutable() : options.executable;
    if (executable.empty() || ::access(executable.c_str(), X_OK) != 0) {
        error = "no vortalis-server program beside the game";
        return false;
    }
    std::vector<std::string> arguments = {executable, "--master-balancer-port", std::to_string(masterBalancerPort),
                                          "--chat-balancer-port", std::to_string(chatBalancerPort), "--log-level", "warning"};
    if (options.masterPort) arguments.insert(arguments.end(), {"--master-port", std::to_string(*options.masterPort)});
    if (options.chatPort) arguments.insert(arguments.end(), {"--chat-port", std::to_string(*options.chatPort)});
    if (options.gamePort) arguments.insert(arguments.end(), {"--game-port", std::to_string(*options.gamePort)});
    if (options.analyticsPort) arguments.insert(arguments.end(), {"--analytics-port", std::to_string(*options.analyticsPort)});
    if (options.filePort) arguments.insert(arguments.end(), {"--file-port", std::to_string(*options.filePort)});
    if (!options.database.empty()) arguments.insert(arguments.end(), {"--database", options.database});
    arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
    // argv points into the strings of `arguments`, so that vector must not change before execv.
    // Both are built before the fork, which leaves the child only a few system calls to make.
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // Read before the fork, so the child can tell from a different getppid() that its parent has
    // already died.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "cannot start vortalis-server";
        return false;
    }
    if (pid == 0) {
        // A game that is killed outright cannot stop its server: the server hears SIGTERM when
        // the game goes (kept across exec), and does not start at all if it is gone already.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    _pid = pid;
    Debug::log("Started the local server " + executable + " (process " + std::to_string(pid) + ")",
               Debug::LOG_CHANNEL_REMOTING, Debug::LOG_LEVEL_IMPORTANT);
    // Without a wait, true means only that the fork worked; a failed exec ends the child with code
    // 127, which running() later sees as an exit.
    if (options.startSeconds <= 0) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.startSeconds);
    while (std::chrono::steady_clock::now() < until) {
        // Asked before the port, so a child that has already exited is reported even if another
        // program answers there.
        if (!running()) {
            error = "vortalis-server exited at start";
            return false;
        }
        if (answersOn(masterBalancerPort)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = "vortalis-server did not answer within " + std::to_string(options.startSeconds) + " s";
    stop();
    return false;
}

bool LocalServerProcess::running() {
    if (_pid <= 0) return false;
    int status = 0;
    // WNOHANG returns at once, with the pid only when the child has ended. That call also reaps
    // it, so stop() then has nothing left to do.
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        _pid = -1;
        return false;
    }
    return true;
}

void LocalServerProcess::stop() {
    if (_pid <= 0) return;
    ::kill(_pid, SIGTERM);
    int status = 0;
    // 150 tries of 20 ms give the child about 3 seconds to end on SIGTERM; then SIGKILL follows,
    // and the blocking waitpid collects it so that no zombie stays.
    for (int waited = 0; waited < 150; ++waited) {
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, &status, 0);
    _pid = -1;
}

}  // namespace vortalis
