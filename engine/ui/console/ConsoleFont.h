#pragma once

#include <memory>
#include <string_view>

namespace engine {

class BitmapFont;

// A small bitmap font built into the engine: printable ASCII in 5 x 7 glyphs on 6 x 9 cells
// (size 8, line height 9, baseline 7), white, so the console and the native message box can
// show text before any font asset is loaded, and tests can draw text without assets.
class ConsoleFont {
public:
    static constexpr std::string_view NAME = "console";
    static constexpr int GLYPH_WIDTH = 5;
    static constexpr int GLYPH_HEIGHT = 7;
    static constexpr int ADVANCE = 6;
    static constexpr int LINE_HEIGHT = 9;

    static std::shared_ptr<BitmapFont> create();
    // Registers the font under NAME unless a font of that name exists; returns the one in use.
    static std::shared_ptr<BitmapFont> registerIfMissing();
};

}  // namespace engine
