/*
 * Swaps two layout placeholders for coloured quads, then redraws chest, dots and bar from a reward
 * index on each update. Children are looked up by name every time and a missing one is skipped, so
 * an incomplete layout still works. Both quads exist from construction, even when no placeholder
 * took them in.
 */
#include "view/common/DailyRewardProgressContainer.h"

#include <algorithm>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

DailyRewardProgressContainer::DailyRewardProgressContainer(std::shared_ptr<engine::DisplayObjectContainer> group)
    : _group(std::move(group)), _full(engine::Quad::create(10, 10, FULL_COLOR)), _empty(engine::Quad::create(10, 10, EMPTY_COLOR)) {
    // The track first, so that the bar is drawn over it whatever the placeholders' order.
    if (auto slot = child({"progressEmpty"}); slot && slot->parent()) UiBuilder::replaceUiElement(slot, _empty);
    if (auto slot = child({"progressFull"}); slot && slot->parent()) UiBuilder::replaceUiElement(slot, _full);
}

// Walks down one name per level; once a step finds nothing or meets a non-container, the result
// stays null to the end.
std::shared_ptr<engine::DisplayObject> DailyRewardProgressContainer::child(std::initializer_list<const char*> path) const {
    std::shared_ptr<engine::DisplayObject> at = _group;
    for (const char* name : path) {
        auto* container = at ? at->asContainer() : nullptr;
        at = container ? container->getChildByName(name) : nullptr;
    }
    return at;
}

void DailyRewardProgressContainer::update(std::int32_t currentRewardNum, bool chestOpened, bool hideForNoCurrent) {
    if (!_group) return;
    // Undoes the hiding that an earlier call may have left.
    _group->setVisible(true);
    if (auto opened = child({"chest", "chestOpened"})) opened->setVisible(chestOpened);
    if (auto closed = child({"chest", "chestClosed"})) closed->setVisible(!chestOpened);
    const std::int32_t before = currentRewardNum - 1;
    if (before < 0 && hideForNoCurrent) {
        _group->setVisible(false);
        return;
    }
    // Index of the last filled dot: reward 3 gives 2, filling dots 0 to 2. The cap is one past dot
    // 5, so reward 7 or more gives 6.
    const std::int32_t last = before < 0 ? -1 : std::min(DOTS, before);
    if (before < 0) _full->setWidth(1);
    for (int i = 0; i < DOTS; ++i) {
        const bool full = i <= last;
        const std::string dot = "dot_" + std::to_string(i);
        if (auto on = child({dot.c_str(), "dotFull"})) on->setVisible(full);
        if (auto off = child({dot.c_str(), "dotEmpty"})) off->setVisible(!full);
        if (full) {
            // Each filled dot overwrites the width, so the last one found decides it; the bar
            // never gets narrower than 1.
            if (auto placed = child({dot.c_str()})) _full->setWidth(std::max(1.0, placed->x()));
        }
    }
    // Must follow the loop, which has just set the width to a dot's position.
    if (last == DOTS) _full->setWidth(_empty->width());
}

}  // namespace vortalis
