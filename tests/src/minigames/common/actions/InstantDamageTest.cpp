/*
 * Checks the amounts, targets and timing of three damage actions, each on a fresh battle where A
 * is on turn and both heroes have 100 health. Execute can deal at once; further hits come from
 * suspendEffect or, for absorbed damage, from turn change events, so the order of calls decides
 * who is hit and how often. The healths show the result, and the fixture's lock counters show
 * whether a hold was taken for the hit and given back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Value.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealAbsorbedDamage.h"
#include "minigames/common/actions/DealPassiveDamage.h"
#include "minigames/common/actions/DealShadowDamage.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

constexpr const char* CURSED = R"({"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}})";

engine::Value withCondition(const char* params) {
    engine::Value value = json(params);
    value.set("condition", json(CURSED));
    return value;
}

// ---- Shadow damage ----------------------------------------------------------------------------

TEST(DealShadowDamage, ExecuteHitsTheCurrentEnemyWithTheRunDataUseTypeAndReleasesItsHold) {
    ActionBattleFixture battle;
    battle.a->setProperty("rage-value", 1);
    // The rage level 1 indexes the list [0, 8] from zero, giving 8 in place of the value 3: 100
    // becomes 92.
    DealShadowDamage action(json(R"({"value": 3, "playerPropertyParam": {"rage-value": [0, 8]}})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    EXPECT_DOUBLE_EQ(battle.b->health(), 92) << "the owner's property level picks 8";
    EXPECT_EQ(action.lastUseType(), "");
    EXPECT_TRUE(battle.effects()->shakes().empty()) << "the empty use type makes no shake";
    EXPECT_EQ(battle.locks(), 0);
    EXPECT_EQ(battle.lockOffs(), 1);

    action.execute(nullptr, json(R"({"useType": "offensive"})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 84);
    EXPECT_EQ(battle.effects()->shakes().size(), 1u);
}

TEST(DealShadowDamage, WithoutAnOwnerNothingHappensAndNoHoldIsTaken) {
    ActionBattleFixture battle;
    DealShadowDamage action(json(R"({"value": 3})"), battle.minigamePtr());
    // A null owner is not the same as no owner key: with the key absent, as in the test above, the
    // action falls back on the player on turn.
    action.execute(nullptr, json(R"({"owner": null})"));
    EXPECT_EQ(battle.lockOffs(), 0);
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
}

// Needs no execute before it: the player on turn is the target, and the condition is tested on
// that target. A failed condition still takes the hold, so it must release it as well.
TEST(DealShadowDamage, ASuspensionHitsThePlayerWhoseTurnStartsFromItsOpponent) {
    ActionBattleFixture battle;
    DealShadowDamage action(withCondition(R"({"value": 4})"), battle.minigamePtr());
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.a->health(), 100) << "A is not cursed";
    EXPECT_EQ(battle.lockOffs(), 1) << "the hold is still taken and released";
    battle.a->setProperty("curse-value", 1);
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.a->health(), 96);
    EXPECT_EQ(action.lastUseType(), "passive");
    EXPECT_EQ(battle.locks(), 0);
    EXPECT_EQ(battle.lockOffs(), 2);
}

// ---- Passive damage ---------------------------------------------------------------------------

TEST(DealPassiveDamage, UseOnceAllowsOneSuspensionHitPerExecute) {
    ActionBattleFixture battle;
    DealPassiveDamage action(json(R"({"value": 5, "useOnce": true})"), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    EXPECT_DOUBLE_EQ(battle.b->health(), 95);
    battle.pass();
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.b->health(), 90) << "the target (A, the owner at execute) deals to its opponent";
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.b->health(), 90);
    action.execute(nullptr, engine::Value::object());
    EXPECT_DOUBLE_EQ(battle.a->health(), 95) << "B is current now";
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.a->health(), 90);
    EXPECT_EQ(battle.lockOffs(), 0) << "no hold at all";
}

TEST(DealPassiveDamage, ARegistrationWithAConditionOnlyLearnsItsTarget) {
    ActionBattleFixture battle;
    DealPassiveDamage action(withCondition(R"({"value": 6})"), battle.minigamePtr());
    engine::Value registration = json(R"({"owner": null})");
    registration.set("target", ActionSupport::playerValue(battle.b));
    action.execute(nullptr, registration);
    EXPECT_DOUBLE_EQ(battle.a->health(), 100);
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.a->health(), 100) << "B is not cursed yet";
    // The condition is read from B, who deals the damage, not from A, who takes it.
    battle.b->setProperty("curse-value", 1);
    action.suspendEffect();
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.a->health(), 88) << "B deals 6 to A at each suspension";
}

TEST(DealPassiveDamage, WithoutConditionOrOwnerTheSuspensionsDealNothing) {
    ActionBattleFixture battle;
    DealPassiveDamage action(json(R"({"value": 6})"), battle.minigamePtr());
    // No target is given either, so after the one hit of 6 there is no player for the suspension
    // to deal from.
    action.execute(nullptr, json(R"({"owner": null})"));
    EXPECT_DOUBLE_EQ(battle.b->health(), 94) << "no condition: the execute deals";
    action.suspendEffect();
    EXPECT_DOUBLE_EQ(battle.b->health(), 94);
    EXPECT_DOUBLE_EQ(battle.a->health(), 100);
}

// ---- Absorbed damage ----------------------------------------------------------------------------

void absorb(const PlayerPtr& player, std::vector<double> values) {
    // Appended in order, so the last value is the latest hit and the one dealt first.
    for (double value : values) player->absorbedDamageValues().push_back({value, std::vector<std::string>{"offensive"}});
}

void turnChange() { CustomEventDispatcher::instance().dispatchEventWith(BattleManager::TURN_CHANGE); }

TEST(DealAbsorbedDamage, TheLatestHitAtOnceAndTheOthersOnePerTurnChange) {
    ActionBattleFixture battle;
    // Dealt from the newest back: 100 - 9 = 91 at once, then 91 - 6 = 85 and 85 - 4 = 81. The
    // third turn change finds no record left.
    absorb(battle.a, {4, 6, 9});
    DealAbsorbedDamage action(json(R"({"target": "opponent"})"), battle.minigamePtr());
    engine::Value data = engine::Value::object();
    data.set("actionParent", ActionSupport::playerValue(battle.a));
    action.execute(nullptr, data);
    EXPECT_DOUBLE_EQ(battle.b->health(), 91);
    turnChange();
    EXPECT_DOUBLE_EQ(battle.b->health(), 85);
    turnChange();
    EXPECT_DOUBLE_EQ(battle.b->health(), 81);
    turnChange();
    EXPECT_DOUBLE_EQ(battle.b->health(), 81);
    EXPECT_DOUBLE_EQ(battle.a->health(), 100);
    EXPECT_TRUE(battle.a->absorbedDamageValues().empty());
}

TEST(DealAbsorbedDamage, AnotherTargetHitsTheCurrentEnemyAtOnceAndThePlayerLater) {
    ActionBattleFixture battle;
    absorb(battle.a, {4, 9});
    DealAbsorbedDamage action(json(R"({"target": "player"})"), battle.minigamePtr());
    // Without an actionParent the records of A, the player on turn, are used: 9 hits B now and 4
    // is kept for the turn change.
    action.execute(nullptr, engine::Value::object());
    EXPECT_DOUBLE_EQ(battle.b->health(), 91);
    turnChange();
    EXPECT_DOUBLE_EQ(battle.a->health(), 96) << "the opponent as damage owner hits the player itself";
}

TEST(DealAbsorbedDamage, NoRecordNoHitAndNothingLater) {
    ActionBattleFixture battle;
    DealAbsorbedDamage action(engine::Value::object(), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    // Recorded only after the empty execute: it must stay in the list, as that execute left
    // nothing waiting for a turn change.
    absorb(battle.a, {7});
    turnChange();
    EXPECT_DOUBLE_EQ(battle.b->health(), 100);
    EXPECT_EQ(battle.a->absorbedDamageValues().size(), 1u);
}

TEST(DealAbsorbedDamage, ACleanStopsTheLaterHits) {
    ActionBattleFixture battle;
    absorb(battle.a, {4, 9});
    DealAbsorbedDamage action(engine::Value::object(), battle.minigamePtr());
    action.execute(nullptr, engine::Value::object());
    // The 9 has landed and the 4 is still due; cleaning before the turn change must drop it.
    action.clean();
    turnChange();
    EXPECT_DOUBLE_EQ(battle.b->health(), 91);
}

}  // namespace
}  // namespace vortalis
