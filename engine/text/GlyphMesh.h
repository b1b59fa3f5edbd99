#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/text/TextFormat.h"

namespace engine {

class TextLayout;

// The quads of laid-out glyphs that share one root texture: what a text hands the renderer,
// so a field of a one-page font is a single batch.
class GlyphMesh : public Mesh {
public:
    GlyphMesh() : Mesh({}, {}) {}

    // Fills `meshes` with one mesh per root texture of the layout's glyphs, in order of first
    // use, reusing the meshes already there (extra ones are dropped). Each vertex takes the
    // colour (0xRRGGBB), or the span's where the span covers the glyph's code point; smoothing
    // comes from the layout's font.
    static void build(const TextLayout& layout, std::uint32_t color, std::vector<std::shared_ptr<GlyphMesh>>& meshes,
                      const ColorSpan& span = {});

private:
    // The quads of the layout's glyphs on this mesh's root.
    void fill(const TextLayout& layout, std::uint32_t color, const ColorSpan& span);

    const Texture* _root = nullptr;  // kept alive by the layout's font
};

}  // namespace engine
