// The friend popups opened from the game data: what the request's answer carries, whose picture
// takes the frame, and the names and services their messages read.
#include "view/popup/SocialPopups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/display/KeyboardEvent.h"
#include "support/DescriptionTesting.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/ChallengePopups.h"
#include "view/popup/FacebookConnectPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/SendEmailInvitePopup.h"

using namespace vortalis;

namespace {

// Builds the friend popups by type id with JSON data, as the game does, and checks their texts,
// their pictures and the answer they give on closing. A test opens a popup, hooks exitOf to its
// CLOSE event, taps a button and then reads the event's data from the returned holder. Friend
// pictures arrive as events on the shared dispatcher, which picture sends in place of a real
// loader. The platform, the settings overrides and the picture loader are static, so TearDown
// restores them.
class SocialPopups : public test::GameDataPopupFixture {
protected:
    void TearDown() override {
        ChallengeInfoPopup::setPictureLoader({});
        AppConstants::platform = std::string(AppConstants::PLATFORM_WEB);
        AppSettings::reset();
        test::GameDataPopupFixture::TearDown();
    }
    // A type id that yields no popup is reported by name and returned as null without being added
    // to the layer, so callers that use the result must check it.
    std::shared_ptr<BasePopup> open(std::string_view typeId, std::string_view data) {
        auto popup = PopupFactory::createPopupByTypeId(typeId, test::json(data));
        EXPECT_TRUE(popup) << typeId;
        if (popup) PopUpManager::addPopUp(popup, "defaultPopupLayer");
        step(0.1);
        return popup;
    }
    // Has to be called before the popup closes, or the event is missed. The value stays undefined
    // until CLOSE arrives, which lets a test tell "still open" from "closed with an answer". The
    // listener shares ownership of the holder, so it stays valid whichever of the popup and the
    // test lets go first.
    static std::shared_ptr<engine::Value> exitOf(BasePopup& popup) {
        auto exit = std::make_shared<engine::Value>();
        popup.addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        return exit;
    }
    // The event reaches whoever listens on the dispatcher, so the id in it is what lets a popup
    // pick out its own picture. A null image is allowed and stands for a picture that could not be
    // had.
    static void picture(std::string_view id, std::shared_ptr<engine::Texture> image) {
        CustomEventDispatcher::instance().dispatchEventWith(
            ChallengeInfoPopup::LOAD_FRIEND_IMAGE, false,
            engine::Value::object({{"id", std::string(id)}, {"image", engine::Value::native(std::move(image))}}));
    }
    // Looks the child up afresh on each call, because a picture that is accepted replaces it. A
    // pointer kept from before would still show the old content.
    static std::shared_ptr<engine::DisplayObject> frameOf(const BasePopup& popup) {
        return BasePopup::findDescendant(BasePopup::findDescendant(popup.skin().get(), "userPicture").get(),
                                         "innerContainer");
    }
};

// The name and the id appear both at the top level and inside user, so a test can see that the
// nested record comes back as well as the flat fields.
constexpr const char* kRequest = R"({"username": "Ann", "uid": "42", "user": {"name": "Ann", "gameId": "42"}})";

}  // namespace

TEST_F(SocialPopups, AFriendRequestsAnswerCarriesTheRequest) {
    struct Case {
        const char* name;
        // A function and not a button, since each pass of the loop opens a new popup and the
        // button exists only then.
        std::function<std::shared_ptr<engine::Button>(BasePopup&)> control;
        const char* exitBy;
    };
    const Case cases[] = {
        {"accepted", [](BasePopup& p) { return p.okButtons().front(); }, "ok"},
        {"declined", [](BasePopup& p) { return p.cancelButtons().front(); }, "cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open("popup-onFriendRequest", kRequest);
        ASSERT_TRUE(popup);
        auto message = std::dynamic_pointer_cast<engine::TextField>(
            BasePopup::findDescendant(popup->getSkinChild("content").get(), "message"));
        ASSERT_TRUE(message);
        EXPECT_EQ(message->text(), "Ann wants to be your friend.");
        auto exit = exitOf(*popup);
        tapOn(*c.control(*popup));
        ASSERT_TRUE(exit->isObject());
        // The way out is added to the request's own fields in one object, so the receiver knows
        // both the answer and whom it concerns.
        EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), c.exitBy);
        EXPECT_EQ(exit->get("username").toText(), "Ann");
        EXPECT_EQ(exit->get("uid").toText(), "42");
        EXPECT_EQ(exit->get("user").get("gameId").toText(), "42") << "the whole request record";
    }
    auto popup = open("popup-onFriendRequest", kRequest);
    EXPECT_EQ(popup->cancelButtons().front()->styleName(), "MENU_CLOSE_RED_BUTTON") << "declined in red";
    popup->closePopup();
}

