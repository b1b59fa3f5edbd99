/*
 * Rasterises indexed, textured triangles into a buffer of 32-bit pixels on the CPU. The draw
 * function cuts the clip to the target, then walks the index list in pieces: six indices when two
 * neighbouring triangles share an edge, otherwise three. Both triangles of a quad get one texture
 * range, which becomes the limits for texel reads. Each covered pixel centre is then interpolated,
 * sampled in premultiplied colour and blended into the target. No state is kept between calls, and
 * the rectangle copy test stands apart: drawing does not consult it.
 */
#include "engine/render/SoftwareTriangles.h"

#include <algorithm>
#include <cmath>

namespace engine::SoftwareTriangles {

namespace {

struct Span {
    float minU, maxU, minV, maxV;  // texture coordinates the picture's own rectangle covers
};

// Premultiplied texel, 0..255 floats.
struct Texel {
    float r, g, b, a;
};

// Returns the texel premultiplied whichever way the picture stores it. The coordinates are not
// checked here, so callers must pass them already clamped to the picture.
inline Texel fetch(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.rgba + (static_cast<std::size_t>(y) * picture.width + x) * 4;
    if (picture.premultiplied) return {float(p[0]), float(p[1]), float(p[2]), float(p[3])};
    // Only the colours are scaled: a straight red of 200 with alpha 51 becomes 40, while alpha
    // stays 51.
    const float a = p[3] / 255.0f;
    return {p[0] * a, p[1] * a, p[2] * a, float(p[3])};
}

// Bilinear, in premultiplied colours (so transparent texels add no colour), with every tap
// kept inside [x0, x1] x [y0, y1].
inline Texel sample(const Picture& picture, float u, float v, int x0, int x1, int y0, int y1) {
    // Texel centres lie at half positions, hence the 0.5. With a width of 4, u = 0.5 gives 1.5, an
    // even mix of texels 1 and 2.
    const float tx = std::clamp(u * picture.width - 0.5f, float(x0), float(x1));
    const float ty = std::clamp(v * picture.height - 0.5f, float(y0), float(y1));
    // The clamp leaves no negative values, so truncation equals floor. At the last texel the
    // neighbour index is held at the limit and the edge texel mixes with itself.
    const int ix = static_cast<int>(tx), iy = static_cast<int>(ty);
    const int jx = std::min(ix + 1, x1), jy = std::min(iy + 1, y1);
    const float fx = tx - ix, fy = ty - iy;
    const Texel a = fetch(picture, ix, iy), b = fetch(picture, jx, iy), c = fetch(picture, ix, jy),
                d = fetch(picture, jx, jy);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        const float top = pa + (pb - pa) * fx, bottom = pc + (pd - pc) * fx;
        return top + (bottom - top) * fy;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

// Adding 0.5 after the clamp rounds to nearest, and 255.5 still truncates to 255, so the cast
// cannot overflow.
inline std::uint8_t byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

inline void put(std::uint32_t& pixel, float r, float g, float b, float a, Blend blend) {
    // r, g, b premultiplied by a; all 0..255.
    const float dr = float((pixel >> 16) & 0xFF), dg = float((pixel >> 8) & 0xFF), db = float(pixel & 0xFF);
    const float da = float(pixel >> 24);
    float outR, outG, outB, outA;
    switch (blend) {
        case Blend::Blend: {
            // The source is already premultiplied, so only the output is scaled, by the share the
            // source leaves uncovered.
            const float keep = 1 - a / 255;
            outR = r + dr * keep, outG = g + dg * keep, outB = b + db * keep, outA = a + da * keep;
            break;
        }
        case Blend::Add: outR = r + dr, outG = g + dg, outB = b + db, outA = da; break;
        case Blend::Multiply: {
            const float keep = 1 - a / 255;
            // Where the source is transparent the factor is 1 and the output stays. Opaque black
            // gives 0, and black at half alpha gives 0.5, halving the output.
            outR = dr * (r / 255 + keep), outG = dg * (g / 255 + keep), outB = db * (b / 255 + keep), outA = da;
            break;
        }
        case Blend::Modulate: outR = dr * r / 255, outG = dg * g / 255, outB = db * b / 255, outA = da; break;
        case Blend::None:
        default: {
            // Overwriting stores straight colour, so the premultiplication is undone. Zero alpha
            // would divide by zero and writes zero colour instead.
            const float un = a > 0 ? 255 / a : 0;
            outR = r * un, outG = g * un, outB = b * un, outA = a;
            break;
        }
    }
    pixel = (std::uint32_t(byte(outA)) << 24) | (std::uint32_t(byte(outR)) << 16) | (std::uint32_t(byte(outG)) << 8) |
            byte(outB);
}

// A pixel on an edge belongs to the triangle only for top and left edges (counter-clockwise
// in a y-down space after orientation is fixed below).
inline bool topLeft(float ax, float ay, float bx, float by) { return (ay == by && bx < ax) || by < ay; }

// Draws one triangle in either winding. The clip must already lie within the target, because
// pixels are written with no further bounds check.
void triangle(const Target& target, const Picture& picture, const SDL_Vertex& v0, const SDL_Vertex& v1,
              const SDL_Vertex& v2, const Span& span, Blend blend) {
    const SDL_Vertex* p[3] = {&v0, &v1, &v2};
    float area = (v1.position.x - v0.position.x) * (v2.position.y - v0.position.y) -
                 (v2.position.x - v0.position.x) * (v1.position.y - v0.position.y);
    // Corners in a line have no area to divide by. Written as a negated comparison, the test also
    // rejects a NaN area.
    if (!(std::abs(area) > 1e-12f)) return;
    // Swapping two corners flips the sign, so the inside test below needs only non-negative
    // weights. Swapping the pointers keeps each corner's colour and texture coordinates with its
    // position.
    if (area < 0) {
        std::swap(p[1], p[2]);
        area = -area;
    }
    const float x0 = p[0]->position.x, y0 = p[0]->position.y, x1 = p[1]->position.x, y1 = p[1]->position.y;
    const float x2 = p[2]->position.x, y2 = p[2]->position.y;
    // The box is rounded outwards and cut to the clip, with right and bottom inclusive. It may
    // hold pixels outside the triangle, which the weights reject.
    const int left = std::max(target.clip.x, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
    const int right = std::min(target.clip.x + target.clip.w - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
    const int top = std::max(target.clip.y, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
    const int bottom = std::min(target.clip.y + target.clip.h - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
    if (left > right || top > bottom) return;
    // The texels of the picture's own rectangle.
    const int tx0 = std::clamp(static_cast<int>(std::floor(span.minU * picture.width + 1e-3f)), 0, picture.width - 1);
    // The last texel is inclusive: a range ending at 0.5 of 256 texels gives 127. The small nudges
    // stop rounding error from taking in a neighbouring texel, and the lower bound of tx0 keeps
    // the limits ordered, as std::clamp requires.
    const int tx1 = std::clamp(static_cast<int>(std::ceil(span.maxU * picture.width - 1e-3f)) - 1, tx0, picture.width - 1);
    const int ty0 = std::clamp(static_cast<int>(std::floor(span.minV * picture.height + 1e-3f)), 0, picture.height - 1);
    const int ty1 = std::clamp(static_cast<int>(std::ceil(span.maxV * picture.height - 1e-3f)) - 1, ty0, picture.height - 1);
    // Each flag describes the edge opposite its corner, matching w0, w1 and w2. Two triangles on
    // opposite sides of a shared edge walk it in opposite directions, so the flag holds for just
    // one of them.
    const bool tl0 = topLeft(x1, y1, x2, y2), tl1 = topLeft(x2, y2, x0, y0), tl2 = topLeft(x0, y0, x1, y1);
    const float inverse = 1 / area;
    for (int y = top; y <= bottom; ++y) {
        const float py = y + 0.5f;
        // The pitch counts 32-bit words, not bytes.
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitchWords;
        for (int x = left; x <= right; ++x) {
            const float px = x + 0.5f;
            // Each weight belongs to the corner opposite its edge.
            const float w0 = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
            const float w1 = (x0 - x2) * (py - y2) - (y0 - y2) * (px - x2);
            const float w2 = (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            if ((w0 == 0 && !tl0) || (w1 == 0 && !tl1) || (w2 == 0 && !tl2)) continue;
            // The three weights add up to the area, so scaling by its inverse gives shares that
            // sum to 1.
            const float b0 = w0 * inverse, b1 = w1 * inverse, b2 = w2 * inverse;
            const float u = b0 * p[0]->tex_coord.x + b1 * p[1]->tex_coord.x + b2 * p[2]->tex_coord.x;
            const float v = b0 * p[0]->tex_coord.y + b1 * p[1]->tex_coord.y + b2 * p[2]->tex_coord.y;
            const float cr = (b0 * p[0]->color.r + b1 * p[1]->color.r + b2 * p[2]->color.r) / 255;
            const float cg = (b0 * p[0]->color.g + b1 * p[1]->color.g + b2 * p[2]->color.g) / 255;
            const float cb = (b0 * p[0]->color.b + b1 * p[1]->color.b + b2 * p[2]->color.b) / 255;
            const float ca = (b0 * p[0]->color.a + b1 * p[1]->color.a + b2 * p[2]->color.a) / 255;
            const Texel t = sample(picture, u, v, tx0, tx1, ty0, ty1);
            // A multiply's vertex colour carries its alpha already.
            const float colourAlpha = blend == Blend::Multiply ? 1 : ca;
            put(row[x], t.r * cr * colourAlpha, t.g * cg * colourAlpha, t.b * cb * colourAlpha, t.a * ca, blend);
        }
    }
}

// Starts with an inverted range so that the first corner sets both ends. Every index must name an
// existing vertex.
Span spanOf(std::span<const SDL_Vertex> vertices, std::span<const int> corners) {
    Span s{1e9f, -1e9f, 1e9f, -1e9f};
    for (int i : corners) {
        const SDL_FPoint& t = vertices[static_cast<std::size_t>(i)].tex_coord;
        s.minU = std::min(s.minU, t.x), s.maxU = std::max(s.maxU, t.x);
        s.minV = std::min(s.minV, t.y), s.maxV = std::max(s.maxV, t.y);
    }
    return s;
}

}  // namespace

bool isQuad(std::span<const int> six) {
    if (six.size() != 6) return false;
    int shared = 0;
    // Matches index values, not positions: 0 1 2 and 2 1 3 share two and form a quad, while a
    // triangle listed twice shares three and does not.
    for (std::size_t i = 3; i < 6; ++i)
        for (std::size_t j = 0; j < 3; ++j) shared += six[i] == six[j];
    return shared == 2;
}

// Returns 3 even when fewer indices remain, so the caller must check that a whole triangle is
// left.
std::size_t groupSize(std::span<const int> indices, std::size_t at) {
    return at + 5 < indices.size() && isQuad(indices.subspan(at, 6)) ? 6 : 3;
}

bool isRectangleCopy(std::span<const SDL_Vertex> vertices, std::span<const int> six) {
    if (six.size() != 6 || !isQuad(six)) return false;
    // The four corners: two distinct x and two distinct y, each x with one u, each y with one
    // v, and u and v growing with x and y.
    float xs[2], ys[2], us[2], vs[2];
    int nx = 0, ny = 0;
    // Collects the distinct x and y values in the order met, each with its texture coordinate. A
    // third value means a turned or skewed shape, and a repeated value with another coordinate
    // means the texture is not laid along the axes. Comparisons are exact.
    for (int index : six) {
        const SDL_Vertex& c = vertices[static_cast<std::size_t>(index)];
        int ix = 0;
        while (ix < nx && xs[ix] != c.position.x) ++ix;
        if (ix == nx) {
            if (nx == 2) return false;
            xs[nx] = c.position.x, us[nx] = c.tex_coord.x, ++nx;
        } else if (us[ix] != c.tex_coord.x) {
            return false;
        }
        int iy = 0;
        while (iy < ny && ys[iy] != c.position.y) ++iy;
        if (iy == ny) {
            if (ny == 2) return false;
            ys[ny] = c.position.y, vs[ny] = c.tex_coord.y, ++ny;
        } else if (vs[iy] != c.tex_coord.y) {
            return false;
        }
    }
    if (nx != 2 || ny != 2) return false;
    // Mirrored coordinates run against the positions and fail. Equal ones need their own test:
    // with xs falling and us equal, both comparisons are false and would agree.
    return (xs[0] < xs[1]) == (us[0] < us[1]) && us[0] != us[1] && (ys[0] < ys[1]) == (vs[0] < vs[1]) && vs[0] != vs[1];
}

void draw(const Target& target, const Picture& picture, std::span<const SDL_Vertex> vertices,
          std::span<const int> indices, Blend blend) {
    // Never outside the target, whatever clip it is given.
    Target inside = target;
    const int left = std::max(0, target.clip.x), top = std::max(0, target.clip.y);
    const int right = std::min(target.width, target.clip.x + target.clip.w);
    const int bottom = std::min(target.height, target.clip.y + target.clip.h);
    // A clip wholly outside gives a negative size: x 700 and width 10 on a 640 wide target yields
    // -60, and the next line returns.
    inside.clip = {left, top, right - left, bottom - top};
    if (!picture.rgba || picture.width <= 0 || picture.height <= 0 || inside.clip.w <= 0 || inside.clip.h <= 0) return;
    std::size_t i = 0;
    // One or two indices left over at the end are ignored.
    while (i + 2 < indices.size()) {
        const std::size_t count = groupSize(indices, i);
        // The range is taken over the whole piece, so filtering can cross a quad's diagonal
        // without being cut off at one triangle's texels.
        const Span span = spanOf(vertices, indices.subspan(i, count));
        for (std::size_t t = i; t < i + count; t += 3)
            triangle(inside, picture, vertices[static_cast<std::size_t>(indices[t])],
                     vertices[static_cast<std::size_t>(indices[t + 1])], vertices[static_cast<std::size_t>(indices[t + 2])],
                     span, blend);
        i += count;
    }
}

}  // namespace engine::SoftwareTriangles
