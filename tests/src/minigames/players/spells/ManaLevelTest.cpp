/*
 * Pins the arithmetic of one mana bar: charges raise it no further than its target, drains lower
 * it, and its ratio, readiness and type match are read back. Each test builds its own bars, so no
 * state passes between tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "minigames/players/spells/ManaLevel.h"

namespace vortalis {
namespace {

TEST(ManaLevel, ChargesUpToItsTargetAndDrains) {
    ManaLevel bar("fire", 10);
    bar.chargeBy(4);
    bar.chargeBy(4);
    EXPECT_EQ(bar.currentValue(), 8);
    EXPECT_FALSE(bar.isReady());
    bar.chargeBy(4);
    EXPECT_EQ(bar.currentValue(), 10) << "not 12";
    EXPECT_TRUE(bar.isReady());
    bar.drain(3);
    EXPECT_EQ(bar.currentValue(), 7);
    // These two run again from 5 further down, because the not-a-number drain that follows empties
    // the bar and would hide any effect they had on the 7.
    bar.drain(0);
    bar.drain(-2);
    bar.drain(std::nan(""));
    EXPECT_EQ(bar.currentValue(), 0) << "not a number drains it whole";
    bar.chargeBy(7);
    bar.drain();
    EXPECT_EQ(bar.currentValue(), 0);
    bar.chargeBy(5);
    bar.drain(0);
    bar.drain(-2);
    EXPECT_EQ(bar.currentValue(), 5) << "0 and below change nothing";
    EXPECT_DOUBLE_EQ(bar.ratio(), 0.5);
}

// Whatever a charge says, a bar stays within 0..target.
TEST(ManaLevel, ABarNeverLeavesZeroToItsTarget) {
    ManaLevel bar("fire", 10);
    bar.chargeBy(4);
    bar.chargeBy(-50);
    EXPECT_EQ(bar.currentValue(), 0) << "not -46";
    bar.chargeBy(1e300);
    EXPECT_EQ(bar.currentValue(), 10);
    // As a charge, not-a-number leaves the bar at 10, whereas as a drain it empties the bar.
    bar.chargeBy(std::nan(""));
    EXPECT_EQ(bar.currentValue(), 10);
    bar.chargeBy(-INFINITY);
    EXPECT_EQ(bar.currentValue(), 0);
}

TEST(ManaLevel, TypesAndTheEmptyTarget) {
    ManaLevel any("ANY", 3);
    EXPECT_TRUE(any.isTtype("fire"));
    EXPECT_TRUE(any.isTtype("void"));
    ManaLevel fire("fire", 3);
    EXPECT_TRUE(fire.isTtype("fire"));
    EXPECT_FALSE(fire.isTtype("water"));
    ManaLevel none("fire", 0);
    EXPECT_TRUE(none.isReady());
    EXPECT_EQ(none.ratio(), 1) << "a bar without a target reads full, never a division by 0";
}

}  // namespace
}  // namespace vortalis
