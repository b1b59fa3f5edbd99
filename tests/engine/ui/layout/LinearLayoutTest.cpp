/*
 * Checks how the vertical and horizontal linear layouts place items, comparing the coordinates
 * they produce with figures worked out by hand. A table drives the plain placement cases through
 * one shared helper, and separate tests cover items left out, mirrored items, managed visibility
 * and change events. The fixture switches on virtual layout, where null entries stand for rows
 * without a renderer and a typical size fills in for them. Item lists hold raw pointers, so the
 * tests keep the owning pointers alive while the layout runs.
 */
#include "engine/ui/layout/LinearLayout.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "support/LayoutTesting.h"
#include "engine/display/Sprite.h"
#include "engine/ui/layout/ILayoutItem.h"

namespace {

using engine::DisplayObject;
using engine::HorizontalLayoutAlign;
using engine::LinearLayout;
using engine::Rectangle;
using engine::VerticalLayoutAlign;

// Marks a side with no explicit size. NaN is unequal even to itself, so it has to be recognised
// with an isnan check and not with ==.
constexpr double FREE = std::numeric_limits<double>::quiet_NaN();

using Size = vortalis::test::ItemSize;

struct LinearCase {
    const char* name;
    bool vertical;
    std::vector<Size> items;
    std::function<void(LinearLayout&)> configure;
    double explicitWidth, explicitHeight;
    // One rectangle per item, in item order, as x, y, width and height.
    std::vector<Rectangle> expected;
    Size viewPort;
};

std::unique_ptr<LinearLayout> makeLayout(bool vertical) {
    if (vertical) return std::make_unique<engine::VerticalLayout>();
    return std::make_unique<engine::HorizontalLayout>();
}

// In the first case the rows start at 5, 5+10+2=17 and 17+20+2=39, and the height is 39+5 plus 1
// of bottom padding, 45. With special end gaps the rows start at 0, 0+10+10=20, 20+10+2=32 and
// 32+10+20=62. A gap of -30 moves a 100 wide item on by 70, hence 10, 80 and 150. Justify replaces
// the item's own width with 100-5-5=90.
const LinearCase kLinearCases[] = {
    {"stacks downwards with paddings and gap", true, {{50, 10}, {30, 20}, {40, 5}},
     [](LinearLayout& l) { l.setPaddingTop(5); l.setPaddingLeft(3); l.setPaddingBottom(1); l.setGap(2); },
     FREE, FREE, {{3, 5, 50, 10}, {3, 17, 30, 20}, {3, 39, 40, 5}}, {53, 45}},
    {"first and last gaps differ from the middle ones", true, {{10, 10}, {10, 10}, {10, 10}, {10, 10}},
     [](LinearLayout& l) { l.setGap(2); l.setFirstGap(10); l.setLastGap(20); },
     FREE, FREE, {{0, 0, 10, 10}, {0, 20, 10, 10}, {0, 32, 10, 10}, {0, 62, 10, 10}}, {10, 72}},
    {"negative gaps overlap neighbours, also beside the first and last", false, {{100, 20}, {100, 20}, {100, 20}},
     [](LinearLayout& l) { l.setGap(-30); l.setFirstGap(-30); l.setLastGap(-30); l.setPadding(10); },
     FREE, FREE, {{10, 10, 100, 20}, {80, 10, 100, 20}, {150, 10, 100, 20}}, {260, 40}},
    {"centred across a fixed width", true, {{50, 10}, {30, 10}},
     [](LinearLayout& l) { l.setHorizontalAlign(HorizontalLayoutAlign::Center); },
     100, FREE, {{25, 0, 50, 10}, {35, 10, 30, 10}}, {100, 20}},
    {"right-aligned inside the padding", true, {{50, 10}, {30, 10}},
     [](LinearLayout& l) { l.setHorizontalAlign(HorizontalLayoutAlign::Right); l.setPaddingRight(10); },
     100, FREE, {{40, 0, 50, 10}, {60, 10, 30, 10}}, {100, 20}},
    {"a short column sits in the middle of a tall view port", true, {{10, 10}, {10, 10}},
     [](LinearLayout& l) { l.setVerticalAlign(VerticalLayoutAlign::Middle); },
     FREE, 100, {{0, 40, 10, 10}, {0, 50, 10, 10}}, {10, 100}},
    {"a short column sits at the bottom", true, {{10, 10}, {10, 10}},
     [](LinearLayout& l) { l.setVerticalAlign(VerticalLayoutAlign::Bottom); },
     FREE, 100, {{0, 80, 10, 10}, {0, 90, 10, 10}}, {10, 100}},
    {"justify stretches across the padded width", true, {{50, 10}, {30, 10}},
     [](LinearLayout& l) { l.setHorizontalAlign(HorizontalLayoutAlign::Justify); l.setPaddingLeft(5); l.setPaddingRight(5); },
     100, FREE, {{5, 0, 90, 10}, {5, 10, 90, 10}}, {100, 20}},
    {"a row centred vertically", false, {{10, 10}, {10, 30}},
     [](LinearLayout& l) { l.setVerticalAlign(VerticalLayoutAlign::Middle); l.setGap(5); },
     FREE, 50, {{0, 20, 10, 10}, {15, 10, 10, 30}}, {25, 50}},
    {"a row centred horizontally in a wide view port", false, {{10, 10}, {10, 10}},
     [](LinearLayout& l) { l.setHorizontalAlign(HorizontalLayoutAlign::Center); },
     100, FREE, {{40, 0, 10, 10}, {50, 0, 10, 10}}, {100, 10}},
};

TEST(LinearLayout, PlacesItems) {
    for (const auto& c : kLinearCases) {
        SCOPED_TRACE(c.name);
        // A new layout for each case keeps the settings of one row of the table from leaking into
        // the next.
        auto layout = makeLayout(c.vertical);
        c.configure(*layout);
        vortalis::test::expectLayout(*layout, c.items, c.explicitWidth, c.explicitHeight, c.expected, c.viewPort);
    }
}

// The last item lands at 10, directly under the first, and the height is 10+10=20, so the item
// between them adds neither its size nor its position of 300 to the result.
TEST(LinearLayout, ItemsLeftOutOfTheLayoutKeepTheirPlaceAndTakeNoRoom) {
    engine::VerticalLayout layout;
    auto first = engine::Quad::create(10, 10), last = engine::Quad::create(10, 10);
    // The layout receives plain DisplayObject pointers, so the object itself has to be a layout
    // item too for its opt-out flag to be found.
    struct OptOut : engine::Sprite, engine::LayoutItem {};
    auto optOut = std::make_shared<OptOut>();
    optOut->setIncludeInLayout(false);
    optOut->setPosition(300, 300);
    std::vector<DisplayObject*> items{first.get(), optOut.get(), last.get()};
    engine::LayoutBoundsResult result;
    layout.layout(items, {}, result);
    EXPECT_EQ(last->y(), 10);
    EXPECT_EQ(optOut->x(), 300);
    EXPECT_EQ(result.viewPortHeight, 20);
}

// Scaling by -1 makes the first quad extend to the left of its own x, and the pivot shifts the
// second by 5. Measured by visible edges, the first still begins at the padding, 10, and the
// second at 10+40=50. Placing by x alone would miss both.
TEST(LinearLayout, PlacesByTheVisibleEdgesOfMirroredAndPivotedItems) {
    engine::HorizontalLayout layout;
    layout.setPaddingLeft(10);
    auto mirrored = engine::Quad::create(40, 10);
    mirrored->setScaleX(-1);
    auto pivoted = engine::Quad::create(20, 10);
    pivoted->setPivot(5, 0);
    std::vector<DisplayObject*> items{mirrored.get(), pivoted.get()};
    engine::LayoutBoundsResult result;
    layout.layout(items, {}, result);
    EXPECT_EQ(mirrored->getBounds(nullptr).x, 10);
    EXPECT_EQ(pivoted->getBounds(nullptr).x, 50);
}

// A column of virtual rows, each 100 by 20 unless a test lays out a real item of another size.
// Without a gap, row i covers 20*i to 20*i+20.
class VirtualColumn : public ::testing::Test {
protected:
    void SetUp() override {
        layout.setUseVirtualLayout(true);
        layout.setTypicalItemSize(100, 20);
    }
    engine::VerticalLayout layout;
    std::vector<int> visible;
};

// Scrolled to 390 with a height of 100, the view spans 390 to 490. Row 19 (380 to 400) and row 24
// (480 to 500) are both cut by an edge, so six rows show although five would fit. The list stops
// at the item count, and at 19980 row 998 is left out because it ends exactly where the view
// begins. The same vector is passed each time, so a call must replace its old contents.
TEST_F(VirtualColumn, VisibleRowsAreThoseThatReachIntoTheViewPort) {
    layout.getVisibleIndicesAtScrollPosition(0, 390, 100, 100, 1000, visible);
    EXPECT_EQ(visible, (std::vector<int>{19, 20, 21, 22, 23, 24}));
    layout.getVisibleIndicesAtScrollPosition(0, 0, 100, 100, 3, visible);
    EXPECT_EQ(visible, (std::vector<int>{0, 1, 2}));
    layout.getVisibleIndicesAtScrollPosition(0, 19980, 100, 100, 1000, visible);
    EXPECT_EQ(visible, (std::vector<int>{999}));
}

// Each null entry takes 20 plus the gap of 5, so index 1 starts at 25 and index 3 at 75. The
// content height counts the null rows at the end as well.
TEST_F(VirtualColumn, RowsWithoutRendererTakeTheTypicalSize) {
    auto second = engine::Quad::create(100, 20), fourth = engine::Quad::create(100, 20);
    std::vector<DisplayObject*> items{nullptr, second.get(), nullptr, fourth.get(), nullptr};
    engine::LayoutBoundsResult result;
    layout.setGap(5);
    layout.layout(items, {}, result);
    EXPECT_EQ(second->y(), 25);
    EXPECT_EQ(fourth->y(), 75);
    EXPECT_EQ(result.contentHeight, 5 * 20 + 4 * 5);
}

// After the layout pass row 0 covers 0 to 200 and row 1 covers 200 to 220. A view from 190 to 220
// therefore meets rows 0 and 1, while row 2 starts at 220 and stays out.
TEST_F(VirtualColumn, VariableRowsRememberTheSizeTheyHadWhenLaidOut) {
    layout.setHasVariableItemDimensions(true);
    auto tall = engine::Quad::create(100, 200);
    std::vector<DisplayObject*> items{tall.get(), nullptr, nullptr, nullptr};
    engine::LayoutBoundsResult result;
    layout.layout(items, {}, result);
    // The tall first row pushes the typical rows down even once its renderer is gone.
    layout.getVisibleIndicesAtScrollPosition(0, 190, 100, 30, 4, visible);
    EXPECT_EQ(visible, (std::vector<int>{0, 1}));
    // With the remembered height dropped, row 0 is 20 high again and the four rows end at 80, well
    // above the view at 190, so no index is left.
    layout.resetVariableVirtualCacheAtIndex(0);
    layout.getVisibleIndicesAtScrollPosition(0, 190, 100, 30, 4, visible);
    EXPECT_TRUE(visible.empty());
}

// The distance from row to row is 20+3=23, so row 50 starts at 7+1150=1157. Row 0 gives 7 and not
// 0, because the top padding comes before it. The items are all null, so the typical size alone
// decides.
TEST_F(VirtualColumn, ScrollPositionOfARowIsItsLeadingEdge) {
    layout.setPaddingTop(7);
    layout.setGap(3);
    std::vector<DisplayObject*> items(100, nullptr);
    EXPECT_EQ(layout.getScrollPositionForIndex(50, items, 0, 0, 100, 100), (engine::Point{0, 7 + 50 * 23}));
    EXPECT_EQ(layout.getScrollPositionForIndex(0, items, 0, 0, 100, 100), (engine::Point{0, 7}));
}

// The view spans 15 to 35. Item 1 (10 to 20) and item 3 (30 to 40) are partly inside and stay
// visible, while items 0 and 4 lie wholly outside and are hidden.
TEST(LinearLayout, ManagedVisibilityHidesItemsOutsideTheScrolledViewPort) {
    engine::VerticalLayout layout;
    layout.setManageVisibility(true);
    // Owns the quads, since the item list below holds only raw pointers.
    std::vector<std::shared_ptr<engine::Quad>> owned;
    std::vector<DisplayObject*> items;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(engine::Quad::create(10, 10));
        items.push_back(owned.back().get());
    }
    engine::ViewPortBounds viewPort;
    viewPort.explicitHeight = 20;
    viewPort.scrollY = 15;
    engine::LayoutBoundsResult result;
    layout.layout(items, viewPort, result);
    std::vector<bool> shown;
    for (auto* item : items) shown.push_back(item->visible());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, false}));
}

// Two of the four calls count: the first gap of 4 and the new alignment. Setting 4 again changes
// nothing. The NaN for the first gap must not count either, though a plain != would report it as a
// change because NaN differs from itself.
TEST(LinearLayout, ChangingASettingAnnouncesIt) {
    engine::VerticalLayout layout;
    int changes = 0;
    layout.addEventListener(engine::Event::CHANGE, [&] { ++changes; });
    layout.setGap(4);
    layout.setGap(4);
    layout.setFirstGap(std::nan(""));
    layout.setHorizontalAlign(HorizontalLayoutAlign::Center);
    EXPECT_EQ(changes, 2);
}

}  // namespace
