/*
 * Decodes UTF-8 in one pass: the lead byte gives the sequence length, its first data bits and the
 * smallest value that length may carry, and continuation bytes add six bits each. Invalid input
 * yields a replacement, and decoding resumes at the next byte that is not a continuation byte.
 */
#include "engine/text/Utf8.h"

namespace engine {

void Utf8::decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
            minimum = 0x10000;
        }
        // A length of 0 marks a stray continuation byte or an impossible lead. Comparing the
        // length with the end first keeps the loop inside the text.
        bool valid = length > 0 && i + std::size_t(length) <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = bytes[i + std::size_t(k)];
            if ((next & 0xC0) != 0x80) valid = false;
            // The bytes E2 82 AC build 0x2, 0x82, then 0x20AC.
            value = (value << 6) | (next & 0x3F);
        }
        valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        if (valid) {
            out.push_back(value);
            i += std::size_t(length);
        } else {
            out.push_back(REPLACEMENT);
            // Skip the lead and any continuation bytes that belonged to it.
            ++i;
            while (i < size && (bytes[i] & 0xC0) == 0x80) ++i;
        }
    }
}

}  // namespace engine
