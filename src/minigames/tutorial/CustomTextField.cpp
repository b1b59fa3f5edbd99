/*
 * Builds a text field in one format and turns a text with one marked run into plain text plus a
 * colour span. setMarkedText passes the text through parseMarkedText, which finds the tags by byte
 * position, reads the colour and then counts characters for the span. When a check fails, the raw
 * text comes back with a default span.
 */
#include "minigames/tutorial/CustomTextField.h"

#include <charconv>
#include <vector>

#include "engine/text/Utf8.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view OPEN = "<font";
constexpr std::string_view CLOSE = "</font>";
constexpr std::string_view COLOUR = "color='";

// Span indices count characters, while find and substr count bytes: "é" is two bytes in UTF-8 but
// one step here.
long codePoints(std::string_view text) {
    std::vector<char32_t> decoded;
    engine::Utf8::decode(text, decoded);
    return static_cast<long>(decoded.size());
}

}  // namespace

CustomTextField::CustomTextField(double width, double height, std::string text, std::string_view fontName,
                                 double fontSize, std::uint32_t colour, bool bold)
    : engine::TextField(width, height, std::move(text), [&] {
          engine::TextFormat format;
          format.font = std::string(fontName);
          format.size = fontSize;
          format.color = colour & 0xFFFFFF;
          format.bold = bold;
          return format;
      }()) {}

void CustomTextField::setTextColor(std::uint32_t colour, long start, long end) {
    // A negative start means no span, so the end is dropped with it.
    setColorSpan(engine::ColorSpan{colour, start, start < 0 ? -1 : end});
}

CustomTextField::Marked CustomTextField::parseMarkedText(std::string_view text) {
    const std::size_t open = text.find(OPEN);
    if (open == std::string_view::npos) return {std::string(text), {}};
    const std::size_t openEnd = text.find('>', open);
    // Searched from the opening tag's end, so an earlier closing tag is never paired with it.
    const std::size_t close = text.find(CLOSE, openEnd == std::string_view::npos ? open : openEnd);
    const std::size_t colourAt = text.substr(open, openEnd - open).find(COLOUR);
    std::uint32_t colour = 0;
    bool readable = openEnd != std::string_view::npos && close != std::string_view::npos &&
                    colourAt != std::string_view::npos;
    if (readable) {
        // Eight characters: "0x" and six hexadecimal digits.
        const std::string_view digits = text.substr(open + colourAt + COLOUR.size(), 8);
        readable = digits.size() == 8 && (digits.substr(0, 2) == "0x" || digits.substr(0, 2) == "0X");
        if (readable) {
            const auto [end, error] = std::from_chars(digits.data() + 2, digits.data() + 8, colour, 16);
            // from_chars stops without an error at the first bad digit: "0xFF00G0" fails only
            // because the end is not reached.
            readable = error == std::errc() && end == digits.data() + 8;
        }
    }
    if (!readable) {
        Debug::warning("A tutorial text's coloured words are not marked whole: " + std::string(text));
        return {std::string(text), {}};
    }
    std::string shown;
    shown.reserve(text.size());
    shown.append(text.substr(0, open));
    const std::string_view coloured = text.substr(openEnd + 1, close - openEnd - 1);
    shown.append(coloured);
    shown.append(text.substr(close + CLOSE.size()));
    const long start = codePoints(text.substr(0, open));
    // "Tap <font color='0xFF0000'>here</font> now" gives "Tap here now" with the span 4 to 8.
    return {std::move(shown), engine::ColorSpan{colour, start, start + codePoints(coloured)}};
}

void CustomTextField::setMarkedText(std::string_view text) {
    Marked marked = parseMarkedText(text);
    setColorSpan(marked.span);
    setText(std::move(marked.text));
}

}  // namespace vortalis
