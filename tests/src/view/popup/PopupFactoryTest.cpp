// The popup factory: the popup-type table, its refusals, and a walk over every popup the game
// data describes (made, shown with its real layout and strings, drawn, closed by its button).
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/BattleResultPopup.h"
#include "view/popup/DisconnectedPopup.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/QueuePopupManager.h"
#include "view/popup/RewardPopup.h"
#include "view/popup/SettingsPopup.h"

using namespace vortalis;

namespace {

// Adds one helper to the game-data popup fixture, whose store, stepped clock, draw and tap the
// tests below work with.
class PopupFactoryFixture : public test::GameDataPopupFixture {
protected:
    // Makes a description that differs from call to call only in its popup type, so a test can ask
    // the factory for a type without relying on an entry of the game data.
    static std::shared_ptr<ResourceDescription> popupDescription(std::string_view popupType,
                                                                 std::string_view typeId = "popup-test") {
        // Both arguments go into the JSON text as they are, with no escaping, so they must hold no
        // quote or backslash. With "base" the text reads typeId "popup-test" and popupType "base".
        // The std::string conversions are needed because a string_view cannot be joined to a
        // string with +.
        return test::describe(R"({"typeId": ")" + std::string(typeId) +
                              R"(", "behavior_list": {"Popup": {"popupType": ")" + std::string(popupType) +
                              R"(", "okBtnText": "BUTTON-OK"}}})");
    }
};

// The data each opener passes, by type id (the rest get {}).
const std::map<std::string, const char*> kOpenerData = {
    {"popup-refresh", "null"},
    {"popup-settings", R"({"from": "mainMenu"})"},
    {"popup-shardsRewardPopup", R"({"amount": 25, "from": "gameEnd"})"},
    {"popup-spellInfo",
     R"({"header": "Ember Lance", "description": "Hurls a lance of fire for 12 damage.", "canCast": true})"},
    {"popup-auraInfo", R"({"typeId": "aura-ConcentrationAura"})"},
    {"popup-confirmTransaction",
     R"({"cost": [{"typeId": "coins", "value": 50}, {"typeId": "gems", "value": 2}], "action": "Buy"})"},
    {"popup-questReroll", R"("level-7x7")"},
    {"popup-notEnough", R"({"missing": [{"typeId": "shards", "value": 120}], "noStore": null})"},
    {"popup-challengeRequest", R"({"userName": "Ann", "uid": "42", "type": 2})"},
    {"popup-challengeRequested", R"({"userName": "Ann", "uid": "42", "type": 1})"},
    {"popup-challengeDeclined", R"({"userName": "Ann", "uid": "42"})"},
    {"popup-challengeSent", R"({"userName": "Ann", "uid": "42", "type": 1})"},
    {"popup-opponentDisconnected", R"({"userName": "Opponent", "uid": "42"})"},
    {"popup-challengeBlocked", R"({"userName": "Ann", "uid": "42"})"},
    {"popup-challengeTooFast", R"({"userName": "Ann", "uid": "42"})"},
    {"popup-levelUp", R"({"level": 7, "reward": [{"typeId": "shards", "value": 30}]})"},
    {"popup-heroLevelUp", R"({"hero": "knight", "reward": [{"typeId": "shards", "value": 15}]})"},
    {"popup-skinUnlockedPopup",
     R"({"desc": "skin-knight-default", "overridetextbig": "bonus-skin", "overridetextsmall": "steam-reward"})"},
    {"popup-skinRewardPopup", R"({"reward": [{"typeId": "skin-knight-default", "value": 1}]})"},
    {"popup-auraLevelupPopup", R"({"aura": "aura-FuryAura", "level": 2})"},
    {"popup-trialComplete", R"({"reward": [{"typeId": "skin-knight-default", "value": 1}]})"},
    {"popup-achievementComplete", R"({"item": "potion-healing", "reward": [{"typeId": "shards", "value": 20}]})"},
    {"popup-questComplete", R"({"item": "potion-mana", "reward": []})"},
    {"popup-dailyRewardShardsPopup", R"({"reward": [{"typeId": "shards", "value": 20}], "from": "mainMenu"})"},
    {"popup-dailyRewardSkinPopup", R"({"reward": [{"typeId": "skin-knight-default", "value": 1}], "from": "mainMenu"})"},
    {"popup-onFriendRequest", R"({"username": "Ann", "uid": "42", "user": {"name": "Ann", "gameId": "42"}})"},
    {"popup-unfollowFriend", R"({"username": "Ann"})"},
    {"popup-levelComplete",
     R"({"result": true, "rankChange": 5, "heroXp": {"change": 40, "prev": 0.1, "current": 0.3}})"},
};

