/*
 * Turns text into placed glyph pictures in two stages. First arrange picks the size, decodes the
 * text and calls layoutAt until a size is accepted; layoutAt breaks and cuts lines in the font's
 * native units, with the box divided by the scale to match. Then arrange aligns the lines,
 * converts positions to box units and drops glyphs without a texture. Both stages share the glyph
 * and line vectors, where a line ends at the next line's first glyph.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/BitmapFont.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Slack for sums of advances that should land exactly on the box's edge.
constexpr double EPSILON = 1e-6;
constexpr double MIN_AUTO_SCALE_SIZE = 3;
// Auto-scale steps down a point at a time; no real text starts that far above its fit, and
// the bound keeps an absurd size from looping for ages.
constexpr int MAX_AUTO_SCALE_STEPS = 1000;

// Negative, infinite and NaN extents become 0, which keeps the alignment arithmetic finite.
double boxExtent(double value) { return std::isfinite(value) && value > 0 ? value : 0; }
bool isBlank(char32_t c) { return c == U' ' || c == U'\t'; }
}  // namespace

void TextLayout::clear() {
    glyphs.clear();
    numLines = 0;
    fontSize = 0;
    bounds = {};
    linesHeight = 0;
    font.reset();
    _lines.clear();
}

void TextLayout::arrange(const BitmapFont& bitmapFont, double width, double height, std::string_view text,
                         const TextFormat& format, const TextOptions& options) {
    clear();
    // Placements hold raw glyph pointers obtained from this font, so the layout shares its
    // ownership. The font must already be owned by a shared_ptr.
    font = bitmapFont.shared_from_this();
    // With a font of native size 8, a format size of -2 gives 16.
    double size = format.size < 0 ? -format.size * bitmapFont.size() : format.size;
    // Returning here leaves fontSize at 0, while an empty text further down still reports its
    // size.
    if (!std::isfinite(size) || !(size > 0) || !(bitmapFont.size() > 0)) return;
    Utf8::decode(text, _codePoints);
    fontSize = size;
    if (_codePoints.empty()) return;
    const double boxWidth = boxExtent(width), boxHeight = boxExtent(height);

    // With auto-scale, a size of 5 is tried strictly, then 4; at 3 canShrink is false, and the
    // non-strict layoutAt cuts what does not fit and returns true, which ends the loop.
    for (int step = 0;; ++step) {
        const bool canShrink = options.autoScale && size > MIN_AUTO_SCALE_SIZE && step < MAX_AUTO_SCALE_STEPS;
        if (layoutAt(bitmapFont, size, boxWidth, boxHeight, format, options, canShrink)) break;
        size -= 1;
    }
    fontSize = size;
    numLines = static_cast<int>(_lines.size());
    if (glyphs.empty()) return;

    const double scale = size / bitmapFont.size();
    const double containerWidth = boxWidth / scale, containerHeight = boxHeight / scale;
    const double textHeight = numLines * bitmapFont.lineHeight() + (numLines - 1) * format.leading;
    linesHeight = textHeight * scale;
    double yOffset = 0;
    if (format.verticalAlign == VerticalAlign::Center)
        yOffset = (containerHeight - textHeight) / 2;
    else if (format.verticalAlign == VerticalAlign::Bottom)
        yOffset = containerHeight - textHeight;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    std::size_t kept = 0;
    for (std::size_t lineIndex = 0; lineIndex < _lines.size(); ++lineIndex) {
        const Line& line = _lines[lineIndex];
        const std::size_t end = lineIndex + 1 < _lines.size() ? _lines[lineIndex + 1].firstGlyph : glyphs.size();
        double xOffset = 0;
        if (format.horizontalAlign == HorizontalAlign::Center)
            xOffset = (containerWidth - line.width) / 2;
        else if (format.horizontalAlign == HorizontalAlign::Right)
            xOffset = containerWidth - line.width;
        for (std::size_t i = line.firstGlyph; i < end; ++i) {
            GlyphPlacement placed = glyphs[i];
            // Blanks had to stay for wrapping; glyphs without pixels go now. Compacting in place
            // works because kept never passes i.
            if (!placed.glyph->texture) continue;
            placed.x = scale * (placed.x + xOffset);
            placed.y = scale * (placed.y + yOffset);
            placed.scale = scale;
            minX = std::min(minX, placed.x);
            minY = std::min(minY, placed.y);
            maxX = std::max(maxX, placed.x + placed.glyph->width * scale);
            maxY = std::max(maxY, placed.y + placed.glyph->height * scale);
            glyphs[kept++] = placed;
        }
    }
    // From here on the firstGlyph indices in _lines may no longer match the glyph vector.
    glyphs.resize(kept);
    if (kept > 0) bounds = {minX, minY, maxX - minX, maxY - minY};
}

// A strict call may wrap at a blank, but returns false once it would have to split a word, cut a
// line or drop one. The vectors are then half filled, and the next call clears them.
bool TextLayout::layoutAt(const BitmapFont& bitmapFont, double size, double boxWidth, double boxHeight,
                          const TextFormat& format, const TextOptions& options, bool strict) {
    glyphs.clear();
    _lines.clear();
    const double scale = size / bitmapFont.size();
    const double containerWidth = boxWidth / scale, containerHeight = boxHeight / scale;
    const double lineStep = bitmapFont.lineHeight() + format.leading;

    // Glyphs are kept with the blanks while the lines form, so a wrap can cut back to a blank.
    Line line;
    double penX = 0;
    int previousId = -1;
    std::size_t breakGlyph = 0;  // glyph count of the line just after its last blank; 0: none
    std::size_t breakIndex = 0;  // that blank's code point
    double widthAtBreak = 0;
    bool skipToBreak = false;
    const auto startLine = [&] {
        _lines.push_back(line);
        // The new line begins at the current glyph count, so glyphs that move down must be cut off
        // before this runs.
        line = Line{glyphs.size(), 0};
        penX = 0;
        previousId = -1;
        breakGlyph = 0;
        skipToBreak = false;
    };

    const std::size_t count = _codePoints.size();
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t c = _codePoints[i];
        if (c == U'\n' || c == U'\r') {
            if (c == U'\r' && i + 1 < count && _codePoints[i + 1] == U'\n') ++i;
            startLine();
            continue;
        }
        // Explicit breaks are tested above this, so they can still end the skipping.
        if (skipToBreak) continue;
        const BitmapChar* glyph = bitmapFont.getChar(static_cast<int>(c));
        if (!glyph) continue;
        const bool blank = isBlank(c);
        const double kerning = format.kerning ? glyph->kerning(previousId) : 0;
        const double left = penX + kerning + glyph->xOffset;
        // The test uses the picture's right edge, not the advance, so space after a glyph cannot
        // force a wrap. Blanks may hang past the edge.
        const bool overflows = !blank && glyph->width > 0 && left + glyph->width > containerWidth + EPSILON;
        if (overflows) {
            if (strict && (!options.wordWrap || breakGlyph == 0)) return false;
            if (!options.wordWrap) {
                skipToBreak = true;
                continue;
            }
            if (breakGlyph != 0) {
                // The word after the last blank moves down whole.
                glyphs.resize(breakGlyph);
                line.width = widthAtBreak;
                // The loop's increment goes on to the code point after the blank, so the word is
                // laid out again with a fresh pen and no kerning against the old line.
                i = breakIndex;
                startLine();
                continue;
            }
            if (glyphs.size() > line.firstGlyph) {
                // A word longer than the line: split it before this glyph.
                --i;
                startLine();
                continue;
            }
            // Alone on its line: it stays, however wide.
        }
        penX += kerning;
        glyphs.push_back({glyph, penX + glyph->xOffset, double(_lines.size()) * lineStep + glyph->yOffset, 1,
                          static_cast<int>(_lines.size()), i});
        // Trailing blanks move the pen but not line.width, and widthAtBreak saves that width in
        // case the line is later cut back to here.
        if (blank) {
            breakGlyph = glyphs.size();
            breakIndex = i;
            widthAtBreak = line.width;
        } else {
            line.width = penX + glyph->xAdvance;
        }
        penX += glyph->xAdvance + format.letterSpacing;
        previousId = static_cast<int>(c);
    }
    const bool endsWithBreak = count > 0 && (_codePoints.back() == U'\n' || _codePoints.back() == U'\r');
    // In "a\n" the break has already stored the line and nothing follows, so the result is one
    // line; "a\n\n" gives two.
    if (!(endsWithBreak && !_lines.empty() && glyphs.size() == line.firstGlyph)) _lines.push_back(line);

    std::size_t visible = 0;
    // A line needs its full height but no leading after it: with line height 9, leading 1 and a
    // container 19 high, two lines fit, as 10 + 9 = 19.
    while (visible < _lines.size() && double(visible) * lineStep + bitmapFont.lineHeight() <= containerHeight + EPSILON)
        ++visible;
    if (visible < _lines.size()) {
        if (strict) return false;
        visible = std::max<std::size_t>(visible, 1);
        if (visible < _lines.size()) {
            glyphs.resize(_lines[visible].firstGlyph);
            _lines.resize(visible);
        }
    }
    return true;
}

}  // namespace engine
