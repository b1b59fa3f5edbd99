#pragma once

#include <string>
#include <vector>

namespace engine::fontbaker {

// What to bake: one face at one pixel size into "<outputDirectory>/<name>.fnt" (BMFont text
// form) and its single page "<outputDirectory>/<name>.png".
struct BakeOptions {
    std::string fontFile;
    std::string name;  // the game font id; also the face name written into the description
    int size = 0;      // em size in pixels
    int padding = 1;   // empty pixels around every glyph picture, so filtering never bleeds
    std::vector<char32_t> codePoints;
    std::string outputDirectory;
};

struct BakeResult {
    bool ok = false;
    std::string error;  // names the input when not ok
    int pageWidth = 0;
    int pageHeight = 0;
    int glyphCount = 0;
    int kerningCount = 0;
};

// ASCII, Latin-1 and the typographic punctuation the game's texts use (dashes, curly quotes,
// ellipsis, bullet, euro sign).
std::vector<char32_t> defaultCharacterSet();

// Parses "32-126,160-255,8230" into code points, sorted and without repeats; false (and why)
// on anything else.
bool parseCharacterSet(const std::string& text, std::vector<char32_t>& out, std::string& error);

// Same options and font file, same bytes: glyphs are packed in a fixed order and nothing
// depends on time or memory addresses.
BakeResult bake(const BakeOptions& options);

}  // namespace engine::fontbaker
