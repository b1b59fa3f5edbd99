/*
 * Bakes a container's children into a few meshes and replays them in place of the tree. flatten()
 * runs an ordinary RenderTraversal into a BakingSink, which merges neighbouring meshes of equal
 * drawing settings, cuts them to their clips and keeps filtered objects as live references. The
 * pieces are stored in the sprite's own space and in drawing order. render() then applies the
 * sprite's current state to them, so moving, fading or tinting the sprite needs no new bake, while
 * changes to baked children show only after another flatten().
 */
#include "engine/display/Sprite.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/display/Mesh.h"

namespace engine {

namespace {

// A corner of a triangle being cut, with every attribute in a form that interpolates.
struct CutPoint {
    // Colour is split into channels because a packed 0xRRGGBB value cannot be interpolated as one
    // number.
    double x, y, u, v, red, green, blue, alpha;

    static CutPoint of(const Vertex& v) {
        return {v.x, v.y, v.u, v.v, double((v.color >> 16) & 0xFF), double((v.color >> 8) & 0xFF),
                double(v.color & 0xFF), v.alpha};
    }
    Vertex vertex() const {
        // Rounds before packing: a quarter of the way from 0 to 255 is 63.75, stored as 64. The
        // clamp keeps a channel from spilling into its neighbour.
        const auto channel = [](double c) { return static_cast<std::uint32_t>(std::clamp(std::lround(c), 0L, 255L)); };
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(u), static_cast<float>(v),
                channel(red) << 16 | channel(green) << 8 | channel(blue), static_cast<float>(alpha)};
    }
    static CutPoint between(const CutPoint& a, const CutPoint& b, double t) {
        const auto mix = [t](double p, double q) { return p + (q - p) * t; };
        return {mix(a.x, b.x), mix(a.y, b.y), mix(a.u, b.u), mix(a.v, b.v),
                mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
    }
};

// Cuts a convex polygon to the inner side of one edge of a rectangle (Sutherland-Hodgman).
template <class Inside, class Crossing>
void cutPolygon(std::vector<CutPoint>& polygon, std::vector<CutPoint>& scratch, Inside inside, Crossing crossing) {
    // Walks the edges a to b, the last one closing the polygon. A corner inside is kept, and an
    // edge that changes sides adds its crossing point. Since crossing() is called only then, the
    // two ends differ along the tested axis and its division is never by zero. An empty polygon
    // skips the loop and stays empty.
    scratch.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CutPoint& a = polygon[i];
        const CutPoint& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) scratch.push_back(a);
        if (aIn != bIn) scratch.push_back(CutPoint::between(a, b, crossing(a, b)));
    }
    polygon.swap(scratch);
}

