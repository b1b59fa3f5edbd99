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
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/ChallengePopups.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

using namespace vortalis;

namespace {

class SocialPopups : public test::GameDataPopupFixture {
protected:
    void TearDown() override {
        ChallengeInfoPopup::setPictureLoader({});
        AppConstants::platform = std::string(AppConstants::PLATFORM_WEB);
        AppSettings::reset();
        test::GameDataPopupFixture::TearDown();
    }
    std::shared_ptr<BasePopup> open(std::string_view typeId, std::string_view data) {
        auto popup = PopupFactory::createPopupByTypeId(typeId, test::json(data));
        EXPECT_TRUE(popup) << typeId;
        if (popup) PopUpManager::addPopUp(popup, "defaultPopupLayer");
        step(0.1);
        return popup;
    }
    static std::shared_ptr<engine::Value> exitOf(BasePopup& popup) {
        auto exit = std::make_shared<engine::Value>();
        popup.addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        return exit;
    }
    static void picture(std::string_view id, std::shared_ptr<engine::Texture> image) {
        CustomEventDispatcher::instance().dispatchEventWith(
            ChallengeInfoPopup::LOAD_FRIEND_IMAGE, false,
            engine::Value::object({{"id", std::string(id)}, {"image", engine::Value::native(std::move(image))}}));
    }
    static std::shared_ptr<engine::DisplayObject> frameOf(const BasePopup& popup) {
        return BasePopup::findDescendant(BasePopup::findDescendant(popup.skin().get(), "userPicture").get(),
                                         "innerContainer");
    }
};

constexpr const char* kRequest = R"({"username": "Ann", "uid": "42", "user": {"name": "Ann", "gameId": "42"}})";

}  // namespace

TEST_F(SocialPopups, AFriendRequestsAnswerCarriesTheRequest) {
    struct Case {
        const char* name;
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
    ChallengeInfoPopup::setPictureLoader([&](const std::string& id) { asked.push_back(id); });
    auto popup = open("popup-onFriendRequest", kRequest);
    EXPECT_EQ(asked, (std::vector<std::string>{"42"}));
    const auto placeholder = frameOf(*popup);
    ASSERT_TRUE(placeholder);
    picture("7", engine::Texture::fromColor(8, 8, 0xFF00FF00));
    picture("42", nullptr);
    EXPECT_EQ(frameOf(*popup), placeholder) << "another player's picture, or none, changes nothing";
    const auto own = engine::Texture::fromColor(8, 8, 0xFFFF0000);
    picture("42", own);
    auto shown = std::dynamic_pointer_cast<engine::Image>(frameOf(*popup));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->texture(), own);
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
    const Case cases[] = {
        {"web", "LNX", "Facebook"},
        {"tablet", "AND", "Facebook"},
        {"mobile", "AND", "Facebook, Google Play"},
        {"mobile", "IOS", "Facebook, Game Center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.system);
        AppConstants::platform = c.platform;
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, c.system);
        auto popup = open("popup-friendsScreenIntro", "{}");
        ASSERT_FALSE(popup->messageLabels().empty());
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
