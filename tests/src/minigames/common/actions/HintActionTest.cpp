/*
 * Fires the swap hint for a player on small fixed boards and reads back which gems show a marker.
 * Two clocks are involved: the idle delay runs on the root clock, which the tests step by hand,
 * while the markers live on the battle's own clock. Control reaches the action through execute and
 * then through events on the shared dispatcher that pause, resume, reset or remove the hint. A
 * marking therefore needs an execute first, then enough root time during the holder's turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/particles/ParticleSystem.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/actions/HintAction.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/BattleModeTesting.h"

namespace vortalis::test {
namespace {

// One swap joins three water gems in the top row.
constexpr std::string_view ONE_MOVE_BOARD =
    "BBGRY\n"
    "GRBYP\n"
    "RYPBG\n"
    "YPBGR\n"
    "PBGRY\n";

// No swap makes a group.
constexpr std::string_view NO_MOVE_BOARD = ActionBattleFixture::DEFAULT_BOARD;

class HintTest {
public:
    explicit HintTest(bool movesBattle = false, std::string_view board = ONE_MOVE_BOARD)
        : mode(movesBattle), battle(false, board), hint(std::make_shared<HintAction>(engine::Value(), battle.minigamePtr())) {}
    // The action hears events on a dispatcher shared by the whole process, so it is cleaned while
    // the battle still exists; a later test's events could otherwise reach it.
    ~HintTest() { hint->clean(); }

    // The aura's firing for a holder.
    void fire(const PlayerPtr& holder) {
        hint->execute({}, engine::Value::object({{"useType", engine::Value("aura")},
                                                 {"value", engine::Value(0.0)},
                                                 {"owner", engine::Value::native(holder)}}));
    }
    static void bus(std::string_view event) { CustomEventDispatcher::instance().dispatchEventWith(event); }
    // The root clock, in frames.
    static void advanceRoot(double seconds) {
        engine::Juggler& clock = *HintAction::rootClock();
        // Steps of a 60th of a second, the last one cut to what is left: 0.1 s is six frames. The
        // 1e-9 keeps rounding in the running sum from adding a tiny extra frame.
        for (double done = 0; done + 1e-9 < seconds; done += 1.0 / 60) clock.advanceTime(std::min(1.0 / 60, seconds - done));
    }

    const BlockList& gems() const { return battle.minigame().engine()->engineSettings()->logicManager()->blockList(); }
    // The gems showing a marker now.
    std::set<BlockPtr> marked() const {
        std::set<BlockPtr> shown;
        for (const BlockPtr& gem : gems()) {
            auto marker = std::dynamic_pointer_cast<engine::ParticleSystem>(gem->hint());
            // The cast gives null for a gem without a marker, and a marker that has left the
            // battle clock no longer counts, even if the gem still holds it.
            if (marker && battle.clock().contains(marker)) shown.insert(gem);
        }
        return shown;
    }
    // What the board instance does when a swap starts.
    void takeMarkersOff() const {
        for (const BlockPtr& gem : gems()) gem->removeHint();
    }

    // Built in this order and destroyed in reverse: the mode is set up before the battle is made
    // and outlives it, and the action needs the battle's minigame.
    ScopedBattleMode mode;
    ActionBattleFixture battle;
    std::shared_ptr<HintAction> hint;
};

TEST(HintActionTest, MarksASwapAfterTheIdleDelayOfTheRootClockThenEveryTwoAndAHalfSeconds) {
    struct IdleCase {
        bool movesBattle;
        double idle;
    };
    for (const IdleCase c : {IdleCase{false, 4}, IdleCase{true, 1.25}}) {
        SCOPED_TRACE(c.movesBattle ? "moves battle" : "time battle");
        HintTest test(c.movesBattle);
        EXPECT_EQ(test.hint->idleDelay(), c.idle);
        test.fire(test.battle.a);
        test.battle.advance(10);
        EXPECT_TRUE(test.marked().empty()) << "the gameplay clock does not drive the hint";
        // Ends 0.05 s short of the delay; the next step ends 0.05 s after it.
        HintTest::advanceRoot(c.idle - 0.05);
        EXPECT_TRUE(test.marked().empty());
        HintTest::advanceRoot(0.1);
        const std::set<BlockPtr> first = test.marked();
        EXPECT_EQ(first.size(), 2u);

        test.takeMarkersOff();
        // Counted from the marking, the two steps end at about 2.45 s and 2.6 s, around the 2.5 s
        // repeat.
        HintTest::advanceRoot(2.4);
        EXPECT_TRUE(test.marked().empty());
        HintTest::advanceRoot(0.15);
        EXPECT_EQ(test.marked(), first) << "the same swap again";
        EXPECT_EQ(test.battle.locks(), 0);
    }
}

TEST(HintActionTest, TheTrialSwapsLeaveTheGemsMoveOrderAsItWas) {
    HintTest test;
    const auto byOrder = [&test] {
        std::vector<BlockPtr> sorted(test.gems().begin(), test.gems().end());
        std::sort(sorted.begin(), sorted.end(), [](const BlockPtr& a, const BlockPtr& b) { return a->order() < b->order(); });
        return sorted;
    };
    const std::vector<BlockPtr> before = byOrder();
    test.fire(test.battle.a);
    HintTest::advanceRoot(4.1);
    ASSERT_EQ(test.marked().size(), 2u);
    EXPECT_EQ(byOrder(), before) << "the latest-moved gem of every group stays the same";

    // The same search without the hint's care reorders the gems it tries.
    std::vector<Swap> swaps = AdvancedAI::findAllAvailableSwaps(*test.battle.minigame().engine());
    AdvancedAI::findAllAvailableMatches(swaps, *test.battle.minigame().engine());
    // The control for the check above: on this board a plain search does change the order, so the
    // equality there is not met simply because nothing could move.
    EXPECT_NE(byOrder(), before);
}

TEST(HintActionTest, NothingDuringTheOpponentsTurnUntilTheNextReset) {
    HintTest test;
    test.fire(test.battle.a);
    test.battle.pass();
    // The 4 s delay runs out while B is on turn, and passing back to A afterwards does not start
    // it again.
    HintTest::advanceRoot(5);
    EXPECT_TRUE(test.marked().empty());
    EXPECT_FALSE(test.hint->timerRunning()) << "the expired delay starts no other";
    test.battle.pass();
    HintTest::advanceRoot(10);
    EXPECT_TRUE(test.marked().empty());
    HintTest::bus(HintAction::RESET_HINT);
    HintTest::advanceRoot(4.1);
    EXPECT_EQ(test.marked().size(), 2u);
}

TEST(HintActionTest, PauseAndResumeRestartTheIdleDelayOnlyWhileTheHintIsOn) {
    HintTest test;
    test.fire(test.battle.a);
    // 3 of the 4 s are used up here; a resume that kept them would mark after 1 s, well before the
    // 3.9 s checked below.
    HintTest::advanceRoot(3);
    HintTest::bus(HintAction::PAUSE_HINT);
    HintTest::advanceRoot(10);
    EXPECT_TRUE(test.marked().empty());
    HintTest::bus(HintAction::RESUME_HINT);
    HintTest::advanceRoot(3.9);
    EXPECT_TRUE(test.marked().empty()) << "the full idle delay again";
    HintTest::advanceRoot(0.2);
    EXPECT_EQ(test.marked().size(), 2u);

    test.takeMarkersOff();
    HintTest::bus(HintAction::REMOVE_HINT);
    EXPECT_FALSE(test.hint->hintOn());
    HintTest::bus(HintAction::RESUME_HINT);
    HintTest::advanceRoot(10);
    EXPECT_TRUE(test.marked().empty()) << "resuming while the hint is off starts nothing";
    // A reset, unlike a resume, turns the hint on again after a removal.
    HintTest::bus(HintAction::RESET_HINT);
    HintTest::bus(HintAction::RESET_HINT);  // listening twice counts once: one delay
    HintTest::advanceRoot(4.1);
    EXPECT_EQ(test.marked().size(), 2u);
}

TEST(HintActionTest, TheRightSideHolderIsNeverHinted) {
    // As an aura fires for its holder, and as a passive is registered: aimed at its holder.
    for (const bool passive : {false, true}) {
        SCOPED_TRACE(passive ? "passive" : "aura");
        HintTest test;
        test.battle.b->setRightSidePlayer(true);
        // Makes B the current player, so the missing markers come from its side and not from the
        // turn.
        test.battle.pass();
        if (passive) {
            const engine::Value holder = engine::Value::native(test.battle.b);
            test.hint->execute({}, engine::Value::object({{"target", holder}, {"owner", holder}}));
        } else {
            test.fire(test.battle.b);
        }
        EXPECT_FALSE(test.hint->hintOn());
        HintTest::bus(HintAction::RESET_HINT);
        HintTest::advanceRoot(10);
        EXPECT_TRUE(test.marked().empty()) << "the other side's moves shown on this device";
    }
}

TEST(HintActionTest, ABoardWithoutASwapShowsNothingAndWaitsForTheNextReset) {
    HintTest test(false, NO_MOVE_BOARD);
    test.fire(test.battle.a);
    HintTest::advanceRoot(4.1);
    EXPECT_TRUE(test.marked().empty());
    EXPECT_FALSE(test.hint->timerRunning());
    EXPECT_FALSE(test.hint->chosenSwap().has_value());
}

// Swapping the third gem of the top row with the one below it would still join three B, so the
// amplifier is chosen over a real match and not for want of one.
TEST(HintActionTest, AnAmplifierSwapComesBeforeAnyMatch) {
    HintTest test(false,
                  "BBGRY\n"
                  "GABYP\n"
                  "RYPBG\n"
                  "YPBGR\n"
                  "PBGRY\n");
    test.fire(test.battle.a);
    HintTest::advanceRoot(4.1);
    const std::set<BlockPtr> shown = test.marked();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const BlockPtr& gem) { return gem->type() == "amplifier"; }));
    EXPECT_TRUE(test.battle.battle.log.anywhereContains("hint a swap amplifier"));
}

TEST(HintActionTest, CleanStopsTheHint) {
    HintTest test;
    test.fire(test.battle.a);
    test.hint->clean();
    HintTest::bus(HintAction::RESET_HINT);
    HintTest::advanceRoot(10);
    EXPECT_TRUE(test.marked().empty());
}

TEST(HintActionTest, NeverDrawsFromTheSeededGenerator) {
    HintTest test;
    const Random before = test.battle.snapshot();
    test.fire(test.battle.a);
    // Long enough for the marking at 4 s and the repeat due at 6.5 s. A draw made for a mere hint
    // would shift the later draws of the battle.
    HintTest::advanceRoot(9);
    EXPECT_EQ(test.battle.drawsSince(before), 0);
}

}  // namespace
}  // namespace vortalis::test
