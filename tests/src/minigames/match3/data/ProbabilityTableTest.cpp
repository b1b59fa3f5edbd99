/*
 * Checks a table that draws type ids by weight. Weights go in through addType, normalize() turns
 * them into cumulative shares, and a value between 0 and 1 is looked up among those shares.
 * Multipliers set by changeProbability rebuild the shares, and stackChangeProbabilityActions holds
 * such changes back until enough live effects have reported. Results are read either as shares or
 * as the multipliers of the raw entries.
 */
#include "minigames/match3/data/ProbabilityTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

// Takes only the cumulative shares, so a whole table compares with a plain vector. Entries the
// table refused do not appear.
std::vector<double> shares(const ProbabilityTable& table) {
    std::vector<double> result;
    for (const auto& entry : table.randomArray()) result.push_back(entry.share);
    return result;
}

// Ids follow the position in the weights, refused ones included: {0, 1, -2} leaves a single entry,
// and its id is t1. The table comes back normalised, ready for draws.
ProbabilityTable tableOf(const std::vector<double>& weights) {
    ProbabilityTable table;
    for (std::size_t i = 0; i < weights.size(); ++i) table.addType("t" + std::to_string(i), weights[i]);
    table.normalize();
    return table;
}

struct ShareCase {
    const char* name;
    std::vector<double> weights;
    std::vector<double> expected;
};
// A share is the running sum over the total, cut after six decimals. For weights 1, 1, 1 the
// second is 2/3, cut to 0.666666, where rounding would give 0.666667.
const ShareCase kShareCases[] = {
    {"five equal weights", {1, 1, 1, 1, 1}, {0.2, 0.4, 0.6, 0.8, 1}},
    {"thirds are cut, not rounded", {1, 1, 1}, {0.333333, 0.666666, 1}},
    {"weights 1 and 2", {1, 2}, {0.333333, 1}},
    {"a weight under a millionth is cut to 0 and not added", {1, 0.0000009}, {1}},
    {"zero and negative weights add nothing", {0, 1, -2}, {1}},
};

TEST(ProbabilityTable, NormalisedSharesAreCumulativeAndCutToMillionths) {
    for (const auto& c : kShareCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shares(tableOf(c.weights)), c.expected);
    }
}

struct DrawCase {
    double value;
    const char* expected;
};

TEST(ProbabilityTable, AValueEqualToAShareGivesThatEntryAndPastTheLastShareTheLastEntry) {
    const ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
    // The lookup stops at the first share that is not below the value: 0.4 stops at t1, whose
    // share is 0.4, while 0.400001 goes on to t2.
    const DrawCase cases[] = {{0, "t0"}, {0.2, "t0"}, {0.4, "t1"}, {0.400001, "t2"}, {1, "t4"}, {1.5, "t4"}};
    for (const auto& c : cases) EXPECT_EQ(table.getType(c.value), c.expected) << c.value;
    // The last share of thirds is under 1 after the cut: a draw above it still finds a type.
    EXPECT_EQ(tableOf({1, 1, 1}).getType(0.9999999), "t2");
    // An empty table has no last entry to fall back on, so the answer is an empty id.
    EXPECT_EQ(ProbabilityTable().getType(0.5), "");
}

