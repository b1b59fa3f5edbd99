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

    // Submits the batch being built, if any.
    void flush();

    // From the traversal's root space to output pixels; pending work is flushed first.
    void setRootToOutput(const Matrix& matrix);
    const Matrix& rootToOutput() const { return _rootToOutput; }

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
    // Only ever grown: the first _vertexCount and _indexCount entries are the batch.
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::size_t _vertexCount = 0;
    std::size_t _indexCount = 0;
    BatchKey _key;
    std::shared_ptr<Texture> _texture;
    bool _pending = false;
    std::vector<Rectangle> _clips;  // in output pixels
    Matrix _rootToOutput;
    bool _outputIsRoot = true;
    int _batchCount = 0;
};

}  // namespace engine
