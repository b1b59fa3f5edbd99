/*
 * Checks that clone() makes a new object whose entries are the very values of the source, so
 * nested objects and arrays stay shared while writes to the copy leave the source alone.
 */
#include "utils/ObjectUtil.h"

#include <gtest/gtest.h>

using engine::Value;
using vortalis::ObjectUtil;

TEST(ObjectUtil, CloneCopiesOneLevelAndSharesNestedValues) {
    Value inner = Value::object({{"b", 1}});
    Value list = Value::array({1, 2});
    Value source = Value::object({{"a", inner}, {"l", list}, {"n", nullptr}, {"u", Value()}});

    Value copy = ObjectUtil::clone(source);
    EXPECT_FALSE(copy.strictEquals(source));
    EXPECT_TRUE(copy.get("a").strictEquals(inner));
    EXPECT_TRUE(copy.get("l").strictEquals(list));
    EXPECT_TRUE(copy.get("n").isNull());
    ASSERT_NE(copy.find("u"), nullptr);  // a key holding undefined is still copied
    EXPECT_EQ(copy.size(), 4u);

    copy.set("a", 2);
    copy.set("extra", true);
    EXPECT_TRUE(source.get("a").strictEquals(inner));
    EXPECT_FALSE(source.has("extra"));
}

TEST(ObjectUtil, CloneOfNothingGivesANewEmptyObject) {
    for (const Value& nothing : {Value(), Value(nullptr)}) {
        Value copy = ObjectUtil::clone(nothing);
        ASSERT_TRUE(copy.isObject());
        EXPECT_EQ(copy.size(), 0u);
    }
    // Two clones of nothing must differ by identity: one shared empty object would show the writes
    // of one caller to the next.
    EXPECT_FALSE(ObjectUtil::clone(Value()).strictEquals(ObjectUtil::clone(Value())));
}
