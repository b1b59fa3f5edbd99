/*
 * Drives a list through its data, its selection, scrolling and touches, and checks which row
 * renderers exist and what they show. Changes to the data or the scroll position reach the
 * renderers on the next frame, so tests run one before looking at rows, while the selection and
 * its change count are read at once. Renderers are pooled and exist only for rows in view.
 */
#include "engine/ui/controls/List.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/controls/DefaultListItemRenderer.h"
#include "engine/ui/layout/LinearLayout.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A 300 x 200 list at (50, 50) over rows {"label": "row <i>"}, each row 20 high, so ten rows
// fill the view. Counts the list's "change" events.
class ListScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        list = List::create();
        list->setPosition(50, 50);
        list->setSize(300, 200);
        list->setItemRendererInitializer([](Control& renderer) {
            renderer.setHeight(20);
            // The cast is unchecked: it holds because the list's default renderers are buttons. A
            // test that sets another kind of renderer needs its own initializer.
            static_cast<Button&>(renderer).defaultLabelProperties()->set("font", "Mono");
        });
        list->addEventListener(Event::CHANGE, [this] { ++changes; });
        stage->addChild(list);
    }
    // Replaces all the rows and runs a frame, so the renderers in view exist when it returns.
    void fill(int count) {
        std::vector<Value> rows;
        for (int i = 0; i < count; ++i) rows.push_back(Value::object({{"label", "row " + std::to_string(i)}}));
        list->dataProvider()->setItems(std::move(rows));
        frame();
    }
    // Null for a row out of view, which the tests use to tell that it has no renderer.
    DefaultListItemRenderer* row(int index) { return dynamic_cast<DefaultListItemRenderer*>(list->rendererAt(index)); }

    std::shared_ptr<List> list;
    int changes = 0;
};

}  // namespace

TEST_F(ListScene, AVirtualLayoutMakesRenderersOnlyForRowsInView) {
    fill(1000);
    EXPECT_EQ(list->activeRendererCount(), 10);
    EXPECT_LE(list->createdRendererCount(), 11);  // the typical row's renderer is reused
    ASSERT_NE(row(9), nullptr);
    EXPECT_EQ(row(9)->label(), "row 9");
    EXPECT_EQ(row(9)->y(), 180);
    EXPECT_EQ(row(10), nullptr);

    const int made = list->createdRendererCount();
    // 5010 / 20 is 250.5, and the view ends at 5210, halfway through row 260: eleven rows are
    // touched instead of ten.
    list->setVerticalScrollPosition(5010);  // rows 250 (half cut off) to 260
    frame();
    EXPECT_EQ(list->activeRendererCount(), 11);
    EXPECT_EQ(row(250)->label(), "row 250");
    EXPECT_EQ(row(0), nullptr);
    EXPECT_LE(list->createdRendererCount(), made + 1);  // the rest came from the pool
}

TEST_F(ListScene, ScrollToIndexBringsTheRowToTheTopAsFarAsTheContentAllows) {
    fill(1000);
    list->scrollToDisplayIndex(500);
    frame();
    EXPECT_EQ(list->verticalScrollPosition(), 500 * 20);
    ASSERT_NE(row(500), nullptr);
    EXPECT_EQ(row(500)->label(), "row 500");

    list->scrollToDisplayIndex(999);
    frame();
    // Row 999 starts at 19980, but the scroll stops at 19800, where the last row meets the bottom
    // of the view.
    EXPECT_EQ(list->verticalScrollPosition(), 1000 * 20 - 200);

    // Animated, and asked for before the list was ever laid out.
    auto fresh = List::create();
    fresh->setSize(300, 200);
    fresh->setItemRendererInitializer([](Control& r) { r.setHeight(20); });
    std::vector<Value> rows(100, Value("x"));
    fresh->dataProvider()->setItems(rows);
    // No row height is known yet, so the request has to wait for the first layout. Row 30 starts
    // at 600, well short of the furthest position, 1800, and the 40 frames outlast the half
    // second.
    fresh->scrollToDisplayIndex(30, 0.5);
    stage->addChild(fresh);
    frame();
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(fresh->verticalScrollPosition(), 600);
}

