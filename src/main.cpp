/*
 * Turns the command line into a single run of the game and reports the outcome in the exit code: 0
 * for help, a finished run or a scene that was shown, 1 when the program cannot start or the
 * awaited scene does not appear in time, and 2 for a bad command line. A run that is not headless
 * has no time limit here, while both headless forms advance in steps of 1/60 s up to a limit of
 * game time.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameProgram.h"
#include "config/AppSettings.h"
#include "engine/core/CrashTrace.h"

int main(int argc, char** argv) {
    using namespace vortalis;
    engine::installCrashTrace();
    const CommandLine line = CommandLine::parse(argc, argv);
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n\n%s", line.error.c_str(), CommandLine::usage().c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    // argv[0] goes in first, so the settings start at index 1 as in an ordinary argument vector.
    // The pointers borrow the text of line.settings, which has to stay unchanged until the call
    // returns.
    std::vector<const char*> settings{argv[0]};
    for (const auto& setting : line.settings) settings.push_back(setting.c_str());
    AppSettings::parseCommandLine(static_cast<int>(settings.size()), settings.data());

    GameProgram::Config config;
    config.headless = line.headless;
    if (line.screenshotPath) config.screenshotPath = *line.screenshotPath;
    config.logFrameRate = line.logFrameRate;
    config.logInput = line.logInput;
    std::string error;
    auto program = GameProgram::create(config, &error);
    if (!program) {
        std::fprintf(stderr, "Vortalis cannot start: %s\n", error.c_str());
        return 1;
    }
    if (!line.headless) {
        program->run();
        return 0;
    }
    if (!line.exitOnScene) {
        // Headless without a goal: run until the game time runs out.
        program->runUntilScene("", line.exitAfterSeconds, 1.0 / 60, true);
        return 0;
    }
    if (program->runUntilScene(*line.exitOnScene, line.exitAfterSeconds, 1.0 / 60, true)) {
        std::fprintf(stdout, "Scene shown: %s\n", line.exitOnScene->c_str());
        return 0;
    }
    std::fprintf(stderr, "The scene \"%s\" was not shown within %g s of game time.\n", line.exitOnScene->c_str(),
                 line.exitAfterSeconds);
    return 1;
}
