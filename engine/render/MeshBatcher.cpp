#include "engine/render/MeshBatcher.h"

#include <algorithm>

namespace engine {

namespace {
std::uint8_t channel(std::uint32_t rgb, int shift) { return static_cast<std::uint8_t>((rgb >> shift) & 0xFF); }

template <class T>
T* grownTo(std::vector<T>& buffer, std::size_t used, std::size_t more) {
    if (buffer.size() < used + more) buffer.resize(std::max(used + more, buffer.size() * 2));
    return buffer.data() + used;
}
}  // namespace

void MeshBatcher::drawMesh(const Mesh& mesh, const RenderState& state) {
    const std::span<const Vertex> meshVertices(mesh.vertices().data(), mesh.drawnVertexCount());
    const std::span<const std::uint32_t> meshIndices(mesh.indices().data(), mesh.drawnIndexCount());
    if (meshIndices.empty()) return;

    const Texture* root = mesh.texture() ? &mesh.texture()->root() : nullptr;
    const BatchKey key{root, state.blendMode, root ? mesh.textureSmoothing() : TextureSmoothing::None};
    if (_pending && !(key == _key)) flush();
    if (!_pending) {
        _key = key;
        // Held until the batch is submitted: a sub-texture may be the root's last owner.
        _texture = root ? std::const_pointer_cast<Texture>(root->shared_from_this()) : nullptr;
        _pending = true;
    }

    const int base = static_cast<int>(_vertexCount);
    SDL_Vertex* out = grownTo(_vertices, _vertexCount, meshVertices.size());
    _vertexCount += meshVertices.size();
    const Matrix m = _outputIsRoot ? state.matrix : state.matrix.concat(_rootToOutput);
    const std::uint32_t tint = state.tint;
    const bool untinted = tint == 0xFFFFFF;
    const float alphaScale = static_cast<float>(state.alpha * 255);
    for (const Vertex& v : meshVertices) {
        out->position.x = static_cast<float>(m.a * v.x + m.c * v.y + m.tx);
        out->position.y = static_cast<float>(m.b * v.x + m.d * v.y + m.ty);
        const std::uint32_t rgb = untinted ? v.color : RenderTraversal::multiplyColors(v.color, tint);
        out->color.r = channel(rgb, 16);
        out->color.g = channel(rgb, 8);
        out->color.b = channel(rgb, 0);
        const float alpha = v.alpha * alphaScale + 0.5f;
        out->color.a = alpha >= 255 ? 255 : alpha <= 0 ? 0 : static_cast<std::uint8_t>(alpha);
        out->tex_coord.x = v.u;
        out->tex_coord.y = v.v;
        ++out;
    }
    int* indexOut = grownTo(_indices, _indexCount, meshIndices.size());
    _indexCount += meshIndices.size();
    for (std::uint32_t index : meshIndices) *indexOut++ = base + static_cast<int>(index);
}

void MeshBatcher::flush() {
    if (!_pending) return;
    _pending = false;
    if (_indexCount > 0) {
        submitBatch(_key, _texture, {_vertices.data(), _vertexCount}, {_indices.data(), _indexCount});
        ++_batchCount;
    }
    _vertexCount = 0;
    _indexCount = 0;
    _texture.reset();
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
