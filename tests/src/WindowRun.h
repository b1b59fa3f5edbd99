#pragma once

// Running the real game in a window on a virtual X display, driven by a script of real input
// events (window_steps.sh), for the window tests.

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "config/LocalFolders.h"
#include "support/LocalGamePorts.h"
#include "support/RepositoryRoot.h"

namespace vortalis::test {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline std::string gameExecutable() { return LocalFolders::buildRoot() + "/src/vortalis"; }

// A game and the server it starts on ports of their own (window tests running side by side
// would otherwise share one server, or stop the other's), logging its frame rate.
inline std::string gameArguments() { return LocalGamePorts::pick().gameArguments() + " --log-frame-rate"; }

inline bool windowToolsInstalled() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

// Runs tests/src/SCRIPT on a 1280 x 720 virtual display with the game, its scratch folder `out`
// and ports of its own; `whileRunning` is called every 50 ms until the script ends (to answer
// its questions); `environment` ("NAME=value ...", quoted as the shell reads it) chooses among
// a script's cases. Then keeps the pictures and logs beside the build, in KEPT, for a look by
// eye whatever the outcome. Gives the script's exit status.
inline int runWindowScript(const std::string& script, const std::string& out, const std::string& kept,
                           const std::function<void()>& whileRunning = {}, const std::string& environment = {}) {
    const std::string windowed = environment + " xvfb-run -a -s '-screen 0 1280x720x24' bash " + repositoryRoot() + "tests/src/" +
                                 script + " " + gameExecutable() + " " + out + gameArguments() + " >" + out +
                                 "/xvfb.log 2>&1";
    std::atomic<bool> finished{false};
    int status = -1;
    std::thread running([&] {
        status = std::system(windowed.c_str());
        finished = true;
    });
    while (!finished) {
        if (whileRunning) whileRunning();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    running.join();
    const std::filesystem::path keptFolder = LocalFolders::buildRoot() + "/" + kept;
    std::filesystem::create_directories(keptFolder);
    for (const auto& entry : std::filesystem::directory_iterator(out))
        if (entry.path().extension() == ".png" || entry.path().extension() == ".log")
            std::filesystem::copy_file(entry.path(), keptFolder / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    return status;
}

}  // namespace vortalis::test
