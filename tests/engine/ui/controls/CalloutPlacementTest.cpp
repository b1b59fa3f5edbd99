/*
 * Checks, with rectangles only, which side of its origin a callout opens on, where its box ends up
 * and how far the arrow moves to keep pointing at the origin.
 */
#include "engine/ui/controls/CalloutPlacement.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Rectangle kStage{0, 0, 1024, 576};

// The arrow offset runs from the box's centre to the origin's. For the left-edge case, x would be
// 20 - 100 = -80 and is held at 10; the box's centre is then 110, so the offset is 20 - 110 = -90.
struct PlacementCase {
    const char* name;
    Rectangle origin;
    const char* directions;
    CalloutDirection direction;
    Rectangle bounds;
    double arrowOffset;
};

// A 200 x 100 callout, 10 units of stage padding, a gap of 8.
const PlacementCase kCases[] = {
    {"room below: opens down, centred on the origin", {400, 100, 100, 40}, "any", CalloutDirection::Down,
     {350, 148, 200, 100}, 0},
    {"no room below: opens up", {400, 500, 100, 40}, "any", CalloutDirection::Up, {350, 392, 200, 100}, 0},
    {"pushed off the left edge, the arrow still points at the origin", {0, 100, 40, 40}, "down",
     CalloutDirection::Down, {10, 148, 200, 100}, -90},
    {"right only", {100, 200, 50, 50}, "right", CalloutDirection::Right, {158, 175, 200, 100}, 0},
    {"left only, pushed down from the top", {700, 0, 50, 20}, "left", CalloutDirection::Left,
     {492, 10, 200, 100}, -50},
    {"nothing fits: the allowed side with most room", {0, 16, 1024, 560}, "vertical", CalloutDirection::Up,
     {412, -92, 200, 100}, 0},
};

}  // namespace

TEST(CalloutPlacement, ChoosesASideAndKeepsTheBoxOnStage) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Padding limits only the sideways position: the last case opens up at 16 - 8 - 100 = -92,
        // partly off stage.
        const auto r = CalloutPlacement::place(c.origin, 200, 100, kStage, CalloutDirections::fromName(c.directions),
                                               10, 8);
        EXPECT_EQ(r.direction, c.direction);
        EXPECT_EQ(r.bounds, c.bounds);
        EXPECT_DOUBLE_EQ(r.arrowOffset, c.arrowOffset);
    }
}
