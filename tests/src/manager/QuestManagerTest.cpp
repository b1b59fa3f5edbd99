// Quests and achievements: the login reply's records made into types and items, the progress and
// completion pushes with their rewards, events and popups, the desktop store's statistics, and
// the tutorial's completion.
#include <gtest/gtest.h>

#include "config/AppConstants.h"
#include "manager/QuestManager.h"
#include "server/Steamworks.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/LogCapture.h"
#include "support/ProgressionFixture.h"

namespace vortalis::test {
namespace {

// The desktop store's client, keeping the statistics it is told.
struct StoreStats : ISteamClient {
    bool init() override { return true; }
    void setOverlayNotificationPosition(int) override {}
    bool ready() const override { return true; }
    std::string userId() const override { return "1"; }
    std::string personaName() const override { return "ann"; }
    int friendCount(int) const override { return 0; }
    std::string friendByIndex(int, int) const override { return {}; }
    // Kept as "name=value" in call order, so a test can compare the whole list and notice a stat
    // sent twice or for the wrong achievement.
    bool setStat(const std::string& name, int value) override {
        stats.push_back(name + "=" + std::to_string(value));
        return true;
    }
    bool storeStats() override { return true; }
    std::vector<std::string> stats;
};

// One quest whose type the store already holds and one it has yet to learn, so both paths of
// sign-in are taken. The reroll time does not fit in 32 bits, which is why it is compared as a
// double.
constexpr const char* QUESTS = R"({"lastreroll": 1798500000000, "current": [
    {"id": "quest-win3", "nameID": "SERVER-QUEST-NAME", "descriptionID": "SERVER-QUEST-DESC", "badgeID": "badge-q", "current": 1, "required": 3},
    {"id": "quest-play5", "nameID": "QUEST-PLAY5-NAME", "descriptionID": "QUEST-PLAY5-DESC", "badgeID": "badge-p", "current": 0, "required": 5}]})";
// Three states of progress: complete, 3 of 10, and a record with no counts at all.
constexpr const char* ACHIEVEMENTS = R"([
    {"id": "ach-first", "nameID": "SERVER-ACH-NAME", "descriptionID": "ACH-FIRST-DESC", "badgeID": "badge-a", "current": 1, "required": 1, "complete": true, "rewardID": "shards", "badgeRGB": 255},
    {"id": "ach-ten", "nameID": "ACH-TEN-NAME", "descriptionID": "ACH-TEN-DESC", "badgeID": "badge-b", "current": 3, "required": 10},
    {"id": "ach-hundred", "nameID": "ACH-HUNDRED-NAME", "descriptionID": "ACH-HUNDRED-DESC", "badgeID": "badge-c"}])";

class QuestManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        // Only these two events are recorded, so the tests can compare `events` as a whole.
        record({QuestManager::QUEST_UPDATE, QuestManager::ACHIEVEMENT_UPDATE});
        // Types the game data already holds: the quest keeps its own texts, the achievement not.
        store->store->addResourceDescription(describe(
            R"({"typeId": "quest-win3", "name": "GAME-QUEST-NAME", "behavior_list": {"Quest": {}, "Collectible": true}})"));
        store->store->addResourceDescription(describe(
            R"({"typeId": "ach-first", "name": "GAME-ACH-NAME", "behavior_list": {"Achievement": {}, "Collectible": true}})"));
        // The client is in place before a test calls init, because sign-in itself sends the stats
        // of complete achievements.
        storeClient = std::make_shared<StoreStats>();
        Steamworks::useClient(storeClient);
    }
    void TearDown() override {
        QuestManager::clean();
        // Rewards kept by a tutorial push are static state, and taking them is what empties it; a
        // test that stopped early would otherwise leave them to the next one.
        QuestManager::takeTutorialRewards();
        Steamworks::resetInstance();
        // The platform is a global that the sign-in test sets to the desktop store, so it is put
        // back for the tests that follow.
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        ProgressionFixture::TearDown();
    }
    // The item is used without a null check, so the id must already have an item in the store. An
    // item without a quest part gives a null pointer, which the callers assert on.
    std::shared_ptr<QuestComponent> quest(const char* id) { return store->store->getResourceItemByTypeId(id)->questComponent(); }
    std::shared_ptr<AchievementComponent> achievement(const char* id) {
        return store->store->getResourceItemByTypeId(id)->achievementComponent();
    }
    std::string nameKeyOf(const char* id) {
        return store->store->getResourceDescriptionByTypeId(id)->nameKey().value_or(std::string());
    }
    std::shared_ptr<StoreStats> storeClient;
};

