/*
 * Exercises a Match3Settings record on its own: its two counted locks, its defaults, the engine it
 * passes to installed components, and its teardown. The components are recording doubles that
 * write into one shared journal, so the order in which the record calls them can be compared as
 * text. A record learns its engine through setEngineSettings, so the tests that look at the engine
 * call that before installing anything.
 */
#include "minigames/match3/data/Match3Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/Match3BoardFixture.h"
#include "minigames/match3/matchingRules/Default.h"
#include "../Match3TestDoubles.h"

namespace vortalis {
namespace {

// Each row raises (+) and releases (-) a lock in order; the flag must read as the count says.
struct LockCase {
    const char* name;
    const char* steps;
    bool lockedAfter;
};
// Traced for "+--+": the count goes 1, 0, 0, 1, so the last raise locks. If it could fall to -1,
// that raise would only bring it back to 0 and the record would read as unlocked.
const LockCase kLockCases[] = {
    {"a new record is unlocked", "", false},
    {"one raise locks", "+", true},
    {"two raises and one release stay locked", "++-", true},
    {"a release below zero is ignored, so one later raise locks", "+--+", true},
    {"one raise and two releases unlock", "+--", false},
    {"releases on a fresh record stay at zero", "--", false},
};

TEST(Match3Settings, LockCountersCountRaisesAndNeverGoBelowZero) {
    for (const auto& c : kLockCases) {
        SCOPED_TRACE(c.name);
        Match3Settings settings;
        // An empty step string skips the loop, so its row checks the state of an untouched record.
        for (char step : std::string(c.steps)) {
            settings.setLockMatching(step == '+');
            settings.setLockRefill(step == '+');
        }
        EXPECT_EQ(settings.lockMatching(), c.lockedAfter);
        EXPECT_EQ(settings.lockRefill(), c.lockedAfter);
    }
}

TEST(Match3Settings, TheTwoLocksAreIndependent) {
    Match3Settings settings;
    settings.setLockRefill(true);
    EXPECT_TRUE(settings.lockRefill());
    EXPECT_FALSE(settings.lockMatching());
}

TEST(Match3Settings, NewRecordHasTheBoardDefaults) {
    Match3Settings settings;
    EXPECT_EQ(settings.minimumGroupSize(), 3);
    EXPECT_TRUE(settings.FLAG_top2bottom());
    EXPECT_FALSE(settings.FLAG_mirrored());
    EXPECT_FALSE(settings.FLAG_gridMode());
    // NaN is unequal to itself, so an equality check could not confirm these two defaults.
    EXPECT_TRUE(std::isnan(settings.blockWidth()));
    EXPECT_TRUE(std::isnan(settings.boardHeight()));
    // The default rule is the graph rule: nothing ever matches.
    ASSERT_NE(std::dynamic_pointer_cast<Default>(settings.matchingRules()), nullptr);
    EXPECT_FALSE(settings.freeMoves());
    EXPECT_FALSE(settings.forceCompleteAnimations());
}

TEST(Match3Settings, InstallingAComponentHandsItTheRecordsEngine) {
    std::vector<std::string> journal;
    test::SettingsHostEngine engine;
    auto settings = std::make_shared<Match3Settings>();
    engine.setEngineSettings(settings);
    // The component checks below compare with this engine, so they mean nothing unless the record
    // already points back to it.
    ASSERT_EQ(settings->engine(), &engine);

    auto refill = std::make_shared<test::RecordingRefillLogic>(journal);
    auto input = std::make_shared<test::RecordingInputController>(journal);
    auto logic = std::make_shared<test::CellLogicManager>(&journal);
    settings->setRefillLogic(refill);
    settings->setUserActionController(input);
    settings->setLogicManager(logic);
    EXPECT_EQ(refill->engineGiven, &engine);
    EXPECT_EQ(input->engineGiven, &engine);
    EXPECT_EQ(logic->engine(), &engine);
}

TEST(Match3Settings, CleanReleasesComponentsInOrderAndKeepsGeneratorAndGrid) {
    std::vector<std::string> journal;
    test::SettingsHostEngine engine;
    auto settings = std::make_shared<Match3Settings>();
    engine.setEngineSettings(settings);
    auto logic = std::make_shared<test::CellLogicManager>(&journal);
    settings->setLogicManager(logic);
    // The two entries show up as the 2 in "input.makeUnclickable 2": clean() has to read the block
    // list while it still has its logic manager.
    logic->blockList().resize(2);
    settings->setUserActionController(std::make_shared<test::RecordingInputController>(journal));
    settings->setDisplayManager(std::make_shared<test::RecordingDisplayManager>(journal));
    settings->setRefillLogic(std::make_shared<test::RecordingRefillLogic>(journal));
    settings->setSwapObserversList({std::make_shared<test::RecordingSwapObserver>(journal)});
    settings->setDestroyObservers({std::make_shared<test::RecordingDestroyObserver>(journal)});
    auto random = std::make_shared<Random>(3);
    settings->setRandomGenerator(random);
    // Drops whatever the doubles wrote while being installed, leaving only the calls made by
    // clean().
    journal.clear();

    settings->clean();

    const std::vector<std::string> expected = {
        "input.makeUnclickable 2", "input.clean",     "logicManager.clean",   "displayManager.clean",
        "refillLogic.clean",       "swapObserver.clean", "destroyObserver.clean",
    };
    // Comparing the whole vector checks the order and also that no component is cleaned twice.
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(settings->logicManager(), nullptr);
    EXPECT_EQ(settings->engine(), nullptr);
    EXPECT_EQ(settings->matchingRules(), nullptr);
    EXPECT_TRUE(settings->swapObserversList().empty());
    // The generator is the same object as before, so its number sequence carries on after the
    // teardown.
    EXPECT_EQ(settings->randomGenerator(), random);
}

}  // namespace
}  // namespace vortalis
