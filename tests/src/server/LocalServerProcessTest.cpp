#include "server/LocalServerProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/LoopbackPorts.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

// Whether the process is gone: no such process, or only a zombie nobody has reaped yet.
bool gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || (close + 2 < line.size() && line[close + 2] == 'Z');
}

// A game killed outright (a crash, kill -9) cannot stop its server: the server must see its
// parent go by itself, or it keeps the game's ports and database for ever.
TEST(LocalServerProcess, TheServerEndsWhenTheGameThatStartedItIsKilled) {
    TempFolder folder;
    const auto ports = freeLoopbackPorts(7);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        ::close(pipeEnds[0]);
        LocalServerProcess server;
        LocalServerProcess::Options options;
        options.masterPort = ports[2];
        options.gamePort = ports[3];
        options.chatPort = ports[4];
        options.analyticsPort = ports[5];
        options.filePort = ports[6];
        options.database = (folder.path() / "vortalis.sqlite").string();
        std::string error;
        const pid_t started = server.start(options, ports[0], ports[1], error) ? server.pid() : -1;
        if (::write(pipeEnds[1], &started, sizeof started) != sizeof started) ::_exit(2);
        for (;;) ::pause();
    }
    ::close(pipeEnds[1]);
    pid_t serverPid = -1;
    ASSERT_EQ(::read(pipeEnds[0], &serverPid, sizeof serverPid), static_cast<ssize_t>(sizeof serverPid));
    ::close(pipeEnds[0]);
    ASSERT_GT(serverPid, 0) << "the game could not start its server";
    EXPECT_TRUE(LocalServerProcess::answersOn(ports[0]));
    // The events of the game go to its own server's sink, and its file server is on the port
    // it was given too, so two such servers side by side never fight for one.
    for (const auto& [what, port] : {std::pair{"the analytics sink", ports[5]}, std::pair{"the file server", ports[6]}}) {
        bool listens = false;
        for (int i = 0; i < 200 && !(listens = LocalServerProcess::answersOn(port)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        EXPECT_TRUE(listens) << what;
    }

    ::kill(game, SIGKILL);
    ::waitpid(game, nullptr, 0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!gone(serverPid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(gone(serverPid));
    if (!gone(serverPid)) ::kill(serverPid, SIGKILL);
}

}  // namespace
}  // namespace vortalis::test
