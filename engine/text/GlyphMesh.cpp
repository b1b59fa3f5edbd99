#include "engine/text/GlyphMesh.h"

#include "engine/text/BitmapFont.h"
#include "engine/text/TextLayout.h"

namespace engine {

void GlyphMesh::build(const TextLayout& layout, std::uint32_t color, std::vector<std::shared_ptr<GlyphMesh>>& meshes,
                      const ColorSpan& span) {
    // Roots in order of first use; a font rarely has more than one.
    std::size_t used = 0;
    for (const GlyphPlacement& placed : layout.glyphs) {
        const Texture* root = &placed.glyph->texture->root();
        bool seen = false;
        for (std::size_t k = 0; k < used && !seen; ++k) seen = meshes[k]->_root == root;
        if (seen) continue;
        if (used == meshes.size()) meshes.push_back(std::make_shared<GlyphMesh>());
        meshes[used++]->_root = root;
    }
    meshes.resize(used);
    for (const auto& mesh : meshes) mesh->fill(layout, color, span);
}

void GlyphMesh::fill(const TextLayout& layout, std::uint32_t color, const ColorSpan& span) {
    const Texture* root = _root;
    std::size_t quads = 0;
    int page = -1;
    for (const GlyphPlacement& placed : layout.glyphs) {
        if (&placed.glyph->texture->root() != root) continue;
        if (page < 0) page = placed.glyph->page;
        ++quads;
    }
    // A text that changes but keeps its glyph count (a running counter) rewrites the corners
    // in place, so it allocates nothing.
    if (vertices().size() != quads * 4 || indices().size() != quads * 6) {
        std::vector<std::uint32_t> indices;
        indices.reserve(quads * 6);
        for (std::uint32_t base = 0; base < quads * 4; base += 4)
            for (std::uint32_t corner : {0u, 1u, 2u, 1u, 3u, 2u}) indices.push_back(base + corner);
        setGeometry(std::vector<Vertex>(quads * 4), std::move(indices));
    }
    std::vector<Vertex>& corners = mutableVertices();
    std::size_t next = 0;
    for (const GlyphPlacement& placed : layout.glyphs) {
        const Texture& picture = *placed.glyph->texture;
        if (&picture.root() != root) continue;
        const double w = placed.glyph->width * placed.scale, h = placed.glyph->height * placed.scale;
        const std::uint32_t tint = span.covers(placed.codePoint) ? span.color : color;
        for (int corner = 0; corner < 4; ++corner) {
            const double u = corner & 1, v = corner >> 1;  // top-left, top-right, bottom-left, bottom-right
            const Point uv = picture.rootUV(u, v);
            corners[next++] = {static_cast<float>(placed.x + u * w),
                               static_cast<float>(placed.y + v * h),
                               static_cast<float>(uv.x),
                               static_cast<float>(uv.y),
                               tint & 0xFFFFFF,
                               1};
        }
    }
    verticesChanged();
    // Any page of the same root serves the back end; the font's own keeps the mesh's texture
    // the same from one text to the next.
    if (page >= 0) setTexture(layout.font->pages()[std::size_t(page)]);
    setTextureSmoothing(layout.font->smoothing());
}

}  // namespace engine
