// The celebration popups that differ only in what they put into the reward layout: opened by their
// type ids from the game data with the data their openers pass, and read back as a player sees them
// (which parts show, what the texts say, which badge stands where).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "manager/RankingManager.h"
#include "manager/RewardPopupSources.h"
#include "minigames/LayoutHelper.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/DescriptionTesting.h"
#include "support/PixelTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/assets/RawAssetContainer.h"
#include "utils/ui/WidgetUtils.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/RewardPopup.h"

using namespace vortalis;

namespace {

// These tests open popups by type id from the game data and read them back by part name. What the
// popups ask of the progression comes from RewardPopup::progressionSources(), a static set of
// functions that a test fills before it opens a popup.
class RewardPopups : public test::GameDataPopupFixture {
protected:
    void SetUp() override {
        test::GameDataPopupFixture::SetUp();
        GlobalData::preBattleShards = 0;
    }
    void TearDown() override {
        // The sources outlive a test unless they are cleared, and some capture locals of a test by
        // reference, so a later call would reach variables that no longer exist.
        RewardPopup::progressionSources() = {};
        GlobalData::preBattleShards = 0;
        test::GameDataPopupFixture::TearDown();
    }
    // The popup is returned after 0.6 s, when its scale-in is done and its fly-in, if any, has
    // been set up. A type id that gives no RewardPopup records a failure and returns null, which
    // callers stop on with ASSERT_TRUE.
    std::shared_ptr<RewardPopup> open(std::string_view typeId, std::string_view data) {
        auto popup =
            std::dynamic_pointer_cast<RewardPopup>(PopupFactory::createPopupByTypeId(typeId, test::json(data)));
        EXPECT_TRUE(popup) << typeId;
        if (!popup) return nullptr;
        PopUpManager::addPopUp(popup, "defaultPopupLayer", false);
        step(0.6);
        return popup;
    }
    // An empty group searches the whole popup, otherwise the name is looked up inside that group.
    // A missing field reads as "(no field)", so it can't be mistaken for a field that is there but
    // empty.
    static std::string text(const RewardPopup& popup, std::string_view group, std::string_view name) {
        auto field =
            std::dynamic_pointer_cast<engine::TextField>(group.empty() ? popup.find(name) : popup.findIn(group, name));
        return field ? field->text() : "(no field)";
    }
    // A part that does not exist counts as not shown. The test reads the part's own visible flag,
    // so a part inside a hidden group can still return true.
    static bool shows(const RewardPopup& popup, std::string_view group, std::string_view name = {}) {
        auto node = name.empty() ? popup.find(group) : popup.findIn(group, name);
        return node && node->visible();
    }
};

}  // namespace

// Both popups fill the same "levelTexts" group. The player's level comes from the opener's data,
// the hero's mastery level from the store.
TEST_F(RewardPopups, LevelUpsShowTheLevelTheNameAndTheShardsOnlyWhenTheyPay) {
    // The hero rows pass no level, so "Mastery level 4" can only come from the knight held in the
    // store.
    store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId("knight"))
        ->heroComponent()
        ->level = 4;
    struct Case {
        const char* name;
        const char* typeId;
        const char* data;
        const char* big;
        const char* small;
        bool shards;
    };
    // The player rows leave the second line empty. An empty reward list and a missing one must
    // behave alike: no shards group and no counter.
    const Case cases[] = {
        {"a player level with shards", "popup-levelUp",
         R"({"level": 7, "reward": [{"typeId": "shards", "value": 30}]})", "You reached level 7", "", true},
        {"a player level without rewards", "popup-levelUp", R"({"level": 2, "reward": []})", "You reached level 2", "",
         false},
        {"a hero level with shards", "popup-heroLevelUp",
         R"({"hero": "knight", "reward": [{"typeId": "shards", "value": 15}]})", "Sir Bastan", "Mastery level 4", true},
        {"a hero level without a reward list", "popup-heroLevelUp", R"({"hero": "knight"})", "Sir Bastan",
         "Mastery level 4", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open(c.typeId, c.data);
        ASSERT_TRUE(popup);
        EXPECT_TRUE(shows(*popup, "levelTexts"));
        EXPECT_EQ(text(*popup, "levelTexts", "bigDesc"), c.big);
        EXPECT_EQ(text(*popup, "levelTexts", "smallDesc"), c.small);
        EXPECT_EQ(shows(*popup, "levelTexts", "shardsContainer"), c.shards);
        // None of the rows says where it was opened from, and the shards must still fly in
        // whenever there are some.
        EXPECT_EQ(popup->flyIn() != nullptr, c.shards) << "a level's shards always fly in";
        popup->closePopup();
    }
}

