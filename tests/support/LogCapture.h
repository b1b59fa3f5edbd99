#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console/DebugConsole.h"
#include "utils/Debug.h"

namespace engine {
// Readable failure messages for console lines.
inline void PrintTo(const DebugConsole::Line& line, std::ostream* os) {
    *os << (line.html ? "html" : "plain") << " [" << line.channel << "] p" << line.priority << " \"" << line.text
        << "\"";
}
}  // namespace engine

namespace vortalis::test {

// Collects what Debug writes while it lives: the debug-output lines in order, and the in-app
// console (started empty). Debug's settings and the console are reset on both ends, so a test
// sees only its own lines.
class LogCapture {
public:
    LogCapture() {
        resetAll();
        Debug::setOutput([this](std::string_view line) { _output.emplace_back(line); });
    }
    ~LogCapture() { resetAll(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& output() const { return _output; }
    void clear() {
        _output.clear();
        engine::DebugConsole::instance().clear();
    }
    static engine::DebugConsole& console() { return engine::DebugConsole::instance(); }

    // Whether any debug-output line or console line contains the text.
    bool anywhereContains(std::string_view text) const {
        for (const auto& line : _output)
            if (line.find(text) != std::string::npos) return true;
        return console().wholeLog().find(text) != std::string::npos;
    }

    // How many debug-output lines contain the text.
    std::size_t count(std::string_view text) const {
        std::size_t lines = 0;
        for (const auto& line : _output) lines += line.find(text) != std::string::npos;
        return lines;
    }

private:
    static void resetAll() {
        Debug::reset();
        engine::DebugConsole::resetInstance();
    }

    std::vector<std::string> _output;
};

}  // namespace vortalis::test
