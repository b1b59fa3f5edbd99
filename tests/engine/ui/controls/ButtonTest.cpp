/*
 * Runs a button on a real stage with simulated touches and mouse moves, and checks its states,
 * trigger event, skins, size, layout and theme styling. The fixture's listeners write states and
 * triggers into one list, so the tests check their order as well as their number. Measuring and
 * layout are delayed work: after changing a property, a test calls frame() or validate() before it
 * reads the result.
 */
#include "engine/ui/controls/Button.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/ExclusiveTouch.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/core/Theme.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A 200 x 50 button at (100, 100) whose label is in the fixture font ("abc" is 18 x 12 at
// size 10). Writes "triggered" and every state it enters.
class ButtonScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        button = Button::create("abc");
        button->defaultLabelProperties()->set("font", "Mono");
        button->defaultLabelProperties()->set("size", 10);
        button->setPosition(100, 100);
        button->setSize(200, 50);
        button->addEventListener(Button::EVENT_TRIGGERED, [this] { heard.push_back("triggered"); });
        // The state is read at the moment of the event, so the list keeps the whole sequence and
        // not just the final state.
        button->addEventListener(Control::EVENT_STATE_CHANGE, [this] { heard.push_back(button->currentState()); });
        stage->addChild(button);
        // Settles the first layout. It adds nothing to the list, so each test starts with an empty
        // record.
        frame();
    }
    std::shared_ptr<Button> button;
    std::vector<std::string> heard;
};

}  // namespace

TEST_F(ButtonScene, ATapThatEndsOnTheButtonTriggersIt) {
    press(150, 120);
    move(400, 400);  // rolled out: up, and still held
    move(160, 125);
    release(160, 125);
    // The state goes back to "up" before the trigger is sent, so a listener for the trigger sees
    // the button already released.
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up", "down", "up", "triggered"}));
}

TEST_F(ButtonScene, ReleasingOutsideTriggersNothing) {
    // With this on, rolling out changes no state, so the single "up" in the list comes from the
    // release.
    button->setKeepDownStateOnRollOut(true);
    press(150, 120);
    move(400, 400);
    release(400, 400);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonScene, APressThatAScrollerClaimsIsCancelled) {
    press(150, 120);
    // The stage plays the scroller here: a claim needs only the touch id and a pointer to whoever
    // claims it.
    const DisplayObject* scroller = stage.get();
    ASSERT_TRUE(ExclusiveTouch::claim(1, scroller));
    // The button gives up the touch when it is claimed by another: one "up", and no trigger
    // although the release is on the button.
    move(151, 121);
    release(151, 121);
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonScene, DisabledButtonsIgnoreTouchesAndShowTheirState) {
    button->setEnabled(false);
    tap(150, 120);
    // The tap adds neither a state nor a trigger; the one entry comes from setEnabled(false).
    EXPECT_EQ(heard, (std::vector<std::string>{"disabled"}));
    button->setEnabled(true);
    EXPECT_EQ(button->currentState(), Button::STATE_UP);
}

TEST_F(ButtonScene, TheMousePointerHoversAndLeaves) {
    hover(150, 120);
    hover(600, 300);
    // The move and the press are fed in before a single frame, and both must still show up, as
    // "hover" and then "down".
    touches->mouseMoved(150, 120);
    touches->mouseDown(150, 120);
    frame();
    touches->mouseUp(150, 120);
    frame();
    // After the mouse is released the state is "hover" and not "up", since the pointer is still
    // over the button.
    EXPECT_EQ(heard, (std::vector<std::string>{"hover", "up", "hover", "down", "hover", "triggered"}));
}

TEST_F(ButtonScene, LooksFollowTheState) {
    auto up = Quad::create(10, 10, 0x00FF00);
    auto down = Quad::create(10, 10, 0xFF0000);
    button->setDefaultSkin(up);
    button->setDownSkin(down);
    // Sets only the colour; whatever the down bag leaves out, such as the font, comes from the
    // default bag.
    button->downLabelProperties()->set("color", 0xFFFF00);
    frame();
    EXPECT_EQ(button->currentSkin(), up);
    EXPECT_EQ(up->width(), 200);  // skins fill the box
    press(150, 120);
    EXPECT_EQ(button->currentSkin(), down);
    // The replaced skin is taken off the button, not just covered, but it stays usable for when
    // the state returns.
    EXPECT_EQ(up->parent(), nullptr);
    EXPECT_EQ(button->labelTextRendererForTests()->textFormat().color, 0xFFFF00u);
    EXPECT_EQ(button->labelTextRendererForTests()->textFormat().font, "Mono");  // from the default bag
    release(150, 120);
    EXPECT_EQ(button->currentSkin(), up);
    EXPECT_EQ(button->labelTextRendererForTests()->textFormat().color, 0x000000u);  // the down colour went
    EXPECT_EQ(button->labelTextRendererForTests()->textFormat().font, "Mono");
}

TEST_F(ButtonScene, StateFunctionsWinOverTheStores) {
    std::vector<std::string> asked;
    auto fromFunction = Quad::create(5, 5);
    button->setDefaultSkin(Quad::create(5, 5));
    // The function is preferred to the stored default skin and its result is used as it is.
    button->setStateToSkinFunction(
        [&](Button&, std::string_view state, const std::shared_ptr<DisplayObject>&) -> std::shared_ptr<DisplayObject> {
            asked.emplace_back(state);
            return fromFunction;
        });
    frame();
    press(150, 120);
    EXPECT_EQ(button->currentSkin(), fromFunction);
    // One call for each state entered: drawing the same state again does not ask again.
    EXPECT_EQ(asked, (std::vector<std::string>{"up", "down"}));
}