TEST(ProbabilityTable, ADrawTakesExactlyOneNumberFromTheGenerator) {
    const ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
    // Equal seeds make both generators give the same sequence, so one can predict what the other's
    // draws see.
    Random drawn(42), reference(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(table.drawType(&drawn), table.getType(reference.nextNumber()));
    // The next integers agree only if both generators have advanced equally far over the 20 draws.
    EXPECT_EQ(drawn.nextInt(), reference.nextInt());
}

struct ChangeCase {
    const char* name;
    std::vector<double> percents;  // applied in order to the third of five equal types
    std::vector<double> expected;
};
// Traced for {2, 3}: the weights become 1, 1, 3, 1, 1 with a total of 7, so the third share is
// 5/7, cut to 0.714285. Multiplying the two changes together would give a weight of 6 and a total
// of 10.
const ChangeCase kChangeCases[] = {
    {"doubling the third type", {2}, {0.166666, 0.333333, 0.666666, 0.833333, 1}},
    {"halving the third type", {0.5}, {0.222222, 0.444444, 0.555555, 0.777777, 1}},
    {"a later change replaces an earlier one", {2, 3}, {0.142857, 0.285714, 0.714285, 0.857142, 1}},
    {"a negative multiplier makes the type impossible", {-1}, {0.25, 0.5, 0.5, 0.75, 1}},
    {"percents 1 restore the weight", {2, 1}, {0.2, 0.4, 0.6, 0.8, 1}},
};

TEST(ProbabilityTable, ChangeProbabilityReplacesTheMultiplierAndRebuildsTheShares) {
    test::LogCapture log;
    for (const auto& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
        for (double percents : c.percents) table.changeProbability(percents, "t2");
        EXPECT_EQ(shares(table), c.expected);
    }
    EXPECT_TRUE(log.anywhereContains("t2 probability multiplied by 1"));
}

TEST(ProbabilityTable, EveryMultiplierAtZeroGivesZeroSharesAndNormalizeRestoresTheWeights) {
    ProbabilityTable table = tableOf({1, 1});
    table.changeProbability(0, "t0");
    table.changeProbability(0, "t1");
    // With a total of 0 there is nothing to divide by, and the shares stay 0. The value 0 then
    // equals the first share and finds t0, while 0.3 lies past the last share and gets the last
    // entry.
    EXPECT_EQ(shares(table), (std::vector<double>{0, 0}));
    EXPECT_EQ(table.getType(0), "t0");
    EXPECT_EQ(table.getType(0.3), "t1");
    table.normalize();
    EXPECT_EQ(shares(table), (std::vector<double>{0.5, 1}));
    // normalize() works from the plain weights and leaves the stored multiplier as it was.
    EXPECT_EQ(table.rawEntries()[0].multiplier, 0);
}

TEST(ProbabilityTable, ValidatesOnlyOnceNormalised) {
    ProbabilityTable table;
    table.addType("t0", 1);
    EXPECT_FALSE(table.validate());
    table.normalize();
    EXPECT_TRUE(table.validate());
}

TEST(ProbabilityTable, AWeightBeyondTheMillionthsIsRefusedWithAnError) {
    test::LogCapture log;
    ProbabilityTable table;
    // The limit is 2147483647 millionths, the largest signed 32-bit integer; this weight is one
    // millionth more.
    table.addType("huge", 2147.483648);
    table.addType("nan", std::numeric_limits<double>::quiet_NaN());
    table.addType("fits", 2147.483647);
    table.normalize();
    ASSERT_EQ(table.randomArray().size(), 1u);
    EXPECT_EQ(table.randomArray()[0].typeId, "fits");
    EXPECT_TRUE(log.anywhereContains("the weight of huge"));
}

// The stacking calls take players by pointer, so each player needs an object with an address.
const int kPlayerA = 1, kPlayerB = 2;

TEST(ProbabilityTable, StackedChangesWaitForEveryLiveEffectAndTheCurrentPlayersGoesLast) {
    ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
    table.increaseChangeActionsCounter();
    table.increaseChangeActionsCounter();
    // B's turn begins: A's effect reports its undo first, then B's effect its own value.
    table.stackChangeProbabilityActions(1, "t2", &kPlayerA, &kPlayerB);
    EXPECT_EQ(table.pendingChanges(), 1u);
    EXPECT_EQ(shares(table), (std::vector<double>{0.2, 0.4, 0.6, 0.8, 1}));
    table.stackChangeProbabilityActions(2, "t2", &kPlayerB, &kPlayerB);
    EXPECT_EQ(table.pendingChanges(), 0u);
    // Each change replaces the multiplier, so the last one applied decides. A's 1 goes first and
    // B's 2 last, which leaves 2.
    EXPECT_EQ(table.rawEntries()[2].multiplier, 2);

    // Now the current player's record arrives first: it is still applied last.
    table.stackChangeProbabilityActions(3, "t2", &kPlayerA, &kPlayerA);
    table.stackChangeProbabilityActions(1, "t2", &kPlayerB, &kPlayerA);
    // In order of arrival the result would be 1; holding back the current player's 3 to the end
    // gives 3.
    EXPECT_EQ(table.rawEntries()[2].multiplier, 3);
}

TEST(ProbabilityTable, StackedChangesDoNotFreezeWhenTheCounterFallsBelowTheWaitingRecords) {
    ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
    // Two live effects mean that two records make a full set, so the single report below has to
    // wait.
    table.increaseChangeActionsCounter();
    table.increaseChangeActionsCounter();
    table.stackChangeProbabilityActions(2, "t2", &kPlayerA, &kPlayerA);
    // The other effect is withdrawn without reporting: the waiting record is complete now.
    table.decreaseChangeActionsCounter();
    EXPECT_EQ(table.pendingChanges(), 0u);
    EXPECT_EQ(table.rawEntries()[2].multiplier, 2);
    // With no live effect a report applies at once instead of waiting for ever.
    table.decreaseChangeActionsCounter();
    table.stackChangeProbabilityActions(1, "t2", &kPlayerA, &kPlayerA);
    EXPECT_EQ(table.pendingChanges(), 0u);
    EXPECT_EQ(table.rawEntries()[2].multiplier, 1);
}

TEST(ProbabilityTable, WithTheCounterAtOneEveryRecordAppliesAtOnce) {
    ProbabilityTable table = tableOf({1, 1, 1, 1, 1});
    table.increaseChangeActionsCounter();
    table.stackChangeProbabilityActions(2, "t0", &kPlayerA, &kPlayerA);
    EXPECT_EQ(table.rawEntries()[0].multiplier, 2);
    // A report from a player whose turn it is not applies at once too, since one record already
    // fills the set.
    table.stackChangeProbabilityActions(1, "t0", &kPlayerA, &kPlayerB);
    EXPECT_EQ(table.rawEntries()[0].multiplier, 1);
}

}  // namespace
}  // namespace vortalis
