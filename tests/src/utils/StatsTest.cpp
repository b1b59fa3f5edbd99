/*
 * Covers per-player statistics: a named number is written, summed or kept as an extreme in one of
 * two sets chosen by player id. Each row of the table runs one operation on a fresh Stats, then
 * checks both the returned value and the one read back.
 */
#include "utils/Stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vortalis {
namespace {

TEST(Stats, OperationsOnOneValue) {
    using Op = std::function<double(Stats&)>;
    // The before value counts only when written is true, which keeps a name never written apart
    // from one holding 0.
    struct StatCase { const char* name; double before; bool written; Op op; double result; double stored; };
    // The inner lambdas capture v by value because they run after these factories have returned.
    auto add = [](double v) { return Op([v](Stats& s) { return s.addStatValue("matchAny", v, "p1"); }); };
    auto set = [](double v) { return Op([v](Stats& s) { return s.setStatValue("matchAny", v, "p1"); }); };
    auto max = [](double v) { return Op([v](Stats& s) { return s.setMaxStatValue("matchAny", v, "p1"); }); };
    auto min = [](double v) { return Op([v](Stats& s) { return s.setMinStatValue("matchAny", v, "p1"); }); };
    // The rows on nothing use -3 for max and 8 for min: comparing with an implied 0 would keep 0
    // in both cases.
    const StatCase cases[] = {
        {"adding to nothing stores the value", 0, false, add(3), 3, 3},
        {"adding sums", 4, true, add(3), 7, 7},
        {"adding a negative", 4, true, add(-6), -2, -2},
        {"set replaces", 9, true, set(2), 2, 2},
        {"set answers the given value", 0, false, set(5), 5, 5},
        {"max keeps the larger stored value", 10, true, max(4), 10, 10},
        {"max takes a larger value", 10, true, max(12), 12, 12},
        {"max on nothing stores", 0, false, max(-3), -3, -3},
        {"min keeps the smaller stored value", 2, true, min(4), 2, 2},
        {"min takes a smaller value", 2, true, min(-1), -1, -1},
        {"min on nothing stores", 0, false, min(8), 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stats stats("p1", "p2");
        if (c.written) stats.setStatValue("matchAny", c.before, "p1");
        EXPECT_EQ(c.op(stats), c.result);
        EXPECT_EQ(stats.getStatValue("matchAny", "p1"), c.stored);
        // The second player must still read 0, which shows that the write reached one set alone.
        EXPECT_EQ(stats.getStatValue("matchAny", "p2"), 0);
    }
}

TEST(Stats, NeverWrittenReadsZero) {
    const Stats stats("p1", "p2");
    EXPECT_EQ(stats.getStatValue("longestChain", "p1"), 0);
    EXPECT_EQ(stats.getStatValue("longestChain", "p2"), 0);
}

TEST(Stats, EveryIdOtherThanTheFirstAddressesTheSecondSet) {
    Stats stats("hero-1", "none");
    stats.addStatValue("gameTurns", 1, "hero-1");
    stats.addStatValue("gameTurns", 1, "none");
    stats.addStatValue("gameTurns", 1, "stranger");
    stats.addStatValue("gameTurns", 1, "");
    EXPECT_EQ(stats.getStatValue("gameTurns", "hero-1"), 1);
    // The writes for "none", "stranger" and the empty id land in the same set, hence 3; an unknown
    // id is neither rejected nor given a set of its own.
    EXPECT_EQ(stats.getStatValue("gameTurns", "none"), 3);
    EXPECT_EQ(stats.getStatValue("gameTurns", "anyone-else"), 3);
}

TEST(Stats, NaNNeverDisplacesAKeptExtreme) {
    Stats stats("a", "b");
    stats.setStatValue("maxDamageGivenInTurn", 30, "a");
    // NaN compares false with any number, so the stored 30 must win; a maximum that passed NaN on
    // would spoil the statistic for good.
    EXPECT_EQ(stats.setMaxStatValue("maxDamageGivenInTurn", NAN, "a"), 30);
    EXPECT_EQ(stats.setMinStatValue("maxDamageGivenInTurn", NAN, "a"), 30);
}

}  // namespace
}  // namespace vortalis
