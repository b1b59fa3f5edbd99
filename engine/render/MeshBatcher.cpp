#include "engine/render/MeshBatcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t channel(std::uint32_t rgb, int shift) { return static_cast<std::uint8_t>((rgb >> shift) & 0xFF); }

template <class T>
T* grownTo(std::vector<T>& buffer, std::size_t used, std::size_t more) {
    if (buffer.size() < used + more) buffer.resize(std::max(used + more, buffer.size() * 2));
    return buffer.data() + used;
}
}  // namespace

void MeshBatcher::Area::add(const Area& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

bool MeshBatcher::HeldBatch::overlaps(const Area& other) const {
    if (!area.overlaps(other)) return false;
    for (std::size_t i = 0; i < partCount; ++i)
        if (parts[i].overlaps(other)) return true;
    return false;
}

MeshBatcher::HeldBatch* MeshBatcher::batchToJoin(const BatchKey& key, const Area& area, std::size_t runOffset,
                                                 std::size_t indexCount) {
    // A mesh that does not start a six-index group, or leaves the next one of its run not
    // starting one, stays with its run: moved, it would shift the groups after it.
    const bool movable = _joinsEarlierBatches && runOffset % 6 == 0 && indexCount % 6 == 0;
    for (std::size_t i = _heldCount; i-- > 0;) {
        HeldBatch& batch = _held[i];
        if (batch.key == key) {
            const bool last = i + 1 == _heldCount;
            return batch.indexCount % 6 == runOffset % 6 && (movable || last) ? &batch : nullptr;
        }
        if (!movable || batch.overlaps(area)) return nullptr;
    }
    return nullptr;
}

MeshBatcher::HeldBatch& MeshBatcher::newBatch(const BatchKey& key, const Texture* root) {
    // A frame's batches beyond these are seldom joined again: the held ones go first.
    constexpr std::size_t MAX_HELD_BATCHES = 64;
    if (_heldCount == MAX_HELD_BATCHES) {
        const bool inRun = _inRun;
        flush();
        _inRun = inRun;  // the run goes on in the batch the mesh starts
    }
    if (_heldCount == _held.size()) _held.emplace_back();
    HeldBatch& batch = _held[_heldCount++];
    batch.key = key;
    // Held until the batch is submitted: a sub-texture may be the root's last owner.
    batch.texture = root ? std::const_pointer_cast<Texture>(root->shared_from_this()) : nullptr;
    batch.vertexCount = batch.indexCount = batch.partCount = 0;
    return batch;
}

void MeshBatcher::drawMesh(const Mesh& mesh, const RenderState& state) {
    const std::span<const Vertex> meshVertices(mesh.vertices().data(), mesh.drawnVertexCount());
    const std::span<const std::uint32_t> meshIndices(mesh.indices().data(), mesh.drawnIndexCount());
    if (meshIndices.empty()) return;

    const Texture* root = mesh.texture() ? &mesh.texture()->root() : nullptr;
    const BatchKey key{root, state.blendMode, root ? mesh.textureSmoothing() : TextureSmoothing::None};
    const std::size_t runOffset = _inRun && key == _runKey ? _runIndices : 0;
    _runKey = key;
    _runIndices = runOffset + meshIndices.size();
    _inRun = true;

    if (_meshVertices.size() < meshVertices.size()) _meshVertices.resize(meshVertices.size());
    SDL_Vertex* out = _meshVertices.data();
    const Matrix m = _outputIsRoot ? state.matrix : state.matrix.concat(_rootToOutput);
    const std::uint32_t tint = state.tint;
    const bool untinted = tint == 0xFFFFFF;
    const float alphaScale = static_cast<float>(state.alpha * 255);
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    // Zero for finite corners, not a number once one is infinite or not a number (which min
    // and max would pass over).
    float unplaced = 0;
    for (const Vertex& v : meshVertices) {
        out->position.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
        out->position.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
        minX = std::min(minX, out->position.x);
        maxX = std::max(maxX, out->position.x);
        minY = std::min(minY, out->position.y);
        maxY = std::max(maxY, out->position.y);
        unplaced += out->position.x * 0 + out->position.y * 0;
        const std::uint32_t rgb = untinted ? v.color : RenderTraversal::multiplyColors(v.color, tint);
        out->color.r = channel(rgb, 16);
        out->color.g = channel(rgb, 8);
        out->color.b = channel(rgb, 0);
        const float alpha = v.alpha * alphaScale + 0.5f;
        out->color.a = alpha >= 255 ? 255 : alpha <= 0 ? 0 : static_cast<std::uint8_t>(alpha);
        // The renderer refuses a whole batch for one coordinate outside the texture, and a
        // batch may hold pieces drawn far apart: a stray piece is drawn at the edge instead.
        out->tex_coord.x = std::clamp(v.u, 0.0f, 1.0f);
        out->tex_coord.y = std::clamp(v.v, 0.0f, 1.0f);
        ++out;
    }
    // Two pixels of margin: a rasteriser rounds edges to pixel centres, a copy to whole pixels.
    constexpr float MARGIN = 2;
    Area area{minX - MARGIN, minY - MARGIN, maxX + MARGIN, maxY + MARGIN};
    if (unplaced != 0 || !std::isfinite(area.left) || !std::isfinite(area.top) || !std::isfinite(area.right) ||
        !std::isfinite(area.bottom)) {
        area = {-INFINITY, -INFINITY, INFINITY, INFINITY};  // where it lands is unknown: it overlaps everything
    }

    HeldBatch* joined = batchToJoin(key, area, runOffset, meshIndices.size());
    HeldBatch& batch = joined ? *joined : newBatch(key, root);
    const int base = static_cast<int>(batch.vertexCount);
    SDL_Vertex* vertexOut = grownTo(batch.vertices, batch.vertexCount, meshVertices.size());
    std::copy_n(_meshVertices.data(), meshVertices.size(), vertexOut);
    batch.vertexCount += meshVertices.size();
    int* indexOut = grownTo(batch.indices, batch.indexCount, meshIndices.size());
    batch.indexCount += meshIndices.size();
    for (std::uint32_t index : meshIndices) *indexOut++ = base + static_cast<int>(index);

    // A batch of many meshes (a particle emitter's) keeps the areas of its first few apart and
    // the rest as one: a coarser overlap test, never a wrong one.
    constexpr std::size_t MAX_PARTS = 16;
    if (batch.partCount == 0) batch.area = area;
    else batch.area.add(area);
    if (batch.partCount < MAX_PARTS) {
        if (batch.partCount == batch.parts.size()) batch.parts.emplace_back();
        batch.parts[batch.partCount++] = area;
    } else {
        batch.parts[MAX_PARTS - 1].add(area);
    }
}

void MeshBatcher::flush() {
    for (std::size_t i = 0; i < _heldCount; ++i) {
        HeldBatch& batch = _held[i];
        submitBatch(batch.key, batch.texture, {batch.vertices.data(), batch.vertexCount},
                    {batch.indices.data(), batch.indexCount});
        ++_batchCount;
        batch.texture.reset();
    }
    _heldCount = 0;
    _inRun = false;
}

void MeshBatcher::setRootToOutput(const Matrix& matrix) {
    flush();
    _rootToOutput = matrix;
    _outputIsRoot = matrix == Matrix{};
}

void MeshBatcher::pushClipRect(const Rectangle& rootRect) {
    flush();
    _clips.push_back(_outputIsRoot ? rootRect : _rootToOutput.transformRect(rootRect));
    applyClip(&_clips.back());
}

void MeshBatcher::popClipRect() {
    flush();
    if (!_clips.empty()) _clips.pop_back();
    applyClip(currentClip());
}

std::vector<Rectangle> MeshBatcher::takeClipStack() {
    flush();
    std::vector<Rectangle> taken;
    taken.swap(_clips);
    applyClip(nullptr);
    return taken;
}

void MeshBatcher::restoreClipStack(std::vector<Rectangle> clips) {
    flush();
    _clips = std::move(clips);
    applyClip(currentClip());
}

}  // namespace engine