TEST_F(ListScene, SelectingByCodeRaisesTheSameChangeAsATap) {
    fill(5);
    list->setSelectedIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(row(2)->isSelected());

    // The list starts at y 50, so row 3 covers 110 to 130 and the tap lands in its middle.
    tap(100, 50 + 3 * 20 + 10);  // row 3
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_TRUE(row(3)->isSelected());
    EXPECT_FALSE(row(2)->isSelected());

    tap(100, 50 + 3 * 20 + 10);  // a tap on the selected row keeps it
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->selectedIndex(), 3);

    list->setSelectedItem(list->dataProvider()->getItemAt(0));
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_EQ(changes, 3);
}

TEST_F(ListScene, ANotSelectableListSelectsNothing) {
    fill(3);
    list->setIsSelectable(false);
    tap(100, 60);
    list->setSelectedIndex(1);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 0);
}

TEST_F(ListScene, RemovingRowsKeepsOrClearsTheSelection) {
    fill(5);
    list->setSelectedIndex(3);
    // Forgets the change raised by the selection above, so the counts below belong to the
    // removals.
    changes = 0;
    list->dataProvider()->removeItemAt(1);  // the selected row moves up, still selected
    EXPECT_EQ(list->selectedIndex(), 2);
    EXPECT_EQ(changes, 0);
    list->dataProvider()->removeItemAt(2);  // the selected row itself
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 1);

    list->setSelectedIndex(0);
    // Two more changes: one for selecting row 0, one for losing it with the rest.
    list->dataProvider()->removeAll();
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 3);
    frame();
    EXPECT_EQ(list->activeRendererCount(), 0);
}

TEST_F(ListScene, ReplacingOrUpdatingARowMakesItsRendererCommitAgain) {
    fill(3);
    auto* second = row(1);
    // Counted from here, so that exactly one commit per change is asked for: none would leave old
    // text, two would be wasted work.
    const int commits = second->commitCount();
    list->dataProvider()->setItemAt(Value::object({{"label", "changed"}}), 1);
    frame();
    EXPECT_EQ(second->label(), "changed");
    EXPECT_EQ(second->commitCount(), commits + 1);

    // The same record, changed inside.
    Value record = list->dataProvider()->getItemAt(1);
    // The value shares its contents with the list's item, so this changes the row's data in place.
    // The list isn't told until updateItemAt.
    record.set("label", "again");
    list->dataProvider()->updateItemAt(1);
    frame();
    EXPECT_EQ(second->label(), "again");
    EXPECT_EQ(second->commitCount(), commits + 2);
}

TEST_F(ListScene, DraggingScrollsAndTheRowUnderTheFingerIsNotTapped) {
    fill(100);
    press(100, 200);
    move(100, 180);
    move(100, 100);
    release(100, 100);
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_EQ(changes, 0);
    // The finger went up by 100, but the content may lag by the distance that had to be covered
    // before the press became a drag.
    EXPECT_GE(list->verticalScrollPosition(), 100 - Scroller::MINIMUM_DRAG_DISTANCE);
    frames(180);  // the throw comes to rest
    EXPECT_FALSE(list->isScrolling());
    // After the throw, the row at the top of the view must have a renderer, wherever the scroll
    // came to rest.
    EXPECT_NE(row(static_cast<int>(list->verticalScrollPosition() / 20)), nullptr);
}

TEST_F(ListScene, AHorizontalPlaceholderLayoutLaysRowsSideBySide) {
    auto horizontal = std::make_shared<HorizontalLayout>();
    horizontal->setUseVirtualLayout(true);
    horizontal->setGap(-30);
    list->setLayout(horizontal);
    // Takes the place of the fixture's initializer before any row is made. With a width of 100 and
    // the gap of -30, each row starts 70 after the last.
    list->setItemRendererInitializer([](Control& r) { r.setSize(100, 50); });
    fill(20);
    EXPECT_EQ(row(1)->x(), 70);
    EXPECT_EQ(list->activeRendererCount(), 5);  // 0, 70, 140, 210, 280 start within 300
}
