#include <gtest/gtest.h>

#include "minigames/common/abilities/AbilitiesController.h"
#include "tests/support/BattleFixture.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BattleOptions;

// A settled board without a move: no swap of it lines up three gems.
constexpr std::string_view NO_MOVE = "BGR\nGRB\nRBG";

// The no-moves text runs on each device's own clock while a peer's move or cast reaches the
// other device a relay delay later. Unless the board counts as busy from the "no move" settle
// until the shuffle has begun, a cast lands before the shuffle on one device and after it on the
// other, and the two boards part.
TEST(NoMovesPause, TheBoardStaysBusyFromTheNoMoveSettleUntilTheShuffleHasSettled) {
    BattleOptions options;
    options.board = std::string(NO_MOVE);
    BattleFixture battle(options);
    battle.start();
    ASSERT_TRUE(battle.runUntil([&] { return battle.sounds->count("NoMoves") > 0; }));
    const std::string before = battle.boardText();

    // Looked at right away, halfway through the text and just before it goes.
    const double half = HudMoments::NO_MOVES_TEXT_TIME / 2;
    for (const double step : {0.0, half, half - 0.05}) {
        battle.advance(step);
        EXPECT_TRUE(battle.minigame->anyActionsInProgress()) << "free to act after a step of " << step << " s";
        EXPECT_EQ(battle.boardText(), before) << "shuffled early, after a step of " << step << " s";
    }

    battle.advance(0.1);
    EXPECT_TRUE(battle.minigame->anyActionsInProgress()) << "the shuffle holds the board";
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_NE(battle.boardText(), before) << "shuffled";
    EXPECT_FALSE(battle.minigame->abilitiesController()->endOfTurnLock()) << "the pause gave its lock back";
    EXPECT_FALSE(battle.minigame->anyActionsInProgress());
}

}  // namespace
}  // namespace vortalis