// How a player closes a popup of each type: the control to press, the answer it gives, and
// whether the back event (Escape, the window's back button) closes it. The rest close by their
// first OK button (else cancel button) and stay on the back event.
struct Closing {
    // Takes the popup as a BasePopup and casts down where the button belongs to a subclass, so a
    // row must name a type whose class fits its cast; the static_cast does not check it.
    std::function<std::shared_ptr<engine::Button>(BasePopup&)> control;
    // Compared with the EXIT_BY entry of the CLOSE event's data.
    const char* exitBy;
    bool back;
};
// The default for types without a row in kClosing. OK goes before cancel, and the walk works out
// the expected answer in the same order, so the two must change together. Null when the popup has
// neither, which the walk reports as a popup the player cannot close.
std::shared_ptr<engine::Button> firstButton(BasePopup& popup) {
    if (!popup.okButtons().empty()) return popup.okButtons().front();
    return popup.cancelButtons().empty() ? nullptr : popup.cancelButtons().front();
}
// Reward popups close with "ok" on any touch, after their scale-out.
std::shared_ptr<engine::Button> rewardOk(BasePopup& popup) { return static_cast<RewardPopup&>(popup).okButton(); }
// Keyed by the popup's popupType, while kOpenerData above is keyed by type id with its "popup-"
// prefix. A row under the wrong kind of key is not found, and the popup is then judged by
// firstButton and by staying on the back event.
const std::map<std::string, Closing> kClosing = {
    {"auraInfo", {[](BasePopup& p) { return p.cancelButtons().front(); }, "cancel", false}},
    // OK sends (links) only what was typed; the cross leaves.
    {"sendInviteEmail", {[](BasePopup& p) { return p.cancelButtons().front(); }, "cancel", false}},
    {"linkWeb", {[](BasePopup& p) { return p.cancelButtons().front(); }, "cancel", false}},
    {"facebookConnect", {[](BasePopup& p) { return p.cancelButtons().front(); }, "cancel", false}},
    {"shardsRewardPopup", {rewardOk, "ok", false}},
    {"levelUp", {rewardOk, "ok", false}},
    {"heroLevelUp", {rewardOk, "ok", false}},
    {"skinUnlockedPopup", {rewardOk, "ok", false}},
    {"auraLevelupPopup", {rewardOk, "ok", false}},
    {"trialCompletePopup", {rewardOk, "ok", false}},
    {"rankInfo", {rewardOk, "ok", false}},
    {"achievementComplete", {rewardOk, "ok", false}},
    {"questComplete", {rewardOk, "ok", false}},
    {"dailyRewardShardsPopup", {rewardOk, "ok", false}},
    {"dailyRewardSkinPopup", {rewardOk, "ok", false}},
    {"levelComplete", {[](BasePopup& p) { return static_cast<BattleResultPopup&>(p).okButton(); }, "ok", false}},
    {"settings", {[](BasePopup& p) { return static_cast<SettingsPopup&>(p).okButton(); }, "ok", true}},
};

}  // namespace

