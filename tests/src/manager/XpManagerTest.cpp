// The experience mirror: the login reply's record, the player and hero pushes as the server link
// delivers them, their rewards and bus events, and the level bands of the pictures.
#include <cmath>

#include <gtest/gtest.h>

#include "manager/XpManager.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/ProgressionFixture.h"
#include "view/common/LevelBadge.h"

namespace vortalis::test {
namespace {

// XpManager is used through static calls alone, so its state would last from test to test without
// the clean in TearDown.
class XpManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // From here on both experience events are collected in "events" as lines made of the event
        // name and its data as JSON.
        record({XpManager::PLAYER_XP_CHANGE, XpManager::HERO_XP_CHANGE});
    }
    void TearDown() override {
        // Cleaned while the base fixture still stands, because the manager listens to the server
        // link until then.
        XpManager::clean();
        ProgressionFixture::TearDown();
    }
};

struct PlayerPushCase {
    const char* name;
    const char* signIn;
    const char* push;
    // The one bus event expected for the push, as text, so names, numbers and key order all count.
    const char* event;
    int shards;
    // The tracking lines in order: the level-up first, then for each reward its own line and the
    // added item.
    std::vector<std::string> tracked;
    int level;
    const char* description;
};

TEST_F(XpManagerTest, PlayerPushesMoveTheLevelPayTheRewardsAndRaiseOneEvent) {
    // Progress is (xp - start) / (next - start). In the first case 1250 between 1000 and 1500
    // gives 0.5 and 1400 gives 0.8. On a level-up "prev" uses the old bounds and "current" the new
    // ones: 1400 gives 0.8 in 1000 to 1500, then 1600 gives 0.2 in 1500 to 2000. The reward entry
    // without an amount is dropped from the payment and from the event.
    const PlayerPushCase cases[] = {
        {"a gain within the level", R"({"level": 3, "xp": 1250, "xpforthislevel": 1000, "xpfornextlevel": 1500})",
         R"({"xp": 1400})",
         R"(player_xp_change {"change":150,"prev":0.5,"current":0.8,"levelUp":false,"playerXpData":null})", 0, {}, 3,
         "400 / 500"},
        {"a level-up with its reward",
         R"({"level": 4, "xp": 1400, "xpforthislevel": 1000, "xpfornextlevel": 1500})",
         R"({"level": 5, "xp": 1600, "xpforthislevel": 1500, "xpfornextlevel": 2000, "didlevelup": true,
             "levelrewards": [{"itemid": "shards", "amount": 10}, {"itemid": "shards"}]})",
         R"(player_xp_change {"change":200,"prev":0.8,"current":0.2,"levelUp":true,"playerXpData":{"reward":[{"typeId":"shards","value":10}],"level":5}})",
         10, {"playerlevelup level=5", "rewarditem itemid=shards type=xp value=10", "additem shards 10"}, 5, "100 / 500"},
        {"a level-up without rewards", R"({"level": 1, "xp": 90, "xpforthislevel": 0, "xpfornextlevel": 100})",
         R"({"level": 2, "xp": 110, "xpforthislevel": 100, "xpfornextlevel": 300, "didlevelup": true})",
         R"(player_xp_change {"change":20,"prev":0.9,"current":0.05,"levelUp":true,"playerXpData":{"reward":[],"level":2}})",
         0, {"playerlevelup level=2"}, 2, "10 / 200"},
        {"a push without experience changes nothing but is counted",
         R"({"level": 7, "xp": 500, "xpforthislevel": 400, "xpfornextlevel": 600})", R"({})",
         R"(player_xp_change {"change":0,"prev":0.5,"current":0.5,"levelUp":false,"playerXpData":null})", 0, {}, 7,
         "100 / 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the case before, so that each sign-in record starts from nothing and one push is
        // heard once.
        XpManager::clean();
        // The shards are set to zero, so the count afterwards is exactly what the push paid.
        store->hold("shards", 0);
        events.clear();
        XpManager::init(json(c.signIn), json("{}"));
        push("PlayerLevelProgressI", c.push);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(store->count("shards"), c.shards);
        EXPECT_EQ(trackedLines(), c.tracked);
        EXPECT_EQ(XpManager::level(), c.level);
        EXPECT_EQ(XpManager::progressDescription(), c.description);
    }
}

