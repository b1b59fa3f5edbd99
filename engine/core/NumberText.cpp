/*
 * Converts doubles to text and back, and wraps them to 32-bit integers. The two floating-point
 * parsers take off blanks and sign themselves, let decimalPrefixLength measure the literal and
 * give just that stretch to parseDecimal; they differ in whether text after the number is refused
 * or ignored. The integer parser accumulates its digits on its own, and format works from the
 * digits and exponent that std::to_chars yields.
 */
#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine::NumberText {

namespace {
bool isBlank(char c) {
    // The runtime's white space that matters in data: blanks, tabs, line ends, form feeds.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimStart(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    return text.substr(i);
}

std::string_view trim(std::string_view text) {
    text = trimStart(text);
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
    // The -1 of a character that is no digit passes this test too; 'g' has the value 16 and is
    // refused in base 16.
    return v < base ? v : -1;
}

// Length of the longest prefix of text that is a decimal literal: digits, optional point and
// digits (at least one digit overall), optional exponent. 0 when there is none.
std::size_t decimalPrefixLength(std::string_view text) {
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        std::size_t j = i + 1;
        std::size_t fraction = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++fraction;
        // A point needs a digit on at least one side: "5." and ".5" both measure 2, a lone "."
        // measures 0.
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++expDigits;
        // An exponent without digits is not part of the number: "2e+" measures 1, just the "2".
        if (expDigits > 0) i = j;
    }
    return i;
}

// Expects a literal already measured by decimalPrefixLength, without its sign: from_chars does not
// accept a leading plus.
double parseDecimal(std::string_view literal) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on overflow or underflow; strtod knows which.
        return std::strtod(std::string(literal).c_str(), nullptr);
    }
    (void)ptr;
    return value;
}

constexpr std::string_view INFINITY_WORD = "Infinity";
}  // namespace

std::string format(double n) {
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    if (n == 0) return "0";  // also -0

    // Shortest round-trip digits and exponent, then laid out the way the runtime does.
    char buffer[64];
    // 1500 comes out as "1.5e+03", which gives the digits "15", exponent 3 and point 4.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, n, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars reads a minus but not a plus, so only the plus is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    const int k = static_cast<int>(digits.size());
    const int point = exponent + 1;  // position of the decimal point relative to the digits
    std::string out = negative ? "-" : "";
    // Whole numbers, filled up with zeros: digits "15" with point 4 give "1500". 1e21 has point 22
    // and falls through to the exponent form.
    if (k <= point && point <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(point - k), '0');
    } else if (0 < point && point <= 21) {
        // The point falls inside the digits: 12.5 has digits "125" and point 2.
        out += digits.substr(0, static_cast<std::size_t>(point));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(point));
    } else if (-6 < point && point <= 0) {
        // 0.00015 has digits "15" and point -3, so three zeros go in between. 1e-6 (point -5) is
        // the smallest power of ten written this way.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += point - 1 >= 0 ? '+' : '-';
        // Printed anew from the number because to_chars pads the exponent to two digits: 1e-7 must
        // not become "1e-07".
        out += std::to_string(std::abs(point - 1));
    }
    return out;
}

// Blank text counts as 0, and anything left over after the number makes the result NaN: "12px" is
// NaN here but 12 in parseLeadingFloat.
double parseWhole(std::string_view text) {
    text = trim(text);
    if (text.empty()) return 0;
    // Tested before the sign is taken off, so "-0x10" is NaN; a bare "0x" is too, as only its "0"
    // measures as decimal.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        double value = 0;
        for (char c : text.substr(2)) {
            int d = digitValue(c, 16);
            if (d < 0) return std::numeric_limits<double>::quiet_NaN();
            // Accumulated as a double, so long hex text loses precision above 2^53 instead of
            // wrapping.
            value = value * 16 + d;
        }
        return value;
    }
    double sign = 1;
    std::string_view body = text;
    if (body[0] == '+' || body[0] == '-') {
        sign = body[0] == '-' ? -1 : 1;
        body.remove_prefix(1);
    }
    if (body == INFINITY_WORD) return sign * std::numeric_limits<double>::infinity();
    std::size_t length = decimalPrefixLength(body);
    if (length == 0 || length != body.size()) return std::numeric_limits<double>::quiet_NaN();
    return sign * parseDecimal(body);
}

std::int32_t parseLeadingInt(std::string_view text) {
    text = trimStart(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // Here the sign is already gone, so "-0x10" gives -16. A bare "0x" leaves no digits and ends
    // as 0.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Accumulate modulo 2^32 in unsigned arithmetic: the wrap is what the field keeps.
    std::uint32_t value = 0;
    bool any = false;
    for (char c : text) {
        int d = digitValue(c, base);
        if (d < 0) break;
        // "4294967295" fills all 32 bits and is returned as -1.
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
        any = true;
    }
    if (!any) return 0;
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

double parseLeadingFloat(std::string_view text) {
    text = trimStart(text);
    double sign = 1;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        sign = body[0] == '-' ? -1 : 1;
        body.remove_prefix(1);
    }
    // Only the start has to match; whatever follows the word is ignored.
    if (body.substr(0, INFINITY_WORD.size()) == INFINITY_WORD) return sign * std::numeric_limits<double>::infinity();
    std::size_t length = decimalPrefixLength(body);
    if (length == 0) return std::numeric_limits<double>::quiet_NaN();
    // Multiplying by the sign, rather than subtracting from zero, lets "-0" keep its negative
    // zero.
    return sign * parseDecimal(body.substr(0, length));
}

std::uint32_t toUint32(double n) noexcept {
    // Converting NaN or an infinity to an integer type is undefined, so both become 0 first.
    if (!std::isfinite(n)) return 0;
    double truncated = std::trunc(n);
    double wrapped = std::fmod(truncated, 4294967296.0);  // exact for every finite double
    // fmod keeps the sign of its first operand: -1 stays -1 and is lifted to 4294967295, within
    // the range the cast needs.
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<std::uint32_t>(wrapped);
}

// The upper half of the unsigned range becomes negative: 2147483648 turns into -2147483648.
std::int32_t toInt32(double n) noexcept { return static_cast<std::int32_t>(toUint32(n)); }

}  // namespace engine::NumberText
