#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/core/Point.h"
#include "engine/display/DisplayObjectContainer.h"

namespace vortalis {

// What a gem is made of besides its own object: its clips, touch area, plain image and the room
// of its lists. Any member may be missing. Its record is not among them: a gem shares its type's
// record until it writes to it.
struct GemParts {
    std::shared_ptr<engine::DisplayObjectContainer> overClip;
    std::shared_ptr<engine::DisplayObjectContainer> underClip;
    std::shared_ptr<engine::DisplayObject> touchArea;
    // Only an image that is a plain empty container (what a gem without a picture gets): a
    // picture of the atlas belongs to its type.
    std::shared_ptr<engine::DisplayObjectContainer> image;
    std::vector<std::weak_ptr<engine::Tween>> ownTweens;
    std::vector<engine::Point> viaPoints;
    // The gem's own list of children (its touch area and image), empty.
    std::vector<std::shared_ptr<engine::DisplayObject>> children;
};

// The parts gems left when they were gone, for the gems the factory makes next: a refill makes
// a gem for every emptied cell, and a gem's parts cost a dozen allocations.
//
// A gem itself is never reused: what holds a gone gem (weakly, as the battle's tweens and
// delayed calls do) finds it gone, never another gem in its place. A part is kept only when
// the gem was its last holder, it was never disposed and holds nothing; keeping it removes its
// listeners, tweens and delayed calls and puts its display state back, so nothing that was
// aimed at the gone gem reaches the gem that takes the part.
class GemPartsPool {
public:
    // Parts beyond these are let go: a board holds a few dozen gems.
    static constexpr std::size_t MAX_KEPT = 64;

    // Takes what of a gone gem's parts can be used again (see above).
    void keep(GemParts parts);
    // The parts a gone gem left, the last kept first; an empty set when none are kept.
    GemParts take();
    std::size_t keptCount() const { return _kept.size(); }
    void clear() { _kept.clear(); }

private:
    std::vector<GemParts> _kept;
};

}  // namespace vortalis
