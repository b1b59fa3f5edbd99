#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/RenderTraversal.h"

namespace engine {

class Mesh;

// A container that can be frozen into static batches. `flatten` draws the subtree once into
// meshes of the container's own space, one per run of consecutive pieces that share a texture,
// blend mode and smoothing, and from then on draws those instead of walking the children: the
// picture stays as it was, whatever later happens to the children (moved, recoloured, added,
// removed, disposed), until `unflatten` or another `flatten`. The container's own position,
// alpha, tint, blend mode, clip and filter still apply to the frozen picture. Children keep
// their place in the tree: hit tests, bounds and events work on them as before.
//
// Baking: clip rectangles inside the subtree cut the baked triangles; an object there that
// carries a filter is not baked but kept by reference and drawn live, in the place and state it
// had (the renderer's filter needs the object itself).
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    ~Sprite() override;
    static std::shared_ptr<Sprite> create() { return std::make_shared<Sprite>(); }

    void flatten();
    void unflatten();
    bool isFlattened() const { return _flattened; }
    // The baked meshes in drawing order (empty unless flattened).
    std::vector<std::shared_ptr<const Mesh>> flattenedMeshes() const;

    void dispose() override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;

    // One piece of the frozen picture: a baked mesh with the blend mode it had (Auto: the
    // container's own), or a live object with its state relative to the container.
    struct BakedPiece {
        std::shared_ptr<Mesh> mesh;
        BlendMode blendMode;
        std::weak_ptr<const DisplayObject> liveObject;
        RenderState liveState;
        std::optional<Rectangle> liveClip;  // in the container's space
    };

private:
    std::vector<BakedPiece> _pieces;
    bool _flattened = false;
};

}  // namespace engine
