// Scroll bars on the kit's scrollers, driven by real touches and wheel turns through the touch
// processor: thumb size from the content, hidden when everything fits, dragging the thumb,
// paging on the track, the wheel, and the bars drawn.
#include "engine/ui/controls/ScrollBar.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ScrollContainer.h"
#include "engine/ui/layout/LinearLayout.h"
#include "support/RenderTesting.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A 200 x 100 container at (100, 100) holding `rows` quads of 200 x 50 in a column: with five
// the content is 250 high, the range 0 to 150, and the vertical bar (8 wide, the default skin)
// runs down the right edge, x 292 to 300, with a thumb 100 * 100 / 250 = 40 long.
class ScrollBarScene : public vortalis::test::UiSceneFixture {
protected:
    std::shared_ptr<ScrollContainer> column(int rows, double rowWidth = 200) {
        auto container = ScrollContainer::create();
        container->setPosition(100, 100);
        container->setSize(200, 100);
        container->setLayout(std::make_shared<VerticalLayout>());
        for (int i = 0; i < rows; ++i) container->addChild(Quad::create(rowWidth, 50, i % 2 ? 0x3050A0 : 0x6080D0));
        stage->addChild(container);
        frame();
        events.clear();
        for (auto type : {Scroller::EVENT_SCROLL_START, Scroller::EVENT_SCROLL_COMPLETE}) {
            container->addEventListener(type, [this, type] { events.emplace_back(type); });
        }
        return container;
    }
    bool wheel(double x, double y, double deltaX, double deltaY) {
        const bool taken = touches->mouseWheel(x, y, deltaX, deltaY);
        frame();
        return taken;
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(ScrollBarScene, ABarShowsOnlyWhereContentOverflowsWithTheThumbAsLongAsTheViewsShare) {
    struct Case {
        const char* name;
        int rows;
        double rowWidth;
        ScrollPolicy verticalPolicy;
        ScrollBarDisplayMode mode;
        bool vertical, horizontal;
        double verticalThumb;
    };
    const Case cases[] = {
        {"five rows overflow downwards", 5, 200, ScrollPolicy::Auto, ScrollBarDisplayMode::Overlay, true, false, 40},
        {"two rows fit", 2, 200, ScrollPolicy::Auto, ScrollBarDisplayMode::Overlay, false, false, 0},
        {"fitting content with the policy on still has nothing to show", 2, 200, ScrollPolicy::On,
         ScrollBarDisplayMode::Overlay, false, false, 0},
        {"an axis that is off shows no bar", 5, 200, ScrollPolicy::Off, ScrollBarDisplayMode::Overlay, false, false, 0},
        {"no bars in that mode", 5, 200, ScrollPolicy::Auto, ScrollBarDisplayMode::None, false, false, 0},
        {"a long content keeps a thumb that can be grabbed", 100, 200, ScrollPolicy::Auto,
         ScrollBarDisplayMode::Overlay, true, false, ScrollBar::MINIMUM_THUMB_SIZE},
        {"wide rows overflow sideways too", 5, 500, ScrollPolicy::Auto, ScrollBarDisplayMode::Overlay, true, true,
         std::round(92.0 * 100 / 250)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = column(c.rows, c.rowWidth);
        container->setVerticalScrollPolicy(c.verticalPolicy);
        container->setScrollBarDisplayMode(c.mode);
        frame();
        EXPECT_EQ(container->verticalScrollBar()->visible(), c.vertical);
        EXPECT_EQ(container->horizontalScrollBar()->visible(), c.horizontal);
        if (c.vertical) {
            EXPECT_EQ(container->verticalScrollBar()->thumbLength(), c.verticalThumb);
        }
        container->removeFromParent(true);
    }
}

TEST_F(ScrollBarScene, DraggingTheThumbMovesTheContentByWhatTheThumbStandsFor) {
    auto container = column(5);
    const auto& bar = container->verticalScrollBar();
    // The thumb covers y 100 to 140; 60 units of travel stand for the 150 of the range.
    press(296, 120);
    move(296, 135);
    move(296, 150);
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 75);
    EXPECT_TRUE(bar->isDraggingThumb());
    move(296, 400);  // past the end: held at the bottom
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 150);
    EXPECT_EQ(bar->thumbPosition(), 60);
    release(296, 400);
    frames(30);
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 150) << "no throw after a thumb drag";
    EXPECT_EQ(events, (std::vector<std::string>{"scrollStart", "scrollComplete"}));
    EXPECT_DOUBLE_EQ(container->horizontalScrollPosition(), 0);
}

TEST_F(ScrollBarScene, APressOnTheTrackPagesTowardItAndAHeldPressStopsUnderTheFinger) {
    auto container = column(9);  // 450 high: range 300, thumb 100 * 100 / 450 = 22
    press(296, 190);
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 100) << "one view's length at once";
    release(296, 190);
    frames(60);
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 100) << "a short press moves one page only";

    press(296, 105);  // above the thumb
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 0);
    release(296, 105);

    press(296, 160);
    frames(120);  // held two seconds: pages until the thumb lies under the finger
    const auto& bar = container->verticalScrollBar();
    EXPECT_LE(bar->thumbPosition(), 60);
    EXPECT_GT(bar->thumbPosition() + bar->thumbLength(), 60);
    EXPECT_LT(container->verticalScrollPosition(), 300);
    release(296, 160);
}

