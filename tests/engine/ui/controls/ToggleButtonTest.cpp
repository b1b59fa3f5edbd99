/*
 * Taps toggle buttons on a stage and checks their selected state, the skin that goes with it and
 * the change events. The buttons are then put into a group, where selecting one must clear the
 * others. A check is tested last as a toggle with its own style kind and icon side.
 */
#include "engine/ui/controls/ToggleButton.h"

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/Check.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// Three 100 x 40 toggle buttons in a row at y 100, x 0, 100 and 200.
class ToggleScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        for (int i = 0; i < 3; ++i) {
            auto button = ToggleButton::create();
            button->setPosition(100.0 * i, 100);
            button->setSize(100, 40);
            stage->addChild(button);
            buttons.push_back(button);
        }
        frame();
    }
    std::vector<std::shared_ptr<ToggleButton>> buttons;
};

}  // namespace

TEST_F(ToggleScene, ATapFlipsTheSelectionAndSelectedLooksFollow) {
    auto& button = buttons[0];
    auto plain = Quad::create(5, 5);
    auto selected = Quad::create(5, 5);
    button->setDefaultSkin(plain);
    button->setDefaultSelectedSkin(selected);
    int changes = 0;
    button->addEventListener(Event::CHANGE, [&] { ++changes; });
    tap(50, 120);
    EXPECT_TRUE(button->isSelected());
    // currentSkin() is read straight after the tap with no extra frame() in the test, and compared
    // by pointer, so it must be the very quad that was set.
    EXPECT_EQ(button->currentSkin(), selected);
    tap(50, 120);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->currentSkin(), plain);
    EXPECT_EQ(changes, 2);

    button->setIsToggle(false);
    // With toggling off, a tap must leave the selection as it is.
    tap(50, 120);
    EXPECT_FALSE(button->isSelected());
}

TEST_F(ToggleScene, ButtonsOfAGroupSelectOneAtATime) {
    auto group = ToggleGroup::create();
    for (const auto& button : buttons) button->setToggleGroup(group);
    // Joining the group is enough to select the first button; nothing has been tapped yet.
    EXPECT_TRUE(buttons[0]->isSelected());
    tap(250, 120);
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_TRUE(buttons[2]->isSelected());
    EXPECT_EQ(group->selectedIndex(), 2);
    tap(250, 120);  // the selection is required: tapping it again keeps it
    EXPECT_TRUE(buttons[2]->isSelected());

    // Leaving the group takes the selected button away, so the selection falls to the first one
    // left. Disposing a button must remove it from the group as well.
    buttons[2]->setToggleGroup(nullptr);
    EXPECT_EQ(group->numItems(), 2);
    EXPECT_TRUE(buttons[0]->isSelected());
    buttons[1]->dispose();
    EXPECT_EQ(group->numItems(), 1);
}

TEST_F(ToggleScene, ACheckIsAToggleThatTheThemeKnowsAsACheck) {
    auto check = Check::create("accept");
    EXPECT_EQ(check->styleKinds().front(), Check::STYLE_KIND);
    EXPECT_EQ(check->iconPosition(), IconPosition::Left);
    check->setSize(100, 40);
    check->setPosition(400, 100);
    stage->addChild(check);
    frame();
    tap(420, 110);
    EXPECT_TRUE(check->isSelected());
}
