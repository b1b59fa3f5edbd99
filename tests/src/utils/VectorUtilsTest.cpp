/*
 * Tests helpers that remove from, convert, extend and shuffle vectors. The shuffle is run against
 * scripted random draws, so each expected order follows from the numbers given. Removal and
 * conversion are tried with plain values, shared records and script values, since equality and
 * conversion differ between them.
 */
#include "utils/VectorUtils.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScriptedRandom.h"

using engine::Value;
using vortalis::VectorUtils;

namespace {
struct Record {
    int id;
};
}  // namespace

TEST(VectorUtils, RemoveFromVectorRemovesOnlyTheFirstOccurrence) {
    std::vector<int> numbers{1, 2, 3, 2};
    EXPECT_TRUE(VectorUtils::removeFromVector(numbers, 2));
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(VectorUtils::removeFromVector(numbers, 7));
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 2}));
}

TEST(VectorUtils, RemoveFromVectorComparesRecordsByIdentity) {
    auto first = std::make_shared<Record>(Record{1});
    auto twin = std::make_shared<Record>(Record{1});
    std::vector<std::shared_ptr<Record>> records{first, twin};
    // The new record has the same id as the stored ones but is another object, so nothing may be
    // removed.
    EXPECT_FALSE(VectorUtils::removeFromVector(records, std::make_shared<Record>(Record{1})));
    EXPECT_TRUE(VectorUtils::removeFromVector(records, twin));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0], first);

    std::vector<Value> loose{Value::object(), Value("1"), Value(1)};
    EXPECT_FALSE(VectorUtils::removeFromVector(loose, Value::object()));
    // Comparison is strict about type but not about how a number was written: 1.0 removes the
    // number 1 and leaves the string "1".
    EXPECT_TRUE(VectorUtils::removeFromVector(loose, Value(1.0)));
    ASSERT_EQ(loose.size(), 2u);
    EXPECT_TRUE(loose[1].strictEquals(Value("1")));
}

TEST(VectorUtils, ToArrayAndAddArrayKeepOrderAndConvertEntries) {
    std::vector<std::string> names{"b", "a"};
    Value array = VectorUtils::toArray(names);
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array.at(0).string(), "b");
    EXPECT_EQ(array.at(1).string(), "a");
    array.push("c");
    EXPECT_EQ(names.size(), 2u);  // a new array, not a view of the vector

    std::vector<std::int32_t> ints{9};
    // Each entry is converted to an integer: "12" is parsed, 2.9 is cut to 2, true becomes 1 and
    // null becomes 0.
    VectorUtils::addArray(ints, Value::array({1, "12", 2.9, true, nullptr}));
    EXPECT_EQ(ints, (std::vector<std::int32_t>{9, 1, 12, 2, 1, 0}));
    VectorUtils::addArray(ints, Value());  // no array appends nothing
    EXPECT_EQ(ints.size(), 6u);

    auto record = std::make_shared<Record>(Record{5});
    std::vector<std::shared_ptr<Record>> records;
    // Going through an array and back must return the same record object, and a null pointer must
    // stay null and keep its place.
    VectorUtils::addArray(records, VectorUtils::toArray(std::vector<std::shared_ptr<Record>>{record, nullptr}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], record);
    EXPECT_EQ(records[1], nullptr);
    // An entry that is no record throws, unlike null, which is accepted as an empty pointer.
    EXPECT_THROW(VectorUtils::addArray(records, Value::array({"not a record"})), std::invalid_argument);
}

TEST(VectorUtils, ShuffleVectorReachesEveryOrderOncePerDrawCell) {
    // Draws at the centre of each cell of positions: 3 choices for the first pick, 2 for the
    // second, 1 for the last; six cells must give the six orders.
    std::set<std::vector<char>> orders;
    for (double first : {1.0 / 6, 3.0 / 6, 5.0 / 6}) {
        for (double second : {0.25, 0.75}) {
            // shuffleVector() takes no generator, so constructing the scripted source is what puts
            // it in effect. With 1/6, 3/6 and 5/6 the first pick is 0.5, 1.5 or 2.5, cut to
            // position 0, 1 or 2.
            ScriptedRandom random({first, second, 0.5});
            std::vector<char> entries{'a', 'b', 'c'};
            VectorUtils::shuffleVector(entries);
            // The last entry costs a draw although nothing is left to choose; skipping it would
            // shift every later random number.
            EXPECT_EQ(random.draws(), 3);
            orders.insert(entries);
        }
    }
    EXPECT_EQ(orders.size(), 6u);
}

TEST(VectorUtils, ShuffleVectorKeepsEmptyAndSingleVectors) {
    ScriptedRandom random({0.3});
    std::vector<int> empty;
    VectorUtils::shuffleVector(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> single{4};
    VectorUtils::shuffleVector(single);
    EXPECT_EQ(single, std::vector<int>{4});
    // The empty vector draws nothing and the single entry draws once, so the count is one per
    // entry.
    EXPECT_EQ(random.draws(), 1);
}

// The drawn position counts among the entries still waiting, in their first order; the
// computer player's choices (and so a replayed battle) depend on exactly this order.
struct ShuffleCase {
    const char* name;
    std::vector<double> draws;
    std::vector<char> expected;
};
const ShuffleCase kShuffleCases[] = {
    {"always the first waiting entry keeps the order", {0, 0, 0, 0}, {'a', 'b', 'c', 'd'}},
    {"always the last waiting entry reverses it", {0.99, 0.99, 0.99, 0.99}, {'d', 'c', 'b', 'a'}},
    {"a source returning 1 takes the last waiting entry", {1, 0, 1, 0}, {'d', 'a', 'c', 'b'}},
    {"positions count past the entries already taken", {0.5, 0.5, 0.5, 0.5}, {'c', 'b', 'd', 'a'}},
};

TEST(VectorUtils, ShuffleVectorTakesTheDrawnWaitingEntry) {
    for (const auto& c : kShuffleCases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.draws);
        std::vector<char> entries{'a', 'b', 'c', 'd'};
        VectorUtils::shuffleVector(entries);
        EXPECT_EQ(entries, c.expected);
        EXPECT_EQ(random.draws(), 4);
    }
}

TEST(VectorUtils, ShuffleVectorMovesEntriesItCannotCopy) {
    ScriptedRandom random({0.7, 0.2, 0.9});
    std::vector<std::unique_ptr<int>> entries;
    for (int i = 0; i < 3; ++i) entries.push_back(std::make_unique<int>(i));
    VectorUtils::shuffleVector(entries);
    ASSERT_EQ(entries.size(), 3u);
    // Draw 0.7 of three gives position 2, then 0.2 of the remaining two gives position 0, which
    // leaves entry 1 for the end.
    EXPECT_EQ(*entries[0], 2);
    EXPECT_EQ(*entries[1], 0);
    EXPECT_EQ(*entries[2], 1);
}
