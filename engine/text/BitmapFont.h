#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"

namespace engine {

class DisplayObjectContainer;

// One glyph of a font, in points of the font's native size.
struct BitmapChar {
    int id = 0;
    int page = 0;
    std::shared_ptr<Texture> texture;  // nullptr for a glyph without pixels (a blank)
    double xOffset = 0, yOffset = 0, xAdvance = 0;
    double width = 0, height = 0;  // the picture's size

    // The advance correction when this glyph follows `previousId`.
    double kerning(int previousId) const;

private:
    friend class BitmapFont;
    std::vector<std::pair<int, double>> _kernings;  // by previous id, sorted
};

// A font of pictures: glyphs cut from one or more page textures (a page may itself be a
// region of an atlas), with its metrics and kerning. Metrics are in points: the description's
// pixels divided by the first page's scale, like the glyph pictures themselves.
//
// Lives in a std::shared_ptr; layouts keep the font they were made with alive.
class BitmapFont : public std::enable_shared_from_this<BitmapFont> {
    struct Token {};

public:
    // One texture per page of the description, in page order. nullptr (with the reason in
    // *error) when a page has no texture.
    static std::shared_ptr<BitmapFont> create(const BitmapFontDescription& description,
                                              std::vector<std::shared_ptr<Texture>> pages,
                                              std::string* error = nullptr);

    BitmapFont(Token, const BitmapFontDescription& description, std::vector<std::shared_ptr<Texture>> pages);

    const std::string& name() const { return _name; }  // the face name of the description
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    TextureSmoothing smoothing() const { return _smoothing; }
    void setSmoothing(TextureSmoothing smoothing) { _smoothing = smoothing; }
    const std::vector<std::shared_ptr<Texture>>& pages() const { return _pages; }

    // nullptr for a code point the font does not have.
    const BitmapChar* getChar(int id) const;

    // Lays `text` out in a box (see TextLayout). The first form reuses the layout's storage.
    void arrange(TextLayout& out, double width, double height, std::string_view text, const TextFormat& format,
                 const TextOptions& options = {}) const;
    TextLayout arrange(double width, double height, std::string_view text, const TextFormat& format,
                       const TextOptions& options = {}) const;

    // The laid-out glyphs as a display object of their own (one mesh per page texture), in the
    // given colour; its bounds are the glyphs', so its width is the text's drawn width.
    std::shared_ptr<DisplayObjectContainer> createSprite(double width, double height, std::string_view text,
                                                         const TextFormat& format,
                                                         const TextOptions& options = {}) const;

private:
    std::string _name;
    double _size = 0;
    double _lineHeight = 0;
    double _baseline = 0;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
    std::vector<std::shared_ptr<Texture>> _pages;
    std::unordered_map<int, BitmapChar> _chars;
    std::array<const BitmapChar*, 128> _ascii{};  // the common case without hashing
};

}  // namespace engine
