// The challenge popups: the other player's name, picture and game type, which buttons show, and
// the waiting popup that only its owner takes down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/ChallengePopups.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

// Builds each popup from a behaviour block and a data record, and looks into the finished skin by
// node name, because these popups are handled here through their BasePopup interface.
class Challenges : public test::PopupSceneFixture {
protected:
    // The picture loader is static and a test's lambda refers to its local variables, so it must
    // not stay installed once that test is over.
    void TearDown() override {
        ChallengeInfoPopup::setPictureLoader({});
        test::PopupSceneFixture::TearDown();
    }
    // The behaviour is pasted as raw JSON into a minimal description, so it has to be a complete
    // object. One frame is run after the show, before a test reads or taps anything.
    std::shared_ptr<BasePopup> open(std::string_view behavior, std::string_view data) {
        auto description =
            test::describe(R"({"typeId": "popup-test", "behavior_list": {"Popup": )" + std::string(behavior) + "}}");
        auto popup = PopupFactory::createPopupByDescription(description, test::json(data));
        EXPECT_TRUE(popup);
        PopUpManager::addPopUp(popup, "middlePopupLayer");
        frame();
        return popup;
    }
    // Searches the skin depth first and returns the first node of that name, or null. The skin's
    // own name is not compared, and a node that matches is not searched further.
    static std::shared_ptr<engine::DisplayObject> named(const BasePopup& popup, std::string_view name) {
        std::shared_ptr<engine::DisplayObject> found;
        // A lambda cannot call itself by name, so it receives itself as a parameter. The test on
        // found ends the remaining loops as soon as one branch has a hit.
        const auto walk = [&](const auto& self, engine::DisplayObject* node) -> void {
            auto* container = node ? node->asContainer() : nullptr;
            if (!container || found) return;
            for (int i = 0; i < container->numChildren() && !found; ++i) {
                auto child = container->getChildAt(i);
                if (child->name() == name)
                    found = child;
                else
                    self(self, child.get());
            }
        };
        walk(walk, popup.skin().get());
        return found;
    }
};

}  // namespace

// Type 2 picks the timed picture and type 1 the turns picture. Without a type the layout's picture
// stays, which is the turns one too, so the first and third cases expect different textures from
// the same layout.
TEST_F(Challenges, ARequestShowsTheGameTypeOfItsDuel) {
    struct Case {
        const char* data;
        const char* picture;  // nullptr: the layout's own
    };
    for (const auto& c :
         {Case{R"({"userName": "Ann", "type": 2})", "challengeTimed"},
          Case{R"({"userName": "Ann", "type": 1})", "challengeTurns"}, Case{R"({"userName": "Ann"})", nullptr}}) {
        SCOPED_TRACE(c.data);
        auto popup = open(R"({"popupType": "challengeRequested", "message": "CHALLENGE-REQUESTED-POPUP-MESSAGE",
                              "okBtnText": "BUTTON-OK", "cancelBtnText": "BUTTON-CANCEL"})",
                          c.data);
        auto icon = std::dynamic_pointer_cast<engine::Image>(named(*popup, "gameType"));
        ASSERT_TRUE(icon);
        const auto expected = GameAssetManager::instance().getTexture(c.picture ? c.picture : "challengeTurns");
        EXPECT_EQ(icon->texture(), expected);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(named(*popup, "heroName"))->text(), "Ann");
        // The name has to appear inside the message as well as in its own field, so the message's
        // placeholder was filled from the same record.
        EXPECT_NE(std::dynamic_pointer_cast<engine::TextField>(named(*popup, "message"))->text().find("Ann"),
                  std::string::npos);
        // The description asks for BUTTON-OK, yet the popup's own label wins.
        EXPECT_EQ(popup->okButtons().front()->label(), "Accept") << "the request's own label";
        popup->closePopup();
    }
}