// Receives the subtree in drawing order and bakes it.
class BakingSink : public IRenderSink {
public:
    explicit BakingSink(std::vector<Sprite::BakedPiece>& pieces) : _pieces(pieces) {}

    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        std::shared_ptr<Texture> root;
        // Textures that share a root can share a batch. The vertices' u and v are copied unchanged
        // and the piece is drawn with the root.
        if (mesh.texture()) root = mesh.texture()->root().shared_from_this();
        // Only consecutive meshes are merged; joining a mesh to an earlier batch across a
        // different one would change the drawing order.
        if (!_open || root != _texture || !(state.blendMode == _blendMode) ||
            mesh.textureSmoothing() != _smoothing) {
            finish();
            _open = true;
            _texture = root;
            _blendMode = state.blendMode;
            _smoothing = mesh.textureSmoothing();
        }
        const Matrix& m = state.matrix;
        const std::size_t first = _vertices.size();
        const std::span<const Vertex> meshVertices(mesh.vertices().data(), mesh.drawnVertexCount());
        for (const Vertex& v : meshVertices) {
            // Placement, tint and alpha are worked into the vertices, so the finished piece needs
            // only the sprite's own state on top.
            Vertex placed = v;
            placed.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
            placed.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
            placed.color = RenderTraversal::multiplyColors(v.color, state.tint);
            placed.alpha = static_cast<float>(v.alpha * state.alpha);
            _vertices.push_back(placed);
        }
        const std::span<const std::uint32_t> indices(mesh.indices().data(), mesh.drawnIndexCount());
        if (_clips.empty()) {
            // Indices count from the mesh's own first vertex and are shifted to the batch: with 4
            // vertices already there, index 2 becomes 6.
            for (std::uint32_t index : indices) _indices.push_back(static_cast<std::uint32_t>(first + index));
            return;
        }
        // Cut triangle by triangle; the placed corners serve as the source and are dropped after.
        std::vector<Vertex> placed(_vertices.begin() + static_cast<std::ptrdiff_t>(first), _vertices.end());
        // addCut appends to _vertices, so it has to read from the copy made above.
        _vertices.resize(first);
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
            addCut(placed[indices[i]], placed[indices[i + 1]], placed[indices[i + 2]]);
    }

    // The traversal passes clips already cut to the enclosing ones, so the top entry alone is
    // enough for cutting.
    void pushClipRect(const Rectangle& rootRect) override { _clips.push_back(rootRect); }
    void popClipRect() override {
        if (!_clips.empty()) _clips.pop_back();
    }

    bool drawFiltered(const DisplayObject& object, const RenderState& state) override {
        // Closes the open batch first, so that what was drawn before the object stays beneath it.
        finish();
        Sprite::BakedPiece piece;
        // A weak reference: baking does not keep the object alive, and render() skips it once it
        // is gone.
        piece.liveObject = object.weak_from_this();
        piece.liveState = state;
        // The clip is stored with the piece because a live object cannot be cut in advance.
        if (!_clips.empty()) piece.liveClip = _clips.back();
        _pieces.push_back(std::move(piece));
        return true;
    }

    void finish() {
        // A batch whose triangles were all clipped away has no indices and yields no piece.
        if (_open && !_indices.empty()) {
            auto mesh = std::make_shared<Mesh>(std::move(_vertices), std::move(_indices), _texture);
            mesh->setTextureSmoothing(_smoothing);
            Sprite::BakedPiece piece;
            piece.mesh = std::move(mesh);
            piece.blendMode = _blendMode;
            _pieces.push_back(std::move(piece));
        }
        // The vectors may have been moved from; clearing puts them into a known state for the next
        // batch.
        _vertices.clear();
        _indices.clear();
        _open = false;
    }

private:
    void addCut(const Vertex& a, const Vertex& b, const Vertex& c) {
        const Rectangle& clip = _clips.back();
        _polygon.assign({CutPoint::of(a), CutPoint::of(b), CutPoint::of(c)});
        const double left = clip.x, right = clip.right(), top = clip.y, bottom = clip.bottom();
        cutPolygon(_polygon, _scratch, [&](const CutPoint& p) { return p.x >= left; },
                   [&](const CutPoint& p, const CutPoint& q) { return (left - p.x) / (q.x - p.x); });
        cutPolygon(_polygon, _scratch, [&](const CutPoint& p) { return p.x <= right; },
                   [&](const CutPoint& p, const CutPoint& q) { return (right - p.x) / (q.x - p.x); });
        cutPolygon(_polygon, _scratch, [&](const CutPoint& p) { return p.y >= top; },
                   [&](const CutPoint& p, const CutPoint& q) { return (top - p.y) / (q.y - p.y); });
        cutPolygon(_polygon, _scratch, [&](const CutPoint& p) { return p.y <= bottom; },
                   [&](const CutPoint& p, const CutPoint& q) { return (bottom - p.y) / (q.y - p.y); });
        // The triangle lies outside the clip, or no more than a point or an edge of it is left.
        if (_polygon.size() < 3) return;
        const auto base = static_cast<std::uint32_t>(_vertices.size());
        for (const CutPoint& p : _polygon) _vertices.push_back(p.vertex());
        // The polygon is still convex, so a fan from its first corner covers it: five corners at
        // base 10 give 10 11 12, 10 12 13 and 10 13 14.
        for (std::uint32_t i = 1; i + 1 < _polygon.size(); ++i) _indices.insert(_indices.end(), {base, base + i, base + i + 1});
    }

    std::vector<Sprite::BakedPiece>& _pieces;
    std::vector<Rectangle> _clips;
    bool _open = false;
    std::shared_ptr<Texture> _texture;
    BlendMode _blendMode;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<CutPoint> _polygon, _scratch;
};

}  // namespace