// Runs the factory on made-up descriptions and looks at the class, the data and the parent of what
// comes back; nothing here is put on the stage.
TEST_F(PopupFactoryFixture, EachPopupTypePicksItsClass) {
    struct Case {
        const char* type;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*isClass)(const BasePopup&);
    };
    // The first two rows compare typeid because the popup must be exactly a BasePopup; a
    // dynamic_cast to the base would succeed for every subclass too. The other rows accept the
    // named class or one derived from it.
    const Case cases[] = {
        {"base", [](const BasePopup& p) { return typeid(p) == typeid(BasePopup); }},
        {"refreshPopup", [](const BasePopup& p) { return typeid(p) == typeid(BasePopup); }},
        {"disconnected", [](const BasePopup& p) { return dynamic_cast<const DisconnectedPopup*>(&p) != nullptr; }},
        {"internetConnection",
         [](const BasePopup& p) { return dynamic_cast<const InternetConnectionPopup*>(&p) != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto data = test::json(R"({"from": "mainMenu"})");
        auto popup = PopupFactory::createPopupByDescription(popupDescription(c.type), data);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(c.isClass(*popup));
        EXPECT_TRUE(popup->data().strictEquals(data)) << "the data object reaches the popup unchanged";
        EXPECT_EQ(popup->parent(), nullptr) << "made, not shown";
    }
    // A null must arrive as null and not be turned into an empty object; popup-refresh is opened
    // with null in the walk below.
    auto nullData = PopupFactory::createPopupByDescription(popupDescription("base"), engine::Value(nullptr));
    ASSERT_TRUE(nullData);
    EXPECT_TRUE(nullData->data().isNull());
}

// Each refusal gives a null pointer, and for the unknown id and the missing type the log text is
// checked as well. A broken layout is different: the popup object is made and carries the list of
// its problems.
TEST_F(PopupFactoryFixture, RefusesWhatItCannotBuildNamingIt) {
    // Must exist before the first factory call, or that call's message would not be captured.
    test::LogCapture log;
    EXPECT_EQ(PopupFactory::createPopupByTypeId("popup-nothing"), nullptr);
    EXPECT_TRUE(log.anywhereContains(
        "Can't find ResourceDescription with typeId: popup-nothing, or description doesn't have popupBehavior."));
    EXPECT_EQ(PopupFactory::createPopupByTypeId("coins"), nullptr) << "a description without popup behaviour";

    // The behaviour is there but has no popupType, so the factory gets past the check for popup
    // behaviour and fails at the type, which the log gives as "noType".
    auto noType =
        test::describe(R"({"typeId": "popup-untyped", "behavior_list": {"Popup": {"header": "ERROR-HEADER"}}})");
    EXPECT_EQ(PopupFactory::createPopupByDescription(noType), nullptr);
    EXPECT_TRUE(log.anywhereContains("Can't find popupType: noType"));
    EXPECT_EQ(PopupFactory::createPopupByDescription(popupDescription("Settings")), nullptr)
        << "types are matched exactly";

    // A layout naming a node kind or a texture the game does not have: nothing opens, the id is named.
    auto layouts = CustomAssetManager::create(1.0);
    // Two separate faults in one layout: an unknown node type and a bitmap without a loaded
    // texture. Both are looked for below, so reading must go on after the first problem.
    layouts->addObject("brokenPopup", test::json(R"({"type": "movie clip", "name": "brokenPopup", "children": [
        {"type": "sprite sheet", "name": "odd", "children": []},
        {"type": "bitmap", "name": "picture", "texture": "noSuchPicture.png", "children": []}]})"));
    // Registered before the popup is created, because the layout is looked up by the name
    // "brokenPopup".
    GameAssetManager::instance().setAssetManager("test", layouts);
    auto broken = test::describe(R"({"typeId": "popup-broken", "behavior_list": {"Popup": {"popupType": "base"}}})");
    // Passes the layout name as BasePopup's third constructor argument, so the test can choose the
    // layout itself instead of going through the factory.
    struct SkinnedByLayout : BasePopup {
        SkinnedByLayout(std::shared_ptr<PopupBehavior> d, engine::Value v)
            : BasePopup(std::move(d), std::move(v), "brokenPopup") {}
    };
    auto made = BasePopup::create<SkinnedByLayout>(broken->popupBehavior(), engine::Value());
    // The node is named by its path from the root of the layout, parent first: "brokenPopup/odd".
    EXPECT_NE(made->layoutProblems().find("node \"brokenPopup/odd\": unknown node type \"sprite sheet\""),
              std::string::npos)
        << made->layoutProblems();
    EXPECT_NE(made->layoutProblems().find("texture \"noSuchPicture\" is not loaded"), std::string::npos);
}

