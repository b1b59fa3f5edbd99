#include "engine/core/SlicedWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SlicedWork;
using engine::SliceDeadline;

namespace {

class SlicedWorkTest : public ::testing::Test {
protected:
    void TearDown() override { SlicedWork::resetInstance(); }

    SlicedWork& work = SlicedWork::instance();
    std::vector<std::string> calls;

    // A task that needs `steps` calls, recording each.
    SlicedWork::Step counted(std::string name, int steps) {
        auto left = std::make_shared<int>(steps);
        return [this, name, left](SliceDeadline) {
            calls.push_back(name);
            return --*left == 0;
        };
    }
};

constexpr std::chrono::microseconds NO_TIME{0};
constexpr std::chrono::microseconds PLENTY{std::chrono::seconds(60)};

}  // namespace

TEST_F(SlicedWorkTest, EachTaskRunsToItsEndBeforeTheNextAndARunSpentMakesOneCall) {
    work.add(counted("a", 2));
    work.add(counted("b", 1));
    work.add(counted("c", 2));
    // A starved frame still moves the work on, one call at a time.
    work.run(NO_TIME);
    work.run(NO_TIME);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
    work.run(PLENTY);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b", "c", "c"}));
    EXPECT_TRUE(work.empty());
    work.run(PLENTY);
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(SlicedWorkTest, ARunStopsAtItsDeadline) {
    SliceDeadline seen{};
    work.add([&](SliceDeadline deadline) {
        seen = deadline;
        while (std::chrono::steady_clock::now() < deadline) {
        }
        return false;
    });
    work.add(counted("after", 1));
    const auto before = std::chrono::steady_clock::now();
    work.run(std::chrono::milliseconds(2));
    EXPECT_GE(seen, before + std::chrono::milliseconds(2));
    // The first task spent the run: the second waits for the next.
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(work.empty());
}

TEST_F(SlicedWorkTest, StepsMayCancelAndAddTasksWhileTheyRun) {
    SlicedWork::TaskId self = 0, other = 0;
    self = work.add([&](SliceDeadline) {
        calls.push_back("self");
        work.cancel(self);
        work.cancel(other);
        work.add(counted("added", 1));
        return false;  // not finished, but cancelled: never called again
    });
    other = work.add(counted("other", 1));
    work.run(PLENTY);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "added"}));
    work.run(PLENTY);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(work.empty());

    // Cancelling what has finished, or was never there, does nothing.
    work.cancel(self);
    work.cancel(12345);
    const auto kept = work.add(counted("kept", 1));
    work.cancel(kept + 1);
    work.run(PLENTY);
    EXPECT_EQ(calls.back(), "kept");
}
