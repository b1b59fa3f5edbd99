#pragma once

#include <string_view>
#include <vector>

namespace engine {

// UTF-8 text to code points for glyph lookup.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;
    // Appends the code points of `text` to `out` (cleared first). A malformed sequence, an
    // overlong form, a surrogate or a value past U+10FFFF gives one REPLACEMENT per bad byte
    // run, so broken text still lays out and never reads past the end.
    static void decode(std::string_view text, std::vector<char32_t>& out);
};

}  // namespace engine
