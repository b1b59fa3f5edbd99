/*
 * Plays a fixed script of calls against twelve board actions and requires two boards to finish the
 * same even when their cosmetic draws differ. Each table row pairs a maker for the action with a
 * string of one-letter steps. The shared harness receives a function that opens the battle without
 * its turns and then plays the script on the board it is given. An action that took a gameplay
 * decision from a cosmetic draw would let the boards drift apart.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BlockGemsByType.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/ChangeBlockProbability.h"
#include "minigames/common/actions/ChangeRefillDirecton.h"
#include "minigames/common/actions/CoverBottomBoard.h"
#include "minigames/common/actions/DestroyBottomBoardLava.h"
#include "minigames/common/actions/DimBoardArea.h"
#include "minigames/common/actions/DrainBlocksColor.h"
#include "minigames/common/actions/LockBoardArea.h"
#include "minigames/common/actions/MergeBlocksToCreateOne.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/common/actions/ReshuffleBoard.h"
#include "minigames/common/actions/ShuffleBoard.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/BoardAreaTesting.h"

namespace vortalis::test {
namespace {

using Make = std::function<SkillActionPtr(MinigameManager*)>;

// The text is copied into a string because the returned function outlives the call and a view
// might not. Parsing inside that function gives each board its own parameters, so the two runs
// share no state through them.
template <class Action>
Make make(std::string_view params) {
    const std::string text(params);
    return [text](MinigameManager* minigame) {
        return std::make_shared<Action>(engine::Json::parse(text).value, minigame);
    };
}

// The maker is called anew for each run, so no action object carries anything over from one board
// to the other.
struct TwoBoardCase {
    const char* name;
    Make action;
    // E execute, S suspend, C continue, R remove, T the turn's end ("turnChange"), P the other
    // player becomes current, D a destroy request for the gem at (3, 3), W one second passes.
    const char* steps;
};

// The scripts differ with what an action can go through. "EPSDWPCDWRW" executes, passes the turn
// and suspends, asks for the gem at (3, 3) while suspended, waits, passes the turn back and
// continues, asks again, waits, and removes.
const TwoBoardCase kCases[] = {
    {"ShuffleBoard", make<ShuffleBoard>("{}"), "EWWW"},
    {"ReshuffleBoard", make<ReshuffleBoard>("{}"), "EWWW"},
    {"RearrangeBlocksToMatches", make<RearrangeBlocksToMatches>(R"({"value": 3})"), "EWWWW"},
    {"MergeBlocksToCreateOne", make<MergeBlocksToCreateOne>(R"({"value": 3, "type": "block-bomb"})"), "EWWW"},
    {"LockBoardArea", make<LockBoardArea>("{}"), "EPSDWPCDWRW"},
    {"DimBoardArea", make<DimBoardArea>(R"({"width": 4})"), "EPSPCRW"},
    {"DrainBlocksColor", make<DrainBlocksColor>(R"({"width": 3, "height": 2})"), "EPSPCDWR"},
    {"BlockGemsByType", make<BlockGemsByType>(R"({"type": "water"})"), "EDWRW"},
    {"CoverBottomBoard", make<CoverBottomBoard>("{}"), "EPSPCDWRW"},
    {"DestroyBottomBoardLava", make<DestroyBottomBoardLava>(R"({"rowsCovered": 2})"), "ECWTWPSWPCTWRW"},
    {"ChangeRefillDirecton", make<ChangeRefillDirecton>(R"({"x": 1, "y": 0})"), "EDWPSDWPCRDW"},
    {"ChangeBlockProbability", make<ChangeBlockProbability>(R"({"type": "fire", "value": 0})"), "ECDWPSDWRDW"},
};

void playSteps(BattleFixture& battle, const TwoBoardCase& c) {
    // The order of the players is fixed first, so that each P step simply swaps the current one.
    battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
    SkillActionPtr action = c.action(battle.minigame.get());
    const engine::Value data = engine::Value::object({{"target", ActionSupport::playerValue(battle.a)}});
    for (const char* step = c.steps; *step; ++step) {
        switch (*step) {
            case 'E': action->execute({}, data); break;
            case 'S': action->suspendEffect(); break;
            case 'C': action->continueEffect(); break;
            case 'R': action->remove({}, engine::Value(), false); break;
            // The turn's end is sent through the common dispatcher, which reaches an action that
            // listens for it without a real turn being played.
            case 'T': CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE); break;
            case 'P': battle.players().switchPlayersWithoutActivation(); break;
            case 'D':
                // The cell can be empty at that moment, for instance while it waits for a refill,
                // and the step then does nothing.
                if (BlockPtr gem = battle.block(3, 3)) BoardActionSupport::requestDestroy(*battle.minigame, {gem});
                break;
            case 'W': battle.advance(1); break;
        }
    }
    // Gives delayed effects and falling gems 3 s to finish before the clean, which would cut a
    // pending run short and hide a difference.
    battle.advance(3);
    action->clean();
}

TEST(BoardReshapingOnTwoBoards, EndTheSameWhateverTheCosmeticDraws) {
    for (const TwoBoardCase& c : kCases) {
        SCOPED_TRACE(c.name);
        BattleOptions options = boardOptions(drawingWith(PLAIN_BOARD_7X7, {{1, 2, 'F'}, {5, 4, 'A'}}), 11);
        // The battle manager answers destroy requests once the battle has started; without
        // starting the turns, no computer move interleaves with the scenario.
        BoardActionHarness::expectSameOnBothBoards(options, [&](BattleFixture& battle) {
            battle.battle->start(battle.a, battle.b);
            battle.advance(0.1);
            // No turn is started that would open the board, so it is unlocked by hand before the
            // script begins.
            battle.minigame->unlockGameplay();
            playSteps(battle, c);
        });
    }
}

}  // namespace
}  // namespace vortalis::test