// Three badges are covered: the portrait of a hero the player holds, the progression's badge for a
// player level, and no badge at all for a hero that is not held.
TEST_F(RewardPopups, TheLevelAndHeroBadgesTakeTheirPlaces) {
    auto hero = store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId("knight"));
    hero->heroComponent()->level = 9;
    auto heroPopup = open("popup-heroLevelUp", R"({"hero": "knight"})");
    // The portrait frame stands where the card was, its badge carrying the hero's level.
    auto frame = heroPopup->find("previewContainer");
    ASSERT_TRUE(frame && frame->asContainer());
    auto level = std::dynamic_pointer_cast<engine::TextField>(frame->asContainer()->getChildByName("heroLevel"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text(), "9");
    // The portrait's own badge has to be visible as well, because the level number belongs on it.
    EXPECT_TRUE(frame->asContainer()->getChildByName("badge")->visible());
    heroPopup->closePopup();

    // No level is -1, so the value tells a source that was never asked from one asked with the
    // wrong level.
    int askedLevel = -1;
    // The source returns an empty sprite, as this part checks only which level is asked for and
    // that the card gives way to the badge.
    RewardPopup::progressionSources().levelBadge = [&](int level, double scale) {
        askedLevel = level;
        auto badge = engine::Sprite::create();
        badge->setScale(scale);
        return badge;
    };
    auto levelPopup = open("popup-levelUp", R"({"level": 12})");
    EXPECT_EQ(askedLevel, 12) << "the progression's badge of the new level";
    EXPECT_FALSE(shows(*levelPopup, "previewContainer"));
    levelPopup->closePopup();

    // This hero was never added to the store. The popup must open all the same, with just the
    // portrait left out.
    auto noHero = open("popup-heroLevelUp", R"({"hero": "mudruk"})");
    EXPECT_FALSE(shows(*noHero, "previewContainer")) << "a hero the player does not hold shows no portrait";
    noHero->closePopup();
}

