#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/display/Rectangle.h"
#include "engine/text/TextFormat.h"

namespace engine {

class BitmapFont;
struct BitmapChar;

// A glyph picture placed in the box: its top-left corner and the factor from the font's
// native size to the laid-out size (the picture is `glyph->width * scale` wide).
struct GlyphPlacement {
    const BitmapChar* glyph = nullptr;
    double x = 0;
    double y = 0;
    double scale = 1;
    int line = 0;
    std::size_t codePoint = 0;  // the glyph's code point's index in the text
};

// Text laid out in a box of a bitmap font, readable without any display.
//
// Lines break at "\n", "\r" and "\r\n" and, with word wrap, at the last blank (space or tab)
// before a glyph that would pass the box's right edge; a word longer than a whole line is
// split before that glyph, and a glyph alone on a line stays even when wider than the box.
// Without word wrap, what passes the right edge is cut up to the next explicit break. Lines
// below the box are dropped, but the first line always stays. Trailing blanks do not count
// for alignment, and a break at the very end of the text adds no line. Code points the font
// lacks are skipped. Auto-scale (TextOptions) first shrinks the size until none of this
// cutting is needed. Sizes that are not positive give an empty layout.
class TextLayout {
public:
    // Only glyphs that have pixels, in text order.
    std::vector<GlyphPlacement> glyphs;
    int numLines = 0;
    double fontSize = 0;  // the size used, after auto-scale
    // The union of the placed pictures in the box's space; (0, 0, 0, 0) when there is none.
    Rectangle bounds;
    // The kept lines' whole height in the box's space: line heights and leading, not only the
    // pixels (a last line without descenders has pictures shorter than the line a box must hold).
    double linesHeight = 0;
    std::shared_ptr<const BitmapFont> font;

    double width() const { return bounds.width; }
    double height() const { return bounds.height; }

    void arrange(const BitmapFont& font, double width, double height, std::string_view text, const TextFormat& format,
                 const TextOptions& options);
    void clear();

private:
    struct Line {
        std::size_t firstGlyph = 0;
        double width = 0;  // to the advance of the last glyph that is not blank
    };
    // Lays out at one size in font units; false when `strict` and the text needed cutting.
    bool layoutAt(const BitmapFont& font, double fontSize, double boxWidth, double boxHeight, const TextFormat& format,
                  const TextOptions& options, bool strict);

    std::vector<char32_t> _codePoints;
    std::vector<Line> _lines;
};

}  // namespace engine
