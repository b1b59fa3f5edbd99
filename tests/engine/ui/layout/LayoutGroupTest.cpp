/*
 * Checks that a group on a stage lays out its children again whenever something relevant changes.
 * Changes are made first and take effect when the validation queue is processed, which the fixture
 * offers as one frame. Tests therefore alternate between a change, a frame and a look at positions
 * and measured sizes. The queue and the theme are global and are reset before each test.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/layout/LinearLayout.h"

namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Theme::resetForTests();
        // Done before the stage and group exist, so that they register with the fresh queue.
        engine::ValidationQueue::resetForTests();
        stage = engine::Stage::create(1024, 576);
        group = engine::LayoutGroup::create();
        layout = std::make_shared<engine::VerticalLayout>();
        group->setLayout(layout);
        stage->addChild(group);
    }
    void TearDown() override { engine::ValidationQueue::resetForTests(); }
    void frame() { engine::ValidationQueue::instance().process(); }

    std::shared_ptr<engine::Stage> stage;
    std::shared_ptr<engine::LayoutGroup> group;
    std::shared_ptr<engine::VerticalLayout> layout;
};

TEST_F(LayoutGroupTest, LaysOutAgainWhenChildrenComeAndGo) {
    auto first = engine::Quad::create(40, 10), second = engine::Quad::create(60, 20);
    group->addChild(first);
    group->addChild(second);
    frame();
    EXPECT_EQ(second->y(), 10);
    // Stacked vertically, the group is as wide as its widest child, 60, and as high as both
    // together, 10 + 20.
    EXPECT_EQ(group->actualWidth(), 60);
    EXPECT_EQ(group->actualHeight(), 30);

    group->removeChild(first.get());
    frame();
    EXPECT_EQ(second->y(), 0);
    EXPECT_EQ(group->actualHeight(), 20);
}

TEST_F(LayoutGroupTest, LaysOutAgainWhenTheLayoutOrAChildControlChanges) {
    auto inner = engine::LayoutGroup::create();
    inner->setSize(50, 25);
    auto below = engine::Quad::create(10, 10);
    group->addChild(inner);
    group->addChild(below);
    frame();
    EXPECT_EQ(below->y(), 25);

    // Only the child is changed; the group has to notice and move what lies below it.
    inner->setHeight(40);
    frame();
    EXPECT_EQ(below->y(), 40);

    layout->setGap(5);
    frame();
    EXPECT_EQ(below->y(), 45);

    inner->setIncludeInLayout(false);
    frame();
    // Leaving the layout takes the gap away too: the remaining item is at 0, not at 5.
    EXPECT_EQ(below->y(), 0);
}

TEST_F(LayoutGroupTest, WithoutALayoutChildrenStayAndTheGroupCoversThem) {
    group->setLayout(nullptr);
    auto item = engine::Quad::create(40, 10);
    item->setPosition(100, 50);
    group->addChild(item);
    frame();
    EXPECT_EQ(item->x(), 100);
    // Measured from the group's origin and not from the item's left edge: 100 + 40 = 140, and 50 +
    // 10 = 60 for the height.
    EXPECT_EQ(group->actualWidth(), 140);
    EXPECT_EQ(group->actualHeight(), 60);
}

TEST_F(LayoutGroupTest, TheBackgroundSkinCoversTheBoxAndTakesNoPartInTheLayout) {
    auto skin = engine::Quad::create(10, 10);
    group->setBackgroundSkin(skin);
    group->addChild(engine::Quad::create(40, 10));
    group->setSize(200, 100);
    group->setClipContent(true);
    frame();
    EXPECT_EQ(group->getChildIndex(skin.get()), 0);
    EXPECT_EQ(skin->getBounds(group.get()), (engine::Rectangle{0, 0, 200, 100}));
    // The skin is child 0, yet the first real item still starts at the top instead of below it.
    EXPECT_EQ(group->getChildAt(1)->y(), 0);
    EXPECT_EQ(group->clipRect(), (engine::Rectangle{0, 0, 200, 100}));
}

TEST_F(LayoutGroupTest, ChildrenThatOutliveTheGroupKeepNoTieToIt) {
    auto survivor = engine::LayoutGroup::create();
    group->addChild(survivor);
    frame();
    // The stage holds a reference as well, so the group has to leave it before the reset can
    // destroy it.
    stage->removeChild(group.get());
    group.reset();
    survivor->setWidth(10);  // would reach the destroyed group if it still listened
    EXPECT_EQ(survivor->actualWidth(), 10);
}

}  // namespace
