#pragma once

// Whether a text field shows its whole text: a box too small for the text drops the lines that
// do not fit, so a clipped text lays out no glyph for its last word.

#include <vector>

#include "engine/text/TextField.h"
#include "engine/text/Utf8.h"

namespace vortalis::test {

inline bool isBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

inline bool showsWholeText(const engine::TextField& field) {
    std::vector<char32_t> codePoints;
    engine::Utf8::decode(field.text(), codePoints);
    std::size_t last = codePoints.size();
    while (last > 0 && isBlank(codePoints[last - 1])) --last;
    if (last == 0) return true;
    const auto& glyphs = field.layout().glyphs;
    return !glyphs.empty() && glyphs.back().codePoint == last - 1;
}

}  // namespace vortalis::test
