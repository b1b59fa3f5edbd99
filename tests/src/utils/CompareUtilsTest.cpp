/*
 * Checks CompareUtils::compare with known comparators, a missing one and unknown ones. Known
 * comparators must give their result without logging. Unknown ones are reported through Debug, and
 * then either yield false or raise, depending on a global Debug setting.
 */
#include "utils/CompareUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "utils/Debug.h"

namespace vortalis {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class CompareUtilsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with its own capture.
    test::LogCapture log;
};

struct CompareCase {
    const char* name;
    double first;
    double second;
    // An absent comparator is valid and means >=, while a present but unknown text is an error.
    std::optional<std::string_view> comparator;
    bool expected;
};

// The NaN rows follow floating-point rules: every comparison with NaN is false except !=, which is
// true even for 1.
TEST_F(CompareUtilsTest, KnownComparators) {
    const CompareCase cases[] = {
        {"no comparator means >=, equal", 5, 5, std::nullopt, true},
        {"no comparator means >=, less", 4, 5, std::nullopt, false},
        {">= equal", 5, 5, ">=", true},
        {">= less", 4, 5, ">=", false},
        {"> equal", 5, 5, ">", false},
        {"> greater", 6, 5, ">", true},
        {"<= equal", 5, 5, "<=", true},
        {"<= greater", 6, 5, "<=", false},
        {"< equal", 5, 5, "<", false},
        {"< less", 4, 5, "<", true},
        {"= equal", 5, 5, "=", true},
        {"== equal", 5, 5, "==", true},
        {"== differs", 5, 6, "==", false},
        {"!= equal", 5, 5, "!=", false},
        {"!= differs", 5, 6, "!=", true},
        {"NaN with !=", NaN, 1, "!=", true},
        {"NaN with >=", NaN, 1, ">=", false},
        {"NaN with no comparator", 1, NaN, std::nullopt, false},
        {"NaN with ==", NaN, NaN, "==", false},
        {"NaN with <", NaN, 1, "<", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareUtils::compare(c.first, c.second, c.comparator), c.expected);
    }
    EXPECT_TRUE(log.output().empty());
}

TEST_F(CompareUtilsTest, UnknownComparatorIsAnErrorAndFalse) {
    for (std::string_view comparator : {"ge", " >=", ""}) {
        SCOPED_TRACE(std::string(comparator));
        // Captured lines add up across rounds, and the check below expects exactly one.
        log.clear();
        EXPECT_FALSE(CompareUtils::compare(5, 5, comparator));
        EXPECT_EQ(log.output(), std::vector<std::string>{"ERROR: Invalid comparator."});
        EXPECT_TRUE(log.anywhereContains("Invalid comparator."));
    }
}

TEST_F(CompareUtilsTest, UnknownComparatorRaisesWhenErrorsRaise) {
    Debug::throwExceptionOnError(true);
    // Caught by hand because the message is checked too; reaching ADD_FAILURE means that compare
    // returned instead of raising.
    try {
        CompareUtils::compare(1, 2, "=>");
        ADD_FAILURE() << "no exception";
    } catch (const Debug::Error& error) {
        EXPECT_STREQ(error.what(), "Invalid comparator.");
    }
}

}  // namespace
}  // namespace vortalis
