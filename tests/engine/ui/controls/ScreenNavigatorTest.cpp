/*
 * Shows screens by name in a 400 x 300 navigator and checks which one is its child, where it
 * stands and whether it is disposed. Without a transition the switch is complete when showScreen
 * returns; with one, both screens stay attached and move as frames pass, until the old one is
 * taken off. Screens given as objects outlive being hidden, while those from a factory don't.
 */
#include "engine/ui/controls/ScreenNavigator.h"

#include <gtest/gtest.h>

#include "engine/ui/layout/LayoutGroup.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

class NavigatorScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        navigator = ScreenNavigator::create();
        navigator->setSize(400, 300);
        stage->addChild(navigator);
        first = LayoutGroup::create();
        second = LayoutGroup::create();
        navigator->addScreen("first", first);
        navigator->addScreen("second", second);
        frame();
    }
    std::shared_ptr<ScreenNavigator> navigator;
    std::shared_ptr<LayoutGroup> first;
    std::shared_ptr<LayoutGroup> second;
};

}  // namespace

TEST_F(NavigatorScene, ShowsOneScreenAtATimeSizedToTheBox) {
    EXPECT_EQ(navigator->showScreen("first"), first);
    EXPECT_EQ(first->parent(), navigator.get());
    EXPECT_EQ(first->width(), 400);
    navigator->showScreen("second");
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(first->isDisposed());  // a given screen is kept for later
    EXPECT_EQ(navigator->activeScreenID(), "second");
    // An unknown name gives null and leaves the screen that was showing in place.
    EXPECT_EQ(navigator->showScreen("missing"), nullptr);
    EXPECT_EQ(navigator->activeScreenID(), "second");
}

TEST_F(NavigatorScene, ASlideLeftBringsTheNewScreenFromTheRight) {
    navigator->showScreen("first");
    navigator->setTransition(SlideTransitions::left(0.25, "linear"));
    std::vector<std::string> heard;
    navigator->addEventListener(ScreenNavigator::EVENT_TRANSITION_COMPLETE, [&] { heard.push_back("complete"); });
    navigator->showScreen("second");
    EXPECT_TRUE(navigator->isTransitionActive());
    // Half of the 0.25 seconds, and linear, so both screens have gone half of the 400 width: the
    // new one from 400 to 200, the old one from 0 to -200.
    frame(0.125);
    EXPECT_DOUBLE_EQ(second->x(), 200);
    EXPECT_DOUBLE_EQ(first->x(), -200);
    frame(0.125);
    frame();
    EXPECT_FALSE(navigator->isTransitionActive());
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(heard.size(), 1u);

    // Right: the new screen comes from the left; a new show ends the running slide at once.
    navigator->setTransition(SlideTransitions::right(0.25, "linear"));
    navigator->showScreen("first");
    frame(0.125);
    EXPECT_DOUBLE_EQ(first->x(), -200);
    navigator->showScreen("second");
    EXPECT_EQ(navigator->activeScreen(), second);
    EXPECT_EQ(first->x(), 0);  // its slide in ended; now it slides out from its place
    // Checked without a frame in between: the new slide has put its screen at the start already,
    // one full width to the left.
    EXPECT_DOUBLE_EQ(second->x(), -400);
    // Twenty frames are a third of a second, longer than the slide.
    frames(20);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->x(), 0);
}

TEST_F(NavigatorScene, FactoryScreensAreMadeWhenShownAndDisposedWhenHidden) {
    // This second owner keeps the screen's memory alive after the navigator lets go of it, so
    // isDisposed can still be asked.
    std::shared_ptr<LayoutGroup> made;
    navigator->addScreen("made", [&] {
        made = LayoutGroup::create();
        return made;
    });
    navigator->showScreen("made");
    ASSERT_TRUE(made);
    navigator->showScreen("first");
    EXPECT_TRUE(made->isDisposed());
    // Also takes off "first", which is showing at this point, so no active screen is left.
    navigator->removeAllScreens();
    EXPECT_EQ(navigator->numScreens(), 0u);
    EXPECT_EQ(navigator->activeScreen(), nullptr);
}