// The skin may be named directly under "desc" or be found in the reward list, and the two text
// lines may be replaced by the opener through the override keys.
TEST_F(RewardPopups, SkinPopupsNameTheSkinWithTheLinesTheOpenerChose) {
    struct Case {
        const char* name;
        const char* typeId;
        const char* data;
        const char* big;
        const char* small;
    };
    // The two overrides rank differently. "overridetextbig" replaces the description's line, as
    // the first two rows show on the same popup. "overridetextsmall" is used only where the
    // description has no second line, so it loses in the first row and wins in the third. The
    // second row also has to skip the shards entry to reach the skin.
    const Case cases[] = {
        {"a sign-in reward skin", "popup-skinUnlockedPopup",
         R"({"desc": "skin-knight-default", "overridetextbig": "bonus-skin", "overridetextsmall": "steam-reward"})",
         "A bonus skin for you!", "Pick it before your next duel." /* the description's own second line wins */},
        {"a hero level-up record holding a skin", "popup-skinUnlockedPopup",
         R"({"hero": "knight", "reward": [{"typeId": "shards", "value": 5}, {"typeId": "skin-ki-default", "value": 1}]})",
         "Skin unlocked!", "Pick it before your next duel."},
        {"a store purchase without a second line", "popup-skinRewardPopup",
         R"({"reward": [{"typeId": "skin-knight-default", "value": 1}], "overridetextsmall": "steam-reward"})",
         "The skin is yours!", "A gift for signing in."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto popup = open(c.typeId, c.data);
        ASSERT_TRUE(popup);
        // The expected skin name depends on the row's own name: only a row whose name contains
        // "level-up" expects the second skin. Renaming a row can therefore change what is checked.
        EXPECT_EQ(text(*popup, "title", "title"),
                  std::string(c.name).find("level-up") != std::string::npos ? "Night wraps" : "Tourney plate");
        EXPECT_EQ(text(*popup, "levelTexts", "bigDesc"), c.big);
        EXPECT_EQ(text(*popup, "levelTexts", "smallDesc"), c.small);
        EXPECT_FALSE(shows(*popup, "levelTexts", "shardsContainer"));
        // The second row's list does hold 5 shards, and even these must not start a counter.
        EXPECT_EQ(popup->flyIn(), nullptr) << "a skin popup never counts shards";
        popup->closePopup();
    }
}

// An aura popup uses its own text group and a badge of two halves around the aura's picture, in
// place of the card and the level texts.
TEST_F(RewardPopups, TheAuraBadgeWearsTheTierOfItsLevel) {
    auto popup = open("popup-auraLevelupPopup", R"({"aura": "aura-FuryAura", "level": 3})");
    EXPECT_FALSE(shows(*popup, "previewContainer"));
    EXPECT_TRUE(shows(*popup, "auraTexts"));
    EXPECT_FALSE(shows(*popup, "levelTexts"));
    // The expected name is read from the same description the popup uses, so a change of the game
    // data's texts does not break the test.
    EXPECT_EQ(text(*popup, "auraTexts", "type"),
              store->store->getResourceDescriptionByTypeId("aura-FuryAura")->longName());
    EXPECT_FALSE(shows(*popup, "auraTexts", "aura"));
    EXPECT_EQ(text(*popup, "auraTexts", "level"), "Level 3");
    auto badge = popup->find("auraPreview");
    ASSERT_TRUE(badge && badge->asContainer());
    auto left = std::dynamic_pointer_cast<engine::Image>(badge->asContainer()->getChildByName("left"));
    auto right = std::dynamic_pointer_cast<engine::Image>(badge->asContainer()->getChildByName("right"));
    ASSERT_TRUE(left && right);
    // Level 3 must pick the tier 3 texture. Both halves use this one picture, and the right one is
    // flipped by a negative horizontal scale.
    const auto tier3 = GameAssetManager::instance().getTexture("auraSelectedLargeTier3");
    EXPECT_EQ(left->texture(), tier3);
    EXPECT_EQ(right->texture(), tier3);
    EXPECT_LT(right->scaleX(), 0) << "the right half is mirrored";
    EXPECT_EQ(badge->asContainer()->getChildByName("container")->asContainer()->numChildren(), 1)
        << "the aura's own picture";
    popup->closePopup();
}

// The badge keeps its full size on a 4:3 stage (1024 x 768) and shrinks to 0.8 on a 16:9 one (1024
// x 576).
TEST_F(RewardPopups, TheRankBadgeShrinksOnWideScreens) {
    RewardPopup::progressionSources().currentRatingValue = [] { return 34; };
    // A rating of 34 passes the limit of 30 and gives "Gold league". Any number below 30 would
    // give "?", so the text also proves that the current rating is what gets handed on.
    RewardPopup::progressionSources().rankName = [](int points) { return points >= 30 ? "Gold league" : "?"; };
    // The badge needs a real extent of 100 x 100, because an empty sprite would leave nothing to
    // measure the centring by.
    RewardPopup::progressionSources().rankBadge = [](double) {
        auto badge = engine::Sprite::create();
        badge->addChild(engine::Quad::create(100, 100));
        return badge;
    };
    struct Case {
        int width, height;
        double scale;
    };
    for (const Case c : {Case{1024, 768, 1.0}, Case{1024, 576, 0.8}}) {
        SCOPED_TRACE(c.height);
        // The stage size is set before the popup opens, as the badge's scale is expected to follow
        // the size in force at that time.
        LayoutHelper::setStageSize(c.width, c.height);
        auto popup = open("popup-rankUp", "{}");
        auto badge = popup->find("previewContainer");
        ASSERT_TRUE(badge);
        EXPECT_NEAR(badge->scaleX(), c.scale, 1e-5);
        EXPECT_EQ(text(*popup, "levelTexts", "bigDesc"), "Gold league");
        EXPECT_FALSE(shows(*popup, "levelTexts", "shardsContainer"));
        // Centred across the content panel.
        const auto inner = popup->find("innerContainer");
        const auto bounds = badge->getBounds(inner.get());
        // The width of a display object is measured in its parent's space. Dividing it by the
        // scale brings it into the panel's own space, the one the badge's bounds are in.
        EXPECT_NEAR(bounds.x + bounds.width / 2, inner->width() / inner->scaleX() / 2, 1);
        popup->closePopup();
    }
    // The stage goes back to 1024 x 576 whatever row came last, since the size is shared state
    // that other tests would inherit.
    LayoutHelper::setStageSize(1024, 576);
}

// The day number comes from the progression source, not from the opener's data. Both reward types
// go through the same checks: shards fill the "shardsText" group, the chest's skin fills
// "auraTexts", and the other group stays hidden.
TEST_F(RewardPopups, TheDailyRewardOnItsFirstDayAndAfter) {
    struct Case {
        const char* name;
        const char* typeId;
        int day;
        const char* header;
        bool shards;
    };
    // Days count from 0, so day 0 is the first and gets the header "Pack unlocked". Day 3 uses the
    // same popup type with the usual header.
    const Case cases[] = {
        {"shards on the first day", "popup-dailyRewardShardsPopup", 0, "Pack unlocked", true},
        {"shards later", "popup-dailyRewardShardsPopup", 3, "Daily reward", true},
        {"the chest", "popup-dailyRewardSkinPopup", 6, "Daily reward", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The day is copied into the function, so it does not depend on the loop's row.
        RewardPopup::progressionSources().dailyRewardNumber = [day = c.day] { return day; };
        auto popup = open(
            c.typeId, c.shards ? R"({"reward": [{"typeId": "shards", "value": 20}], "from": "mainMenu"})"
                               : R"({"reward": [{"typeId": "skin-knight-default", "value": 1}], "from": "mainMenu"})");
        ASSERT_TRUE(popup);
        EXPECT_EQ(text(*popup, "headerContainer", "title"), c.header);
        EXPECT_EQ(shows(*popup, "shardsText"), c.shards);
        EXPECT_EQ(shows(*popup, "auraTexts"), !c.shards);
        if (c.shards) { EXPECT_EQ(text(*popup, "shardsText", "shards"), "20"); }
        if (!c.shards) { EXPECT_EQ(text(*popup, "auraTexts", "type"), "Tourney plate"); }
        EXPECT_EQ(popup->flyIn(), nullptr) << "opened on the menus: nothing flies";
        EXPECT_FALSE(shows(*popup, "dailyChestProgress")) << "no progress without its widget";
        popup->closePopup();
    }
}

// The texts over the rays stay readable wherever a bright spoke passes: around the words the
// picture is dark, never the lit gold of a ray. The rays turn, so the words are read at several
// moments.
TEST_F(RewardPopups, TheTextsOverTheRaysStandOnDarkOnEverySpoke) {
    // The daily popups take their header from the day number, so a source is set before any of
    // them opens.
    RewardPopup::progressionSources().dailyRewardNumber = [] { return 0; };
    struct Case {
        const char* typeId;
        const char* data;
        const char* group;
        const char* name;
    };
    const Case cases[] = {
        {"popup-dailyRewardShardsPopup", R"({"reward": [{"typeId": "shards", "value": 20}], "from": "mainMenu"})",
         "shardsText", "desc"},
        {"popup-dailyRewardShardsPopup", R"({"reward": [{"typeId": "shards", "value": 20}], "from": "mainMenu"})",
         "title", "title"},
        {"popup-levelUp", R"({"level": 2})", "levelTexts", "bigDesc"},
    };
    for (const auto& c : cases) {
        auto popup = open(c.typeId, c.data);
        ASSERT_TRUE(popup);
        auto field = std::dynamic_pointer_cast<engine::TextField>(popup->findIn(c.group, c.name));
        ASSERT_TRUE(field) << c.name;
        for (int moment = 0; moment < 3; ++moment) {
            SCOPED_TRACE(std::string(c.typeId) + " " + c.name + " at " + std::to_string(moment));
            const auto picture = draw("raysTexts");
            // A frame 2 units wide just outside the words' box: no letter reaches it (the title's
            // letters are gold themselves), what lies there is what the words stand on.
            const auto text = field->textBounds();
            // The box is widened by one unit on each side and turned into stage coordinates,
            // because the drawn picture is read by stage position.
            const auto inner = field->localToGlobal({text.x - 1, text.y - 1});
            const auto innerEnd = field->localToGlobal({text.right() + 1, text.bottom() + 1});
            int pixels = 0, lit = 0;
            // The loops run over the box plus two pixels on every side, and the test below drops
            // the inside again. Only a thin ring around the words is judged, for example the rows
            // 98 and 99 above a box that starts at 100.
            for (int y = static_cast<int>(inner.y) - 2; y < static_cast<int>(innerEnd.y) + 2; ++y)
                for (int x = static_cast<int>(inner.x) - 2; x < static_cast<int>(innerEnd.x) + 2; ++x) {
                    if (y >= inner.y && y < innerEnd.y && x >= inner.x && x < innerEnd.x) continue;
                    const test::Rgba at = test::pixelAt(picture, x, y);
                    ++pixels;
                    // A pixel counts as lit when it is both bright and clearly more red than blue.
                    // (200, 150, 50) gives 350 and 150 and counts; a dark brown (90, 60, 20) gives
                    // only 150 and does not; neither does white, whose red and blue are equal.
                    lit += at.r + at.g > 260 && at.r - at.b > 60;  // a ray's gold
                }
            // A missing or tiny text would give too few pixels for the share below to mean
            // anything.
            ASSERT_GT(pixels, 500) << "the words take room";
            // The division is a whole-number one: with 650 pixels in the ring the limit is 6, so
            // at most 5 may be lit.
            EXPECT_LT(lit, pixels / 100) << lit << " of " << pixels << " pixels around the words lit by a ray";
            // The full turn takes 48 seconds, so the three pictures are taken 30 degrees apart.
            step(4);  // a twelfth of the rays' turn
        }
        popup->closePopup();
    }
}

// Both outcomes of the card are covered: a store picture that is not available hides it, and one
// that is already loaded fills it.
TEST_F(RewardPopups, AStorePictureThatDoesNotExistLeavesTheCardOut) {
    // The skins ship no store pictures yet: an empty card would read as a picture that failed.
    EXPECT_FALSE(RawAssetContainer::isAvailable(
        store->store->getResourceDescriptionByTypeId("skin-knight-default")->storeView()));
    // The rest of the popup has to be complete without the card: the skin's name and the header
    // still show.
    auto trial = open("popup-trialComplete", R"({"reward": [{"typeId": "skin-knight-default", "value": 1}]})");
    EXPECT_FALSE(shows(*trial, "previewContainer"));
    EXPECT_EQ(text(*trial, "auraTexts", "type"), "Tourney plate");
    EXPECT_EQ(text(*trial, "headerContainer", "title"), "Trial complete");
    EXPECT_FALSE(shows(*trial, "dailyChestProgress"));
    trial->closePopup();

    // A picture that is loaded goes into the card at once.
    GameAssetManager::instance()
        .assetManager(GameAssetManager::COMMON)
        ->addTexture("skinStoreTest", engine::Texture::fromColor(222, 401, 0xFF336699));
    // The "storeView" of this skin is the name the texture was just added under, so its picture
    // can be found without loading a file.
    auto skin = test::describe(
        R"({"typeId": "skin-test", "name": "SKIN-KNIGHT-DEFAULT-NAME", "storeView": "skinStoreTest",
        "behavior_list": {"Skin": {"champions": ["knight"], "avatar": "anim-knight", "rarity": "Default"}}})");
    // The skin is not part of the store's game data, so the description itself is passed under
    // "desc" as a native value in place of a type id. The popup must accept both forms.
    auto withPicture = std::dynamic_pointer_cast<RewardPopup>(PopupFactory::createPopupByTypeId(
        "popup-skinUnlockedPopup", engine::Value::object({{"desc", engine::Value::native(skin)}})));
    PopUpManager::addPopUp(withPicture, "defaultPopupLayer", false);
    // The wait is twice as long as in open(), to let the picture finish its fade after the
    // scale-in.
    step(1.2);
    auto card = withPicture->find("previewContainer");
    ASSERT_TRUE(card && card->visible());
    // The picture must be at index 0, since any higher place would draw it over the frame.
    auto picture = std::dynamic_pointer_cast<RawAssetContainer>(card->asContainer()->getChildAt(0));
    ASSERT_TRUE(picture) << "the lowest child, under the card frame";
    ASSERT_TRUE(picture->picture());
    EXPECT_DOUBLE_EQ(picture->picture()->alpha(), 1) << "faded in";
    EXPECT_FALSE(picture->isWaiting());
    withPicture->closePopup();
}

// A quest popup whose picture is not available still fills its card: a 72 x 72 texture inside a
// clipped holder takes the picture's place.
TEST_F(RewardPopups, AQuestBadgeWithoutAPictureIsABlackSquare) {
    auto quest =
        test::describe(R"({"typeId": "quest-test", "name": "HERO-KNIGHT-NAME", "genericView": "noSuchPicture"})");
    // The quest is handed over as a native description under "item", beside an empty reward list
    // that must keep the shards group hidden.
    auto popup = std::dynamic_pointer_cast<RewardPopup>(PopupFactory::createPopupByTypeId(
        "popup-questComplete",
        engine::Value::object({{"item", engine::Value::native(quest)}, {"reward", test::json("[]")}})));
    PopUpManager::addPopUp(popup, "defaultPopupLayer", false);
    step(0.6);
    EXPECT_TRUE(shows(*popup, "questTexts"));
    EXPECT_EQ(text(*popup, "questTexts", "title"), "Sir Bastan");
    EXPECT_FALSE(shows(*popup, "questTexts", "shardsContainer")) << "an empty list";
    auto holder = popup->findIn("previewContainer", "pictureContainer");
    ASSERT_TRUE(holder && holder->asContainer() && holder->asContainer()->numChildren() > 0);
    // The clipped container is the last child added to the holder, so it is found from the end,
    // whatever lies below it.
    auto clip = holder->asContainer()->getChildAt(holder->asContainer()->numChildren() - 1)->asContainer();
    ASSERT_TRUE(clip && clip->clipRect());
    // The clip lets through the area from x = 25 to 250 and from the top down to 433.
    EXPECT_EQ(*clip->clipRect(), (engine::Rectangle{25, 0, 225, 433}));
    auto square = std::dynamic_pointer_cast<engine::Image>(clip->getChildAt(0));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->texture()->width(), 72);
    EXPECT_EQ(square->texture()->height(), 72);
    popup->closePopup();
}

