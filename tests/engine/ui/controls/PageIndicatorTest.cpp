#include "engine/ui/controls/PageIndicator.h"

#include <gtest/gtest.h>

#include "support/UiSceneFixture.h"

using namespace engine;

using PageIndicatorScene = vortalis::test::UiSceneFixture;

// Five 8-unit symbols 4 apart: 56 wide, centred in a 100 x 20 box at (0, 0): 22, 34, 46, 58, 70.
TEST_F(PageIndicatorScene, TapsStepOrPick) {
    auto indicator = PageIndicator::create();
    indicator->setPageCount(5);
    indicator->setSize(100, 20);
    int changes = 0;
    indicator->addEventListener(Event::CHANGE, [&] { ++changes; });
    stage->addChild(indicator);
    frame();
    ASSERT_EQ(indicator->symbols().size(), 5u);
    EXPECT_EQ(indicator->symbols()[1]->x(), 34);

    tap(90, 10);  // after the selected symbol: one page on
    EXPECT_EQ(indicator->selectedIndex(), 1);
    tap(5, 10);
    EXPECT_EQ(indicator->selectedIndex(), 0);
    tap(5, 10);  // no page before the first
    EXPECT_EQ(indicator->selectedIndex(), 0);

    indicator->setInteractionMode(PageIndicator::InteractionMode::Precise);
    tap(60, 10);
    EXPECT_EQ(indicator->selectedIndex(), 3);
    EXPECT_EQ(changes, 3);

    indicator->setPageCount(2);
    EXPECT_EQ(indicator->selectedIndex(), 1);
}
