/*
 * Checks the removal, overlap and shuffle helpers of ArrayUtils on engine Values. Removal and
 * shuffling work in place, so results are read back from the array that was passed in. The shuffle
 * tests script the random numbers, which makes both the final order and the number of draws exact.
 */
#include "utils/ArrayUtils.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/UnseededRandom.h"
#include "support/ScriptedRandom.h"

using engine::Value;
using vortalis::ArrayUtils;

TEST(ArrayUtils, RemoveFromArrayRemovesFirstStrictlyEqualEntry) {
    Value a = Value::object();
    Value twin = Value::object();
    Value array = Value::array({1, a, "1", a, twin});
    // Copying an array Value copies a reference, so alias shows that removal edits the shared
    // array instead of putting a new one into the variable.
    Value alias = array;

    ArrayUtils::removeFromArray(array, a);
    ASSERT_EQ(alias.size(), 4u);  // the shared array itself changed
    EXPECT_TRUE(alias.at(1).strictEquals(Value("1")));
    EXPECT_TRUE(alias.at(2).strictEquals(a));

    ArrayUtils::removeFromArray(array, Value::object());  // equal contents, other instance
    ArrayUtils::removeFromArray(array, 2);
    EXPECT_EQ(array.size(), 4u);

    ArrayUtils::removeFromArray(array, 1.0);  // 1 and 1.0 are the same number
    ASSERT_EQ(array.size(), 3u);
    EXPECT_TRUE(array.at(0).strictEquals(Value("1")));
}

TEST(ArrayUtils, ContainsOneUsesStrictEquality) {
    Value shared = Value::object();
    struct Case { const char* name; Value a; Value b; bool expected; };
    const Case cases[] = {
        {"common number", Value::array({3, 4}), Value::array({5, 4}), true},
        {"text is not number", Value::array({"1"}), Value::array({1}), false},
        {"same instance", Value::array({shared}), Value::array({1, shared}), true},
        {"equal contents are not the same object", Value::array({Value::object()}), Value::array({Value::object()}), false},
        {"NaN is never found", Value::array({Value(std::nan(""))}), Value::array({Value(std::nan(""))}), false},
        {"empty a", Value::array(), Value::array({1}), false},
        {"not arrays", Value(), Value::array({1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrayUtils::containsOne(c.a, c.b), c.expected);
    }
}

TEST(ArrayUtils, ShuffleArrayTakesEachEntryFromTheDrawnPoolPosition) {
    // Each draw is scaled by the number of entries left in the pool: 0.5 of 3 gives index 1, "b";
    // 0.0 of the remaining "a", "c" gives "a"; 0.99 of 1 gives index 0, "c".
    ScriptedRandom random({0.5, 0.0, 0.99});
    Value array = Value::array({"a", "b", "c"});
    ArrayUtils::shuffleArray(array);
    EXPECT_EQ(random.draws(), 3);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array.at(0).string(), "b");
    EXPECT_EQ(array.at(1).string(), "a");
    EXPECT_EQ(array.at(2).string(), "c");
}

TEST(ArrayUtils, ShuffleOfEmptyOrSingleArrayKeepsIt) {
    ScriptedRandom random({0.7, 0.7});
    Value empty = Value::array();
    ArrayUtils::shuffleArray(empty);
    EXPECT_EQ(random.draws(), 0);
    EXPECT_EQ(empty.size(), 0u);

    Value single = Value::array({42});
    ArrayUtils::shuffleArray(single);
    // One draw is spent per entry, even for the last one, where no choice is left. Code that
    // replays a random sequence depends on this count.
    EXPECT_EQ(random.draws(), 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.at(0).number(), 42);
}