// Here the sources are the ones installed by installRewardPopupSources(), so the popups are tested
// together with RankingManager and the loaded textures. The first half goes through the ranks, the
// second through the player levels.
TEST_F(RewardPopups, TheProgressionDrawsTheRankBadgeTheTierNameAndTheLevelArt) {
    installRewardPopupSources();
    // This builds one tier record under the keys RankingManager::init() is given here. The points
    // are the lowest rating that belongs to the tier.
    const auto tier = [](int points, const char* name, const char* badge, const char* gem, int level,
                         const char* type) {
        return engine::Value::object({{"minbattlepoints", points}, {"tiernameid", name}, {"badgeid", badge},
                                      {"iconid", gem}, {"level", level}, {"tiertype", type}});
    };
    // The tiers start at 0, 100, 200 and 900 points, listed in rising order. The first two share
    // name, badge and gem and differ only in level, which is what the numeral and the gems have to
    // show.
    auto tiers = engine::Value::array();
    tiers.push(tier(0, "tier-bronze1-name", "rankIcon_Tier1_Base", "rankIcon_Tier1_Gem", 1, "bronze"));
    tiers.push(tier(100, "tier-bronze1-name", "rankIcon_Tier1_Base", "rankIcon_Tier1_Gem", 2, "bronze"));
    tiers.push(tier(200, "tier-silver2-name", "rankIcon_Tier2_Base", "rankIcon_Tier2_Gem", 3, "silver"));
    tiers.push(tier(900, "tier-ascendant5-name", "rankIcon_Tier5_Base", "rankIcon_Tier5_Gem", 1, "ascendant"));
    const auto texture = [](const std::string& id) { return GameAssetManager::instance().getTexture(id, "common"); };
    // The picture is expected as the first child of its holder. A missing holder, an empty one or
    // a child that is no image all give null, so "no picture" is one simple check.
    const auto pictureIn = [](const std::shared_ptr<engine::DisplayObject>& holder) -> std::shared_ptr<engine::Image> {
        auto* group = holder ? holder->asContainer() : nullptr;
        return group && group->numChildren() > 0 ? std::dynamic_pointer_cast<engine::Image>(group->getChildAt(0))
                                                  : nullptr;
    };
    struct Case {
        int rating;
        const char* name;
        const char* badge;  // "" for none
        const char* numeral;  // "" when hidden
        int gems;             // the shown gem group, 0 for none
        const char* gem;
    };
    // A rating belongs to the highest tier it reaches: 150 lies between 100 and 200 and gives
    // bronze level 2, hence "II" and two gems, while 450 is past 200 but short of 900 and gives
    // silver level 3. The ascendant tier shows neither numeral nor gems, although its record has
    // level 1.
    const Case cases[] = {
        {150, "Bronze", "rankIcon_Tier1_Base", "II", 2, "rankIcon_Tier1_Gem"},
        {450, "Silver", "rankIcon_Tier2_Base", "III", 3, "rankIcon_Tier2_Gem"},
        {1200, "Ascendant", "rankIcon_Tier5_Base", "", 0, ""},
        // Below every tier: the first tier's name, an empty badge.
        {-5, "Bronze", "", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rating);
        // The ranking is set up anew with the row's rating before the popup opens, because the
        // sources read the rating from it.
        RankingManager::init(engine::Value::object({{"rating", c.rating}}), engine::Value(), tiers);
        auto popup = open("popup-rankUp", "{}");
        ASSERT_TRUE(popup);
        EXPECT_EQ(text(*popup, "levelTexts", "bigDesc"), c.name);
        auto badge = popup->find("previewContainer");
        ASSERT_TRUE(badge && badge->asContainer() && badge->asContainer()->getChildByName("levelNum"));
        auto picture = pictureIn(badge->asContainer()->getChildByName("badge"));
        // The first character is tested, so an empty string stands for a badge holder that must be
        // there but without a picture.
        if (*c.badge) {
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->texture(), texture(c.badge));
        } else {
            EXPECT_FALSE(picture);
        }
        auto numeral = std::dynamic_pointer_cast<engine::TextField>(badge->asContainer()->getChildByName("levelNum"));
        EXPECT_EQ(numeral->visible(), *c.numeral != 0);
        if (*c.numeral) {
            EXPECT_EQ(numeral->text(), c.numeral);
        }
        // The badge has one gem group for each count from 1 to 3. Exactly the group matching the
        // level may be visible, and with an expected count of 0 none of them.
        for (int count = 1; count <= 3; ++count) {
            auto group = badge->asContainer()->getChildByName("gemLevel_" + std::to_string(count));
            ASSERT_TRUE(group);
            EXPECT_EQ(group->visible(), count == c.gems) << count;
            if (count != c.gems) continue;
            // Inside the shown group every gem has to carry the tier's own texture, not just the
            // first.
            for (int i = 1; i <= count; ++i) {
                auto gem = pictureIn(group->asContainer()->getChildByName("gem_" + std::to_string(i)));
                ASSERT_TRUE(gem) << i;
                EXPECT_EQ(gem->texture(), texture(c.gem));
            }
        }
        if (c.rating == 450) draw("rankUpSilver");
        popup->closePopup();
    }
    // The ranking is static state and is cleared once the rank rows are done, since the level
    // popups below do not need it.
    RankingManager::clean();

    struct Level {
        int level;
        const char* art;
    };
    // Level 7 uses the art called "level5", so several levels share one picture while the number
    // on it still reads 7. Levels 1 and 99 have art under their own number.
    for (const Level l : {Level{1, "level1"}, Level{7, "level5"}, Level{99, "level99"}}) {
        SCOPED_TRACE(l.level);
        auto popup = open("popup-levelUp", "{\"level\": " + std::to_string(l.level) + "}");
        ASSERT_TRUE(popup);
        auto inner = popup->find("innerContainer");
        auto badge = inner->asContainer()->getChildByName("levelUpPreview");
        ASSERT_TRUE(badge && badge->asContainer());
        auto icon = std::dynamic_pointer_cast<engine::Image>(badge->asContainer()->getChildByName("icon"));
        // Finding an "icon" tells this badge from the mastery badge, so the check guards the
        // choice between the two.
        ASSERT_TRUE(icon) << "the level art, not the mastery badge";
        EXPECT_EQ(icon->texture(), texture(l.art));
        auto number = std::dynamic_pointer_cast<engine::TextField>(badge->asContainer()->getChildByName("level"));
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text(), std::to_string(l.level));
        // The badge stands in the middle of its place (270, 120, 160 x 160).
        const auto bounds = icon->getBounds(inner.get());
        // The expected centre follows from the place: 270 + 160 / 2 = 350 across and 120 + 160 / 2
        // = 200 down.
        EXPECT_NEAR(bounds.x + bounds.width / 2, 350, 1);
        EXPECT_NEAR(bounds.y + bounds.height / 2, 200, 1);
        if (l.level == 7) draw("levelUpSeven");
        popup->closePopup();
    }
}

