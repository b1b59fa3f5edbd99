/*
 * Reads two small text formats for the console by scanning string views. ConsoleStyleSheet::parse
 * collects class rules into a map, handing each accepted rule's body to applyDeclarations and its
 * colours to parseColor. ConsoleHtmlLine::parse reduces a log line to plain text with decodeEntity
 * and takes a class name with classOf, which a caller can look up through find. Input that does
 * not parse is skipped or kept as literal text, and no error is reported.
 */
#include "engine/ui/console/ConsoleStyleSheet.h"

#include <cctype>
#include <optional>

#include "engine/ui/input/TextEditBuffer.h"

namespace engine {

namespace {
// The casts to unsigned char matter because the ctype functions are undefined for negative char
// values.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives nothing for a missing '#', another length or a digit that is not hexadecimal, so the
// caller keeps the colour it had.
std::optional<std::uint32_t> parseColor(std::string_view value) {
    value = trim(value);
    if (value.empty() || value.front() != '#') return std::nullopt;
    value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 3) return std::nullopt;
    std::uint32_t color = 0;
    for (char c : value) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const std::uint32_t digit = std::isdigit(static_cast<unsigned char>(c))
                                        ? static_cast<std::uint32_t>(c - '0')
                                        : static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        // Three-digit colours double each digit: #f80 grows from 0xFF to 0xFF88 to 0xFF8800.
        color = value.size() == 6 ? (color << 4) | digit : (color << 8) | (digit << 4) | digit;
    }
    return color;
}

// Declarations apply in order, so a later valid colour replaces an earlier one. The last one needs
// no semicolon, and bold and italic can be switched on but not off.
void applyDeclarations(std::string_view body, ConsoleStyleSheet::Style& style) {
    while (!body.empty()) {
        const std::size_t end = body.find(';');
        const std::string_view declaration = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string property = lower(trim(declaration.substr(0, colon)));
        const std::string value = lower(trim(declaration.substr(colon + 1)));
        if (property == "color") {
            if (auto color = parseColor(value)) style.color = *color;
        } else if (property == "font-style" || property == "font-weight") {
            // Either property accepts either word, so "font-style:bold" works like
            // "font-weight:bold".
            if (value == "italic") style.italic = true;
            if (value == "bold") style.bold = true;
        }
    }
}

// Decodes one entity at the start of `text` ("&amp;" ...); returns its length, 0 for none.
std::size_t decodeEntity(std::string_view text, std::string& out) {
    const std::size_t end = text.find(';');
    // The text starts with '&', so a found semicolon is at index 1 or later. The limit stops a
    // distant semicolon from turning a plain '&' into an entity, yet leaves room for #x10FFFF,
    // whose semicolon is at index 9.
    if (end == std::string_view::npos || end > 10) return 0;
    const std::string_view name = text.substr(1, end - 1);
    if (name == "amp") out += '&';
    else if (name == "lt") out += '<';
    else if (name == "gt") out += '>';
    else if (name == "quot") out += '"';
    else if (name == "apos") out += '\'';
    else if (name == "nbsp") out += ' ';
    else if (name.size() > 1 && name.front() == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        std::uint32_t code = 0;
        for (char c : digits) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : hex && std::isxdigit(static_cast<unsigned char>(c))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
            // Checked before the multiplication: code is then at most 0x10FFFF, and 16 times that
            // plus 15 still fits 32 bits.
            if (digit < 0 || code > 0x10FFFF) return 0;
            code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        }
        // Zero, surrogates and values beyond Unicode are refused, and the caller then keeps the
        // '&' as text.
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
        out += TextEditBuffer::encode(std::u32string(1, static_cast<char32_t>(code)));
    } else {
        return 0;
    }
    return end + 1;
}

// The value of class='x' or class="x" inside a start tag.
std::string classOf(std::string_view tag) {
    const std::string lowered = lower(tag);
    const std::size_t at = lowered.find("class=");
    if (at == std::string::npos) return {};
    // Lowering changes no length, so the offset found in the lowered copy fits the original, from
    // which the class name keeps its letter case.
    std::string_view rest = tag.substr(at + 6);
    if (rest.empty()) return {};
    const char quote = rest.front();
    if (quote == '\'' || quote == '"') {
        rest.remove_prefix(1);
        // Without a closing quote, find gives npos and the rest of the tag is taken.
        return std::string(rest.substr(0, rest.find(quote)));
    }
    return std::string(rest.substr(0, rest.find_first_of(" >/")));
}
}  // namespace

ConsoleStyleSheet ConsoleStyleSheet::parse(std::string_view css) {
    ConsoleStyleSheet sheet;
    while (!css.empty()) {
        const std::size_t open = css.find('{');
        if (open == std::string_view::npos) break;
        const std::size_t close = css.find('}', open);
        if (close == std::string_view::npos) break;
        // The selector is all the text since the previous closing brace, so a selector list or a
        // comment in front of the class makes the checks below drop the rule.
        const std::string_view selector = trim(css.substr(0, open));
        const std::string_view body = css.substr(open + 1, close - open - 1);
        // Advancing before the checks lets a skipped rule be left behind instead of being read
        // again.
        css.remove_prefix(close + 1);
        if (selector.size() < 2 || selector.front() != '.') continue;
        const std::string_view name = selector.substr(1);
        bool plain = true;
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) plain = false;
        if (!plain) continue;
        // A repeated class reuses its entry, so later rules build on earlier ones. A rule with
        // nothing usable still creates an entry with the default style.
        Style& style = sheet._styles[std::string(name)];
        applyDeclarations(body, style);
    }
    return sheet;
}

const ConsoleStyleSheet::Style* ConsoleStyleSheet::find(std::string_view className) const {
    const auto found = _styles.find(className);
    return found == _styles.end() ? nullptr : &found->second;
}

ConsoleHtmlLine ConsoleHtmlLine::parse(std::string_view html) {
    ConsoleHtmlLine line;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) {  // a lone '<' is text
                line.text += c;
                ++i;
                continue;
            }
            const std::string_view tag = html.substr(i + 1, end - i - 1);
            // Cutting at a blank or slash makes "br/" read as "br", while a closing tag gets an
            // empty name and is simply removed.
            const std::string name = lower(tag.substr(0, tag.find_first_of(" /")));
            if (name == "br") line.text += '\n';
            if (name == "span" && line.className.empty()) line.className = classOf(tag);
            i = end + 1;
        } else if (c == '&') {
            // The decoder appends to the text itself and appends nothing when it returns 0, so the
            // '&' can then be copied as it stands.
            const std::size_t used = decodeEntity(html.substr(i), line.text);
            if (used == 0) {
                line.text += c;
                ++i;
            } else {
                i += used;
            }
        } else {
            line.text += c;
            ++i;
        }
    }
    return line;
}

}  // namespace engine
