#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Center, Bottom };

// "left", "center", "right" / "top", "center", "bottom"; anything else gives nothing.
std::optional<HorizontalAlign> horizontalAlignFromName(std::string_view name);
std::optional<VerticalAlign> verticalAlignFromName(std::string_view name);

// How a text looks. Bitmap fonts carry their own weight and slant, so `bold` and `italic`
// are kept for the callers that set them but change no glyph.
struct TextFormat {
    std::string font;
    // Em size in points; a negative size is a multiple of the font's own size (-1: as drawn).
    double size = 12;
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Center;
    bool bold = false;
    bool italic = false;
    bool kerning = true;
    double leading = 0;        // extra space between lines
    double letterSpacing = 0;  // extra space after every glyph
};

// One run of a text in another colour: the code points from `start` up to, not including,
// `end`. A negative start colours nothing.
struct ColorSpan {
    std::uint32_t color = 0;  // 0xRRGGBB
    long start = -1;
    long end = -1;
    bool covers(std::size_t index) const {
        return start >= 0 && static_cast<long>(index) >= start && static_cast<long>(index) < end;
    }
    bool operator==(const ColorSpan&) const = default;
};

struct TextOptions {
    // Shrinks the size a point at a time, down to 3, until the text fits the box without
    // splitting a word.
    bool autoScale = false;
    // Breaks lines at blanks (and inside a word longer than a line); without it a line runs
    // to its explicit break and what passes the box's right edge is cut.
    bool wordWrap = true;
};

}  // namespace engine