// The layout contains a cancel button whether or not the description gives it a text. Without the
// text the node is hidden and no control is made from it, so it is missing from cancelButtons()
// while named() still finds it.
TEST_F(Challenges, AButtonTheDescriptionLacksLeavesNoControl) {
    auto popup = open(R"({"popupType": "challengeSent", "message": "CHALLENGE-SENT-POPUP-MESSAGE",
                          "okBtnText": "BUTTON-OK"})",
                      R"({"type": 1})");
    EXPECT_EQ(named(*popup, "gameType"), nullptr) << "a sent challenge shows no game type";
    EXPECT_TRUE(popup->cancelButtons().empty());
    ASSERT_TRUE(named(*popup, "cancelButton"));
    EXPECT_FALSE(named(*popup, "cancelButton")->visible());
    EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(named(*popup, "heroName"))->text(), "Opponent")
        << "no name: the text of INFO-OPPONENT";
    // The listener shares ownership of the value, so the answer can be read after the close and
    // the listener does not depend on this scope.
    auto exit = std::make_shared<engine::Value>();
    popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
    tapOn(*popup->okButtons().front());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok");
}

// The popup asks the loader for its uid when it opens, and the picture comes back later through an
// event on the shared dispatcher. Since every open popup may hear that event, the id decides whose
// picture it is.
TEST_F(Challenges, ThePictureOfTheUidTakesTheHeadsPlaceOnce) {
    std::string asked;
    ChallengeInfoPopup::setPictureLoader([&](const std::string& uid) { asked = uid; });
    auto popup = open(R"({"popupType": "challengeDeclined", "okBtnText": "BUTTON-OK"})", R"({"uid": "42"})");
    EXPECT_EQ(asked, "42");
    // Kept so that the next check can tell an untouched head from one replaced under the same
    // name.
    auto head = named(*popup, "innerContainer");
    auto other = engine::Texture::fromColor(8, 8, 0xFF00FF00);
    CustomEventDispatcher::instance().dispatchEventWith(
        ChallengeInfoPopup::LOAD_FRIEND_IMAGE, false,
        engine::Value::object({{"id", "7"}, {"image", engine::Value::native(other)}}));
    EXPECT_EQ(named(*popup, "innerContainer"), head) << "another user's picture";
    auto picture = engine::Texture::fromColor(8, 8, 0xFFFF0000);
    CustomEventDispatcher::instance().dispatchEventWith(
        ChallengeInfoPopup::LOAD_FRIEND_IMAGE, false,
        engine::Value::object({{"id", "42"}, {"image", engine::Value::native(picture)}}));
    // The picture takes over the name along with the place, so the same lookup now finds an image
    // in it.
    auto placed = std::dynamic_pointer_cast<engine::Image>(named(*popup, "innerContainer"));
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->texture(), picture);
    // After the first match the popup stops listening, so a second picture for the same user would
    // change nothing.
    EXPECT_FALSE(CustomEventDispatcher::instance().hasEventListener(ChallengeInfoPopup::LOAD_FRIEND_IMAGE))
        << "no longer listening";
    popup->closePopup();
}

// noButton hides the cancel button but still creates it, so the control exists with nothing to
// press. The back event and a tap in the middle of the screen must not close the popup either.
TEST_F(Challenges, TheWaitingPopupWithNoButtonCannotBeClosedByThePlayer) {
    auto popup = open(R"({"popupType": "waitingForOpponent", "message": "WAITING-FOR-OPPONENT-POPUP-MESSAGE",
                          "cancelBtnText": "BUTTON-CANCEL", "footerCancel": true})",
                      R"({"noButton": true})");
    ASSERT_EQ(popup->cancelButtons().size(), 1u);
    EXPECT_FALSE(popup->cancelButtons().front()->visible());
    // The description sets footerCancel, which would put the button in the footer; this popup
    // overrides it.
    EXPECT_EQ(popup->cancelButtons().front()->parent(), popup->closeButtonContainer().get()) << "never in the footer";
    CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
    tap(512, 300);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get()));
    // The challenge manager takes it down: no close, nothing listening afterwards.
    PopUpManager::removePopUp(popup, {}, true);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));

    // The blocked popup has its player's name inside the message text, checked on its first label.
    auto blocked = open(R"({"popupType": "challengeBlocked", "message": "CHALLENGE-BLOCKED-POPUP-MESSAGE",
                            "okBtnText": "BUTTON-OK"})",
                        R"({"userName": "Ann"})");
    EXPECT_NE(blocked->messageLabels().front()->text().find("Ann is not taking"), std::string::npos);
    blocked->closePopup();
}