TEST_F(QuestManagerTest, SignInMakesTheRecordsTypesAndItemsOfTheStore) {
    // Set before init, since the stat expected below is sent while init runs.
    AppConstants::platform = std::string(AppConstants::PLATFORM_STEAM);
    QuestManager::init(json(QUESTS), json(ACHIEVEMENTS));
    EXPECT_EQ(events, (std::vector<std::string>{"QUEST_UPDATE", "achievementUpdate"}));
    EXPECT_EQ(QuestManager::lastReroll(), 1798500000000.0);
    for (const char* id : {"quest-win3", "quest-play5"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(quest(id));
        EXPECT_TRUE(quest(id)->isActive());
        EXPECT_TRUE(store->store->getResourceDescriptionByTypeId(id)->questBehavior());
    }
    EXPECT_EQ(quest("quest-win3")->currentValue(), 1);
    EXPECT_EQ(quest("quest-play5")->targetValue(), 5);
    for (const char* id : {"ach-first", "ach-ten", "ach-hundred"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(achievement(id));
        EXPECT_TRUE(store->store->getResourceDescriptionByTypeId(id)->achievementBehavior());
    }
    EXPECT_TRUE(achievement("ach-first")->isComplete());
    EXPECT_DOUBLE_EQ(achievement("ach-ten")->ratio(), 0.3);
    // A record without `required` gets a target of 0 instead of being dropped.
    EXPECT_EQ(achievement("ach-hundred")->targetValue(), 0);
    EXPECT_EQ(nameKeyOf("quest-win3"), "GAME-QUEST-NAME") << "a quest the game data knows keeps its texts";
    EXPECT_EQ(nameKeyOf("quest-play5"), "QUEST-PLAY5-NAME");
    EXPECT_EQ(nameKeyOf("ach-first"), "SERVER-ACH-NAME") << "an achievement takes the server's";
    // "ach-ten", at 3 of 10, sends nothing: the stat stands for completion, not for progress.
    EXPECT_EQ(storeClient->stats, std::vector<std::string>{"ach-first=1"}) << "a complete achievement's stat, at every sign-in";

    // The next sign-in of the same run finds every type in the store and registers none again.
    LogCapture log;
    // Clean ends the session but leaves the types in the store, so the second init meets ids that
    // are already registered. Registering one again would log the line looked for below.
    QuestManager::clean();
    QuestManager::init(json(QUESTS), json(ACHIEVEMENTS));
    EXPECT_FALSE(log.anywhereContains("only one resource description"));
    EXPECT_EQ(nameKeyOf("ach-ten"), "ACH-TEN-NAME");
    EXPECT_DOUBLE_EQ(achievement("ach-ten")->ratio(), 0.3);
}

// One push and what it must leave behind: the events and popups in order, and the shards held
// afterwards, counted from 0.
struct QuestPushCase {
    const char* name;
    const char* function;
    const char* args;
    std::vector<std::string> events;
    std::vector<std::string> popups;
    int shards;
};

TEST_F(QuestManagerTest, PushesMoveCountsPayRewardsAndOpenTheCompletionPopups) {
    // Unknown ids are treated differently: progress of an unknown quest still raises the update,
    // while its completion raises nothing, opens nothing and pays nothing. In the case of rewards
    // that are no list, the achievement exists, so it completes with its event and popup although
    // the 40 shards are not paid.
    const QuestPushCase cases[] = {
        {"quest progress", "QuestProgressI", R"({"key": "quest-win3", "current": 2})", {"QUEST_UPDATE"}, {}, 0},
        {"progress of an unknown quest still updates", "QuestProgressI", R"({"key": "quest-none", "current": 2})",
         {"QUEST_UPDATE"}, {}, 0},
        {"a completed quest pays and opens its popup", "QuestCompleteI",
         R"({"key": "quest-win3", "rewards": [{"itemid": "shards", "amount": 15}]})", {"QUEST_UPDATE"},
         {"popup-questComplete"}, 15},
        {"an unknown quest completed does nothing", "QuestCompleteI",
         R"({"key": "quest-none", "rewards": [{"itemid": "shards", "amount": 15}]})", {}, {}, 0},
        {"achievement progress", "AchievementProgressI", R"({"id": "ach-ten", "current": 7})", {"achievementUpdate"}, {}, 0},
        {"a completed achievement pays", "AchievementCompleteI",
         R"({"id": "ach-ten", "rewards": [{"itemid": "shards", "amount": 40}]})", {"achievementUpdate"},
         {"popup-achievementComplete"}, 40},
        {"rewards that are no list pay nothing but complete it", "AchievementCompleteI",
         R"({"id": "ach-hundred", "rewards": {"itemid": "shards", "amount": 40}})", {"achievementUpdate"},
         {"popup-achievementComplete"}, 0},
        {"an unknown achievement completed does nothing", "AchievementCompleteI", R"({"id": "ach-none"})", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Signing in again puts the counts back to the records, so the cases do not depend on each
        // other.
        QuestManager::init(json(QUESTS), json(ACHIEVEMENTS));
        store->hold("shards", 0);
        // Init raises both update events itself, so they are dropped here to leave only those of
        // the push.
        events.clear();
        push(c.function, c.args);
        EXPECT_EQ(events, c.events);
        // Draining also empties the layer; a popup left over would be counted against the next
        // case.
        EXPECT_EQ(drainDefaultLayer(), c.popups);
        EXPECT_EQ(store->count("shards"), c.shards);
    }
    // The first case had moved this quest to 2, and the sign-ins since then put it back to 1.
    EXPECT_EQ(quest("quest-win3")->currentValue(), 1) << "the last sign-in's record";
    push("QuestProgressI", R"({"key": "quest-win3", "current": 2})");
    EXPECT_EQ(quest("quest-win3")->currentValue(), 2);
    // Without a rewards field the push still completes the quest.
    push("QuestCompleteI", R"({"key": "quest-win3"})");
    EXPECT_FALSE(quest("quest-win3")->isActive()) << "a completed quest stays, no longer active";
    // Completing a quest leaves its count alone: it stays at 2 of 3. An achievement, below, is
    // raised from 3 to its target of 10.
    EXPECT_EQ(quest("quest-win3")->currentValue(), 2);
    push("AchievementCompleteI", R"({"id": "ach-ten"})");
    EXPECT_TRUE(achievement("ach-ten")->isComplete());
    EXPECT_EQ(achievement("ach-ten")->currentValue(), 10);

    // Clean stops the manager listening to pushes, so the progress below must raise no event.
    QuestManager::clean();
    events.clear();
    push("QuestProgressI", R"({"key": "quest-win3", "current": 3})");
    EXPECT_TRUE(events.empty()) << "after logout";
}

TEST_F(QuestManagerTest, TheTutorialsCompletionPaysAndKeepsItsRewardsForThePlayScreen) {
    // Empty records are enough: init makes the manager listen, and the tutorial push needs neither
    // a quest nor an achievement.
    QuestManager::init(json("{}"), json("[]"));
    push("TutorialCompletionI", "{}");
    EXPECT_TRUE(QuestManager::takeTutorialRewards().isNull()) << "nothing to show without rewards";
    push("TutorialCompletionI", R"({"rewards": [{"itemid": "shards", "amount": 100}]})");
    EXPECT_EQ(store->count("shards"), 100);
    // Tutorial rewards are paid through the same tracking as quest rewards, hence type=quest in
    // the expected line.
    const auto tracked = trackedLines();
    EXPECT_NE(std::find(tracked.begin(), tracked.end(), "rewarditem itemid=shards type=quest value=100"), tracked.end());
    // Taking the rewards returns the list as the server sent it and empties the store of them, so
    // the second call gets null. The payment above has already happened by then and does not
    // depend on the play screen.
    EXPECT_EQ(engine::Json::stringify(QuestManager::takeTutorialRewards()), R"([{"itemid":"shards","amount":100}])");
    EXPECT_TRUE(QuestManager::takeTutorialRewards().isNull()) << "shown once";
}

}  // namespace
}  // namespace vortalis::test
