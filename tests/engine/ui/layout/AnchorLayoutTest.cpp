/*
 * Checks where an anchor layout puts and how it sizes the children of a group. A test adds items
 * with anchor data, validates the group, and compares the bounds measured in the group's own
 * coordinates. Distances count from the parent's edges or centre unless the data names a sibling,
 * in which case that sibling must be placed first, whatever the child order. Unless a test changes
 * it, the group is 400 by 300, and the expected numbers follow from that size.
 */
#include "engine/ui/layout/AnchorLayout.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/ILayoutItem.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace {

using engine::AnchorLayoutData;
using engine::Rectangle;

// Not-a-number marks a distance or size as unset, which keeps 0 usable as a real distance. It
// never equals itself, so it cannot be tested for with ==.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// A plain picture that can carry anchors, as the layouted images of the game do.
class AnchoredQuad : public engine::Quad, public engine::LayoutItem {
public:
    AnchoredQuad(double width, double height) : Quad(width, height) {}
};

class AnchorLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        group = engine::LayoutGroup::create();
        group->setLayout(std::make_shared<engine::AnchorLayout>());
        group->setSize(400, 300);
    }
    // Adds the item to the end of the group's children, so the order of calls is the child order.
    // Null data gives an item without anchors.
    std::shared_ptr<AnchoredQuad> add(double width, double height, std::shared_ptr<AnchorLayoutData> data,
                                      const char* name = "") {
        auto item = std::make_shared<AnchoredQuad>(width, height);
        item->setName(name);
        item->setLayoutData(std::move(data));
        group->addChild(item);
        return item;
    }
    static std::shared_ptr<AnchorLayoutData> anchors(double top, double right, double bottom, double left,
                                                     double horizontalCenter = NONE, double verticalCenter = NONE) {
        auto data = AnchorLayoutData::create();
        data->setTop(top);
        data->setRight(right);
        data->setBottom(bottom);
        data->setLeft(left);
        data->setHorizontalCenter(horizontalCenter);
        data->setVerticalCenter(verticalCenter);
        return data;
    }
    // Measures the covered area, so scaling and mirroring are included, unlike in the item's own x
    // and width.
    Rectangle boundsOf(const engine::DisplayObject& item) const { return item.getBounds(group.get()); }

    std::shared_ptr<engine::LayoutGroup> group;
};

struct AnchorCase {
    const char* name;
    double top, right, bottom, left, horizontalCenter, verticalCenter;
    Rectangle expected;
};
// For the 50 by 20 item, the far edges give x = 400 - 13 - 50 = 337 and y = 300 - 14 - 20 = 266.
// The centre case gives (400 - 50) / 2 + 10 = 185 and (300 - 20) / 2 - 5 = 135. Stretching leaves
// 400 - 40 - 20 = 340 by 300 - 10 - 30 = 260, whatever the item's own size.
const AnchorCase kParentCases[] = {
    {"left and top from the parent's edges", 14, NONE, NONE, 13, NONE, NONE, {13, 14, 50, 20}},
    {"right and bottom from the far edges", NONE, 13, 14, NONE, NONE, NONE, {337, 266, 50, 20}},
    {"centres offset from the parent's centre", NONE, NONE, NONE, NONE, 10, -5, {185, 135, 50, 20}},
    {"opposite sides stretch the item", 10, 20, 30, 40, NONE, NONE, {40, 10, 340, 260}},
    {"left with a vertical centre", NONE, NONE, NONE, 100, NONE, 0, {100, 140, 50, 20}},
};

TEST_F(AnchorLayoutTest, AnchorsToTheParent) {
    for (const auto& c : kParentCases) {
        SCOPED_TRACE(c.name);
        // The cases share one group, so the previous item is taken out first.
        group->removeChildren();
        auto item = add(50, 20, anchors(c.top, c.right, c.bottom, c.left, c.horizontalCenter, c.verticalCenter));
        group->validate();
        EXPECT_EQ(boundsOf(*item), c.expected);
    }
}

TEST_F(AnchorLayoutTest, SidesMeasureFromTheFacingEdgeOfASibling) {
    // Covers x 10 to 70 and y 20 to 60, with its centre at 40, 40; the numbers below start from
    // these edges.
    auto image = add(60, 40, anchors(20, NONE, NONE, 10), "img");
    auto besideData = anchors(NONE, NONE, NONE, 15);
    besideData->setLeftAnchorDisplayObject(image);
    besideData->setTopAnchorDisplayObject(image);  // no top distance: nothing anchored at the top
    besideData->setVerticalCenterAnchorDisplayObject(image);
    besideData->setVerticalCenter(0);
    // Left edge at 70 + 15 = 85; centred on y 40 with height 10, the top is at 35.
    auto beside = add(30, 10, besideData);
    auto aboveData = anchors(NONE, NONE, 0, NONE, 0);
    aboveData->setBottomAnchorDisplayObject(image);
    aboveData->setHorizontalCenterAnchorDisplayObject(image);
    // Its bottom meets the image's top at 20, so y is 10; centred on x 40 with width 20, x is 30.
    auto above = add(20, 10, aboveData);
    group->validate();
    EXPECT_EQ(boundsOf(*beside), (Rectangle{85, 35, 30, 10}));
    EXPECT_EQ(boundsOf(*above), (Rectangle{30, 10, 20, 10}));
}

