#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// The program's one logging facility. A line that passes the level mask goes to the debug
// output (bare text), to the in-app debug console on its channel (with the run-time stamp) and,
// for plain lines, to the log writer. Warnings, errors and failed assertions are followed by the
// debug-info stack, the context a caller pushed around a risky piece of work.
//
// Text that lands inside an HTML line of the in-app console is escaped, so logged data can never
// add markup of its own; values of secret-looking keys in the debug-info stack print as "***".
class Debug {
public:
    Debug() = delete;

    // Raised by error() and a failed assert while raise-on-error is on; what() is the text.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // One line of debug output, without its line break.
    using OutputSink = std::function<void(std::string_view line)>;

    static constexpr int LOG_LEVEL_VERBOSE = 1;
    static constexpr int LOG_LEVEL_INFO = 2;
    static constexpr int LOG_LEVEL_NORMAL = 4;
    static constexpr int LOG_LEVEL_IMPORTANT = 8;
    static constexpr int LOG_LEVEL_CRITICAL = 16;

    static constexpr int LOG_ENABLE_GLOBAL = 31;
    static constexpr int LOG_ENABLE_ALL = 2147483647;
    static constexpr int LOG_DISABLE_ALL = 0;
    static constexpr int INITIAL_LOG_LEVEL = LOG_LEVEL_NORMAL | LOG_LEVEL_IMPORTANT | LOG_LEVEL_CRITICAL;

    struct InfoEntry {
        std::string name;
        engine::Value value;
    };
    // Everything the facility keeps: its switches, the debug-info stack and the output.
    struct State {
        int mask = INITIAL_LOG_LEVEL;
        bool toConsole = true;
        bool toInAppConsole = true;
        bool throwOnError = false;
        std::vector<InfoEntry> info;
        OutputSink sink;
    };
    // Puts `other` in place of the facility's state and hands back the one that was there: a
    // battle that logs on its own terms keeps its state apart from the program's.
    static void exchangeState(State& other) noexcept;

    static constexpr bool LOG_DONT_THROW_ERROR = false;
    static constexpr bool LOG_ALLOW_THROW_ERROR = true;

    static constexpr std::string_view LOG_CHANNEL_DEFAULT = "default";
    static constexpr std::string_view LOG_CHANNEL_TRACKING = "tracking";
    static constexpr std::string_view LOG_CHANNEL_MULTIPLAYER = "multiplayer";
    static constexpr std::string_view LOG_CHANNEL_AI = "AI";
    static constexpr std::string_view LOG_CHANNEL_TRIAL = "trial";
    static constexpr std::string_view LOG_CHANNEL_SMARTFOX = "smartFox";
    static constexpr std::string_view LOG_CHANNEL_RESOURCE_MANAGER = "RM";
    static constexpr std::string_view LOG_CHANNEL_ACCOUNT = "Account";
    static constexpr std::string_view LOG_CHANNEL_ASSETS = "assets";
    static constexpr std::string_view LOG_CHANNEL_RESORCES = "resorces";
    static constexpr std::string_view LOG_CHANNEL_PVP = "pvp";
    static constexpr std::string_view LOG_CHANNEL_USER_INTERACTION = "UserIA";
    static constexpr std::string_view LOG_CHANNEL_REMOTING = "remote";
    static constexpr std::string_view LOG_CHANNEL_LOGIN = "login";
    static constexpr std::string_view LOG_CHANNEL_REMOTING_RAW = "RAWremote";
    static constexpr std::string_view LOG_CHANNEL_STATE_MACHINES = "SM";
    static constexpr std::string_view LOG_CHANNEL_QUEST = "quest";
    static constexpr std::string_view LOG_CHANNEL_VIRAL = "viral";
    static constexpr std::string_view LOG_CHANNEL_VALIDATION = "validation";
    static constexpr std::string_view LOG_CHANNEL_MINIGAME = "minigame";
    static constexpr std::string_view LOG_CHANNEL_OPEN_GRAPH = "openGraph";
    static constexpr std::string_view LOG_CHANNEL_RAND = "rand";
    static constexpr std::string_view LOG_CHANNEL_FRIENDS = "friends";
    static constexpr std::string_view LOG_CHANNEL_TUTORIAL = "tutorial";
    static constexpr std::string_view LOG_CHANNEL_SOUNDS = "sounds";
    static constexpr std::string_view LOG_CHANNEL_MONETIZATION = "$$$";
    static constexpr std::string_view LOG_CHANNEL_STRINGS = "strings";
    static constexpr std::string_view LOG_CHANNEL_ELO = "elo";
    static constexpr std::string_view LOG_CHANNEL_METRIC = "metric";
    static constexpr std::string_view LOG_CHANNEL_NOTIFICATIONS = "notificaitons";
    static constexpr std::string_view LOG_CHANNEL_FACEBOOK = "FB";
    static constexpr std::string_view LOG_CHANNEL_GAME_CENTER = "gameCenter";
    static constexpr std::string_view LOG_CHANNEL_GOOGLE_PLAY = "googlePlay";
    static constexpr std::string_view LOG_CHANNEL_LOGIN_RESPONSE = "loginResonse";
    static constexpr std::string_view LOG_CHANNEL_STEAM = "steam";
    static constexpr std::string_view LOG_CHANNEL_IAP = "IAP";
    // Every warning lands here, every error and failed assertion on the next one.
    static constexpr std::string_view LOG_CHANNEL_WARNINGS = "warnings";
    static constexpr std::string_view LOG_CHANNEL_ERRORS = "errors";

