/*
 * Runs the gem marking actions through their whole life on a pair of boards and expects the same
 * result on both. A script receives a battle, builds its actions for that battle's minigame and
 * takes them through execute, suspendEffect, continueEffect, remove and clean, with gems destroyed
 * along the way. The battle is run until idle between the stages, so work started by one stage has
 * settled before the next begins. One test gives each action a battle of its own, the other lets
 * all of them act together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Json.h"
#include "minigames/common/actions/AddNearByMatchProperties.h"
#include "minigames/common/actions/AddTombstone.h"
#include "minigames/common/actions/AddTraps.h"
#include "minigames/common/actions/AddVisualEffectToBlock.h"
#include "minigames/common/actions/ChangeBlockProperty.h"
#include "minigames/common/actions/CollectAllHeatedGems.h"
#include "minigames/common/actions/CollectAllStagnantGems.h"
#include "minigames/common/actions/CorruptGems.h"
#include "minigames/common/actions/HeatUpGems.h"
#include "minigames/common/actions/SpreadGem.h"
#include "minigames/common/actions/StagnateGems.h"
#include "tests/support/GemMarkFixture.h"

namespace vortalis {
namespace {

using test::BattleFixture;
using test::BoardActionHarness;

constexpr std::string_view BOARD = test::ONE_MOVE_BOARD;

using test::json;

// The order matters: the turn phase test picks SpreadGem as actions[8] and CollectAllHeatedGems as
// actions[9], so an entry inserted before them would silently change what it runs. The collecting
// actions also stand after those that heat and stagnate gems, which gives them marks to find when
// the list is executed in order.
std::vector<SkillActionPtr> everyMarkAction(MinigameManager* minigame) {
    return {
        std::make_shared<CorruptGems>(json(R"({"quantity": 3, "manaValue": 2, "damageValue": 1})"), minigame),
        std::make_shared<HeatUpGems>(json(R"({"quantity": 2, "typeTo": "void"})"), minigame),
        std::make_shared<AddTombstone>(json(R"({"quantity": 2})"), minigame),
        std::make_shared<AddTraps>(json(R"({"quantity": 2, "damageValue": 1, "timeValue": 2})"), minigame),
        std::make_shared<AddNearByMatchProperties>(json(R"({"value": 3, "property": "destroy"})"), minigame),
        std::make_shared<ChangeBlockProperty>(json(R"({"blockType": "fire", "propertyType": "HEAL", "operator": "add"})"),
                                              minigame),
        std::make_shared<AddVisualEffectToBlock>(json(R"({"blockType": "water"})"), minigame),
        std::make_shared<StagnateGems>(json(R"({"type": "earth", "quantity": 2, "healValue": 2, "damageValue": 1})"),
                                       minigame),
        std::make_shared<SpreadGem>(json(R"({"quantity": 1, "spreadOnType": "air", "property": "STAGNATE"})"), minigame),
        std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 1})"), minigame),
        std::make_shared<CollectAllStagnantGems>(json(R"({"healValue": 1})"), minigame),
    };
}

// Every action alone, then all of them through several turn phases with destructions between,
// must leave both boards alike.
TEST(GemMarksDeterminismTest, EveryActionAloneLeavesBothBoardsAlike) {
    // The list is built with a null minigame just to learn its length, so none of these
    // constructors may use the pointer.
    for (std::size_t which = 0; which < everyMarkAction(nullptr).size(); ++which) {
        SCOPED_TRACE(which);
        BoardActionHarness::expectSameOnBothBoards(test::gemMarkOptions(BOARD), [which](BattleFixture& battle) {
            battle.startAndPlay();
            // The full set is built for this battle and one action is kept; the others are dropped
            // without having been executed.
            const SkillActionPtr action = everyMarkAction(battle.minigame.get())[which];
            action->execute(nullptr, engine::Value());
            battle.runUntilIdle();
            // The gems are destroyed while the effect is suspended, so continueEffect() has to
            // cope with marked gems that have left the board in the meantime.
            action->suspendEffect();
            BoardActionSupport::requestDestroy(*battle.minigame, {battle.block(2, 2), battle.block(0, 4)});
            battle.runUntilIdle();
            action->continueEffect();
            battle.runUntilIdle();
            action->remove(nullptr, engine::Value(), false);
            battle.runUntilIdle();
            action->clean();
        });
    }
}

TEST(GemMarksDeterminismTest, AllActionsThroughTurnPhasesLeaveBothBoardsAlike) {
    const test::BoardOutcome outcome =
        BoardActionHarness::expectSameOnBothBoards(test::gemMarkOptions(BOARD), [](BattleFixture& battle) {
            battle.startAndPlay();
            const std::vector<SkillActionPtr> actions = everyMarkAction(battle.minigame.get());
            for (const auto& action : actions) {
                action->execute(nullptr, engine::Value());
                battle.runUntilIdle();
            }
            // Each turn asks for two gems to be destroyed under suspension and two more with the
            // effects back on, which makes twelve requested cells over the three turns.
            for (int turn = 0; turn < 3; ++turn) {
                for (const auto& action : actions) action->suspendEffect();
                BoardActionSupport::requestDestroy(*battle.minigame, {battle.block(1, 1), battle.block(3, 3)});
                battle.runUntilIdle();
                for (const auto& action : actions) action->continueEffect();
                // SpreadGem is executed again each turn without a removal in between, four times
                // in all with the first run.
                actions[8]->execute(nullptr, engine::Value());
                BoardActionSupport::requestDestroy(*battle.minigame, {battle.block(4, 0), battle.block(0, 2)});
                battle.runUntilIdle();
            }
            actions[9]->execute(nullptr, engine::Value());
            battle.runUntilIdle();
            for (const auto& action : actions) action->remove(nullptr, engine::Value(), false);
            battle.runUntilIdle();
            for (const auto& action : actions) action->clean();
        });
    // Comparing the boards with each other would miss a lock left behind on both, so the locks are
    // also held against an empty snapshot.
    EXPECT_EQ(outcome.locks, test::LockSnapshot{}) << "every lock taken was given back";
}

}  // namespace
}  // namespace vortalis
