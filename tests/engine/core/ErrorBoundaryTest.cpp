/*
 * Runs small units of work through ErrorBoundary::run and checks what becomes of an exception
 * thrown inside. Without a handler it reaches the caller; with one, run returns true and the
 * handler receives a report. The handler is shared static state, so the fixture installs it per
 * test and clears it afterwards.
 */
#include "engine/core/ErrorBoundary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace engine {
namespace {

class ErrorBoundaryTest : public ::testing::Test {
protected:
    // The collecting handler captures this fixture, so it must not stay installed once the fixture
    // is destroyed.
    void TearDown() override { ErrorBoundary::setHandler(nullptr); }

    void collect() {
        ErrorBoundary::setHandler([this](const UncaughtError& error) { reports.push_back(error); });
    }

    std::vector<UncaughtError> reports;
};

TEST_F(ErrorBoundaryTest, WithoutAHandlerTheErrorPassesThrough) {
    EXPECT_THROW(ErrorBoundary::run("frame", [] { throw std::runtime_error("boom"); }), std::runtime_error);
}

TEST_F(ErrorBoundaryTest, WithAHandlerTheUnitEndsAndIsReportedWithItsStack) {
    collect();
    bool after = false;
    const std::string outerName = "outer", innerName = "inner";
    const bool failed = ErrorBoundary::run("frame", [&] {
        // Dispatch scopes left by the error, innermost destroyed first; the repeat of one event
        // bubbling through two targets counts once.
        ErrorBoundary::UnwindNote outer(outerName);
        ErrorBoundary::UnwindNote inner(innerName);
        ErrorBoundary::UnwindNote bubbled(innerName);
        throw std::logic_error("Invalid action.");
        after = true;
    });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(after);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].message, "Invalid action.");
    EXPECT_EQ(reports[0].error, "std::logic_error");
    // Unwinding destroys bubbled, inner, then outer, giving "inner" twice in a row, kept once; the
    // name passed to run comes last.
    EXPECT_EQ(reports[0].eventStack, (std::vector<std::string>{"inner", "outer", "frame"}));

    // The notes of one error never leak into the next report.
    EXPECT_TRUE(ErrorBoundary::run("poller", [] { throw 7; }));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].error, "unknown error");
    EXPECT_EQ(reports[1].eventStack, (std::vector<std::string>{"poller"}));
}

TEST_F(ErrorBoundaryTest, AFailingHandlerDoesNotEndTheCaller) {
    ErrorBoundary::setHandler([](const UncaughtError&) { throw std::runtime_error("log failed"); });
    // The handler's own exception is swallowed, and the unit still counts as failed.
    EXPECT_TRUE(ErrorBoundary::run("frame", [] { throw std::runtime_error("boom"); }));
    EXPECT_FALSE(ErrorBoundary::run("frame", [] {}));
}

}  // namespace
}  // namespace engine