TEST_F(AnchorLayoutTest, ASiblingLaterInTheChildrenIsPlacedFirst) {
    auto nameData = anchors(NONE, 0, NONE, NONE);
    auto name = add(100, 20, nameData, "name");
    auto status = add(40, 20, anchors(NONE, 10, NONE, NONE), "status");
    // The name comes before the status among the children yet depends on it. The status must be
    // placed first, at 400 - 10 - 40 = 350, for the name to end there.
    nameData->setRightAnchorDisplayObject(status);
    group->validate();
    EXPECT_EQ(boundsOf(*status).x, 350);
    EXPECT_EQ(boundsOf(*name).right(), 350);
}

TEST_F(AnchorLayoutTest, AColumnEachAnchoredToTheOneBelowStaysAColumn) {
    auto topData = anchors(NONE, 13, 0, NONE);
    auto middleData = anchors(NONE, 13, 0, NONE);
    auto top = add(80, 30, topData);
    auto middle = add(80, 30, middleData);
    auto bottom = add(80, 30, anchors(NONE, 13, 14, NONE));
    // The references are set after all three are added, since each points to a later child. The
    // bottom one sits at 300 - 14 - 30 = 256 and the others follow 30 higher each: 226 and 196.
    topData->setBottomAnchorDisplayObject(middle);
    middleData->setBottomAnchorDisplayObject(bottom);
    group->validate();
    EXPECT_EQ(boundsOf(*bottom), (Rectangle{307, 256, 80, 30}));
    EXPECT_EQ(boundsOf(*middle), (Rectangle{307, 226, 80, 30}));
    EXPECT_EQ(boundsOf(*top), (Rectangle{307, 196, 80, 30}));
}

TEST_F(AnchorLayoutTest, ASiblingReplacedByAnotherKeepsItsNeighboursAnchored) {
    auto placeholder = add(80, 30, anchors(NONE, 13, 14, NONE));
    auto aboveData = anchors(NONE, 13, 0, NONE);
    aboveData->setBottomAnchorDisplayObject(placeholder);
    auto above = add(80, 30, aboveData);
    // Takes over the placeholder's own anchor data, so both items share one object. The cast is
    // needed because layoutData returns a more general type.
    auto control = add(80, 50, placeholder->layoutData() ? std::static_pointer_cast<AnchorLayoutData>(placeholder->layoutData()) : nullptr);
    // Redirects the neighbour before the placeholder leaves the group. The control is 50 high, so
    // it sits at 300 - 14 - 50 = 236 and the neighbour at 236 - 30 = 206.
    aboveData->replaceAnchorDisplayObject(placeholder.get(), control);
    placeholder->removeFromParent();
    group->validate();
    EXPECT_EQ(boundsOf(*control).y, 236);
    EXPECT_EQ(boundsOf(*above).y, 206);
}

TEST_F(AnchorLayoutTest, MirroredItemsAreAnchoredByWhatTheyCover) {
    auto item = add(50, 20, anchors(0, NONE, NONE, 10));
    // A mirrored item extends to the left of its position, so it has to be put at x 60 to cover 10
    // to 60.
    item->setScaleX(-1);
    group->validate();
    EXPECT_EQ(boundsOf(*item), (Rectangle{10, 0, 50, 20}));
}

TEST_F(AnchorLayoutTest, ItemsWithoutAnchorsOrLeftOutStayPut) {
    auto loose = add(50, 20, nullptr);
    loose->setPosition(7, 9);
    auto excluded = add(50, 20, anchors(0, NONE, NONE, 0));
    // It has anchors that would pull it to 0, 0, but the layout must pass over it.
    excluded->setIncludeInLayout(false);
    excluded->setPosition(70, 90);
    group->validate();
    EXPECT_EQ(boundsOf(*loose), (Rectangle{7, 9, 50, 20}));
    EXPECT_EQ(boundsOf(*excluded), (Rectangle{70, 90, 50, 20}));
}

TEST_F(AnchorLayoutTest, AStretchedControlTakesTheSizeAsItsBox) {
    auto inner = engine::LayoutGroup::create();
    inner->setLayoutData(anchors(0, 0, 0, 0));
    group->addChild(inner);
    group->validate();
    EXPECT_EQ(inner->actualWidth(), 400);
    EXPECT_EQ(inner->actualHeight(), 300);
    // A control is stretched by setting its size; scaling it instead would distort its content.
    EXPECT_EQ(inner->scaleX(), 1);
}

TEST_F(AnchorLayoutTest, AResizedRootMovesItsAnchoredChildren) {
    auto corner = add(50, 20, anchors(NONE, 0, 0, NONE));
    group->validate();
    // The second pass must work from the new size: 1024 - 50 = 974 and 576 - 20 = 556.
    group->setSize(1024, 576);
    group->validate();
    EXPECT_EQ(boundsOf(*corner), (Rectangle{974, 556, 50, 20}));
}

TEST_F(AnchorLayoutTest, AFreeViewPortIsMeasuredFromTheAnchors) {
    // With no size set, the group takes the largest need of its items: width 10 + 50 = 60 against
    // 30 + 20 = 50, height 30 + 4 = 34 against 5 + 20 = 25.
    group->setSize(NONE, NONE);
    add(50, 20, anchors(5, NONE, NONE, 10));
    add(30, 30, anchors(NONE, 20, 4, NONE));
    group->validate();
    EXPECT_EQ(group->actualWidth(), 60);
    EXPECT_EQ(group->actualHeight(), 34);
}

}  // namespace
