#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/BlendMode.h"
#include "engine/display/Matrix.h"
#include "engine/display/Rectangle.h"

namespace engine {

class DisplayObject;
class Mesh;

// Where an object ends up once its ancestors are applied.
struct RenderState {
    Matrix matrix;  // object space to the traversal's root space (the stage's, when drawing the stage)
    double alpha = 1;
    std::uint32_t tint = 0xFFFFFF;  // product of the tints on the way down
    BlendMode blendMode = BlendMode::of(BlendMode::Kind::Normal);  // never Auto
};

// What a back end implements to receive the tree in drawing order. The tree knows only this
// interface: the same traversal feeds a GPU renderer, a software one or a recorder in tests.
class IRenderSink {
public:
    virtual ~IRenderSink() = default;
    virtual void drawMesh(const Mesh& mesh, const RenderState& state) = 0;
    // The clip in root space (axis-aligned, already cut to the enclosing clip); every push
    // is paired with a pop.
    virtual void pushClipRect(const Rectangle& rootRect) { (void)rootRect; }
    virtual void popClipRect() {}
    // An object carrying a filter: draw it (and what is under it) your own way and return
    // true, or return false to have it drawn plainly.
    virtual bool drawFiltered(const DisplayObject& object, const RenderState& state) {
        (void)object;
        (void)state;
        return false;
    }
};

// Walks a tree in drawing order, computing each object's state on the way down; invisible,
// fully transparent and zero-scaled objects are skipped with their subtrees. Nothing is
// allocated per walk once the clip stack has grown to the tree's nesting depth.
class RenderTraversal {
public:
    explicit RenderTraversal(IRenderSink& sink) : _sink(sink) {}

    // Draws `root` placed by its own matrix in the given parent state.
    void render(const DisplayObject& root, const RenderState& parentState = {});
    // For kinds that draw children: the child combined with its parent's state.
    void renderChild(const DisplayObject& child, const RenderState& parentState);

    IRenderSink& sink() { return _sink; }
    // Pushes the rectangle cut to the current clip; false when nothing remains visible (pop
    // it all the same).
    bool pushClipRect(const Rectangle& rootRect);
    void popClipRect();
    // The current clip, or nullptr when nothing clips.
    const Rectangle* clipRect() const { return _clips.empty() ? nullptr : &_clips.back(); }

    // Channel-wise product of two 0xRRGGBB colours.
    static std::uint32_t multiplyColors(std::uint32_t first, std::uint32_t second);

private:
    IRenderSink& _sink;
    std::vector<Rectangle> _clips;
};

}  // namespace engine
