/*
 * Checks how DataUtils reads typed values from dynamic objects and writes them back. Most readers
 * get an object with the single key "a", so each row varies just the held value and the default.
 * The recurring distinction is between an absent key, which gives the default, and a present but
 * unsuitable value, which each reader treats in its own way. Writers are checked through what the
 * object holds afterwards.
 */
#include "utils/DataUtils.h"

#include <cmath>

#include <gtest/gtest.h>

using engine::Value;
using vortalis::DataUtils;

namespace {
// The key is fixed to "a", which is why the readers below ask for that name.
Value holding(Value v) { return Value::object({{"a", std::move(v)}}); }
}

// A present key wins even when it holds null, undefined or 0. The default appears only if the key
// is missing or the data is not an object at all.
TEST(DataUtils, SafeValueFallsBackOnlyWhenAbsent) {
    EXPECT_EQ(DataUtils::safeValue(Value(), "a", 5).number(), 5);
    EXPECT_EQ(DataUtils::safeValue(nullptr, "a", 5).number(), 5);
    EXPECT_TRUE(DataUtils::safeValue(holding(nullptr), "a", 5).isNull());
    EXPECT_TRUE(DataUtils::safeValue(holding(Value()), "a", 5).isUndefined());
    EXPECT_EQ(DataUtils::safeValue(holding(0), "a", 5).number(), 0);
    EXPECT_EQ(DataUtils::safeValue(Value::object(), "a", 5).number(), 5);
    EXPECT_EQ(DataUtils::safeValue(Value::array({1}), "0", 5).number(), 5);  // only objects hold keys
    Value inner = Value::object();
    EXPECT_TRUE(DataUtils::safeValue(holding(inner), "a").strictEquals(inner));  // the instance, not a copy
}

struct IntCase { const char* name; Value data; std::int32_t defaultValue; std::int32_t expected; };

// The held value is turned into text and its leading integer parsed: 0.0000001 prints as "1e-7"
// and gives 1, and the array 8, 9 prints as "8,9" and gives 8. Text without digits gives 0, not
// the default 7. Results beyond 32 bits wrap, so 3000000000 becomes -1294967296.
TEST(DataUtils, IntValueReadsTheLeadingInteger) {
    const IntCase cases[] = {
        {"text with unit", holding("12.9kg"), 0, 12},
        {"true has no digits", holding(true), 7, 0},
        {"null has no digits", holding(nullptr), 7, 0},
        {"absent gives the default", Value::object(), 7, 7},
        {"no object gives the default", Value(), -3, -3},
        {"blank before", holding(" 42"), 0, 42},
        {"tiny number prints in exponent form", holding(0.0000001), 0, 1},
        {"wraps into 32 bits", holding(3000000000.0), 0, static_cast<std::int32_t>(3000000000.0 - 4294967296.0)},
        {"hexadecimal text", holding("0x1f"), 0, 31},
        {"negative fraction", holding(-5.7), 0, -5},
        {"exponent stops the digits", holding("1e3"), 0, 1},
        {"array text form", holding(Value::array({8, 9})), 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataUtils::intValue(c.data, "a", c.defaultValue), c.expected);
    }
}

struct NumberCase { const char* name; Value data; double expected; };

// Unlike intValue, text without a number gives NaN here instead of 0, and hexadecimal is not
// understood: "0x10" stops at the x and gives 0.
TEST(DataUtils, NumberValueReadsTheLeadingDecimal) {
    const double NaN = std::nan("");
    const NumberCase cases[] = {
        {"text with unit", holding("3.5 kg"), 3.5},
        {"null", holding(nullptr), NaN},
        {"no hexadecimal", holding("0x10"), 0},
        {"absent", Value::object(), 0},
        {"number unchanged", holding(0.1), 0.1},
        {"infinity word", holding("-Infinity and more"), -INFINITY},
        {"exponent", holding("2.5e2x"), 250},
        {"boolean text form", holding(false), NaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double n = DataUtils::numberValue(c.data, "a");
        // NaN equals nothing, itself included, so it needs its own check.
        if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(n)) << n;
        else EXPECT_EQ(n, c.expected);
    }
}

struct BoolCase { const char* name; Value data; bool defaultValue; bool expected; };

// Accepted values expect the opposite of the default, refused ones the default itself. Letter case
// is ignored but blanks are not trimmed, and a present null counts as refused.
TEST(DataUtils, BooleanValueAcceptsOnlyBooleansAndExactWords) {
    const BoolCase cases[] = {
        {"capital TRUE", holding("TRUE"), false, true},
        {"mixed case false", holding("fAlSe"), true, false},
        {"number 1 is not a boolean", holding(1), false, false},
        {"text 1 is not a boolean", holding("1"), true, true},
        {"blank before true", holding(" true"), false, false},
        {"held boolean", holding(false), true, false},
        {"null", holding(nullptr), true, true},
        {"absent", Value::object(), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataUtils::booleanValue(c.data, "a", c.defaultValue), c.expected);
    }
}

