/*
 * Pins a linear congruential generator to exact values, because a seed must replay the same
 * sequence. nextSeed() only computes the following state, while nextNumber() and nextInt() also
 * store it.
 */
#include "utils/SeedRandom.h"

#include <gtest/gtest.h>

namespace vortalis {
namespace {

struct StepCase {
    const char* name;
    std::int32_t state;
    std::int32_t next;
};

TEST(SeedRandom, NextSeedStepsWithoutAdvancing) {
    // States -5 and -6 give 2792 and -6509, which differ by the multiplier 9301. The product for
    // the largest state needs 64 bits, and the remainder keeps the sign of its dividend.
    const StepCase cases[] = {
        {"zero", 0, 49297},
        {"just below the modulus", 233279, 39996},
        {"largest state, no 32-bit wrap", 2147483647, 187964},
        {"smallest negative state that stays positive", -5, 2792},
        {"negative dividend keeps its sign", -6, -6509},
        {"well below zero", -1000, -153783},
        {"lowest state", -2147483647 - 1, -98671},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeedRandom random(c.state);
        EXPECT_EQ(random.nextSeed(), c.next);
        EXPECT_EQ(random.seed(), c.state);
    }
}

TEST(SeedRandom, NextNumberStoresTheStep) {
    SeedRandom random(0);
    EXPECT_EQ(random.nextNumber(), 49297.0 / 233280.0);
    EXPECT_EQ(random.seed(), 49297);
    random.setSeed(-1000);
    EXPECT_EQ(random.nextNumber(), -153783.0 / 233280.0);
    EXPECT_EQ(random.seed(), -153783);
}

struct IntCase {
    const char* name;
    std::int32_t state;
    std::int32_t n;
    std::int32_t expected;
    std::int32_t stateAfter;
};

TEST(SeedRandom, NextIntScalesAndAlwaysAdvances) {
    // The result is floor(next / 233280 * n): 49297 gives 2.11 and so 2, while -153783 gives -6.59
    // and so -7. Bounds of zero or less still use up one step, which keeps later draws in place.
    const IntCase cases[] = {
        {"small bound", 0, 10, 2, 49297},
        {"default bound", 2147483647, 2147483647, 1730322428, 187964},
        {"negative state floors below zero", -1000, 10, -7, -153783},
        {"zero bound gives 0", 0, 0, 0, 49297},
        {"negative bound gives 0", 0, -4, 0, 49297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeedRandom random(c.state);
        EXPECT_EQ(random.nextInt(c.n), c.expected);
        EXPECT_EQ(random.seed(), c.stateAfter);
    }
    SeedRandom byDefault(2147483647);
    EXPECT_EQ(byDefault.nextInt(), 1730322428);
}

}  // namespace
}  // namespace vortalis
