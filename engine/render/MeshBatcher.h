#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <SDL.h>

#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"

namespace engine {

// What one batch of triangles shares: the root texture (none for solid meshes), the blend
// mode and the smoothing. Clip changes end a batch too, but are not part of the key.
struct BatchKey {
    const Texture* texture = nullptr;
    BlendMode blendMode = BlendMode::of(BlendMode::Kind::Normal);
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;

    friend bool operator==(const BatchKey&, const BatchKey&) = default;
};

// The back-end-neutral half of drawing: turns the meshes a traversal hands over into batches
// of transformed, coloured vertices, and hands each finished batch to `submitBatch`.
// The traversal works in its root space (stage units when drawing the stage); the batcher maps
// that space onto the output's pixels with `rootToOutput`, so filters and clips are measured in
// the same units whatever the window's resolution.
// Consecutive meshes with the same key share one batch, so a layer of images from one atlas
// costs one draw call whatever its size.
//
// Meshes of different atlases taking turns (a HUD drawn from two atlases) would cost a draw call
// and a texture switch each. So the batches are held until the next clip change, filter or
// flush, and a mesh joins the latest held batch of its key when it covers no pixel of any batch
// held after that one: the pixels it covers are then the same whichever is drawn first. A mesh
// that overlaps one of them keeps its place in the drawing order. Within a batch the meshes
// stay in drawing order, and each starts at the same place among the six-index groups (two
// triangles, a quad) as when consecutive meshes alone were joined, since the software
// renderer's rectangle copies are found in those groups.
//
// Colours: a vertex's colour is its own times the tint of the state, its alpha its own times
// the state's alpha, both straight (not premultiplied); the texture's pixels are multiplied by
// them when drawn.
//
// The vertex and index buffers keep their capacity between frames: once they have grown to a
// frame's largest batch, drawing allocates nothing.
class MeshBatcher : public IRenderSink {
public:
    void drawMesh(const Mesh& mesh, const RenderState& state) override;
    void pushClipRect(const Rectangle& rootRect) override;
    void popClipRect() override;

    // Submits the batches held, in drawing order.
    void flush();

    // From the traversal's root space to output pixels; pending work is flushed first.
    void setRootToOutput(const Matrix& matrix);
    const Matrix& rootToOutput() const { return _rootToOutput; }

    // Whether a mesh may join a batch held before the last one (on by default); off, only
    // consecutive meshes of one key share a batch. For comparisons: the pixels are the same.
    void setJoinsEarlierBatches(bool join) { _joinsEarlierBatches = join; }
    bool joinsEarlierBatches() const { return _joinsEarlierBatches; }

    // Batches submitted since the last reset (a frame's draw calls).
    int batchCount() const { return _batchCount; }
    void resetBatchCount() { _batchCount = 0; }

protected:
    // A finished batch. `texture` is the root texture of the key, held for the call; the
    // vertices are in output pixels. The spans are the batcher's scratch, reused after the
    // call, so a back end may adjust them in place.
    virtual void submitBatch(const BatchKey& key, const std::shared_ptr<Texture>& texture,
                             std::span<SDL_Vertex> vertices, std::span<int> indices) = 0;
    // The clip changed: the rectangle in output pixels, or nullptr for none. Called after the
    // batch drawn under the previous clip has been submitted.
    virtual void applyClip(const Rectangle* clip) = 0;

    // The clip stack, for back ends that switch targets: a new target starts with an empty
    // one and the previous stack comes back afterwards (pending work is flushed first).
    std::vector<Rectangle> takeClipStack();
    void restoreClipStack(std::vector<Rectangle> clips);
    const Rectangle* currentClip() const { return _clips.empty() ? nullptr : &_clips.back(); }

private:
    // Where a mesh or batch lands in output pixels, widened to the pixels its edges may touch.
    struct Area {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool overlaps(const Area& other) const {
            return !(right <= other.left || other.right <= left || bottom <= other.top || other.bottom <= top);
        }
        void add(const Area& other);
    };
    // A batch held until the flush. Its buffers are only ever grown: the first vertexCount and
    // indexCount entries are the batch.
    struct HeldBatch {
        BatchKey key;
        std::shared_ptr<Texture> texture;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        Area area;                // all its meshes
        std::vector<Area> parts;  // its meshes (the last one takes in any beyond the first few)
        std::size_t partCount = 0;
        bool overlaps(const Area& other) const;
    };
    // The held batch a mesh of `key` joins, or none (a new batch at the end).
    HeldBatch* batchToJoin(const BatchKey& key, const Area& area, std::size_t runOffset, std::size_t indexCount);
    HeldBatch& newBatch(const BatchKey& key, const Texture* root);

    // The first _heldCount entries are held, in drawing order; the rest keep their capacity.
    std::vector<HeldBatch> _held;
    std::size_t _heldCount = 0;
    std::vector<SDL_Vertex> _meshVertices;  // scratch: the mesh being placed, in output pixels
    // The key of the last mesh since the flush, and how many indices the meshes of that key
    // drawn in a row up to now have: where the next mesh of the key stands in its run.
    BatchKey _runKey;
    std::size_t _runIndices = 0;
    bool _inRun = false;
    bool _joinsEarlierBatches = true;
    std::vector<Rectangle> _clips;  // in output pixels
    Matrix _rootToOutput;
    bool _outputIsRoot = true;
    int _batchCount = 0;
};

}  // namespace engine
