/*
 * Checks how StrikeRunList owns strike runs and lets go of them, either by cancelling them all or
 * by forgetting single ones. The two run types differ in having a cancel(), and the list must work
 * with both. Weak pointers show whether the list has dropped its share, and a journal shows which
 * runs were cancelled and in what order.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/common/actions/StrikeRun.h"

namespace vortalis {
namespace {

// A run that stops by hand: it notes its cancel in a shared journal.
struct CancellableRun {
    CancellableRun(std::string runName, std::vector<std::string>& journal) : name(std::move(runName)), log(journal) {}
    void cancel() { log.push_back(name); }
    std::string name;
    // A reference, so the journal has to outlive the runs; the tests declare it before the list.
    std::vector<std::string>& log;
    bool over = false;
};

// A run that ends only by being dropped.
struct DroppedRun {
    int value = 0;
};

TEST(StrikeRunList, CancelAllStopsEveryRunInTheOrderAddedAndDropsThem) {
    std::vector<std::string> journal;
    StrikeRunList<CancellableRun> runs;
    std::vector<std::weak_ptr<CancellableRun>> watched;
    // The local shared pointer dies with each pass, which leaves the list as sole owner. Only then
    // does an expired weak pointer prove that cancelAll dropped the run.
    for (const char* name : {"first", "second", "third"}) {
        auto run = std::make_shared<CancellableRun>(name, journal);
        watched.push_back(run);
        runs.add(run);
    }
    runs.cancelAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(runs.size(), 0u);
    for (const auto& weak : watched) EXPECT_TRUE(weak.expired());
}

TEST(StrikeRunList, ARunWithoutACancelEndsByBeingDropped) {
    StrikeRunList<DroppedRun> runs;
    auto run = std::make_shared<DroppedRun>();
    std::weak_ptr<DroppedRun> weak = run;
    // Moved, not copied: a share kept here would hold the run alive and the last check would fail.
    runs.add(std::move(run));
    runs.cancelAll();
    EXPECT_TRUE(weak.expired());
}

TEST(StrikeRunList, FinishAndForgetIfRemoveOnlyTheRunsMeant) {
    std::vector<std::string> journal;
    StrikeRunList<CancellableRun> runs;
    auto landed = std::make_shared<CancellableRun>("landed", journal);
    auto over = std::make_shared<CancellableRun>("over", journal);
    auto live = std::make_shared<CancellableRun>("live", journal);
    over->over = true;
    for (const auto& run : {landed, over, live}) runs.add(run);

    // Its own landing forgets the run while the landing still holds it.
    runs.finish(*landed);
    EXPECT_EQ(landed->name, "landed");
    runs.forgetIf([](const CancellableRun& run) { return run.over; });
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs.runs().front(), live);
    EXPECT_TRUE(journal.empty()) << "forgetting a run does not cancel it";
}

}  // namespace
}  // namespace vortalis