TEST_F(SocialPopups, OnlyTheRequestersOwnPictureTakesTheFrame) {
    std::vector<std::string> asked;
    // Replaced before the popup opens, because the request for the picture is made during opening
    // and is checked right after it.
    ChallengeInfoPopup::setPictureLoader([&](const std::string& id) { asked.push_back(id); });
    auto popup = open("popup-onFriendRequest", kRequest);
    EXPECT_EQ(asked, (std::vector<std::string>{"42"}));
    // Kept to compare by identity: the same object in the frame means that nothing was swapped.
    const auto placeholder = frameOf(*popup);
    ASSERT_TRUE(placeholder);
    picture("7", engine::Texture::fromColor(8, 8, 0xFF00FF00));
    // The right id without an image, after an image with the wrong id: each condition is tried
    // alone, so a popup that checks only one of them fails.
    picture("42", nullptr);
    EXPECT_EQ(frameOf(*popup), placeholder) << "another player's picture, or none, changes nothing";
    const auto own = engine::Texture::fromColor(8, 8, 0xFFFF0000);
    picture("42", own);
    auto shown = std::dynamic_pointer_cast<engine::Image>(frameOf(*popup));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->texture(), own);
    // Same id with a valid image, yet the texture set before must remain, so a late or repeated
    // answer can't change a picture already shown.
    picture("42", engine::Texture::fromColor(8, 8, 0xFF0000FF));
    EXPECT_EQ(std::dynamic_pointer_cast<engine::Image>(frameOf(*popup))->texture(), own) << "the first one stays";
    popup->closePopup();
}

TEST_F(SocialPopups, TheFriendsIntroductionNamesTheServicesOfTheEdition) {
    struct Case {
        const char* platform;
        const char* system;
        const char* services;
    };
    // Both the platform and the system code count. A tablet and a mobile with the code AND differ,
    // as only the mobile adds Google Play, and IOS brings Game Center instead.
    const Case cases[] = {
        {"web", "LNX", "Facebook"},
        {"tablet", "AND", "Facebook"},
        {"mobile", "AND", "Facebook, Google Play"},
        {"mobile", "IOS", "Facebook, Game Center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.system);
        // Platform and system code are set before opening, since the message is put together while
        // the popup is built.
        AppConstants::platform = c.platform;
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, c.system);
        auto popup = open("popup-friendsScreenIntro", "{}");
        ASSERT_FALSE(popup->messageLabels().empty());
        // The words around the list make the match exact. Where "Facebook" alone is expected, a
        // text reading "from Facebook, Google Play who play" doesn't contain "from Facebook who
        // play" and fails.
        EXPECT_NE(popup->messageLabels().front()->text().find(std::string("from ") + c.services + " who play"),
                  std::string::npos)
            << popup->messageLabels().front()->text();
        popup->closePopup();
    }
}

TEST_F(SocialPopups, UnfollowingNamesTheFriend) {
    auto popup = open("popup-unfollowFriend", R"({"username": "Ann"})");
    ASSERT_FALSE(popup->messageLabels().empty());
    EXPECT_EQ(popup->messageLabels().front()->text(), "You will no longer follow Ann.");
    auto exit = exitOf(*popup);
    tapOn(*popup->cancelButtons().front());
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "cancel") << "anything but ok leaves the friend followed";
}

