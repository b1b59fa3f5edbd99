/*
 * Checks how destroyed groups are turned into player statistics and tracking events, and how the
 * line test behind the straight shapes counts. The fixture starts a real battle, but the groups
 * are gems built by hand and passed straight to beforeGroupDestroy, whose second argument says
 * whether the group was a match. Counts are read back from the minigame's stats for player-1, and
 * events arrive through a callback that fills tracked. Both add up within one test, so a test that
 * passes several groups must compare with an earlier value or clear the list.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "minigames/common/observer/LineTest.h"
#include "minigames/common/observer/MatchStats.h"
#include "minigames/common/observer/StatNames.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/LogCapture.h"
#include "minigames/match3/data/BlockProperties.h"
#include "utils/Stats.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// A board without groups: the counted groups are made of gems placed by hand at cell positions.
constexpr std::string_view BOARD = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";

class MatchStatsTest : public ::testing::Test {
protected:
    MatchStatsTest() : battle([] {
        BattleOptions options;
        options.board = std::string(BOARD);
        return options;
    }()) {
        // The battle has to be running before the observer is used, since counts go to the player
        // on turn, here player-1.
        battle.startAndPlay();
        // The callback joins name and type with a colon, so a power gem match of fire gems is
        // stored as "battlepowergem:fire".
        stats = std::make_shared<MatchStats>(battle.minigame.get(), [this](std::string_view name, std::string_view type) {
            tracked.emplace_back(std::string(name) + ":" + std::string(type));
        });
    }
    // A gem of the type standing at (column, row) of a 64 px grid.
    BlockPtr gem(int column, int row, std::string_view typeId = "block-fire") {
        BlockPtr made = battle.settings().blockFactory()->generateBlock(typeId);
        // Only the pixel position places the gem: column 3, row 0 becomes (192, 0). It is not put
        // into the board's grid.
        made->setCoordinates({column * 64.0, row * 64.0});
        return made;
    }
    BlockList gems(const std::vector<std::pair<int, int>>& cells) {
        BlockList list;
        for (auto [column, row] : cells) list.push_back(gem(column, row));
        return list;
    }
    double stat(std::string_view key) const { return battle.minigame->stats()->getStatValue(key, "player-1"); }

    BattleFixture battle;
    std::shared_ptr<MatchStats> stats;
    std::vector<std::string> tracked;
};

TEST_F(MatchStatsTest, StraightMatchOfFourCountsAsAPowerGemMatch) {
    // Read before the call because the test checks the change, one less per match, and not the
    // counter's starting value.
    const std::int32_t chain = battle.minigame->chainCounterToPlay();
    stats->beforeGroupDestroy(gems({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), true);
    EXPECT_EQ(stat("blockDestroyAny"), 4);
    EXPECT_EQ(stat("blockDestroy_fire"), 4);
    EXPECT_EQ(stat("match4"), 1);
    EXPECT_EQ(stat("match4_fire"), 1);
    EXPECT_EQ(stat("matchAny"), 1);
    EXPECT_EQ(stat("blockMatch_fire"), 4);
    EXPECT_EQ(stat("blockMatchAny"), 4);
    EXPECT_EQ(battle.minigame->chainCounterToPlay(), chain - 1);
    EXPECT_EQ(tracked, std::vector<std::string>{"battlepowergem:fire"});
    EXPECT_EQ(battle.minigame->stats()->getStatValue("match4", "player-2"), 0) << "only the mover counts";
}

TEST_F(MatchStatsTest, GroupsOfFiveAreStraightOrNot) {
    struct Case {
        std::vector<std::pair<int, int>> cells;
        std::string key;
        std::string event;
    };
    // The second shape is an L: three gems in row 0 and three in column 0 share the corner (0, 0),
    // five in total with no line of five. The third has six gems, but its five in a row are enough
    // to make it straight despite the extra gem at (0, 1).
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, "match5Straight", "battleampgem:fire"},
        {{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, "match5NotStraight", "battlebomb:fire"},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}}, "match5Straight", "battleampgem:fire"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " of " + std::to_string(c.cells.size()));
        const BlockList group = gems(c.cells);
        // Two cases share the key "match5Straight" and the stats are not reset between them, so
        // that count goes from 0 to 1 and later from 1 to 2.
        const double before = stat(c.key);
        tracked.clear();
        stats->beforeGroupDestroy(group, true);
        EXPECT_EQ(stat(c.key), before + 1);
        EXPECT_EQ(tracked, std::vector<std::string>{c.event});
    }
    // Groups of five and six add nothing to the count for four, so a group is counted under one
    // size.
    EXPECT_EQ(stat("match4"), 0);
}

TEST_F(MatchStatsTest, DestructionWithoutMatchCountsOnlyDestroyedGems) {
    // Column 5 lies to the right of the board's columns 0 to 4; the count of destroyed gems needs
    // no cell under the gem.
    stats->beforeGroupDestroy({gem(5, 0, "block-water")}, false);
    EXPECT_EQ(stat("blockDestroyAny"), 1);
    EXPECT_EQ(stat("blockDestroy_water"), 1);
    EXPECT_EQ(stat("matchAny"), 0);
    EXPECT_EQ(stat("blockMatchAny"), 0);
    EXPECT_TRUE(tracked.empty());
}

TEST_F(MatchStatsTest, KindsOfSpecialGems) {
    // An amplifier that is also a bomb counts only as an amplifier; a power gem in a match counts
    // under its power keys and in "blockMatchAny".
    const BlockPtr amp = gem(0, 0, "block-amplifier");
    amp->addProperty(BlockProperties::AUTO_DESTROY);
    const BlockPtr power = gem(0, 1, "block-firePower");
    stats->beforeGroupDestroy({amp}, false);
    // Of these three fire gems the power gem goes to the power keys and the two plain ones to
    // "blockMatch_fire", which gives 1 and 2, while "blockMatchAny" adds up to 3.
    stats->beforeGroupDestroy({power, gem(1, 1), gem(2, 1)}, true);
    EXPECT_EQ(stat("blockDestroyAmplifier"), 1);
    EXPECT_EQ(stat("blockDestroyBomb"), 0);
    EXPECT_EQ(stat("blockDestroyPower"), 1);
    EXPECT_EQ(stat("blockDestroyPower_fire"), 1);
    EXPECT_EQ(stat("blockMatchPower"), 1);
    EXPECT_EQ(stat("blockMatchPower_fire"), 1);
    EXPECT_EQ(stat("blockMatch_fire"), 2);
    EXPECT_EQ(stat("blockMatchAny"), 3);
}

TEST(LineTest, CountIsComparedAfterEveryStep) {
    BattleFixture battle;
    auto at = [&](int column, int row) {
        BlockPtr made = battle.settings().blockFactory()->generateBlock("block-fire");
        made->setCoordinates({column * 64.0, row * 64.0});
        return made;
    };
    auto row = [&](int n) {
        BlockList list;
        for (int c = 0; c < n; ++c) list.push_back(at(c, 0));
        return list;
    };
    // Four gems satisfy "== 3" because the running count passes 3 on its way to 4. A comparator
    // applied to the final length alone would say false.
    EXPECT_TRUE(groupIsALine(row(4), "==", 3));
    // Four in a row never get past 4, so the strict comparison fails; the row of five below is the
    // shortest that passes it.
    EXPECT_FALSE(groupIsALine(row(4), ">", 4));
    EXPECT_TRUE(groupIsALine(row(5), ">", 4));
    EXPECT_TRUE(groupIsALine({at(0, 0), at(0, 1), at(0, 2), at(0, 3)}, ">=", 4));
    // An unknown comparator makes the result false, even though five gems are more than one.
    EXPECT_FALSE(groupIsALine(row(5), "~", 1));
}

// A group's size may be compared before its shape only by a comparator that compares without a
// word in the log.
TEST(LineTest, AKnownComparatorComparesWithoutLogging) {
    test::LogCapture log;
    for (std::string_view comparator : {">=", "", ">", "<=", "<", "=", "==", "!=", "~", "=>", " =="}) {
        SCOPED_TRACE(std::string(comparator));
        log.clear();
        // The result is dropped on purpose: what matters is whether the call logs. knownComparator
        // must say true exactly for the texts that leave the log empty, so a comparator added to
        // one function has to be added to the other.
        compareCount(comparator, 3, 4);
        EXPECT_EQ(knownComparator(comparator), log.output().empty());
    }
}

}  // namespace
}  // namespace vortalis
