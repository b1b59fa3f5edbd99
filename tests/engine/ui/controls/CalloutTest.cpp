/*
 * Opens callouts and alerts on a real stage and checks where they appear, what closes them and
 * what is disposed afterwards. The fixture installs its own popup manager over a layer of the
 * stage, so the static show functions put their popups there and the tests can ask the manager
 * about them. A popup gets its size and position on the next frame, so the tests run one before
 * they measure or tap.
 */
#include "engine/ui/controls/Callout.h"

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/ui/controls/Alert.h"
#include "engine/ui/popup/DefaultPopUpManager.h"
#include "support/UiSceneFixture.h"

using namespace engine;

namespace {

// A popup layer over the whole stage, managed by the kit's popup manager, and an origin: a
// 100 x 40 quad at (400, 100).
class PopupScene : public vortalis::test::UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        // Clears the shared manager left by others before this test's own is installed.
        DefaultPopUpManager::resetForTests();
        layer = DisplayObjectContainer::create();
        stage->addChild(layer);
        manager = std::make_shared<DefaultPopUpManager>(layer);
        DefaultPopUpManager::setKitPopUpManager(manager);
        origin = Quad::create(100, 40);
        origin->setPosition(400, 100);
        // Goes in below the layer, so popups are drawn over the origin.
        stage->addChildAt(origin, 0);
    }
    void TearDown() override {
        // Done while the stage still exists; the base class clears up the scene after that.
        DefaultPopUpManager::resetForTests();
        UiSceneFixture::TearDown();
    }
    std::shared_ptr<DisplayObjectContainer> layer;
    std::shared_ptr<DefaultPopUpManager> manager;
    std::shared_ptr<Quad> origin;
};

}  // namespace

TEST_F(PopupScene, ACalloutOpensBelowItsOriginWithTheArrowPointingAtIt) {
    auto content = Quad::create(200, 60);
    auto arrow = Quad::create(20, 10);
    // The factory builds the callout, so its arrow skin and padding are in place before it is
    // first measured.
    auto callout = Callout::show(content, origin, "any", false, [&] {
        auto made = Callout::create();
        made->setTopArrowSkin(arrow);
        made->setPadding(5);
        return made;
    });
    frame();
    EXPECT_TRUE(manager->isPopUp(callout.get()));
    EXPECT_EQ(callout->direction(), CalloutDirection::Down);
    // In width 200 + 2 * 5 = 210; in height 60 + 2 * 5 and the arrow's 10 make 80.
    EXPECT_EQ(callout->width(), 210);
    EXPECT_EQ(callout->height(), 80);
    // Half of 210 is 105, so 450 - 105 = 345. The arrow is centred in the box at (210 - 20) / 2 =
    // 95, and the content starts below arrow and padding, at 10 + 5 = 15.
    EXPECT_EQ(callout->x(), 345);  // centred on the origin's centre, 450
    EXPECT_EQ(callout->y(), 140);  // right under it
    EXPECT_EQ(arrow->x(), 95);
    EXPECT_EQ(content->y(), 15);

    // Only upwards: above the origin.
    auto above = Callout::show(Quad::create(50, 50), origin, "up", false);
    frame();
    EXPECT_EQ(above->direction(), CalloutDirection::Up);
    // The origin's top is at 100 and the callout is 50 high, so they touch.
    EXPECT_EQ(above->y(), 50);
}

TEST_F(PopupScene, ATouchOutsideOrEscapeClosesTheCallout) {
    auto content = Quad::create(50, 50);
    auto callout = Callout::show(content, origin, "down", false);
    int closes = 0;
    callout->addEventListener(Callout::EVENT_CLOSE, [&] { ++closes; });
    frame();
    // The callout covers x 425 to 475 and y 140 to 190, so this point is on it.
    tap(440, 170);  // inside: stays
    EXPECT_EQ(closes, 0);
    tap(10, 500);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(manager->isPopUp(callout.get()));
    // Closing also disposes the callout and its content; the test's own pointers keep both alive
    // so the flags can be read.
    EXPECT_TRUE(callout->isDisposed());
    EXPECT_TRUE(content->isDisposed());

    auto second = Callout::show(Quad::create(50, 50), origin, "down", false);
    second->addEventListener(Callout::EVENT_CLOSE, [&] { ++closes; });
    frame();
    key(KeyCode::ESCAPE);
    EXPECT_EQ(closes, 2);
    // Nothing remains in the layer, from the first callout or the second.
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(PopupScene, AnAlertClosesWithTheButtonPressed) {
    auto alert = Alert::show("Your progress will be lost.", "Are you sure?", {"delete", "cancel"});
    alert->setWidth(500);
    Value closedWith;
    // The event's data tells which button closed the alert, by label and by index counted from 0.
    alert->addEventListener(Alert::EVENT_CLOSE, [&](Event& e) { closedWith = e.data(); });
    frame();
    EXPECT_TRUE(manager->isPopUp(alert.get()));
    EXPECT_TRUE(manager->isModal(alert.get()));
    ASSERT_EQ(alert->buttons().size(), 2u);
    EXPECT_EQ(alert->buttons()[1]->label(), "cancel");
    EXPECT_EQ(alert->messageLabel()->text(), "Your progress will be lost.");
    EXPECT_EQ(alert->width(), 500);
    EXPECT_EQ(alert->x(), (1024 - 500) / 2);  // centred

    // A fixed size makes (40, 15) the button's centre. The frame lays the alert out again before
    // that point is converted to stage coordinates for the tap.
    alert->buttons()[1]->setSize(80, 30);
    frame();
    const Point centre = alert->buttons()[1]->localToGlobal({40, 15});
    tap(centre.x, centre.y);
    EXPECT_EQ(closedWith.get("label").toText(), "cancel");
    EXPECT_EQ(closedWith.get("index").toInt32(), 1);
    EXPECT_FALSE(manager->isPopUp(alert.get()));
    EXPECT_TRUE(alert->isDisposed());
}
