/*
 * Filters log lines by one process-wide level, then hands each to the sink if one is set, or else
 * prints it to standard error with a UTC time and the level's name.
 */
#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace vortalis::server {

namespace {

LogLevel currentLevel = LogLevel::Info;
ServerLog::Sink currentSink;

}  // namespace

void ServerLog::setLevel(LogLevel level) { currentLevel = level; }
LogLevel ServerLog::level() { return currentLevel; }
void ServerLog::setSink(Sink sink) { currentSink = std::move(sink); }

const char* ServerLog::name(LogLevel level) {
    switch (level) {
        case LogLevel::Error: return "error";
        case LogLevel::Warning: return "warning";
        case LogLevel::Info: return "info";
        case LogLevel::Debug: return "debug";
    }
    return "info";
}

// The match is exact and in lower case; on failure the caller's level stays as it was.
bool ServerLog::parseLevel(std::string_view text, LogLevel& level) {
    for (const LogLevel candidate : {LogLevel::Error, LogLevel::Warning, LogLevel::Info, LogLevel::Debug}) {
        if (text == name(candidate)) {
            level = candidate;
            return true;
        }
    }
    return false;
}

void ServerLog::write(LogLevel level, std::string_view line) {
    // A higher number is less severe: at Info (2), Debug (3) is dropped.
    if (static_cast<int>(level) > static_cast<int>(currentLevel)) return;
    if (currentSink) {
        currentSink(level, line);
        return;
    }
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "%s %s %.*s\n", stamp, name(level), static_cast<int>(line.size()), line.data());
}

}  // namespace vortalis::server
