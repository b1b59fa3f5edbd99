#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vortalis {

// The program's command line. "--platform NAME", "--environment NAME" and "--settings FILE"
// (also written "--name=value"), "--help", and the developer's "--headless" run without a
// window; every other "--name=value" is a setting (AppSettings reads it). Anything else is
// refused with a message, so a mistyped option never passes unnoticed.
struct CommandLine {
    bool help = false;
    bool headless = false;
    // Headless: end the run with success once this scene is shown, or with failure when it is
    // not shown within the seconds of game time.
    std::optional<std::string> exitOnScene;
    double exitAfterSeconds = 30;
    // Windowed: F12 saves the window's picture to this PNG file.
    std::optional<std::string> screenshotPath;
    // Windowed ("--log-frame-rate"): every 5 s a line on the standard output with the frame
    // rate and the time a frame's work took, and a line for each frame over 50 ms with the time
    // of each of its phases.
    bool logFrameRate = false;
    // "--log-input": every touch that begins and every key pressed goes to the log.
    bool logInput = false;
    // The arguments for AppSettings::parseCommandLine, every option as "--name=value".
    std::vector<std::string> settings;
    // Empty when the line is fine.
    std::string error;

    static CommandLine parse(int argc, const char* const* argv);
    static std::string usage();
};

}  // namespace vortalis
