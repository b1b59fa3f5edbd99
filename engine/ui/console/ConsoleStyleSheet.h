#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

// The looks of the span classes of HTML log lines, read from a style-sheet text of rules such
// as ".error {color:#ff0000;font-style:bold}". Only class selectors are read; of the
// properties, "color" (#rrggbb or #rgb) and "font-style" / "font-weight" (italic, bold) are
// used, the rest ignored. A malformed rule is skipped and the rules after it still count.
class ConsoleStyleSheet {
public:
    struct Style {
        std::uint32_t color = 0xFFFFFF;
        bool bold = false;
        bool italic = false;
        bool operator==(const Style&) const = default;
    };

    static ConsoleStyleSheet parse(std::string_view css);

    // The style of a class, or null when the sheet has none.
    const Style* find(std::string_view className) const;
    std::size_t size() const { return _styles.size(); }

private:
    std::map<std::string, Style, std::less<>> _styles;
};

// One HTML log line taken apart for showing: the text with tags removed and entities
// decoded, and the class of the first span that carries one (empty when none).
struct ConsoleHtmlLine {
    std::string text;
    std::string className;

    static ConsoleHtmlLine parse(std::string_view html);
};

}  // namespace engine