TEST_F(XpManagerTest, HeroPushesUpdateTheOwnedHeroAndAreCountedForAnyHero) {
    // The account's level 12 differs from the hero's 2 and 3, so the tracking line shows which of
    // them was used.
    XpManager::init(json(R"({"level": 12, "xp": 10, "xpforthislevel": 0, "xpfornextlevel": 100})"));
    auto emily = store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId("emily"));
    ASSERT_TRUE(emily && emily->heroComponent());
    auto& hero = *emily->heroComponent();
    // These bounds give the event's "prev": (150 - 100) / (200 - 100) = 0.5.
    hero.level = 2;
    hero.xp = 150;
    hero.xpForThisLevel = 100;
    hero.xpForNextLevel = 200;
    store->hold("shards", 0);

    // The new bounds apply to "current": (210 - 200) / (400 - 200) = 0.05, and the change is 210 -
    // 150 = 60.
    push("HeroLevelProgressI", R"({"heroid": "emily", "heroxp": 210, "herolevel": 3, "xpforthislevel": 200,
        "xpfornextlevel": 400, "didlevelup": true, "herolevelingrewards": [{"itemid": "shards", "amount": 30}]})");
    EXPECT_EQ(hero.level, 3);
    EXPECT_EQ(hero.xp, 210);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], R"(hero_xp_change {"change":60,"prev":0.5,"current":0.05,"levelUp":true,"heroXpData":{"hero":"emily","heroLevel":3,"reward":[{"typeId":"shards","value":30}]}})");
    EXPECT_EQ(store->count("shards"), 30);
    EXPECT_EQ(trackedLines(), (std::vector<std::string>{"herolevelup level=12", "rewarditem itemid=shards type=xp value=30", "additem shards 30"}))
        << "the level-up is counted by the account's level";

    events.clear();
    // Without level or bounds in the push, the hero's stored 200 and 400 are used: (260 - 200) /
    // 200 = 0.3.
    push("HeroLevelProgressI", R"({"heroid": "emily", "heroxp": 260})");
    EXPECT_EQ(events[0], R"(hero_xp_change {"change":50,"prev":0.05,"current":0.3,"levelUp":false,"heroXpData":null})")
        << "missing numbers keep the hero's own";

    events.clear();
    // This event is caught as a value, because JSON has no NaN and the recorded text could not
    // show that "prev" is one.
    std::vector<engine::Value> raised;
    CustomEventDispatcher::instance().addEventListener(XpManager::HERO_XP_CHANGE,
                                                       [&](engine::Event& event) { raised.push_back(event.data()); });
    // The hero is not owned, so the level-up flag and the reward in the push are ignored: no
    // change, no level-up, and the shards stay at 30.
    push("HeroLevelProgressI", R"({"heroid": "nobody", "heroxp": 99, "didlevelup": true,
        "herolevelingrewards": [{"itemid": "shards", "amount": 5}]})");
    ASSERT_EQ(raised.size(), 1u) << "the end of a battle counts the event even for a hero not owned";
    EXPECT_EQ(raised[0].get("change").number(), 0);
    EXPECT_TRUE(std::isnan(raised[0].get("prev").number()));
    EXPECT_FALSE(raised[0].get("levelUp").toBoolean());
    EXPECT_EQ(store->count("shards"), 30) << "nothing paid for it";
}

TEST_F(XpManagerTest, PushesAreHeardFromSignInToLogoutOnly) {
    push("PlayerLevelProgressI", R"({"xp": 50})");
    EXPECT_TRUE(events.empty()) << "before a sign-in";
    XpManager::init(json(R"({"xp": 10})"));
    // The second sign-in comes without a clean in between; two listeners would raise two events
    // for the next push.
    XpManager::init(json(R"({"xp": 20})"));
    push("PlayerLevelProgressI", R"({"xp": 50})");
    EXPECT_EQ(events.size(), 1u) << "a second sign-in does not double the listening";
    XpManager::clean();
    push("PlayerLevelProgressI", R"({"xp": 90})");
    EXPECT_EQ(events.size(), 1u);
    // After clean the manager answers with its start values, level 1 and xp 1. With both bounds at
    // zero the progress must be 0 and not the result of a division by zero.
    EXPECT_EQ(XpManager::level(), 1);
    EXPECT_EQ(XpManager::xp(), 1);
    EXPECT_EQ(XpManager::progress(), 0);
    EXPECT_EQ(XpManager::progressDescription(), "0 / 0");
}

TEST(LevelBadge, PicturesFollowTheLevelBands) {
    struct Band { int level, badge, frame; };
    // Each row tests one end of a band: the picture is that of the highest band start not above
    // the level, and level 0 takes the first. Badge and frame differ only from 51 to 98, where the
    // badge is 51 and the frame 50, while level 50 itself still belongs to band 20.
    const Band bands[] = {{0, 1, 1},   {2, 1, 1},   {3, 3, 3},   {4, 3, 3},   {5, 5, 5},    {19, 5, 5},
                          {20, 20, 20}, {50, 20, 20}, {51, 51, 50}, {98, 51, 50}, {99, 99, 99}, {150, 99, 99}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.level);
        EXPECT_EQ(LevelBadge::badgeBand(b.level), b.badge);
        EXPECT_EQ(LevelBadge::frameBand(b.level), b.frame);
    }
}

}  // namespace
}  // namespace vortalis::test
