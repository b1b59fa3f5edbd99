/*
 * Converts bytes to lower-case hexadecimal text and back, with digitValue as the one test of a
 * digit that decode uses for both halves of a pair.
 */
#include "engine/crypto/Hex.h"

namespace engine::Hex {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string encode(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The unsigned type matters: as a signed char, 0xAF would be negative and b >> 4 would index
    // before the table.
    for (unsigned char b : bytes) {
        out.push_back(DIGITS[b >> 4]);
        out.push_back(DIGITS[b & 0x0f]);
    }
    return out;
}

CodingResult decode(std::string_view text) {
    if (text.size() % 2 != 0)
        return CodingResult::failure("hexadecimal text has an odd number of digits (" + std::to_string(text.size()) + ")",
                                     text.size());
    std::string out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            // The first bad digit is the one reported: "zz" gives offset 0, "1g" gives offset 1.
            const std::size_t at = high < 0 ? i : i + 1;
            return CodingResult::failure("not a hexadecimal digit at offset " + std::to_string(at), at);
        }
        out.push_back(static_cast<char>((high << 4) | low));
    }
    return CodingResult::success(std::move(out));
}

}  // namespace engine::Hex
