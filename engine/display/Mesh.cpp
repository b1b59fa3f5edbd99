/*
 * Keeps a list of triangles with colours and a texture, measures and hit-tests them and hands them
 * to the render sink; quads and images are meshes of two triangles. Reads go through vertices()
 * and indices(), which first rebuild stale geometry, so code here must not read _vertices or
 * _indices directly unless it is replacing them. Changes end in markChanged, except in
 * replaceGeometry, whose callers have counted the change or do so themselves. Indices are checked
 * when they come in, which lets the later loops use them unchecked.
 */
#include "engine/display/Mesh.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/display/RenderTraversal.h"

namespace engine {

namespace {
// The sign tells on which side of the line from a to b the point lies; 0 means on the line.
double cross(double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

bool inTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Point& p) {
    const double d1 = cross(a.x, a.y, b.x, b.y, p.x, p.y);
    const double d2 = cross(b.x, b.y, c.x, c.y, p.x, p.y);
    const double d3 = cross(c.x, c.y, a.x, a.y, p.x, p.y);
    const bool anyNegative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool anyPositive = d1 > 0 || d2 > 0 || d3 > 0;
    // Only mixed signs put the point outside, so both windings work and a point on an edge counts
    // as inside.
    return !(anyNegative && anyPositive);
}
}  // namespace

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::shared_ptr<Texture> texture)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _texture(std::move(texture)) {
    for (std::uint32_t index : _indices) {
        if (index >= _vertices.size()) throw std::out_of_range("Mesh index beyond its vertices");
    }
}

void Mesh::setTexture(std::shared_ptr<Texture> texture) {
    if (_texture == texture) return;
    _texture = std::move(texture);
    markChanged();
}

void Mesh::setTextureSmoothing(TextureSmoothing smoothing) {
    if (_smoothing == smoothing) return;
    _smoothing = smoothing;
    markChanged();
}

void Mesh::setColor(std::uint32_t rgb) {
    for (auto& v : mutableVertices()) v.color = rgb & 0xFFFFFF;
    markChanged();
}

void Mesh::setVertexColor(int index, std::uint32_t rgb) {
    // at() throws for an index out of range, a negative one included, since it turns into a huge
    // unsigned value; the change is then not counted.
    mutableVertices().at(index).color = rgb & 0xFFFFFF;
    markChanged();
}

void Mesh::setVertexAlpha(int index, double alpha) {
    mutableVertices().at(index).alpha = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    markChanged();
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    replaceGeometry(std::move(vertices), std::move(indices));
    markChanged();
}

void Mesh::replaceGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    // Checked before anything is moved, so a throw leaves the old triangles in place.
    for (std::uint32_t index : indices) {
        if (index >= vertices.size()) throw std::out_of_range("Mesh index beyond its vertices");
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    _geometryStale = false;
}

Rectangle Mesh::getBounds(const DisplayObject* targetSpace) const {
    const auto& corners = vertices();
    if (corners.empty()) return DisplayObject::getBounds(targetSpace);
    // Each vertex is transformed, not the corners of a local box, so the bounds stay tight when
    // the mesh is rotated.
    const Matrix m = getTransformationMatrix(targetSpace);
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const Vertex& v : corners) {
        const Point p = m.transformPoint(v.x, v.y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Mesh::containsLocalPoint(const Point& p) const {
    const auto& corners = vertices();
    const auto& triangles = indices();
    // Written as i + 2 < size because size() - 2 would wrap around on an empty list; one or two
    // leftover indices are ignored.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (inTriangle(corners[triangles[i]], corners[triangles[i + 1]], corners[triangles[i + 2]], p)) return true;
    }
    return false;
}

DisplayObject* Mesh::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    return containsLocalPoint(localPoint) ? this : nullptr;
}

void Mesh::render(RenderTraversal& traversal, const RenderState& state) const {
    // Asking for indices() also brings a stale mesh up to date before the sink sees it.
    if (!indices().empty()) traversal.sink().drawMesh(*this, state);
}

namespace {
std::vector<Vertex> fourCorners(std::uint32_t color) { return std::vector<Vertex>(4, Vertex{0, 0, 0, 0, color & 0xFFFFFF, 1}); }
// The two triangles share the diagonal from corner 1 (top right) to corner 2 (bottom left).
std::vector<std::uint32_t> quadIndices() { return {0, 1, 2, 1, 3, 2}; }
}  // namespace

Quad::Quad(double width, double height, std::uint32_t color) : Mesh(fourCorners(color), quadIndices()) {
    const Rectangle rect{0, 0, width, height};
    placeCorners(rect, rect, nullptr);
}

// The corners all lie at (0, 0) until placeCorners runs, so a derived constructor has to call it,
// as Image does through readjustToTexture.
Quad::Quad(std::shared_ptr<Texture> texture) : Mesh(fourCorners(0xFFFFFF), quadIndices(), std::move(texture)) {}

void Quad::placeCorners(const Rectangle& rect, const Rectangle& visibleRect, const Texture* texture) {
    // Bounds and hit tests use `rect`, while the triangles cover only `visibleRect`; the two
    // differ for a trimmed texture.
    _localRect = rect;
    auto& corners = mutableVertices();
    const double us[4] = {0, 1, 0, 1};
    const double vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = corners[i];
        v.x = static_cast<float>(visibleRect.x + us[i] * visibleRect.width);
        v.y = static_cast<float>(visibleRect.y + vs[i] * visibleRect.height);
        const Point uv = texture ? texture->rootUV(us[i], vs[i]) : Point{us[i], vs[i]};
        v.u = static_cast<float>(uv.x);
        v.v = static_cast<float>(uv.y);
    }
    verticesChanged();
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect(_localRect);
}

bool Quad::containsLocalPoint(const Point& p) const { return _localRect.contains(p); }

Image::Image(std::shared_ptr<Texture> texture) : Quad(std::move(texture)) {
    // The parameter has been moved from by now, so the check must look at the stored texture.
    if (!this->texture()) throw std::invalid_argument("Texture cannot be null");
    readjustToTexture();
}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
    if (texture == this->texture()) return;
    // Named with its class, because a plain call would come back to this override.
    Mesh::setTexture(std::move(texture));
    readjustToTexture();
}

void Image::readjustToTexture() {
    const Texture& t = *texture();
    const Rectangle full{0, 0, t.width(), t.height()};
    Rectangle stored{0, 0, t.regionWidth(), t.regionHeight()};
    if (const auto& frame = t.frame()) {
        // The frame's offset is negated to place the stored pixels: a frame x of -10 with a region
        // 80 wide draws from 10 to 90 inside the full width.
        stored.x = -frame->x;
        stored.y = -frame->y;
    }
    placeCorners(full, stored, &t);
}

}  // namespace engine
