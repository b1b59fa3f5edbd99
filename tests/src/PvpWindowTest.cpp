// Two game windows, each in a process and on a virtual X display of its own and each signed in
// as its own guest, find each other through quick fight on one server and play a duel
// to its end (one player concedes, the other wins), driven by real input events.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WindowBoard.h"
#include "config/LocalFolders.h"
#include "server/LocalServerProcess.h"
#include "support/LocalGamePorts.h"
#include "support/RepositoryRoot.h"
#include "support/TempFolder.h"

namespace vortalis::test {
namespace {

namespace fs = std::filesystem;

std::string textOf(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The game's server program with its log in a file, killed when this goes.
class Server {
public:
    Server(const std::vector<std::string>& arguments, const fs::path& log) {
        const std::string program = LocalFolders::buildRoot() + "/vortalis-server/vortalis-server";
        _pid = ::fork();
        if (_pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~Server() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        ::waitpid(_pid, &status, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

private:
    pid_t _pid = -1;
};

// The colours of a picture's rectangle, on a grid of four pixels.
std::size_t distinctColours(const engine::PixelBuffer& picture, int left, int top, int right, int bottom) {
    std::set<std::uint32_t> colours;
    for (int y = top; y < bottom; y += 4)
        for (int x = left; x < right; x += 4) {
            const Rgba p = pixelAt(picture, x, y);
            colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    return colours.size();
}

// The user id the server gave a game as it signed in, from its log; 0 when none is there.
unsigned long signedInUid(const std::string& log) {
    std::smatch found;
    if (!std::regex_search(log, found, std::regex(R"re(Receive: \{"f":"RegisterExternal","args":\{"uid":(\d+))re"))) return 0;
    return std::stoul(found[1]);
}

// The result line a game logged as its battle ended, empty when none.
std::string resultLine(const std::string& log) {
    const auto at = log.find("BattleResult: won:");
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

// How many gems the player of that user id matched, by the result its device sent the game
// server as the battle ended; -1 when the log holds none.
int gemsMatchedBy(const std::string& log, unsigned long uid) {
    const auto sent = log.find("send: {\"f\":\"GameEnd\"");
    if (sent == std::string::npos) return -1;
    const auto player = log.find("\"userID\":" + std::to_string(uid) + ",", sent);
    const std::string key = "\"gems-matched\":{\"sum\":";
    const auto matched = player == std::string::npos ? player : log.find(key, player);
    if (matched == std::string::npos) return -1;
    return std::atoi(log.c_str() + matched + key.size());
}

TEST(GameProgramRun, TwoWindowsFindEachOtherThroughQuickFightAndTheOneWhoConcedesLoses) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps.sh installs them)";
    TempFolder scratch;
    const fs::path out = scratch.path();
    // One server on free ports; both games are given them, so both find it (and neither starts
    // one of its own).
    const LocalGamePorts ports = LocalGamePorts::pick();
    std::vector<std::string> serverArguments = {"--database", (out / "vortalis.sqlite").string(), "--log-level", "info",
                                                // Two people meet here: a slow second window must not find the first playing a bot.
                                                "--bot-wait", "0"};
    for (const std::string& argument : ports.serverArguments()) serverArguments.push_back(argument);
    Server server(serverArguments, out / "server.log");
    for (int i = 0; i < 200 && !LocalServerProcess::answersOn(ports.masterBalancer); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(LocalServerProcess::answersOn(ports.masterBalancer)) << textOf(out / "server.log");
    const std::string arguments = ports.gameArguments();

    const char* parts[] = {"first", "second"};
    std::atomic<int> running{2};
    int status[2] = {-1, -1};
    std::vector<std::thread> windows;
    std::vector<BoardQuestions> questions;
    for (int i = 0; i < 2; ++i) {
        fs::create_directories(out / parts[i]);
        questions.emplace_back(out / parts[i]);
    }
    for (int i = 0; i < 2; ++i) {
        const fs::path folder = out / parts[i];
        const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash " + repositoryRoot() +
                                    "tests/src/pvp_window_test.sh " + LocalFolders::buildRoot() + "/src/vortalis " +
                                    folder.string() + " " + out.string() + " " + parts[i] + arguments + " >" +
                                    folder.string() + "/xvfb.log 2>&1";
        windows.emplace_back([&, command, i] {
            status[i] = std::system(command.c_str());
            --running;
        });
        // xvfb-run picks its display by looking for a free one: two started at once may pick
        // the same. The second starts once the first's display is taken.
        for (int wait = 0; i == 0 && wait < 200 && !fs::exists(folder / "game.log"); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    while (running > 0) {
        for (auto& question : questions) question.answerWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (auto& window : windows) window.join();
    // Kept beside the build for a look by eye, whatever the outcome.
    const fs::path kept = LocalFolders::buildRoot() + "/pvp-window-test";
    for (const char* part : parts) {
        fs::create_directories(kept / part);
        for (const auto& entry : fs::directory_iterator(out / part))
            if (entry.path().extension() == ".png" || entry.path().extension() == ".log")
                fs::copy_file(entry.path(), kept / part / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    fs::copy_file(out / "server.log", kept / "server.log", fs::copy_options::overwrite_existing);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(status[i], 0) << parts[i] << ": " << textOf(out / parts[i] / "failure.txt") << questions[i].describe()
                                << "see " << kept.string();
    // Two accounts, one battle between them: the window that swapped conceded, each saw its
    // own side of the concession, and the server's replay took every record and names the same
    // winner.
    const bool firstConceded = textOf(out / "first" / "swapper.txt").starts_with("yes");
    const fs::path conceded = out / parts[firstConceded ? 0 : 1], stayed = out / parts[firstConceded ? 1 : 0];
    ASSERT_TRUE(textOf(stayed / "swapper.txt").starts_with("no"));
    const std::string stayLog = textOf(stayed / "game.log"), leaveLog = textOf(conceded / "game.log");
    const unsigned long winner = signedInUid(stayLog), loser = signedInUid(leaveLog);
    ASSERT_NE(winner, 0u);
    ASSERT_NE(loser, 0u);
    EXPECT_NE(winner, loser);
    const std::string won = resultLine(stayLog), lost = resultLine(leaveLog);
    EXPECT_EQ(won.rfind("BattleResult: won:true concede:true opponentLeft:false", 0), 0u) << won;
    EXPECT_EQ(lost.rfind("BattleResult: won:false concede:true opponentLeft:false", 0), 0u) << lost;
    for (const std::string& result : {won, lost}) EXPECT_NE(result.find(" pvp:true"), std::string::npos) << result;
    std::smatch ended;
    const std::string serverLog = textOf(out / "server.log");
    EXPECT_EQ(serverLog.find("forfeits"), std::string::npos) << serverLog;
    ASSERT_TRUE(std::regex_search(serverLog, ended, std::regex(R"(room \d+ ended: winner (\d+))"))) << serverLog;
    EXPECT_EQ(std::stoul(ended[1]), winner) << serverLog;
    // One of them swapped on its turn, by real clicks, and the board took it: the board's
    // picture changed, or (when the gems that fell in happened to match the ones the line took,
    // and the picture is as before but for the swapped-in gem) the swapper's device counted the
    // line it matched.
    EXPECT_TRUE(questions[0].moved || questions[1].moved || gemsMatchedBy(leaveLog, loser) >= 3)
        << "matched: " << gemsMatchedBy(leaveLog, loser);
    // The pictures: each preparation screen with its green ready button and the hero standing
    // in the middle, each battle's board full of gems; the settings popup over the conceding
    // player's battle, its red concede button at the bottom left, then the question with its
    // green OK at the bottom right; each result with its green OK.
    std::string error;
    for (const char* part : parts) {
        SCOPED_TRACE(part);
        const auto preparation = engine::PngFile::load((out / part / "preparation.png").string(), &error);
        const auto battle = engine::PngFile::load((out / part / "battle.png").string(), &error);
        ASSERT_EQ(preparation.width, 1280) << error;
        ASSERT_EQ(battle.width, 1280) << error;
        const Rgba ready = pixelAt(preparation, 1140, 668);
        EXPECT_GT(ready.g, ready.r + 40);
        EXPECT_GT(ready.g, ready.b + 40);
        EXPECT_GT(distinctColours(preparation, 520, 200, 680, 560), 60u) << "no hero drawn on the preparation screen";
        EXPECT_GT(distinctColours(battle, 370, 120, 910, 660), 200u) << "no gems on the board";
    }
    const auto settings = engine::PngFile::load((conceded / "settings.png").string(), &error);
    ASSERT_EQ(settings.width, 1280) << error;
    const Rgba concede = pixelAt(settings, 60, 673);
    EXPECT_GT(concede.r, concede.g + 60);
    for (const fs::path& shot : {conceded / "concede.png", conceded / "result.png", stayed / "result.png"}) {
        SCOPED_TRACE(shot.string());
        const auto picture = engine::PngFile::load(shot.string(), &error);
        ASSERT_EQ(picture.width, 1280) << error;
        const Rgba ok = pixelAt(picture, 1188, 672);
        EXPECT_GT(ok.g, ok.r + 40);
    }
}

}  // namespace
}  // namespace vortalis::test
