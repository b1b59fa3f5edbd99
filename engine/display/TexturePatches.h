#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/Rectangle.h"
#include "engine/display/Texture.h"

namespace engine {

// Builds the quads of kinds that cut one texture into pieces (scale-9, three-slice, tiled):
// each patch shows a part of the texture, given in the texture's own units (its frame, 0 to
// width and 0 to height), stretched over a rectangle of the mesh's space. Parts a trimmed atlas
// picture does not store show nothing, and rotated atlas pictures come out upright.
class TexturePatches {
public:
    TexturePatches(const Texture& texture, std::uint32_t color, float alpha);

    void add(const Rectangle& target, const Rectangle& source);
    // Repeats `source`, at `tileWidth` x `tileHeight` a copy, over `target` from its top-left
    // corner; the copies at the right and bottom ends are cut. A tile size of 0 or less on an
    // axis stretches the source along it instead.
    void addTiled(const Rectangle& target, const Rectangle& source, double tileWidth, double tileHeight);

    std::vector<Vertex>& vertices() { return _vertices; }
    std::vector<std::uint32_t>& indices() { return _indices; }

private:
    const Texture& _texture;
    Rectangle _stored;  // the stored part, in the frame's units
    std::uint32_t _color;
    float _alpha;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
};

}  // namespace engine
