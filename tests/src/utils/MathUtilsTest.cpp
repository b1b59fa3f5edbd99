/*
 * Checks a 32-bit addition that stops at the limits of its range instead of overflowing, and the
 * conversion of a number to a fixed count of binary digits.
 */
#include "utils/MathUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace vortalis {
namespace {

struct AddCase {
    const char* name;
    std::int32_t a;
    std::int32_t b;
    std::int32_t expected;
};

TEST(MathUtils, SafeIntAddHoldsAtTheLimit) {
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
    // literal.
    const AddCase cases[] = {
        {"one past the top", 2147483647, 1, 2147483647},
        {"far past the top", 2000000000, 2000000000, 2147483647},
        {"exactly the top", 2147483646, 1, 2147483647},
        {"two negatives", -1, -1, -2},
        {"mixed signs", 5, -3, 2},
        {"below the bottom holds too", -2147483647 - 1, -1, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathUtils::safeIntAdd(c.a, c.b), c.expected);
    }
}

struct BinaryCase {
    const char* name;
    std::uint32_t number;
    std::uint32_t bits;
    std::string expected;
};

TEST(MathUtils, ToBinaryStringGivesExactlyTheLowBits) {
    // 37 is 100101 in binary, so five digits keep 00101. Digits beyond 32 copy bit 31 on the left.
    const BinaryCase cases[] = {
        {"padded on the left", 3, 5, "00011"},
        {"another decision half", 6, 5, "00110"},
        {"higher bits dropped", 37, 5, "00101"},
        {"no bits", 37, 0, ""},
        {"all 32 bits", 0x80000001u, 32, "10000000000000000000000000000001"},
        {"beyond 32 repeats bit 31", 0x80000001u, 34, "1110000000000000000000000000000001"},
        {"beyond 32 with bit 31 clear", 5, 34, "0000000000000000000000000000000101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MathUtils::toBinaryString(c.number, c.bits), c.expected);
    }
    // Without a second argument the width is 16.
    EXPECT_EQ(MathUtils::toBinaryString(0), std::string(16, '0'));
}

}  // namespace
}  // namespace vortalis