// Opens each popup three times, since each way of closing needs a fresh one: first by its button,
// then by the back event, then by a click outside. Every round must leave its popup closed, or it
// would still be up when the next one is added.
TEST_F(PopupFactoryFixture, EveryPopupOfTheGameDataOpensWithItsLayoutAndClosesByItsButton) {
    // Offline, so the network popup waits for the player instead of closing itself.
    InternetConnectionPopup::setNetworkTypeSource([] { return std::string("none"); });
    // The hero whose level-up the walk shows.
    store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId("knight"));
    int walked = 0;
    for (const auto& description : store->store->getAllDescriptions()) {
        // Descriptions with the prefix but without popup behaviour are passed over, not counted as
        // failures.
        if (!description->typeId().starts_with("popup-") || !description->popupBehavior()) continue;
        SCOPED_TRACE(description->typeId());
        ++walked;
        const auto opener = kOpenerData.find(description->typeId());
        // A gtest ASSERT returns from its function without a value, so it cannot stand in this
        // lambda; a failed creation comes back as null and is caught by the ASSERT after the first
        // call.
        const auto make = [&] {
            auto made = PopupFactory::createPopupByTypeId(
                description->typeId(), test::json(opener == kOpenerData.end() ? "{}" : opener->second));
            if (made) PopUpManager::addPopUp(made, "defaultPopupLayer");
            step(3.5);  // past every entry animation
            return made;
        };
        auto popup = make();
        ASSERT_TRUE(popup) << "the game data names a popup type the program cannot show";
        EXPECT_EQ(popup->layoutProblems(), "");
        draw(description->typeId());
        // The header is optional, so its text is checked only where the popup has one.
        if (auto header = popup->headerField()) { EXPECT_EQ(header->text().find("KEY#"), std::string::npos); }
        for (const auto& label : popup->messageLabels()) EXPECT_EQ(label->text().find("KEY#"), std::string::npos);
        for (const auto& button : popup->buttons()) EXPECT_EQ(button->label().find("KEY#"), std::string::npos);

        const auto special = kClosing.find(popup->popupType());
        // Asked for only now that the popup has been shown and its entry animation is over, so the
        // tap lands on the button's final place.
        const auto button = special != kClosing.end() ? special->second.control(*popup) : firstButton(*popup);
        ASSERT_TRUE(button) << "a player can close it; the layer shows "
                            << (PopUpManager::getLayerPopupManager("defaultPopupLayer")->shownPopUp() == popup);
        const std::string expected = special != kClosing.end()     ? special->second.exitBy
                                     : !popup->okButtons().empty() ? "ok"
                                                                   : "cancel";
        // Shared with the listener, which holds its own reference, so the value stays valid for as
        // long as the listener does.
        auto exit = std::make_shared<engine::Value>();
        popup->addEventListener(BasePopup::CLOSE, [exit](engine::Event& event) { *exit = event.data(); });
        if (button->isEnabled()) {
            tapOn(*button);
            step(0.6);  // the scale-out of the celebration popups
            EXPECT_EQ(exit->get(BasePopup::EXIT_BY).toText(), expected);
        } else {
            // Only the removal is checked on this path; the exit answer is not, as no button was
            // pressed.
            popup->closePopup();  // the network popup's OK waits for the network
        }
        // The shared pointer still holds the closed popup, so its address cannot meanwhile belong
        // to another one.
        EXPECT_FALSE(PopUpManager::isPopUp(popup.get()));

        auto again = make();
        // Sent through the global dispatcher and not to the popup itself. No clock step follows,
        // so a popup that answers must have left the manager by the time this call returns.
        CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
        const bool back = special != kClosing.end() && special->second.back;
        EXPECT_EQ(!PopUpManager::isPopUp(again.get()), back) << "the back event";
        if (!back) again->closePopup();

        // A click away from every control, at the top edge: only an easy-close popup goes, with "ok".
        auto clicked = make();
        // The expectation comes from the popup itself: the test checks that the flag and the
        // behaviour agree, not which popups carry the flag.
        const bool easy = clicked->isEasyClosing();
        auto clickExit = std::make_shared<engine::Value>();
        clicked->addEventListener(BasePopup::CLOSE, [clickExit](engine::Event& event) { *clickExit = event.data(); });
        tap(512, 6);
        step(0.6);
        EXPECT_EQ(!PopUpManager::isPopUp(clicked.get()), easy) << "a click outside, easy close " << easy;
        if (easy)
            EXPECT_EQ(clickExit->get(BasePopup::EXIT_BY).toText(), "ok");
        else
            clicked->closePopup();
    }
    // Without this, a store with no matching description would pass with nothing checked.
    EXPECT_GT(walked, 0) << "the game data describes popups";
    InternetConnectionPopup::setNetworkTypeSource({});
}