TEST_F(ScrollBarScene, TheBarFollowsContentMovedByCodeOrByADrag) {
    auto container = column(5);
    container->setVerticalScrollPosition(150);
    frame();
    EXPECT_EQ(container->verticalScrollBar()->thumbPosition(), 60);
    press(150, 120);
    move(150, 130);
    move(150, 180);  // the drag starts at 130: the content follows the finger 50 down
    EXPECT_DOUBLE_EQ(container->verticalScrollPosition(), 100);
    EXPECT_EQ(container->verticalScrollBar()->thumbPosition(), 40);
    release(150, 180);
}

TEST_F(ScrollBarScene, TheWheelScrollsTheInnermostScrollerThatCanStillMove) {
    auto outer = column(5);
    // A sideways strip as the column's third row (content y 100 to 150): 200 x 50 showing 600.
    auto strip = ScrollContainer::create();
    strip->setSize(200, 50);
    strip->setLayout(std::make_shared<HorizontalLayout>());
    for (int i = 0; i < 3; ++i) strip->addChild(Quad::create(200, 50, 0x20A040));
    outer->addChildAt(strip, 2);
    frame();
    struct Step {
        const char* name;
        double x, y, deltaX, deltaY;
        bool taken;
        double outerY, stripX;
    };
    // The column's range is 0 to 200; (150, 105) lies on its first rows, (150, 160) on the strip
    // once the column stands at 60.
    const Step steps[] = {
        {"a turn towards the user scrolls the column down", 150, 105, 0, -1, true, 40, 0},
        {"half a notch is half a step", 150, 105, 0, -0.5, true, 60, 0},
        {"over the strip a plain wheel moves the strip sideways", 150, 160, 0, -2, true, 60, 80},
        {"a sideways push moves the strip back", 150, 160, -1, 0, true, 60, 40},
        {"turning away moves the strip to its left edge", 150, 160, 0, 1, true, 60, 0},
        {"at the strip's edge the turn goes on to the column", 150, 160, 0, 1, true, 20, 0},
        {"turning away scrolls the column back up", 150, 105, 0, 3, true, 0, 0},
        {"at the top nothing takes it", 150, 105, 0, 1, false, 0, 0},
        {"outside every scroller nothing moves", 600, 400, 0, -1, false, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(wheel(s.x, s.y, s.deltaX, s.deltaY), s.taken);
        EXPECT_DOUBLE_EQ(outer->verticalScrollPosition(), s.outerY);
        EXPECT_DOUBLE_EQ(strip->horizontalScrollPosition(), s.stripX);
    }
    outer->setEnabled(false);
    EXPECT_FALSE(wheel(150, 170, 0, -1)) << "a disabled scroller ignores the wheel";
}

TEST_F(ScrollBarScene, AListsBarIsDrawnOverItsRowsAndMovesWithThem) {
    auto list = List::create();
    std::vector<Value> rows;
    for (int i = 0; i < 30; ++i) rows.push_back(Value::object({{"label", "row " + std::to_string(i)}}));
    list->dataProvider()->setItems(std::move(rows));
    list->setItemRendererInitializer([](Control& row) { row.setSize(200, 40); });
    list->setPosition(100, 100);
    list->setSize(200, 200);
    stage->addChild(list);
    frame();
    ASSERT_TRUE(list->verticalScrollBar()->visible());
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "controls";
    std::filesystem::create_directories(folder);
    auto top = vortalis::test::drawStageToPng(*stage, 1024, 576, (folder / "scrollBarTop.png").string());
    ASSERT_FALSE(top.isEmpty());
    // 1200 of content in a 200 view: a thumb of 33 at the top of the bar (x 292 to 300).
    const vortalis::test::Rgba thumb = vortalis::test::pixelAt(top, 296, 110);
    const vortalis::test::Rgba track = vortalis::test::pixelAt(top, 296, 250);
    EXPECT_GT(thumb.r, 120);
    EXPECT_LT(track.r, 60);
    for (int i = 0; i < 10; ++i) wheel(200, 200, 0, -5);
    auto bottom = vortalis::test::drawStageToPng(*stage, 1024, 576, (folder / "scrollBarBottom.png").string());
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 1000);
    EXPECT_LT(vortalis::test::pixelAt(bottom, 296, 110).r, 60);
    EXPECT_GT(vortalis::test::pixelAt(bottom, 296, 290).r, 120);
}

// A bar someone keeps after its scroller is gone, disposed or only dropped, and a held track
// press whose page repeat would fire after that, change nothing and touch nothing freed.
TEST_F(ScrollBarScene, ABarThatOutlivesItsScrollerIsHarmless) {
    for (const bool dispose : {true, false}) {
        SCOPED_TRACE(dispose ? "disposed" : "dropped");
        auto container = column(9);
        std::weak_ptr<ScrollContainer> gone = container;
        auto bar = container->verticalScrollBar();
        press(296, 190);  // pages once and starts the repeat
        container->removeFromParent(dispose);
        container.reset();
        EXPECT_TRUE(gone.expired());
        frames(60);
        bar->dispatchEventWith(Event::CHANGE);
        bar->dispatchEventWith(ScrollBar::EVENT_BEGIN_INTERACTION);
        release(296, 190);
        EXPECT_EQ(bar->parent(), nullptr);
    }
}
