// The ranked ladder's mirror: the login reply's record, season rewards and tier table, the
// ranking pushes with promotions and demotions, and the tier lookup.
#include <gtest/gtest.h>

#include "manager/RankingManager.h"
#include "support/ProgressionFixture.h"

namespace vortalis::test {
namespace {

// Minimums rise from record to record, apart from two that the lookup must pass over: one with -1
// and one with none. Both bronze records share a name key, so only `level` tells them apart.
constexpr const char* TIERS = R"([
  {"minbattlepoints": 0, "tiernameid": "tier-bronze1-name", "badgeid": "rankIcon_Tier1_Base", "iconid": "rankIcon_Tier1_Gem", "level": 1, "tiertype": "bronze"},
  {"minbattlepoints": 100, "tiernameid": "tier-bronze1-name", "badgeid": "rankIcon_Tier1_Base", "iconid": "rankIcon_Tier1_Gem", "level": 2, "tiertype": "bronze"},
  {"minbattlepoints": -1, "tiernameid": "tier-hidden-name", "level": 1, "tiertype": "gold"},
  {"tiernameid": "tier-nowhere-name", "level": 1, "tiertype": "gold"},
  {"minbattlepoints": 200, "tiernameid": "tier-silver2-name", "badgeid": "rankIcon_Tier2_Base", "iconid": "rankIcon_Tier2_Gem", "level": 1, "tiertype": "silver"},
  {"minbattlepoints": 900, "tiernameid": "tier-ascendant5-name", "badgeid": "rankIcon_Tier5_Base", "level": 1, "tiertype": "ascendant"}
])";

// The starting point of the push cases: type 2 is the ranked battle type, 150 lies between 100 and
// 199, and the stored change of 12 is what a push without its own change falls back on.
constexpr const char* SIGN_IN = R"({"tier": "tier-bronze1-name", "level": 2, "type": 2, "rating": 150, "minimumbp": 100,
    "maximumbp": 199, "bpchanged": 12, "wins": 4, "losses": 2, "remaining": 0})";

class RankingManagerTest : public ProgressionFixture {
protected:
    void SetUp() override {
        ProgressionFixture::SetUp();
        record({RankingManager::RANKING_CHANGE});
    }
    void TearDown() override {
        // Clean puts back the record but keeps the tier table, so a test that depends on the table
        // passes its own to init.
        RankingManager::clean();
        ProgressionFixture::TearDown();
    }
};

// `event` is the event's name followed by the change in points it carries.
struct RankingPushCase {
    const char* name;
    const char* push;
    const char* event;
    int rating;
    const char* tier;
    std::vector<std::string> popups;
};