// A popup with a single burst is drawn first as the measure. The skin popup must then show two
// bursts that turn against each other and light clearly more of the same corner.
TEST_F(RewardPopups, TheSkinPopupsTwoBurstsCrossAndStopWithThePopup) {
    const auto burst = GameAssetManager::instance().getTexture("overlayGoldenBurst");
    // The bursts are recognised by their texture among the direct children of the popup's skin.
    // The result holds shared pointers, so the images can still be read after the popup has
    // closed.
    const auto burstsOf = [&](const RewardPopup& popup) {
        std::vector<std::shared_ptr<engine::Image>> found;
        auto* root = popup.skin() ? popup.skin()->asContainer() : nullptr;
        for (int i = 0; root && i < root->numChildren(); ++i)
            if (auto image = std::dynamic_pointer_cast<engine::Image>(root->getChildAt(i));
                image && image->texture() == burst)
                found.push_back(image);
        return found;
    };
    // Lit pixels in a corner the content leaves to the rays.
    const auto litInCorner = [](const engine::PixelBuffer& picture) {
        int lit = 0;
        // The area is 180 x 170 pixels. The limit of 120 for red plus green also counts faint
        // rays, which suits a comparison of two pictures better than an exact colour would.
        for (int y = 90; y < 260; ++y)
            for (int x = 20; x < 200; ++x)
                if (const auto p = test::pixelAt(picture, x, y); p.r + p.g > 120) ++lit;
        return lit;
    };
    auto single = open("popup-levelUp", R"({"level": 3})");
    ASSERT_EQ(burstsOf(*single).size(), 1u);
    // The first popup is drawn and closed before the other opens, so its rays cannot add to the
    // second count and the layer is free again.
    const int oneBurst = litInCorner(draw("raysOneBurst"));
    single->closePopup();

    auto popup = open("popup-skinUnlockedPopup", R"({"desc": "skin-knight-default"})");
    ASSERT_TRUE(popup);
    auto bursts = burstsOf(*popup);
    ASSERT_EQ(bursts.size(), 2u);
    // The rotations are taken as a starting point, because the bursts have already been turning
    // since the popup was shown.
    const double first = bursts[0]->rotation(), second = bursts[1]->rotation();
    step(2);
    const double firstTurn = bursts[0]->rotation() - first, secondTurn = bursts[1]->rotation() - second;
    EXPECT_GT(std::abs(firstTurn), 0.1);
    // The two turns must be equal in size and opposite in sign over the same two seconds.
    EXPECT_NEAR(firstTurn, -secondTurn, 1e-6) << "the two turn opposite ways";
    // Never in step: the second burst's rays fall between the first's, lighting more of the corner.
    const int twoBursts = litInCorner(draw("raysTwoBursts"));
    // Two bursts lying exactly on each other would light about the same pixels as one, so the
    // second has to add at least 30 percent.
    EXPECT_GT(twoBursts, oneBurst * 1.3) << oneBurst;

    popup->closePopup();
    // One second passes for whatever the close still has to play. Only after that is the rotation
    // read twice, a second apart, and compared exactly.
    step(1);
    const double stopped = bursts[0]->rotation();
    step(1);
    EXPECT_EQ(bursts[0]->rotation(), stopped) << "the first burst's turn ends with the popup";
}
