/*
 * Puts a scrolling container on the stage, moves it by code and by simulated touches, and checks
 * scroll limits, positions and where children land. SetUp ends with a frame so that the layout is
 * done before a test reads it. Tests that add children run another frame first, for the same
 * reason.
 */
#include "engine/ui/controls/ScrollContainer.h"

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Panel.h"
#include "engine/ui/layout/LinearLayout.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A 200 x 100 container at (100, 100) holding five 200 x 50 quads in a column.
class ScrollScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        container = ScrollContainer::create();
        container->setPosition(100, 100);
        container->setSize(200, 100);
        container->setLayout(std::make_shared<VerticalLayout>());
        for (int i = 0; i < 5; ++i) container->addChild(Quad::create(200, 50));
        stage->addChild(container);
        frame();
    }
    std::shared_ptr<ScrollContainer> container;
};

}  // namespace

// Five children of 50 make 250 units in a view of 100, so the furthest position is 250 - 100 =
// 150. The width fits exactly, leaving nothing to scroll sideways.
TEST_F(ScrollScene, ChildrenAreLaidOutAndTheContentScrolls) {
    EXPECT_EQ(container->numChildren(), 5);
    EXPECT_EQ(container->getChildAt(3)->y(), 150);
    EXPECT_EQ(container->maxVerticalScrollPosition(), 150);
    EXPECT_EQ(container->maxHorizontalScrollPosition(), 0);
    container->setVerticalScrollPosition(400);  // kept within the content
    EXPECT_EQ(container->verticalScrollPosition(), 150);
    // The fourth child is now at the top of the view.
    EXPECT_EQ(container->getChildAt(3)->localToGlobal({0, 0}).y, 100);
}

TEST_F(ScrollScene, ADragScrollsOnlyAlongTheAxisThatCanScroll) {
    // The first move already starts the drag, so only the second one scrolls: 170 - 120 = 50.
    press(150, 180);
    move(100, 170);
    move(100, 120);  // the drag starts where the finger passed the threshold, at 170
    EXPECT_EQ(container->verticalScrollPosition(), 50);
    EXPECT_EQ(container->horizontalScrollPosition(), 0);
    release(100, 120);
    // The content may glide on after the release, so a range is expected: from the 50 already
    // reached up to the limit of 150.
    frames(120);
    EXPECT_FALSE(container->isScrolling());
    EXPECT_GE(container->verticalScrollPosition(), 50);
    EXPECT_LE(container->verticalScrollPosition(), 150);
}

TEST_F(ScrollScene, ChildrenAddedAsAPlainContainerJoinTheContent) {
    auto stray = Quad::create(200, 50);
    // The cast selects the base class's addChild, yet the quad must join the same column: y is 5 *
    // 50 = 250 and the limit 300 - 100 = 200.
    static_cast<DisplayObjectContainer&>(*container).addChild(stray);
    frame();
    EXPECT_EQ(container->numChildren(), 6);
    EXPECT_EQ(stray->y(), 250);
    EXPECT_EQ(container->maxVerticalScrollPosition(), 200);
}

TEST_F(ScrollScene, AButtonInsideTriggersOnATapButNotOnADrag) {
    auto button = Button::create();
    button->setSize(200, 50);
    container->addChildAt(button, 0);
    frame();
    int triggered = 0;
    button->addEventListener(Button::EVENT_TRIGGERED, [&] { ++triggered; });
    tap(150, 120);
    EXPECT_EQ(triggered, 1);
    press(150, 120);
    move(150, 100);
    release(150, 100);
    EXPECT_EQ(triggered, 1);
}

TEST_F(ScrollScene, APanelHeaderSitsAboveTheContent) {
    auto panel = Panel::create();
    panel->setTitle("title");
    panel->setHeaderStyleName("HEADER_STYLE");
    panel->setSize(300, 200);
    panel->setLayout(std::make_shared<VerticalLayout>());
    auto first = Quad::create(100, 40);
    panel->addChild(first);
    stage->addChild(panel);
    frame();
    ASSERT_NE(panel->header(), nullptr);
    EXPECT_TRUE(panel->header()->styleNameList().contains("HEADER_STYLE"));
    EXPECT_EQ(panel->header()->width(), 300);
    auto* header = dynamic_cast<Header*>(panel->header().get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->title(), "title");
    // The panel stands at the stage's origin, so the child's global y equals the header height.
    // The header is not counted among the children.
    EXPECT_EQ(first->localToGlobal({0, 0}).y, panel->header()->height());
    EXPECT_EQ(panel->numChildren(), 1);
}
