/*
 * Turns a posed skeleton into textured quads and passes them to the renderer, one mesh for each
 * run of neighbouring slots with the same blend. Drawing, measuring and hit testing each go
 * through rebuild first, so they all work from the pose as it stands at that moment. The run list
 * and the batches are caches matched by index; batches past the current number of runs stay
 * allocated and are not read. Advancing time changes the pose and leaves these caches to the next
 * rebuild.
 */
#include "engine/skeleton/SkeletonView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"

namespace engine {

// The quads of one run of slots, as a mesh the back end batches.
class SkeletonBatch final : public Mesh {
public:
    explicit SkeletonBatch(std::shared_ptr<Texture> texture) : Mesh({}, {}, std::move(texture)) {}

    // Makes room for exactly `quads` quads; geometry is replaced only when the count changes.
    Vertex* reserveQuads(int quads) {
        // The old vertices stay when the count is unchanged, so the caller must overwrite all four
        // corners of each quad and then call finish.
        if (quads != _quads) {
            std::vector<std::uint32_t> indices;
            indices.reserve(static_cast<std::size_t>(quads) * 6);
            for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(quads); ++q) {
                const std::uint32_t first = q * 4;
                // Two triangles share the edge between corners 1 and 2. The second quad (first =
                // 4) gets 4, 5, 6 and 5, 7, 6.
                for (std::uint32_t corner : {0u, 1u, 2u, 1u, 3u, 2u}) indices.push_back(first + corner);
            }
            setGeometry(std::vector<Vertex>(static_cast<std::size_t>(quads) * 4), std::move(indices));
            _quads = quads;
        }
        return mutableVertices().data();
    }
    void finish() { verticesChanged(); }

private:
    int _quads = 0;
};

namespace {

BlendMode blendModeOf(SlotBlend blend) {
    switch (blend) {
        case SlotBlend::Additive:
            return BlendMode::of(BlendMode::Kind::Add);
        case SlotBlend::Multiply:
            return BlendMode::of(BlendMode::Kind::Multiply);
        case SlotBlend::Screen:
            return BlendMode::of(BlendMode::Kind::Screen);
        case SlotBlend::Normal:
            break;
    }
    return BlendMode::of(BlendMode::Kind::Normal);
}

// Clamping comes first, so a product above 1 cannot spill into the neighbouring colour channel;
// 0.5 gives 127.5, which rounds to 128.
std::uint32_t channelByte(double value) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Both passes of rebuild must skip the same slots, or the quads counted would not match the quads
// filled.
bool drawable(const Slot& slot) {
    const RegionAttachment* attachment = slot.attachment();
    return attachment && attachment->hasRegion;
}

}  // namespace

SkeletonView::SkeletonView(std::shared_ptr<Skeleton> skeleton, std::shared_ptr<AnimationState> state)
    : _skeleton(std::move(skeleton)), _state(std::move(state)) {
    if (!_skeleton) throw std::invalid_argument("SkeletonView needs a skeleton");
}

SkeletonView::~SkeletonView() = default;

void SkeletonView::advanceTime(double seconds) {
    if (isDisposed()) return;
    if (_state) {
        _state->update(seconds);
        _state->apply(*_skeleton);
    }
    // World values are computed after the state has posed the bones; the other way round, the view
    // would draw the previous pose.
    _skeleton->updateWorldTransform();
    markChanged();
}

void SkeletonView::rebuild() const {
    _runs.clear();
    for (const Slot* slot : _skeleton->drawOrder()) {
        if (!drawable(*slot)) continue;
        const SlotBlend blend = slot->data().blend;
        // Only neighbours are merged, since joining distant slots would change what covers what.
        // Normal, Normal, Additive, Normal gives three runs of 2, 1 and 1 quads.
        if (_runs.empty() || _runs.back().blend != blend) _runs.push_back({blend, 0});
        ++_runs.back().quads;
    }
    const auto& atlas = _skeleton->data().atlas;
    const std::shared_ptr<Texture> texture = atlas ? atlas->texture() : nullptr;
    while (_batches.size() < _runs.size()) _batches.push_back(std::make_shared<SkeletonBatch>(texture));

    const SkeletonColor& tint = _skeleton->color;
    std::size_t run = 0;
    int filled = 0;
    Vertex* vertices = _runs.empty() ? nullptr : _batches[0]->reserveQuads(_runs[0].quads);
    for (const Slot* slot : _skeleton->drawOrder()) {
        if (!drawable(*slot)) continue;
        // Tested before a slot is written, so the run advances only when another drawable slot
        // exists. The last run is therefore still open after the loop and is finished there.
        if (filled == _runs[run].quads) {
            _batches[run]->finish();
            ++run;
            filled = 0;
            vertices = _batches[run]->reserveQuads(_runs[run].quads);
        }
        const RegionAttachment& attachment = *slot->attachment();
        const SkeletonColor& own = slot->color;
        const SkeletonColor& part = attachment.color;
        // Skeleton, slot and attachment colours multiply per channel and pack as red, green, blue
        // from the high byte down: 1, 0 and 0.5 give 0xFF0080.
        const std::uint32_t rgb = channelByte(tint.r * own.r * part.r) << 16 |
                                  channelByte(tint.g * own.g * part.g) << 8 | channelByte(tint.b * own.b * part.b);
        const float alpha = static_cast<float>(std::clamp(tint.a * own.a * part.a, 0.0, 1.0));
        const Bone& bone = slot->bone();
        Vertex* quad = vertices + static_cast<std::ptrdiff_t>(filled) * 4;
        for (int corner = 0; corner < 4; ++corner) {
            const Point p = bone.localToWorld(attachment.corners[corner].x, attachment.corners[corner].y);
            quad[corner] = {static_cast<float>(p.x),
                            static_cast<float>(p.y),
                            static_cast<float>(attachment.uvs[corner].x),
                            static_cast<float>(attachment.uvs[corner].y),
                            rgb,
                            alpha};
        }
        ++filled;
    }
    if (!_runs.empty()) _batches[run]->finish();
}

void SkeletonView::render(RenderTraversal& traversal, const RenderState& state) const {
    rebuild();
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        if (_runs[i].blend == SlotBlend::Normal) {
            traversal.sink().drawMesh(*_batches[i], state);
            continue;
        }
        // The blend is set on a copy, so the caller's state reaches the other runs unchanged.
        RenderState blended = state;
        blended.blendMode = blendModeOf(_runs[i].blend);
        traversal.sink().drawMesh(*_batches[i], blended);
    }
}

Rectangle SkeletonView::getBounds(const DisplayObject* targetSpace) const {
    rebuild();
    // Without quads the loop below would leave infinite limits, so the base class answers instead.
    if (_runs.empty()) return DisplayObject::getBounds(targetSpace);
    const Matrix m = getTransformationMatrix(targetSpace);
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (std::size_t i = 0; i < _runs.size(); ++i) {
        for (const Vertex& v : _batches[i]->vertices()) {
            // Each vertex is transformed before it is measured, which keeps the box tight when the
            // target space is rotated.
            const Point p = m.transformPoint(v.x, v.y);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

DisplayObject* SkeletonView::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    rebuild();
    // The batches hold the view's own coordinates, so the point needs no conversion. A hit reports
    // the view, not the batch.
    for (std::size_t i = 0; i < _runs.size(); ++i)
        if (_batches[i]->hitTest(localPoint)) return this;
    return nullptr;
}

}  // namespace engine
