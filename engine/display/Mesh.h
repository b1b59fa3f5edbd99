#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"

namespace engine {

// One corner of a mesh: position in the mesh's space, texture coordinates on the root
// texture (0 to 1), colour 0xRRGGBB and alpha (multiplied with the texture's pixels).
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

enum class TextureSmoothing : std::uint8_t { None, Bilinear, Trilinear };

// Triangles, optionally textured: what every drawing kind comes down to and what the back end
// batches. Hit tests and bounds follow the triangles.
class Mesh : public DisplayObject {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices, std::shared_ptr<Texture> texture = nullptr);

    const std::vector<Vertex>& vertices() const {
        if (_geometryStale) refreshGeometry();
        return _vertices;
    }
    const std::vector<std::uint32_t>& indices() const {
        if (_geometryStale) refreshGeometry();
        return _indices;
    }
    int numVertices() const { return static_cast<int>(vertices().size()); }
    // The triangles drawn: the first drawnIndexCount() indices, which name only the first
    // drawnVertexCount() vertices. All of them but for kinds that keep room for triangles
    // they are not showing (an emitter's places beyond its living particles).
    virtual std::size_t drawnVertexCount() const { return vertices().size(); }
    virtual std::size_t drawnIndexCount() const { return indices().size(); }

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    virtual void setTexture(std::shared_ptr<Texture> texture);
    TextureSmoothing textureSmoothing() const { return _smoothing; }
    void setTextureSmoothing(TextureSmoothing smoothing);
    bool smoothing() const { return _smoothing != TextureSmoothing::None; }
    void setSmoothing(bool smooth) { setTextureSmoothing(smooth ? TextureSmoothing::Bilinear : TextureSmoothing::None); }

    // The colour of the first vertex; setting it colours every vertex.
    std::uint32_t color() const { return vertices().empty() ? 0xFFFFFF : vertices().front().color; }
    void setColor(std::uint32_t rgb);
    std::uint32_t vertexColor(int index) const { return vertices().at(index).color; }
    void setVertexColor(int index, std::uint32_t rgb);
    double vertexAlpha(int index) const { return vertices().at(index).alpha; }
    void setVertexAlpha(int index, double alpha);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;

protected:
    // For kinds that rebuild their geometry; every change must end with verticesChanged().
    std::vector<Vertex>& mutableVertices() {
        if (_geometryStale) refreshGeometry();
        return _vertices;
    }
    void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    void verticesChanged() { markChanged(); }
    // For kinds whose triangles follow state that changes far more often than anything reads
    // them (an emitter advanced every frame of a headless battle, a shape drawn point by
    // point): the change counts at once, but rebuildGeometry makes the triangles only when
    // something reads them next.
    void geometryStale() {
        _geometryStale = true;
        markChanged();
    }
    // Brings the triangles of a stale mesh up to its state, through mutableVertices() or
    // replaceGeometry; called before any read of them.
    virtual void rebuildGeometry() {}
    // setGeometry for rebuildGeometry: the change was counted when the mesh went stale.
    void replaceGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    // Does the point fall into the mesh's area? By triangles unless a kind knows better.
    virtual bool containsLocalPoint(const Point& p) const;

private:
    // Reading is logically const; the rebuild only brings the triangles up to the state.
    // Cleared first, so the rebuild can write through the accessors.
    void refreshGeometry() const {
        _geometryStale = false;
        const_cast<Mesh*>(this)->rebuildGeometry();
    }

    std::vector<Vertex> _vertices;
    mutable bool _geometryStale = false;
    std::vector<std::uint32_t> _indices;
    std::shared_ptr<Texture> _texture;
    TextureSmoothing _smoothing = TextureSmoothing::Bilinear;
};

// A solid rectangle from (0, 0) to its size, one colour or a colour per corner (vertices in
// the order top-left, top-right, bottom-left, bottom-right). Setting width or height scales it.
class Quad : public Mesh {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);
    static std::shared_ptr<Quad> create(double width, double height, std::uint32_t color = 0xFFFFFF) {
        return std::make_shared<Quad>(width, height, color);
    }

    // The rectangle in the quad's own space, before any scaling.
    const Rectangle& localRect() const { return _localRect; }
    Rectangle getBounds(const DisplayObject* targetSpace) const override;

protected:
    Quad(std::shared_ptr<Texture> texture);
    // Lays the four corners over `rect`, keeping colours; texture coordinates from `texture`
    // (the whole of it) or 0 to 1 without one.
    void placeCorners(const Rectangle& rect, const Rectangle& visibleRect, const Texture* texture);
    bool containsLocalPoint(const Point& p) const override;

private:
    Rectangle _localRect;
};

// A texture on a quad. The image's own size is the texture's (its untrimmed frame), so a
// trimmed picture keeps its place; changing the texture keeps the scale and takes the new size.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Image> create(std::shared_ptr<Texture> texture) {
        return std::make_shared<Image>(std::move(texture));
    }

    void setTexture(std::shared_ptr<Texture> texture) override;

private:
    void readjustToTexture();
};

}  // namespace engine
