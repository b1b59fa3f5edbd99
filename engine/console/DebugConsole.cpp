/*
 * Keeps the lines of all channels in one queue bounded by _maxLines. Both add methods go through
 * append(), which makes room by dropping the oldest line. The per-channel queries scan the queue
 * on each call and return copies.
 */
#include "engine/console/DebugConsole.h"

#include <algorithm>

namespace engine {

void DebugConsole::addLine(std::string_view channel, std::string_view text) {
    append(Line{std::string(channel), std::string(text), false, 0});
}

void DebugConsole::addHtmlLine(std::string_view channel, std::string_view html, int priority) {
    append(Line{std::string(channel), std::string(html), true, priority});
}

// A limit of 0 empties the log, and append() then discards new lines.
void DebugConsole::setMaxLines(std::size_t maxLines) {
    _maxLines = maxLines;
    while (_lines.size() > _maxLines) _lines.pop_front();
}

std::vector<DebugConsole::Line> DebugConsole::linesOf(std::string_view channel) const {
    std::vector<Line> out;
    for (const auto& line : _lines)
        if (line.channel == channel) out.push_back(line);
    return out;
}

std::vector<std::string> DebugConsole::channels() const {
    std::vector<std::string> out;
    for (const auto& line : _lines)
        if (std::find(out.begin(), out.end(), line.channel) == out.end()) out.push_back(line.channel);
    return out;
}

std::string DebugConsole::wholeLog() const {
    std::size_t size = 0;
    for (const auto& line : _lines) size += line.text.size() + 1;
    std::string out;
    out.reserve(size);
    for (const auto& line : _lines) {
        out += line.text;
        out += '\n';
    }
    return out;
}

void DebugConsole::append(Line line) {
    // Without this, a limit of 0 would pop from an empty queue.
    if (_maxLines == 0) return;
    // One pop is enough, because setMaxLines() has already trimmed any excess.
    if (_lines.size() >= _maxLines) _lines.pop_front();
    _lines.push_back(std::move(line));
}

}  // namespace engine
