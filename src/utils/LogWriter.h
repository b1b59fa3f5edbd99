#pragma once

#include <string_view>

#include "engine/core/Singleton.h"

namespace vortalis {

// The hook that receives the bare text of every plain log line. It keeps and writes nothing;
// it exists so that a build can route the log somewhere without touching the logger.
class LogWriter : public engine::Singleton<LogWriter> {
public:
    // Only instance() holds a token, so every other construction is refused.
    class Token {
        Token() = default;
        friend class LogWriter;
    };

    // Throws std::logic_error("Singleton!") without the token or while an instance lives.
    explicit LogWriter(const Token* token);
    ~LogWriter();
    LogWriter(const LogWriter&) = delete;
    LogWriter& operator=(const LogWriter&) = delete;

    // Created on first use, which also runs init().
    static LogWriter& instance();
    // Forgets the instance; the next instance() makes a new one.
    static void clean() { resetInstance(); }

    void init();
    void writeToLog(std::string_view text);
};

}  // namespace vortalis