Sprite::~Sprite() = default;

void Sprite::flatten() {
    _pieces.clear();
    BakingSink sink(_pieces);
    RenderTraversal traversal(sink);
    // Auto at the top keeps "the container's own mode" apart from modes the children chose.
    RenderState base;
    base.blendMode = BlendMode::of(BlendMode::Kind::Auto);
    // Starts at the children, so the sprite's own matrix, alpha, tint and clip stay out of the
    // bake; render() receives or applies them on each draw.
    for (const auto& child : children()) traversal.renderChild(*child, base);
    // Without this the last open batch would be lost.
    sink.finish();
    _flattened = true;
    markChanged();
}

void Sprite::unflatten() {
    if (!_flattened) return;
    _pieces.clear();
    _flattened = false;
    markChanged();
}

std::vector<std::shared_ptr<const Mesh>> Sprite::flattenedMeshes() const {
    std::vector<std::shared_ptr<const Mesh>> meshes;
    for (const auto& piece : _pieces) {
        if (piece.mesh) meshes.push_back(piece.mesh);
    }
    return meshes;
}

void Sprite::dispose() {
    unflatten();
    DisplayObjectContainer::dispose();
}

void Sprite::render(RenderTraversal& traversal, const RenderState& state) const {
    if (!_flattened) {
        DisplayObjectContainer::render(traversal, state);
        return;
    }
    if (clipRect() && !traversal.pushClipRect(state.matrix.transformRect(*clipRect()))) {
        // The empty clip is still on the traversal's stack and has to come off before leaving.
        traversal.popClipRect();
        return;
    }
    // Auto is settled at drawing time, so pieces without a mode of their own follow the sprite's
    // current one.
    const auto resolved = [&](const BlendMode& mode) {
        return mode.kind == BlendMode::Kind::Auto ? state.blendMode : mode;
    };
    for (const BakedPiece& piece : _pieces) {
        if (piece.mesh) {
            RenderState drawn = state;
            drawn.blendMode = resolved(piece.blendMode);
            traversal.sink().drawMesh(*piece.mesh, drawn);
            continue;
        }
        const auto object = piece.liveObject.lock();
        if (!object) continue;
        RenderState drawn;
        // The stored state already holds the object's own matrix, alpha and tint from the time of
        // flatten(). That is why render is called on the object directly: renderChild would apply
        // them a second time.
        drawn.matrix = piece.liveState.matrix.concat(state.matrix);
        drawn.alpha = piece.liveState.alpha * state.alpha;
        drawn.tint = RenderTraversal::multiplyColors(piece.liveState.tint, state.tint);
        drawn.blendMode = resolved(piece.liveState.blendMode);
        const bool clipped = piece.liveClip.has_value();
        if (clipped && !traversal.pushClipRect(state.matrix.transformRect(*piece.liveClip))) {
            traversal.popClipRect();
            continue;
        }
        // The filter is looked up again because it may have been removed since the bake; without
        // one, or if the sink declines, the object draws plainly.
        if (!(object->filter() && traversal.sink().drawFiltered(*object, drawn))) object->render(traversal, drawn);
        if (clipped) traversal.popClipRect();
    }
    if (clipRect()) traversal.popClipRect();
}

}  // namespace engine