    // In-app console priorities: the console ranks warnings and errors above coloured lines.
    static constexpr int HTML_PRIORITY_ALERT = 0;
    static constexpr int HTML_PRIORITY_CLASSED = 2;

    static void log(std::string_view text, std::string_view channel = LOG_CHANNEL_DEFAULT,
                    int logLevel = LOG_LEVEL_NORMAL);
    // An empty class writes exactly the line that log() would.
    static void logHtml(std::string_view text, std::string_view htmlClass,
                        std::string_view channel = LOG_CHANNEL_DEFAULT, int logLevel = LOG_LEVEL_NORMAL);
    static void tagedLog(std::string_view tag, std::string_view text, std::string_view channel = "",
                         int logLevel = LOG_LEVEL_NORMAL);
    static void warning(std::string_view text, int logLevel = LOG_LEVEL_IMPORTANT);
    static void tagedWarning(std::string_view tag, std::string_view text, int logLevel = LOG_LEVEL_IMPORTANT);
    static void error(std::string_view text, int logLevel = LOG_LEVEL_CRITICAL,
                      bool allowThrowError = LOG_ALLOW_THROW_ERROR);
    // A false condition is reported whatever the mask holds. <cassert>'s macro of the same name
    // shadows a plain call wherever that header is included; call it as (Debug::assert)(...).
    static void(assert)(bool condition, std::string_view description, bool allowThrowError = LOG_ALLOW_THROW_ERROR);

    // The values are kept as they are and turned into text only when printed.
    static void pushInfo(std::string name, engine::Value value);
    // Removes the last count entries; 0 or less removes nothing.
    static void popInfo(int count = 1);
    static void cleanInfo();
    // "" for an empty stack, else "Additional data:" and one "'name': 'value'" line per entry.
    static std::string dumpInfoToString();

    static int logLevel();
    static void logLevel(int mask);
    // Whether a line of that level passes the mask. A line on a hot path whose text costs (a
    // number printed, a record written out) is built only then: headless battles, benchmarks
    // and the server's replays drop the normal level.
    static bool shows(int logLevel = LOG_LEVEL_NORMAL);
    static bool logToConsole();
    static void logToConsole(bool on);
    static bool logToInAppConsole();
    static void logToInAppConsole(bool on);
    static bool throwExceptionOnError();
    static void throwExceptionOnError(bool on);

    // Where debug output goes; stderr by default, nullptr restores it.
    static void setOutput(OutputSink sink);
    // Writes one line of debug output whatever the switches say (the runtime's trace).
    static void writeToDebugOutput(std::string_view line);

    // Back to the state at program start: initial settings, empty stack, stderr output.
    static void reset();
};

}  // namespace vortalis
