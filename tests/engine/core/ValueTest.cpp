/*
 * Checks the dynamic Value type that holds script-like data: undefined, null, booleans, numbers,
 * strings, arrays, objects, functions and native references. Copying a Value that holds an array
 * or object shares the contents, so the tests tell sharing, shallow copies and deep clones apart
 * by changing one and looking at another. Because of that sharing, tests that build a cycle also
 * break it before they end. A table covers the conversions to integer, number, boolean and text.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace engine;

TEST(Value, AbsentKeyDiffersFromUndefinedNullFalseZeroAndEmpty) {
    Value o = Value::object({{"u", Value()}, {"n", nullptr}, {"f", false}, {"z", 0}, {"e", ""}});
    // find returns a null pointer only for the absent key; a key holding undefined still yields a
    // pointer and counts in size.
    EXPECT_EQ(o.find("missing"), nullptr);
    ASSERT_NE(o.find("u"), nullptr);
    EXPECT_TRUE(o.find("u")->isUndefined());
    EXPECT_TRUE(o.get("n").isNull());
    EXPECT_TRUE(o.get("f").isBoolean());
    EXPECT_TRUE(o.get("z").isNumber());
    EXPECT_TRUE(o.get("e").isString());
    EXPECT_EQ(o.size(), 5u);
}

TEST(Value, ArraysAndObjectsAreSharedUntilCloned) {
    Value inner = Value::object({{"b", 1}});
    Value outer = Value::object({{"a", inner}});
    // Copying the Value makes a second reference to the same object, so the change made through
    // alias shows up in inner.
    Value alias = outer;
    alias.get("a").set("b", 2);
    EXPECT_EQ(inner.get("b").number(), 2);

    // The clone has its own nested object: writing 3 there leaves inner at 2.
    Value deep = outer.clone();
    deep.get("a").set("b", 3);
    EXPECT_EQ(inner.get("b").number(), 2);
    EXPECT_FALSE(deep.get("a").strictEquals(inner));

    // Only the outer level is new; the nested object is still the very one held by inner.
    Value shallow = outer.shallowCopy();
    EXPECT_FALSE(shallow.strictEquals(outer));
    EXPECT_TRUE(shallow.get("a").strictEquals(inner));
}

TEST(Value, CloningAValueThatContainsItselfIsAnError) {
    Value object = Value::object();
    object.set("self", object);
    Value array = Value::array({1});
    Value holder = Value::object({{"inner", array}});
    array.push(holder);  // a cycle two steps long, through an array
    EXPECT_THROW(object.clone(), std::invalid_argument);
    // The new outer array is not part of the cycle, so the check has to notice a repeat below the
    // starting value too.
    EXPECT_THROW(Value::array({holder}).clone(), std::invalid_argument);
    // One object reached twice along different paths is no cycle: each place gets a copy.
    Value shared = Value::object({{"n", 1}});
    Value twice = Value::object({{"a", shared}, {"b", Value::array({shared})}}).clone();
    EXPECT_EQ(twice.get("b").at(0).get("n").number(), 1);
    EXPECT_FALSE(twice.get("a").strictEquals(shared));
    object.erase("self");  // break the cycles so they can be freed
    array.asArray().entries.clear();
}

TEST(Value, ObjectKeepsInsertionOrderThroughIndexGrowthAndErase) {
    Value o = Value::object();
    // Keys run from k39 down to k0 while values run from 0 to 39, so insertion order differs from
    // any sorted order, and k19 holds 20.
    for (int i = 0; i < 40; ++i) o.set("k" + std::to_string(39 - i), i);
    o.set("k39", 100);  // an existing key keeps its place
    EXPECT_TRUE(o.erase("k20"));
    EXPECT_FALSE(o.erase("k20"));
    const auto& entries = o.asObject().entries();
    ASSERT_EQ(entries.size(), 39u);
    EXPECT_EQ(entries.front().first, "k39");
    EXPECT_EQ(entries.front().second.number(), 100);
    EXPECT_EQ(entries.back().first, "k0");
    EXPECT_FALSE(o.has("k20"));
    // k19 stood right behind the erased k20, so this lookup fails if positions kept for later keys
    // are not moved along.
    EXPECT_EQ(o.get("k19").number(), 20);
}

// One row gives the expected result of each conversion for the same value.
struct ConversionCase {
    const char* name;
    Value value;
    std::int32_t asInt;
    double asNumber;  // NaN compares as NaN
    bool asBoolean;
    const char* asText;  // nullptr: no text
};

TEST(Value, TypedUseConversions) {
    const double NaN = std::nan("");
    // Text is read as a whole number here, so "12px" gives 0 and NaN, not 12. Arrays convert
    // through their joined text: [7] becomes "7" and then 7, while [1, null, "x"] becomes "1,,x",
    // which is no number. Any non-empty text is true, even "false".
    const ConversionCase cases[] = {
        {"undefined", Value(), 0, NaN, false, nullptr},
        {"null", Value(nullptr), 0, 0, false, nullptr},
        {"true", Value(true), 1, 1, true, "true"},
        {"false", Value(false), 0, 0, false, "false"},
        {"fraction cuts toward zero", Value(-12.9), -12, -12.9, true, "-12.9"},
        {"zero is false", Value(0), 0, 0, false, "0"},
        {"NaN", Value(NaN), 0, NaN, false, "NaN"},
        {"wraps", Value(3000000000.0), -1294967296, 3000000000.0, true, "3000000000"},
        {"numeric text", Value("12.7"), 12, 12.7, true, "12.7"},
        {"hex text", Value("0x1F"), 31, 31, true, "0x1F"},
        {"text with unit", Value("12px"), 0, NaN, true, "12px"},
        {"text false is true", Value("false"), 0, NaN, true, "false"},
        {"empty text", Value(""), 0, 0, false, ""},
        {"array of one", Value::array({7}), 7, 7, true, "7"},
        {"array joins", Value::array({1, nullptr, "x"}), 0, NaN, true, "1,,x"},
        {"empty array", Value::array(), 0, 0, true, ""},
        {"object", Value::object({{"a", 1}}), 0, NaN, true, "[object Object]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.toInt32(), c.asInt);
        double n = c.value.toNumber();
        // NaN can't be compared with EXPECT_EQ, as it is unequal to itself.
        if (std::isnan(c.asNumber)) EXPECT_TRUE(std::isnan(n)) << n;
        else EXPECT_EQ(n, c.asNumber);
        EXPECT_EQ(c.value.toBoolean(), c.asBoolean);
        auto text = c.value.toTextOrNull();
        // The fallback turns a missing text into an ordinary mismatch instead of reading an empty
        // optional.
        if (c.asText) EXPECT_EQ(text.value_or("<none>"), c.asText);
        else EXPECT_FALSE(text.has_value());
    }
}

TEST(Value, LooseAndStrictEquality) {
    Value object = Value::object();
    // Null and undefined equal each other loosely, but null doesn't equal 0 even though it
    // converts to 0.
    EXPECT_TRUE(Value(nullptr).looseEquals(Value()));
    EXPECT_FALSE(Value(nullptr).looseEquals(Value(0)));
    EXPECT_TRUE(Value("0").looseEquals(Value(0)));
    EXPECT_TRUE(Value(false).looseEquals(Value(0)));
    // Both sides become the number 1 before they are compared.
    EXPECT_TRUE(Value("1").looseEquals(Value(true)));
    EXPECT_FALSE(Value("a").looseEquals(Value("b")));
    EXPECT_TRUE(object.looseEquals(object));
    // Objects compare by identity, so two empty ones differ.
    EXPECT_FALSE(object.looseEquals(Value::object()));
    EXPECT_FALSE(Value(std::nan("")).strictEquals(Value(std::nan(""))));
    EXPECT_FALSE(Value("1").strictEquals(Value(1)));
    EXPECT_TRUE(Value(1).strictEquals(Value(1.0)));
}

TEST(Value, CarriesCallablesAndNativeReferences) {
    int calls = 0;
    Value fn = Value::function([&](const std::vector<Value>& args) {
        ++calls;
        // Returning the argument count shows that both arguments arrived.
        return Value(args.size());
    });
    EXPECT_EQ(fn.call({1, 2}).number(), 2);
    EXPECT_EQ(calls, 1);

    auto thing = std::make_shared<std::string>("view");
    Value ref = Value::native(thing);
    EXPECT_EQ(ref.native<std::string>(), thing);
    // Asking for a type other than the stored one gives a null pointer instead of a wrongly typed
    // one.
    EXPECT_EQ(ref.native<int>(), nullptr);
    EXPECT_THROW(Value(1).call(), std::logic_error);
    // Writing a member into a number throws; it does not turn the value into an object.
    EXPECT_THROW(Value(1).set("a", 1), std::logic_error);
}
