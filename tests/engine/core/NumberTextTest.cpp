/*
 * Checks the conversions between doubles and text, and the wrapping of doubles into 32-bit
 * integers. Two tables drive the text tests, and the parse table feeds each text to three readers
 * with different rules. The expected results follow the number rules of JavaScript.
 */
#include "engine/core/NumberText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace engine;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
}

struct FormatCase { double value; const char* text; };
// Plain digits are used from 0.000001 up to below 1e21; outside that range the exponent form takes
// over, so 1e20 is written in full and 1e21 is not. Negative zero loses its sign.
const FormatCase kFormatCases[] = {
    {3, "3"}, {-3, "-3"}, {0.5, "0.5"}, {-0.0, "0"}, {0.1 + 0.2, "0.30000000000000004"},
    {1e21, "1e+21"}, {1e20, "100000000000000000000"}, {123456789012345680000.0, "123456789012345680000"},
    {0.000001, "0.000001"}, {0.0000001, "1e-7"}, {1.5e-7, "1.5e-7"}, {2.5e300, "2.5e+300"},
    {65.4, "65.4"}, {4294967296.0, "4294967296"}, {NaN, "NaN"}, {INF, "Infinity"}, {-INF, "-Infinity"},
    {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
};

TEST(NumberText, FormatsShortestRoundTrip) {
    for (const auto& c : kFormatCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::format(c.value), c.text);
    }
}

struct ParseCase { const char* text; double whole; std::int32_t leadingInt; double leadingFloat; };
// The whole form needs the entire trimmed text to be a number, while the leading forms stop at the
// first character that doesn't fit. "12px" gives NaN, 12 and 12; "1e3" gives 1000, 1 and 1000, as
// the integer reader stops at the e. Empty text is 0 as a whole but NaN as a leading float.
const ParseCase kParseCases[] = {
    {"12", 12, 12, 12},
    {"  12.7  ", 12.7, 12, 12.7},
    {"12px", NaN, 12, 12},
    {"12.9kg", NaN, 12, 12.9},
    {"", 0, 0, NaN},
    {"   ", 0, 0, NaN},
    {"0x1F", 31, 31, 0},
    {"0x", NaN, 0, 0},
    {"-0x10", NaN, -16, -0.0},
    {"1e3", 1000, 1, 1000},
    {"1e", NaN, 1, 1},
    {".5", 0.5, 0, 0.5},
    {"5.", 5, 5, 5},
    {".", NaN, 0, NaN},
    {"-Infinity", -INF, 0, -INF},
    {"Infinityx", NaN, 0, INF},
    {"+42", 42, 42, 42},
    {"3000000000", 3000000000.0, static_cast<std::int32_t>(3000000000u), 3000000000.0},
    {"abc", NaN, 0, NaN},
    {"007", 7, 7, 7},
};

TEST(NumberText, ParsesWholeAndLeadingForms) {
    // NaN never equals itself, so a pair of NaNs is accepted explicitly. The sign of a zero is not
    // compared.
    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(same(NumberText::parseWhole(c.text), c.whole)) << NumberText::parseWhole(c.text);
        EXPECT_EQ(NumberText::parseLeadingInt(c.text), c.leadingInt);
        EXPECT_TRUE(same(NumberText::parseLeadingFloat(c.text), c.leadingFloat)) << NumberText::parseLeadingFloat(c.text);
    }
}

TEST(NumberText, WrapsIntoThirtyTwoBits) {
    // 3000000000 is above 2^31 - 1, so 2^32 is taken off, leaving -1294967296.
    EXPECT_EQ(NumberText::toInt32(3000000000.0), static_cast<std::int32_t>(3000000000.0 - 4294967296.0));
    EXPECT_EQ(NumberText::toInt32(-1.9), -1);
    EXPECT_EQ(NumberText::toInt32(NaN), 0);
    EXPECT_EQ(NumberText::toInt32(INF), 0);
    EXPECT_EQ(NumberText::toInt32(1e300), 0);  // a multiple of 2^32
    EXPECT_EQ(NumberText::toUint32(-1), 4294967295u);
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int before
    // the minus applies.
    EXPECT_EQ(NumberText::toInt32(2147483648.0), -2147483647 - 1);
}
