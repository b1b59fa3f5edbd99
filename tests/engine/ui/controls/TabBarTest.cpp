/*
 * Fills a tab bar from a data provider and checks the tabs it makes, their layout and how
 * selection moves between them. Selection is changed by taps and by code, and both go through the
 * same change count.
 */
#include "engine/ui/controls/TabBar.h"

#include <gtest/gtest.h>

#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

class TabScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        bar = TabBar::create();
        bar->setSize(300, 40);
        bar->setGap(6);
        bar->dataProvider()->setItems({Value::object({{"label", "heroes"}}), Value("skins"), Value("auras")});
        // Added after the items, so the count leaves out whatever setting them does; the first
        // frame must not add to it either.
        bar->addEventListener(Event::CHANGE, [this] { ++changes; });
        stage->addChild(bar);
        frame();
    }
    std::shared_ptr<TabBar> bar;
    int changes = 0;
};

}  // namespace

TEST_F(TabScene, TabsShareTheBarAndTheFirstIsSelected) {
    ASSERT_EQ(bar->tabs().size(), 3u);
    EXPECT_EQ(bar->tabs()[0]->label(), "heroes");
    EXPECT_EQ(bar->tabs()[1]->label(), "skins");
    // Two gaps of 6 leave 288 units, 96 for each tab, so the second starts at 96 + 6 = 102.
    EXPECT_EQ(bar->tabs()[1]->x(), 102);
    EXPECT_EQ(bar->tabs()[2]->width(), 96);
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(changes, 0);
}

TEST_F(TabScene, TapsAndCodeSelectAlikeAndOnlyOneTabIsSelected) {
    tap(250, 20);
    EXPECT_EQ(bar->selectedIndex(), 2);
    EXPECT_EQ(changes, 1);
    bar->setSelectedIndex(1);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(bar->tabs()[1]->isSelected());
    EXPECT_FALSE(bar->tabs()[2]->isSelected());
    EXPECT_EQ(bar->selectedItem().toText(), "skins");
    tap(150, 20);  // the selected tab stays selected
    EXPECT_EQ(changes, 2);
}

TEST_F(TabScene, TheFactoryAndInitializerMakeEachTab) {
    int made = 0;
    bar->setTabFactory([&] {
        ++made;
        return ToggleButton::create();
    });
    bar->setTabInitializer([](ToggleButton& tab, const Value&) { tab.setLabelOffsetY(3); });
    bar->setCustomTabStyleName("CHAT_TAB");
    // The bar already made its tabs in SetUp, so this frame must build three new ones with the
    // factory, initializer and style name.
    frame();
    EXPECT_EQ(made, 3);
    EXPECT_EQ(bar->tabs()[0]->labelOffsetY(), 3);
    EXPECT_TRUE(bar->tabs()[0]->styleNameList().contains("CHAT_TAB"));
}
