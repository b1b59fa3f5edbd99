/*
 * Keeps pieces of the stage at a fixed distance from moving reference heights. Each entry holds an
 * anchor function and the height it last gave; relayout asks again and passes on the difference,
 * either to a display object or to a callback.
 */
#include "minigames/StageAnchors.h"

#include <utility>

#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "minigames/LayoutHelper.h"

namespace vortalis {

double StageAnchors::top() { return 0; }
double StageAnchors::middle() { return LayoutHelper::getCenterY(); }
double StageAnchors::bottom() { return LayoutHelper::getHeight(); }
double StageAnchors::heroFeet() { return LayoutHelper::getAvatarPosition(true).y; }

void StageAnchors::watchClock(ClockSource clock) {
    if (clock) _clocks.push_back(std::move(clock));
}

void StageAnchors::move(engine::DisplayObject& piece, double offset) const {
    piece.setY(piece.y() + offset);
    // A running tween would otherwise pull the piece back to its old path, so its Y values move by
    // the same offset.
    for (const auto& watched : _clocks)
        if (const auto clock = watched())
            for (const auto& tween : clock->tweensOf(&piece)) tween->shift(engine::TweenProperties::Y, offset);
}

void StageAnchors::keep(const std::shared_ptr<engine::DisplayObject>& piece, Anchor anchor) {
    if (!piece || !anchor) return;
    forgetGone();
    std::weak_ptr<engine::DisplayObject> weak = piece;
    const double laidAt = anchor();
    _entries.push_back({std::move(anchor), laidAt, nullptr, weak, {}, false});
}

// A callback registered without an owner is not dropped here; it leaves only when it returns false
// in relayout.
void StageAnchors::forgetGone() {
    std::erase_if(_entries, [](const Entry& entry) {
        return entry.move == nullptr ? entry.piece.expired() : entry.owned && entry.owner.expired();
    });
}

void StageAnchors::follow(Anchor anchor, std::function<bool(double)> move) {
    if (!anchor || !move) return;
    const double laidAt = anchor();
    _entries.push_back({std::move(anchor), laidAt, std::move(move), {}, {}, false});
}

void StageAnchors::follow(Anchor anchor, std::function<bool(double)> move, std::weak_ptr<const void> owner) {
    if (!anchor || !move) return;
    forgetGone();
    const double laidAt = anchor();
    _entries.push_back({std::move(anchor), laidAt, std::move(move), {}, std::move(owner), true});
}

void StageAnchors::relayout() {
    std::erase_if(_entries, [this](Entry& entry) {
        const double now = entry.anchor();
        const double offset = now - entry.laidAt;
        // Stored before moving, so that no offset is applied twice: an anchor going from 600 to
        // 640 takes a piece at 580 to 620, and the next pass starts from 640. Callbacks must not
        // register entries, since the list is being walked.
        entry.laidAt = now;
        if (entry.owned && entry.owner.expired()) return true;
        if (offset == 0) return false;
        if (entry.move) return !entry.move(offset);
        const auto shown = entry.piece.lock();
        if (shown) move(*shown, offset);
        return shown == nullptr;
    });
}

}  // namespace vortalis