TEST_F(RankingManagerTest, RankingPushesRaiseTheChangeAndOpenTheRankUpOnlyOnAPromotion) {
    // The popup needs both a new tier name and a gain. +60 into silver opens it, +25 within bronze
    // does not, and neither does -60 into another tier. With no change in the push, the stored 12
    // counts as a gain, so the move to silver is a promotion. A record that is not ranked still
    // raises the event, with 0, and leaves the rating at 150.
    const RankingPushCase cases[] = {
        {"a record of another battle type changes nothing", R"({"type": 1, "rating": 999, "bpchanged": 30})",
         "RANKING_CHANGE 0", 150, "tier-bronze1-name", {}},
        {"a gain within the tier", R"({"type": 2, "rating": 175, "bpchanged": 25})", "RANKING_CHANGE 25", 175,
         "tier-bronze1-name", {}},
        {"a gain into a new tier is a promotion",
         R"({"type": 2, "tier": "tier-silver2-name", "rating": 210, "bpchanged": 60, "minimumbp": 200})",
         "RANKING_CHANGE 60", 210, "tier-silver2-name", {"popup-rankUp"}},
        {"a loss into a new tier is a demotion", R"({"type": 2, "tier": "tier-wood-name", "rating": 90, "bpchanged": -60})",
         "RANKING_CHANGE -60", 90, "tier-wood-name", {}},
        {"without a change the stored one counts and decides",
         R"({"type": 2, "tier": "tier-silver2-name", "rating": 201})", "RANKING_CHANGE 12", 201, "tier-silver2-name",
         {"popup-rankUp"}},
        {"a record without a type is no ranked one", R"({"rating": 5})", "RANKING_CHANGE 0", 150, "tier-bronze1-name", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Init keeps the fields a record leaves out, so clean comes first to stop values of the
        // previous case from showing through.
        RankingManager::clean();
        RankingManager::init(json(SIGN_IN), engine::Value(), json(TIERS));
        // Init raises no ranking change, so what is dropped here is the event of the previous
        // case.
        events.clear();
        push("RankingDataI", c.push);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(RankingManager::currentRatingValue(), c.rating);
        // The tier is taken from the push as it stands; "tier-wood-name" is accepted although the
        // table has no such tier.
        EXPECT_EQ(RankingManager::tier(), c.tier);
        EXPECT_EQ(drainDefaultLayer(), c.popups);
    }
}

TEST_F(RankingManagerTest, SignInTakesTheRecordTheSeasonRewardsAndTheTierTable) {
    RankingManager::init(json(SIGN_IN), json(R"([[{"itemid": "shards", "amount": 50}]])"), json(TIERS));
    EXPECT_EQ(RankingManager::currentRatingValue(), 150);
    EXPECT_EQ(RankingManager::wins(), 4);
    EXPECT_EQ(RankingManager::remaining(), 0);
    EXPECT_EQ(store->count("shards"), 0) << "the login rewards' list of lists holds no season rewards";

    // The record holds only `wins` and no tier table is passed. Of the three rewards one lacks an
    // amount and one an item id, so 5 shards are paid.
    RankingManager::init(json(R"({"wins": 5})"),
                         json(R"({"rewards": [{"itemid": "shards", "amount": 5}, {"itemid": "shards"}, {"amount": 3}]})"));
    EXPECT_EQ(store->count("shards"), 5);
    EXPECT_EQ(RankingManager::wins(), 5);
    EXPECT_EQ(RankingManager::currentRatingValue(), 150) << "missing fields stay";
    EXPECT_EQ(RankingManager::tierTable().size(), 6u) << "a sign-in without tiers keeps the earlier table";
    const auto tracked = trackedLines();
    // Exactly one line: the two incomplete rewards are not tracked either.
    EXPECT_EQ(std::count(tracked.begin(), tracked.end(), "rewarditem itemid=shards type=season value=5"), 1);

    push("SeasonRewardsI", R"({"rewards": [{"itemid": "shards", "amount": 7}]})");
    // The push adds to what sign-in paid: 5 + 7 = 12.
    EXPECT_EQ(store->count("shards"), 12);
    push("SeasonEndI", R"({"season": 3})");
    EXPECT_EQ(drainDefaultLayer(), std::vector<std::string>{"popup-seasonEnd"});
    EXPECT_TRUE(events.empty()) << "season pushes raise no ranking change";

    RankingManager::clean();
    // After clean the rating is 1, not 0, and the tier is the lowest one, while all six tier
    // records remain.
    EXPECT_EQ(RankingManager::currentRatingValue(), 1);
    EXPECT_EQ(RankingManager::tier(), "tier-bronze1-name");
    EXPECT_EQ(RankingManager::tierTable().size(), 6u);
    push("RankingDataI", R"({"type": 2, "rating": 400})");
    EXPECT_TRUE(events.empty()) << "after logout nothing is heard";
}

TEST_F(RankingManagerTest, TierLookupTakesTheLastTierThePointsReach) {
    struct Lookup { int points; const char* tier; const char* name; };
    RankingManager::init(json("{}"), engine::Value(), json(TIERS));
    // The last minimum not above the points wins: 199 reaches 0 and 100 but not 200, so it stays
    // bronze, and 5000 ends at 900. Below every minimum there is no tier, yet the name falls back
    // to the first one's.
    const Lookup lookups[] = {
        {-5, nullptr, "Bronze"},      // below every minimum: the first tier's name
        {0, "tier-bronze1-name", "Bronze"},
        {199, "tier-bronze1-name", "Bronze"},
        {200, "tier-silver2-name", "Silver"},   // a rating equal to a minimum selects that tier
        {5000, "tier-ascendant5-name", "Ascendant"},
    };
    for (const auto& l : lookups) {
        SCOPED_TRACE(l.points);
        const auto tier = RankingManager::findTier(l.points);
        if (l.tier) EXPECT_EQ(tier.get("tiernameid").toText(), l.tier);
        else EXPECT_TRUE(tier.isNull());
        EXPECT_EQ(RankingManager::getRankNameByBattlePoints(l.points), l.name);
    }
    // 150 selects the record with minimum 100. Its name key equals that of the first record, so
    // the level is what proves the choice.
    EXPECT_EQ(RankingManager::findTier(150).get("level").toInt32(), 2);

    struct TierType { const char* type; std::uint32_t colour; int footer; };
    // "wood" is no known type and gets the same colour and footer as ascendant, the fallback of
    // both lookups.
    const TierType types[] = {{"bronze", 16375972, 1}, {"silver", 15789567, 2}, {"gold", 16777145, 3},
                              {"diamond", 4423321, 4},  {"ascendant", 16777215, 5}, {"wood", 16777215, 5}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        EXPECT_EQ(RankingManager::getColorByTierType(t.type), t.colour);
        EXPECT_EQ(RankingManager::footerNumber(t.type), t.footer);
    }
    EXPECT_EQ(RankingManager::levelNumeral(2), "II");
    // A level without a numeral gives empty text.
    EXPECT_EQ(RankingManager::levelNumeral(4), "");
}

TEST(RankingManagerWithoutTable, FindsNoTierAndNoName) {
    // An empty array replaces the table, unlike an init without one, which keeps the earlier
    // table. The name lookup then has no first tier to fall back on.
    RankingManager::init(engine::Value::object(), engine::Value(), engine::Value::array());
    EXPECT_TRUE(RankingManager::findTier(100).isNull());
    EXPECT_EQ(RankingManager::getRankNameByBattlePoints(100), "");
    RankingManager::clean();
}

}  // namespace
}  // namespace vortalis::test
