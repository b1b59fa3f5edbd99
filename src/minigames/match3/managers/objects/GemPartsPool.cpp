#include "minigames/match3/managers/objects/GemPartsPool.h"

#include <array>
#include <typeinfo>
#include <utility>

#include "engine/animation/AnimationRegistry.h"
#include "engine/animation/AnimationTarget.h"
#include "engine/display/BlendMode.h"

namespace vortalis {

namespace {

// A part is taken only from a gem that was its last holder, and only while nothing of the
// display tree or a disposal has a claim on it.
template <class Part>
bool reusable(const std::shared_ptr<Part>& part) {
    return part && part.use_count() == 1 && !part->isDisposed() && !part->parent();
}

// Nothing aimed at the gone gem's part reaches the next gem: its listeners go, and what the gem
// set on it is put back as a new part has it. Its tweens and delayed calls go in keep, for all
// the parts in one walk of the clocks.
void renew(engine::DisplayObject& part) {
    part.removeEventListeners();
    part.setPosition(0, 0);
    part.setPivot(0, 0);
    part.setScale(1);
    part.setRotation(0);
    part.setAlpha(1);
    part.setVisible(true);
    part.setTouchable(true);
    part.setBlendMode(engine::BlendMode{});
    part.setFilter(nullptr);
}

template <class Part>
std::shared_ptr<Part> kept(std::shared_ptr<Part> part) {
    if (!reusable(part)) return nullptr;
    renew(*part);
    return part;
}

std::shared_ptr<engine::DisplayObjectContainer> keptContainer(std::shared_ptr<engine::DisplayObjectContainer> part) {
    if (!part || part->numChildren() != 0) return nullptr;
    return kept(std::move(part));
}

}  // namespace

void GemPartsPool::keep(GemParts parts) {
    if (_kept.size() >= MAX_KEPT) return;
    parts.overClip = keptContainer(std::move(parts.overClip));
    parts.underClip = keptContainer(std::move(parts.underClip));
    parts.touchArea = kept(std::move(parts.touchArea));
    // A subclass (an atlas picture) draws its type; only the plain container is everyone's.
    if (parts.image && typeid(*parts.image) != typeid(engine::DisplayObjectContainer)) parts.image.reset();
    parts.image = keptContainer(std::move(parts.image));
    // A part nothing was ever bound to has nothing on the clocks: the walk is only for the others
    // (a board nothing draws animates none of them).
    const auto boundKey = [](const auto& part) -> const void* {
        return part && part->everBoundToAnimation() ? engine::animationTargetKey(part) : nullptr;
    };
    const std::array<const void*, 4> kept{boundKey(parts.overClip), boundKey(parts.underClip),
                                          boundKey(parts.touchArea), boundKey(parts.image)};
    engine::removeAnimationsBoundTo(kept);
    parts.ownTweens.clear();
    parts.viaPoints.clear();
    parts.children.clear();
    _kept.push_back(std::move(parts));
}

GemParts GemPartsPool::take() {
    if (_kept.empty()) return {};
    GemParts parts = std::move(_kept.back());
    _kept.pop_back();
    return parts;
}

}  // namespace vortalis