// A present null or undefined gives null even though a default list is passed; only a missing key
// yields the list. Any other type raises an error that names the key.
TEST(DataUtils, ArrayValue) {
    Value list = Value::array({1});
    EXPECT_TRUE(DataUtils::arrayValue(holding(list), "a").strictEquals(list));
    EXPECT_TRUE(DataUtils::arrayValue(holding(nullptr), "a", list).isNull());
    EXPECT_TRUE(DataUtils::arrayValue(holding(Value()), "a", list).isNull());
    EXPECT_TRUE(DataUtils::arrayValue(Value::object(), "a", list).strictEquals(list));
    try {
        DataUtils::arrayValue(Value::object({{"cells", 5}}), "cells");
        FAIL() << "expected an error";
    } catch (const DataUtils::Error& e) {
        EXPECT_STREQ(e.what(), "Property named 'cells' is defined but is not a Array class instance.");
    }
}

TEST(DataUtils, PointValue) {
    // One coordinate is too few for a point, so the default 1, 2 is used.
    auto p = DataUtils::pointValue(holding(Value::array({3})), "a", Value::array({1, 2}));
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (engine::Point{1, 2}));
    // Coordinates are converted to numbers one by one: "4" gives 4 and null gives 0.
    p = DataUtils::pointValue(holding(Value::array({"4", nullptr})), "a");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, (engine::Point{4, 0}));
    EXPECT_FALSE(DataUtils::pointValue(Value::object(), "a"));
    // Neither the 7 nor the one-entry default makes a point, so the result is empty.
    EXPECT_FALSE(DataUtils::pointValue(holding(7), "a", Value::array({1})));
}

TEST(DataUtils, WritersStoreOnlyWhatDiffersFromTheDefault) {
    Value data = Value::object({{"n", 5}});
    // A value equal to the default is skipped, not erased: the 5 stored earlier stays.
    DataUtils::setIntIfNotDefault(data, "n", 0);
    EXPECT_EQ(data.get("n").number(), 5);
    DataUtils::setIntIfNotDefault(data, "n", 3);
    EXPECT_EQ(data.get("n").number(), 3);

    // NaN differs from any default, yet it is never stored. Infinity against an infinite default
    // counts as equal, although their difference would be NaN.
    DataUtils::setNumberIfNotDefault(data, "x", std::nan(""));
    DataUtils::setNumberIfNotDefault(data, "y", INFINITY, INFINITY);
    DataUtils::setNumberIfNotDefault(data, "z", 0.0);
    EXPECT_FALSE(data.has("x"));
    EXPECT_FALSE(data.has("y"));
    EXPECT_FALSE(data.has("z"));
    // The smallest positive double is still stored, so the comparison with 0 has no tolerance.
    DataUtils::setNumberIfNotDefault(data, "w", 5e-324);
    EXPECT_TRUE(data.has("w"));

    DataUtils::setValueIfNotDefault(data, "t", "0", 0);   // loosely equal: not stored
    DataUtils::setValueIfNotDefault(data, "u", false, 0);
    DataUtils::setValueIfNotDefault(data, "v", Value(), nullptr);
    EXPECT_FALSE(data.has("t"));
    EXPECT_FALSE(data.has("u"));
    EXPECT_FALSE(data.has("v"));
    DataUtils::setValueIfNotDefault(data, "s", "a", "b");
    EXPECT_EQ(data.get("s").string(), "a");
}

// Conversions on the returned Value follow other rules than the readers above. The text "false" is
// true because it is not empty, while booleanValue would give false, and -1 as unsigned wraps to
// 2^32 - 1.
TEST(DataUtils, TypedFieldsFollowTheTableOfTypedUse) {
    EXPECT_EQ(DataUtils::safeValue(holding(3), "a").toTextOrNull().value(), "3");
    EXPECT_TRUE(DataUtils::safeValue(holding("false"), "a").toBoolean());
    EXPECT_EQ(DataUtils::safeValue(holding("0x1F"), "a").toInt32(), 31);
    EXPECT_EQ(DataUtils::safeValue(holding("12.7"), "a").toInt32(), 12);
    EXPECT_EQ(DataUtils::safeValue(holding("12.7"), "a").toNumber(), 12.7);
    EXPECT_EQ(DataUtils::safeValue(holding(-1), "a").toUint32(), 4294967295u);
}
