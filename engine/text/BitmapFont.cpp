#include "engine/text/BitmapFont.h"

#include <algorithm>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/GlyphMesh.h"

namespace engine {

double BitmapChar::kerning(int previousId) const {
    if (_kernings.empty()) return 0;
    const auto found = std::lower_bound(_kernings.begin(), _kernings.end(), previousId,
                                        [](const std::pair<int, double>& entry, int id) { return entry.first < id; });
    return found != _kernings.end() && found->first == previousId ? found->second : 0;
}

std::shared_ptr<BitmapFont> BitmapFont::create(const BitmapFontDescription& description,
                                               std::vector<std::shared_ptr<Texture>> pages, std::string* error) {
    const auto refuse = [&](std::string why) -> std::shared_ptr<BitmapFont> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (pages.size() != description.pages.size())
        return refuse("font \"" + description.face + "\" has " + std::to_string(description.pages.size()) +
                      " pages but " + std::to_string(pages.size()) + " textures were given");
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (!pages[i]) return refuse("font \"" + description.face + "\" has no texture for page " + std::to_string(i));
    for (const BitmapGlyphDescription& glyph : description.glyphs)
        if (glyph.page < 0 || std::size_t(glyph.page) >= pages.size())
            return refuse("font \"" + description.face + "\" has char " + std::to_string(glyph.id) +
                          " on a missing page");
    if (!(description.size > 0)) return refuse("font \"" + description.face + "\" has no size");
    return std::make_shared<BitmapFont>(Token{}, description, std::move(pages));
}

BitmapFont::BitmapFont(Token, const BitmapFontDescription& description, std::vector<std::shared_ptr<Texture>> pages)
    : _name(description.face), _pages(std::move(pages)) {
    _smoothing = description.smooth ? TextureSmoothing::Bilinear : TextureSmoothing::None;
    const double scale = _pages.front()->scale();
    _size = description.size / scale;
    _lineHeight = description.lineHeight / scale;
    _baseline = description.baseline / scale;

    for (const BitmapGlyphDescription& glyph : description.glyphs) {
        const std::shared_ptr<Texture>& page = _pages[std::size_t(glyph.page)];
        const double pageScale = page->scale();
        // Glyph coordinates are pixels of the whole page picture; a trimmed page starts its
        // stored area inside that picture.
        const double frameX = page->frame() ? page->frame()->x : 0;
        const double frameY = page->frame() ? page->frame()->y : 0;
        BitmapChar& c = _chars[glyph.id];
        c = BitmapChar{};
        c.id = glyph.id;
        c.page = glyph.page;
        c.xOffset = glyph.xOffset / scale;
        c.yOffset = glyph.yOffset / scale;
        c.xAdvance = glyph.xAdvance / scale;
        if (glyph.width > 0 && glyph.height > 0) {
            const Rectangle region{glyph.x / pageScale + frameX, glyph.y / pageScale + frameY, glyph.width / pageScale,
                                   glyph.height / pageScale};
            c.texture = Texture::fromTexture(page, region);
            c.width = region.width;
            c.height = region.height;
        }
    }
    for (const BitmapKerningDescription& kerning : description.kernings) {
        const auto second = _chars.find(kerning.second);
        if (second == _chars.end()) continue;
        auto& list = second->second._kernings;
        const auto at = std::lower_bound(list.begin(), list.end(), kerning.first,
                                         [](const std::pair<int, double>& entry, int id) { return entry.first < id; });
        if (at != list.end() && at->first == kerning.first)
            at->second = kerning.amount / scale;
        else
            list.insert(at, {kerning.first, kerning.amount / scale});
    }
    for (const auto& [id, c] : _chars)
        if (id >= 0 && id < int(_ascii.size())) _ascii[std::size_t(id)] = &c;
}

const BitmapChar* BitmapFont::getChar(int id) const {
    if (id >= 0 && id < int(_ascii.size())) return _ascii[std::size_t(id)];
    const auto found = _chars.find(id);
    return found == _chars.end() ? nullptr : &found->second;
}

void BitmapFont::arrange(TextLayout& out, double width, double height, std::string_view text, const TextFormat& format,
                         const TextOptions& options) const {
    out.arrange(*this, width, height, text, format, options);
}

TextLayout BitmapFont::arrange(double width, double height, std::string_view text, const TextFormat& format,
                               const TextOptions& options) const {
    TextLayout layout;
    layout.arrange(*this, width, height, text, format, options);
    return layout;
}

std::shared_ptr<DisplayObjectContainer> BitmapFont::createSprite(double width, double height, std::string_view text,
                                                                 const TextFormat& format,
                                                                 const TextOptions& options) const {
    const TextLayout layout = arrange(width, height, text, format, options);
    std::vector<std::shared_ptr<GlyphMesh>> meshes;
    GlyphMesh::build(layout, format.color, meshes);
    auto sprite = DisplayObjectContainer::create();
    for (auto& mesh : meshes) sprite->addChild(std::move(mesh));
    return sprite;
}

}  // namespace engine
