#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class BitmapFont;

// The fonts text fields find by name: the single registry of the run. Names are exact
// (case counts). Every change counts up `revision()`, which fields compare to notice that the
// font behind their name has come, gone or been replaced.
class FontRegistry {
public:
    // Replaces a font already registered under the name.
    static void registerFont(std::string name, std::shared_ptr<BitmapFont> font);
    // Removes the name; with `onlyIf`, only while that very font is registered under it (an
    // owner never removes a font someone registered after it). True when removed.
    static bool unregisterFont(std::string_view name, const BitmapFont* onlyIf = nullptr);
    static std::shared_ptr<BitmapFont> font(std::string_view name);
    // The font for text of that size: of the face registered under the name and the faces of
    // it baked at other sizes, registered as "<name>@<size>", the one baked nearest the size
    // (by ratio; a tie goes to the larger, which loses less when drawn smaller). A thin stroke
    // drawn far below its baked size falls between pixels. A size of 0 or less (relative
    // sizes) takes the name's own face.
    static std::shared_ptr<BitmapFont> font(std::string_view name, double size);
    static constexpr char SIZE_SEPARATOR = '@';
    static bool hasFont(std::string_view name) { return font(name) != nullptr; }
    static std::uint64_t revision();
    // The font the controls kit draws with where a control names none (empty: such text shows
    // nothing). A name, not a font: it follows whatever is registered under it.
    static void setDefaultFontName(std::string name);
    static const std::string& defaultFontName();
    // Forgets every font and the default name (tests).
    static void reset();
};

}  // namespace engine