TEST_F(SocialPopups, TheConnectOfferShowsTheMerchantThePromisedShardsAndStartsTheLinkOnConnect) {
    auto popup = std::dynamic_pointer_cast<FacebookConnectPopup>(open("popup-facebookConnect", "{}"));
    ASSERT_TRUE(popup);
    // An empty string means no problems; otherwise the failure prints them.
    EXPECT_EQ(popup->layoutProblems(), "");
    // A missing field gives "(none)" and not an empty text, so a failure tells a renamed child
    // from a field left blank.
    const auto balloonText = [&](std::string_view name) {
        auto field = std::dynamic_pointer_cast<engine::TextField>(
            BasePopup::findDescendant(popup->getSkinChild("speach").get(), name));
        return field ? field->text() : std::string("(none)");
    };
    EXPECT_EQ(balloonText("shardsValue"), "50") << "the description's promise, as it is";
    EXPECT_NE(balloonText("message").find("Facebook"), std::string::npos);
    ASSERT_TRUE(popup->connectButton() && popup->closeButton());
    EXPECT_EQ(popup->connectButton()->label(), "Connect to Facebook");
    // The popup brings its own connect and close buttons, so the usual okButtons list stays empty,
    // although connecting still reports "ok" below.
    EXPECT_TRUE(popup->okButtons().empty()) << "none of the description's buttons";
    // The merchant stands in the middle; the cross near the top, left of the middle.
    const auto merchant = popup->getSkinChild("merchant");
    ASSERT_TRUE(merchant && merchant->visible());
    EXPECT_NEAR(centreOf(*merchant).x, 512, 1);
    const auto cross = popup->closeButton()->getBounds(nullptr);
    EXPECT_NEAR(cross.y, 15, 1);
    // The cross is measured by its top edge, at 15, and by its horizontal centre, at 512 - 170 =
    // 342.
    EXPECT_NEAR(cross.x + cross.width / 2, 512 - 170, 1);
    const auto picture = draw("facebookConnect");
    // The connect button's face is the social network's blue.
    const auto button = popup->connectButton()->getBounds(nullptr);
    EXPECT_GT(test::countNear(picture, static_cast<int>(button.x), static_cast<int>(button.y),
                              static_cast<int>(button.right()), static_cast<int>(button.bottom()), {255, 255, 255, 255},
                              40),
              40)
        << "its white label";

    auto commands = recordCommands();
    auto exit = exitOf(*popup);
    tapOn(*popup->connectButton());
    EXPECT_EQ(commands->names, std::vector<std::string>{"FACEBOOK_CONNECT_COMMAND"});
    EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), "ok") << "closed at once, whatever the link does";

    // The first popup has closed, so the other way out needs a new one, with its own holder and a
    // new command log to show that the cross starts nothing.
    auto closed = std::dynamic_pointer_cast<FacebookConnectPopup>(open("popup-facebookConnect", "{}"));
    auto closedExit = exitOf(*closed);
    auto none = recordCommands();
    tapOn(*closed->closeButton());
    EXPECT_EQ(closedExit->get(BasePopup::EXIT_BY).toText(), "cancel");
    EXPECT_TRUE(none->names.empty());
}

TEST_F(SocialPopups, AnInviteIsSentOnlyToAnEmailAddressAndThenClosesWithoutAnAnswer) {
    std::vector<std::string> sent;
    // Stands in for the real sending and collects the addresses, so an empty list proves that
    // nothing went out.
    SendEmailInvitePopup::setSender([&](const std::string& email) { sent.push_back(email); });
    auto popup = std::dynamic_pointer_cast<SendEmailInvitePopup>(open("popup-sendInviteEmail", "{}"));
    ASSERT_TRUE(popup && popup->input());
    EXPECT_TRUE(popup->input()->hasFocus()) << "typing goes to the address at once";
    ASSERT_EQ(popup->okButtons().size(), 1u);
    const auto ok = popup->okButtons().front()->getBounds(nullptr);
    // The button sits in the bottom right corner of the 1024 by 576 stage: its right edge at 1010
    // and its bottom edge at 563, each within 1.
    EXPECT_NEAR(ok.right(), 1024 - 14, 1);
    EXPECT_NEAR(ok.bottom(), 576 - 13, 1);
    EXPECT_NEAR(centreOf(*popup->input()).x, 512, 1);
    ASSERT_FALSE(popup->messageLabels().empty());
    EXPECT_GT(popup->input()->getBounds(nullptr).y, popup->messageLabels().front()->getBounds(nullptr).bottom())
        << "under the message, not over it";
    auto exit = exitOf(*popup);
    struct Attempt {
        const char* text;
        bool byEnter;
    };
    // Four addresses that must be refused: nothing at all, no at sign, no dot after the at sign,
    // and two at signs. Tap and Enter take turns, so neither way in gets round the check.
    for (const Attempt a : {Attempt{"", false}, Attempt{"ann", true}, Attempt{"ann@example", false},
                            Attempt{"ann@@example.org", true}}) {
        SCOPED_TRACE(a.text);
        popup->input()->setText(a.text);
        if (a.byEnter)
            key(engine::KeyCode::ENTER);
        else
            tapOn(*popup->okButtons().front());
        EXPECT_TRUE(sent.empty());
        // Undefined means that no CLOSE event has come, so the same popup is still there for the
        // next attempt.
        EXPECT_TRUE(exit->isUndefined()) << "stays open without a word";
    }
    popup->input()->setText("ann.lee@example.org");
    draw("sendInviteEmail");
    key(engine::KeyCode::ENTER);
    EXPECT_EQ(sent, std::vector<std::string>{"ann.lee@example.org"});
    ASSERT_TRUE(exit->isObject());
    // The event does carry an object, but without the way out, so a listener can't take the sent
    // invite for an "ok" or a "cancel".
    EXPECT_FALSE(exit->has(BasePopup::EXIT_BY));
    SendEmailInvitePopup::setSender({});
}
