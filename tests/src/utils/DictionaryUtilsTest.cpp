/*
 * Checks counting and listing of entries for two kinds of dictionary: a typed map keyed by shared
 * pointers, and a loosely typed engine Value object. An undefined Value counts as a dictionary
 * without entries.
 */
#include "utils/DictionaryUtils.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

using engine::Value;
using vortalis::DictionaryUtils;

namespace {
struct Friend {
    std::string name;
};
}  // namespace

TEST(DictionaryUtils, ObjectKeysCountByIdentity) {
    auto ann = std::make_shared<Friend>(Friend{"Ann"});
    auto annTwin = std::make_shared<Friend>(Friend{"Ann"});
    std::unordered_map<std::shared_ptr<Friend>, int> ranks{{ann, 1}, {annTwin, 2}};
    // The map compares keys by pointer, so this replaces the 1 stored under ann with 3 and leaves
    // annTwin at 2, although both friends have the same name.
    ranks[ann] = 3;
    EXPECT_EQ(DictionaryUtils::getLength(ranks), 2u);

    auto values = DictionaryUtils::getValues(ranks);
    std::sort(values.begin(), values.end());  // enumeration order is not defined
    EXPECT_EQ(values, (std::vector<int>{2, 3}));
}

TEST(DictionaryUtils, LooseObjectCountsAndListsItsValues) {
    Value inner = Value::object();
    Value dictionary = Value::object({{"a", 1}, {"b", inner}});
    EXPECT_EQ(DictionaryUtils::getLength(dictionary), 2u);
    Value values = DictionaryUtils::getValues(dictionary);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values.at(1).strictEquals(inner));  // values are shared, not copied

    EXPECT_EQ(DictionaryUtils::getLength(Value()), 0u);
    EXPECT_EQ(DictionaryUtils::getValues(Value()).size(), 0u);
}
