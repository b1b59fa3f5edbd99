/*
 * Checks by table which values ServerArgs::userId takes as a user id: whole numbers from 1 to
 * 4294967295, as a number or as bare digits, with nullopt for the other inputs tried.
 */
#include "server/commands/ServerArgs.h"

#include <gtest/gtest.h>

#include <limits>

namespace vortalis {
namespace {

// The game and its server read user ids alike, from a number or its digits.
TEST(ServerArgs, UserIdTakesWholeNumbersInRangeOnly) {
    struct Case {
        const char* name;
        engine::Value value;
        std::optional<std::uint32_t> expected;
    };
    // 4294967295 is 2^32 - 1, the largest value the result type holds, and 4294967296 is the first
    // that does not fit. A double holds both exactly, so the two rows mark the upper edge without
    // rounding.
    const Case cases[] = {
        {"a number", engine::Value(42.0), 42u},
        {"its digits", engine::Value("42"), 42u},
        {"the largest", engine::Value(4294967295.0), 4294967295u},
        {"the largest as digits", engine::Value("4294967295"), 4294967295u},
        {"zero", engine::Value(0.0), std::nullopt},
        {"past the range", engine::Value(4294967296.0), std::nullopt},
        {"digits past the range", engine::Value("99999999999"), std::nullopt},
        {"a fraction", engine::Value(1.5), std::nullopt},
        {"a negative number", engine::Value(-3.0), std::nullopt},
        {"a sign before the digits", engine::Value("-3"), std::nullopt},
        {"blanks around the digits", engine::Value(" 7"), std::nullopt},
        {"empty text", engine::Value(""), std::nullopt},
        {"no number", engine::Value(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"null", engine::Value(nullptr), std::nullopt},
        {"true", engine::Value(true), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerArgs::userId(c.value), c.expected);
    }
}

}  // namespace
}  // namespace vortalis
