#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vortalis::server {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// The server's log: one line per event with its level, to standard error unless a sink is set
// (tests capture it). Lines below the set level are dropped. Callers never put a password,
// token or key into a line: message contents go through engine::net::maskedForLog first.
class ServerLog {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // nullptr restores standard error.
    static void setSink(Sink sink);
    static void write(LogLevel level, std::string_view line);
    static void error(std::string_view line) { write(LogLevel::Error, line); }
    static void warning(std::string_view line) { write(LogLevel::Warning, line); }
    static void info(std::string_view line) { write(LogLevel::Info, line); }
    static void debug(std::string_view line) { write(LogLevel::Debug, line); }

    // "error", "warning", "info" or "debug".
    static bool parseLevel(std::string_view text, LogLevel& level);
    static const char* name(LogLevel level);
};

}  // namespace vortalis::server
