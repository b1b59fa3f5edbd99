/*
 * Combines each object's matrix, alpha, tint and blend mode with its parent's and hands the result
 * to the object's own render, which may call back into renderChild for children. Clips live on a
 * stack whose top is already cut to all those below it. The sink hears of non-empty clips only.
 */
#include "engine/display/RenderTraversal.h"

#include "engine/display/DisplayObject.h"

namespace engine {

std::uint32_t RenderTraversal::multiplyColors(std::uint32_t first, std::uint32_t second) {
    if (first == 0xFFFFFF) return second;
    if (second == 0xFFFFFF) return first;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Rounds to the nearest step: 0x80 times 0x80 is 16384, and (16384 + 127) / 255 gives 64,
        // or 0x40.
        const std::uint32_t product = ((first >> shift) & 0xFF) * ((second >> shift) & 0xFF);
        result |= ((product + 127) / 255) << shift;
    }
    return result;
}

void RenderTraversal::render(const DisplayObject& root, const RenderState& parentState) {
    renderChild(root, parentState);
}

void RenderTraversal::renderChild(const DisplayObject& child, const RenderState& parentState) {
    if (!child.visible() || child.alpha() <= 0 || child.scaleX() == 0 || child.scaleY() == 0) return;
    RenderState state;
    state.matrix = child.transformationMatrix().concat(parentState.matrix);
    state.alpha = parentState.alpha * child.alpha();
    state.tint = multiplyColors(parentState.tint, child.tint());
    state.blendMode = child.blendMode().kind == BlendMode::Kind::Auto ? parentState.blendMode : child.blendMode();
    if (child.filter() && _sink.drawFiltered(child, state)) return;
    child.render(*this, state);
}

bool RenderTraversal::pushClipRect(const Rectangle& rootRect) {
    Rectangle clip = _clips.empty() ? rootRect : _clips.back().intersection(rootRect);
    // An empty clip is stacked too, so that the caller's pop always has an entry to remove.
    _clips.push_back(clip);
    if (clip.isEmpty()) return false;
    _sink.pushClipRect(clip);
    return true;
}

void RenderTraversal::popClipRect() {
    // Must be read before the pop; it repeats the test that decided whether the sink was told. The
    // stack must not be empty here.
    const bool told = !_clips.back().isEmpty();
    _clips.pop_back();
    if (told) _sink.popClipRect();
}

}  // namespace engine
