#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A glyph as the description gives it, in pixels of its page image.
struct BitmapGlyphDescription {
    int id = 0;  // the Unicode code point
    double x = 0, y = 0, width = 0, height = 0;
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BitmapKerningDescription {
    int first = 0;
    int second = 0;
    double amount = 0;  // added to the advance when `second` follows `first`
};

// A bitmap font as read from its description, before any texture is attached. Metrics are in
// pixels of the page images.
struct BitmapFontDescription {
    std::string face;
    double size = 0;  // the em size the glyphs were drawn at (positive)
    double lineHeight = 0;
    double baseline = 0;
    bool smooth = true;
    std::vector<std::string> pages;  // image file names by page id
    std::vector<BitmapGlyphDescription> glyphs;
    std::vector<BitmapKerningDescription> kernings;
};

struct BitmapFontParseResult {
    std::optional<BitmapFontDescription> font;
    std::string error;  // empty on success; names the source and the line otherwise
    bool ok() const { return font.has_value(); }
};

// Reads BMFont descriptions in the text form ("info face=... size=..." lines) and the XML form
// (<font><info/><common/><pages/><chars/><kernings/></font>). Both lead to the same description
// and the same checks: "info" with a non-zero size, "common" with lineHeight and base, pages
// numbered from 0 without gaps, every glyph on an existing page. Unknown lines, elements and
// attributes are ignored. Never throws; any input gives a font or an error.
class BitmapFontParser {
public:
    // Picks the form by the first non-blank character ('<' is XML).
    static BitmapFontParseResult parse(std::string_view text, std::string_view source);
    static BitmapFontParseResult parseText(std::string_view text, std::string_view source);
    static BitmapFontParseResult parseXml(std::string_view text, std::string_view source);
};

}  // namespace engine
