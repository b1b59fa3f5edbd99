#include "minigames/StageAnchors.h"

#include <utility>

#include "engine/display/DisplayObject.h"
#include "minigames/LayoutHelper.h"

namespace vortalis {

double StageAnchors::top() { return 0; }
double StageAnchors::middle() { return LayoutHelper::getCenterY(); }
double StageAnchors::bottom() { return LayoutHelper::getHeight(); }

void StageAnchors::keep(const std::shared_ptr<engine::DisplayObject>& piece, Anchor anchor) {
    if (!piece) return;
    std::weak_ptr<engine::DisplayObject> weak = piece;
    follow(std::move(anchor), [weak](double offset) {
        const auto shown = weak.lock();
        if (shown) shown->setY(shown->y() + offset);
        return shown != nullptr;
    });
}

void StageAnchors::follow(Anchor anchor, std::function<bool(double)> move) {
    if (!anchor || !move) return;
    const double laidAt = anchor();
    _entries.push_back({std::move(anchor), laidAt, std::move(move)});
}

void StageAnchors::relayout() {
    std::erase_if(_entries, [](Entry& entry) {
        const double now = entry.anchor();
        const double offset = now - entry.laidAt;
        entry.laidAt = now;
        return offset != 0 && !entry.move(offset);
    });
}

}  // namespace vortalis
