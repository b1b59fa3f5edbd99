#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <SDL.h>

namespace engine {

// Textured triangles drawn on the CPU with bilinear filtering, for what SDL's software
// renderer draws by nearest texel: every triangle that is not an axis-aligned rectangle copy
// (turned, sheared and skewed pictures, skeleton meshes). Magnified that way a picture shows
// its texels as blocks with stepped edges; filtered, its edges stay smooth.
//
// Each picture is sampled only inside its own rectangle of the atlas: the texels a quad (two
// triangles sharing an edge) or a lone triangle spans, found from its corners' texture
// coordinates. Filtering at its border repeats its own edge texels and never reaches a
// neighbour's.
//
// Blending as SDL's built-in modes over straight colours: blend, add, none, and the two that
// stand for the engine's multiplying modes: multiply (the source colour times the output, plus
// the output where the source is transparent) and modulate (the source colour times the
// output). Both multiply in premultiplied colours, so a half-transparent texel darkens half as
// much; for opaque texels that is SDL's own result. Neither changes the output's alpha.
// Pixels are covered by the usual top-left rule, so triangles sharing an edge draw their
// pixels once.
namespace SoftwareTriangles {

// `Multiply` takes its vertex colours already multiplied by their alpha, as SDL's multiply is
// given them; every other mode takes them straight.
enum class Blend { Blend, Add, None, Multiply, Modulate };

struct Target {
    std::uint32_t* pixels;  // ARGB8888 words
    int width, height;
    int pitchWords;
    SDL_Rect clip;  // pixels outside it stay as they are
};

struct Picture {
    const std::uint8_t* rgba;  // the whole atlas, RGBA bytes
    int width, height;
    bool premultiplied;
};

// Vertices in output pixels, texture coordinates 0..1 over the whole picture, colours straight.
void draw(const Target& target, const Picture& picture, std::span<const SDL_Vertex> vertices,
          std::span<const int> indices, Blend blend);

// Whether six indices are two triangles sharing an edge (a quad).
bool isQuad(std::span<const int> six);
// How many indices from `at` draw one piece: 6 for a quad, else 3.
std::size_t groupSize(std::span<const int> indices, std::size_t at);

// Whether the two triangles of six indices form an axis-aligned rectangle copy SDL draws
// exactly (unturned, unmirrored texture coordinates laid along the same axes).
bool isRectangleCopy(std::span<const SDL_Vertex> vertices, std::span<const int> six);

}  // namespace SoftwareTriangles
}  // namespace engine
