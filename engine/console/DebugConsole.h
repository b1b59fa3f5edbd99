#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"

namespace engine {

// The in-app debug console's log: lines grouped by named channel, plain or HTML, oldest dropped
// once the line limit is reached. It accepts lines at any time, whether or not a panel shows it
// yet, and keeps them for whoever shows or submits the log later. HTML lines arrive ready-made;
// whoever builds one escapes the text it embeds (engine/console/HtmlEscape.h).
class DebugConsole : public Singleton<DebugConsole> {
public:
    struct Line {
        std::string channel;
        std::string text;
        bool html = false;
        int priority = 0;  // HTML lines only; lower ranks higher

        bool operator==(const Line&) const = default;
    };

    static constexpr std::size_t DEFAULT_MAX_LINES = 10000;

    // instance(): the process-wide console that the logger writes to; resetInstance() forgets
    // it, and the next instance() starts empty.

    DebugConsole() = default;

    void addLine(std::string_view channel, std::string_view text);
    void addHtmlLine(std::string_view channel, std::string_view html, int priority);

    // The limit covers all channels together; lowering it drops the oldest lines at once.
    void setMaxLines(std::size_t maxLines);
    std::size_t maxLines() const { return _maxLines; }

    // Every kept line, oldest first.
    const std::deque<Line>& lines() const { return _lines; }
    std::vector<Line> linesOf(std::string_view channel) const;
    // Channel names in the order of their first kept line.
    std::vector<std::string> channels() const;
    // The whole kept log as one text: each line's text followed by a line break, oldest first.
    std::string wholeLog() const;
    void clear() { _lines.clear(); }

private:
    void append(Line line);

    std::deque<Line> _lines;
    std::size_t _maxLines = DEFAULT_MAX_LINES;
};

}  // namespace engine