TEST_F(ButtonScene, MeasuresLabelIconGapAndPaddings) {
    auto icon = Quad::create(20, 16);
    // NaN means "not set", so the button measures itself from its content.
    button->setSize(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    button->setDefaultIcon(icon);
    button->setGap(4);
    button->setPadding(5);
    button->validate();
    // Side by side, the widths add up to 52, while the height takes the taller piece, the 16-high
    // icon, plus paddings: 26.
    EXPECT_EQ(button->width(), 18 + 4 + 20 + 10);
    EXPECT_EQ(button->height(), 16 + 10);

    button->setIconPosition(IconPosition::Top);
    button->validate();
    // With the icon on top the roles swap: the wider piece, the icon, gives 30, and the heights
    // add up to 42.
    EXPECT_EQ(button->width(), 20 + 10);
    EXPECT_EQ(button->height(), 12 + 4 + 16 + 10);

    // An infinite gap counts as the minimum gap, and a skin's own size is the least size.
    button->setGap(std::numeric_limits<double>::infinity());
    button->setMinGap(2);
    button->setDefaultSkin(Quad::create(100, 20));
    button->validate();
    // The content needs only 20 + 10 = 30, so the skin's 100 wins; in height the content's 40
    // beats the skin's 20.
    EXPECT_EQ(button->width(), 100);
    EXPECT_EQ(button->height(), 12 + 2 + 16 + 10);
}

TEST_F(ButtonScene, LabelAndIconAreLaidOutInTheBox) {
    auto icon = Quad::create(20, 20);
    button->setDefaultIcon(icon);
    button->setIconPosition(IconPosition::Right);
    button->setGap(10);
    button->setPadding(5);
    button->setLabelOffsetY(3);
    button->setIconOffsetX(-1);
    frame();
    auto* label = button->labelTextRendererForTests();
    // Centred: the 18-wide label moves left by round(30 / 2); the icon follows it at 10.
    EXPECT_EQ(label->x(), 5 + std::floor((190 - 18) / 2.0 + 0.5) - 15);
    EXPECT_EQ(label->y(), 5 + 14 + 3);
    // The icon lands at 76 + 18 + 10 - 1 = 103. Offsets are added after the layout, so the label's
    // vertical offset leaves the icon's y at 5 + (40 - 20) / 2 = 15.
    EXPECT_EQ(icon->x(), label->x() + 18 + 10 - 1);
    EXPECT_EQ(icon->y(), 15);
}

TEST_F(ButtonScene, TheLabelIsKeptWithinItsRoom) {
    button->setLabel("abcdefghij");  // 60 wide
    button->setDefaultIcon(Quad::create(20, 20));
    button->setGap(10);
    button->setSize(std::numeric_limits<double>::quiet_NaN(), 50);
    // Of the 70 allowed, the icon takes 20 and the gap 10, which leaves 40 for a label that wants
    // 60.
    button->setMaxWidth(70);
    button->validate();
    EXPECT_EQ(button->labelTextRendererForTests()->width(), 40);
    // Lifts the first limit so that only the label's own maximum is left to act.
    button->setMaxWidth(std::numeric_limits<double>::infinity());
    button->setMaxLabelWidth(30);
    button->validate();
    EXPECT_EQ(button->labelTextRendererForTests()->width(), 30);
}

TEST_F(ButtonScene, TheThemeSkinsByKindAndStyleNameAndNoneKeepsTheOwnersSkins) {
    auto theme = std::make_shared<Theme>();
    auto themed = Quad::create(10, 10, 0x0000FF);
    // The skin is a single object and can have one parent, so only one of the buttons below may
    // end up with this style.
    theme->setDefaultStyle(Button::STYLE_KIND, [&](Control& c) { static_cast<Button&>(c).setDefaultSkin(themed); });
    theme->setStyle(Button::STYLE_KIND, "PURCHASE_BUTTON", [](Control& c) { static_cast<Button&>(c).setGap(7); });
    // An empty style under this name switches the theme off for a button, leaving what its owner
    // has set.
    theme->setStyle(Button::STYLE_KIND, "none", {});
    // Installed before the new buttons join the stage, so that they find their styles there.
    Theme::install(theme);

    auto plain = Button::create();
    auto purchase = ToggleButton::create();  // no toggle look: styled as a button
    purchase->styleNameList().add("PURCHASE_BUTTON");
    auto own = Button::create();
    auto ownSkin = Quad::create(10, 10);
    own->setStyleName("none");
    own->setDefaultSkin(ownSkin);
    // The cast gives the list a single element type, without which it would not compile.
    for (const auto& b : {plain, std::static_pointer_cast<Button>(purchase), own}) stage->addChild(b);
    frame();
    EXPECT_EQ(plain->currentSkin(), themed);
    EXPECT_EQ(purchase->gap(), 7);
    // A named style replaces the default one and does not add to it, so this button has the gap
    // but no skin.
    EXPECT_EQ(purchase->currentSkin(), nullptr);
    EXPECT_EQ(own->currentSkin(), ownSkin);
}
