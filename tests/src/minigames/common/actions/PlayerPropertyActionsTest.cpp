/*
 * Runs four property-changing actions against a fresh battle and checks what they leave on the two
 * players, a and b. An action is built from JSON parameters, then driven through execute,
 * suspendEffect, continueEffect, remove or clean, and the player's properties are read back. Many
 * checks are table driven, with a new fixture per row so that no property leaks into the next one.
 * The match-counting action needs events as well: it is registered through execute first, and
 * MatchCounting then sends it destroyed groups over the engine's dispatcher.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "minigames/common/actions/ChangePlayerPropertyBasedOnHp.h"
#include "minigames/common/actions/ChangePlayerPropetry.h"
#include "minigames/common/actions/SetPlayerPropertyByManaLevel.h"
#include "minigames/common/actions/SetPlayerPropertyByMatches.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/SpellBarsTesting.h"

namespace vortalis::test {
namespace {

// Data for execute that names the player and the value itself, for checking that these win over
// the parameters.
engine::Value ownerData(const PlayerPtr& owner, double value) {
    return engine::Value::object({{"owner", engine::Value::native(owner)}, {"value", engine::Value(value)}});
}

// One change: the parameters, the property's value before (none: never set), whether it lands
// on the opponent, and the value after execute and after remove.
struct ChangeCase {
    const char* name;
    const char* params;
    // Kept apart from 0 because a property never set behaves differently: a first subtract of 3 is
    // expected to give 3, not -3.
    std::optional<double> before;
    bool onOpponent;
    // Read through getProperty, which is expected to give 0 for a property never set, so 0 here
    // does not prove a write.
    double afterExecute;
    // Equal to afterExecute except in the row where onRemove is true, which goes from 1 to 4 only
    // at remove.
    double afterRemove;
};

// The rows with arithmetic start from a set property: 5 - 2 = 3 for subtract, and 1 + 2 = 3 for
// the unknown operator, which falls back to add. The condition row asks for curse-value >= 1 while
// nothing has set curse-value, so heat-value stays at 1.
const ChangeCase kChangeCases[] = {
    {"set on the owner", R"({"type": "heat-value", "value": 2})", std::nullopt, false, 2, 2},
    {"opponent target", R"({"type": "heat-value", "value": 2, "target": "opponent"})", std::nullopt, true, 2, 2},
    {"a first add writes the value itself", R"({"type": "heat-value", "value": 3, "operator": "add"})", std::nullopt,
     false, 3, 3},
    {"a first subtract writes the value itself", R"({"type": "heat-value", "value": 3, "operator": "subtract"})",
     std::nullopt, false, 3, 3},
    {"subtract from a set property", R"({"type": "heat-value", "value": 2, "operator": "subtract"})", 5, false, 3, 3},
    {"an unknown operator adds", R"({"type": "heat-value", "value": 2, "operator": "times"})", 1, false, 3, 3},
    {"the default -1 is clamped at the minimum", R"({"type": "frozen-value"})", std::nullopt, false, 0, 0},
    {"override off keeps a non-zero property", R"({"type": "heat-value", "value": 1, "override": "false"})", 2,
     false, 2, 2},
    {"override off writes over 0", R"({"type": "heat-value", "value": 1, "override": "false"})", 0, false, 1, 1},
    {"override as a JSON false is off too", R"({"type": "heat-value", "value": 1, "override": false})", 2, false, 2,
     2},
    {"onRemove waits for remove", R"({"type": "heat-value", "value": 4, "onRemove": true})", 1, false, 1, 4},
    {"onRemove as a JSON false is off", R"({"type": "heat-value", "value": 4, "onRemove": false})", 1, false, 4, 4},
    {"onRemove as the text false is off", R"({"type": "heat-value", "value": 4, "onRemove": "false"})", 1, false, 4,
     4},
    {"a failing condition changes nothing",
     R"({"type": "heat-value", "value": 4,
         "condition": {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}}})",
     1, false, 1, 1},
    {"a nameless property is never written", R"({"value": 4})", std::nullopt, false, 0, 0},
};

TEST(ChangePlayerPropetryTest, ChangesTheChosenPlayerAtExecuteOrAtRemove) {
    for (const ChangeCase& c : kChangeCases) {
        // EXPECT failures do not stop the loop, so the trace is what ties a failure to its row.
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        const PlayerPtr& changed = c.onOpponent ? battle.b : battle.a;
        // The player who must stay untouched, so that a change landing on the wrong side is caught
        // too.
        const PlayerPtr& other = c.onOpponent ? battle.a : battle.b;
        const engine::Value params = json(c.params);
        // The nameless row has no "type", so the kind is tested before the string is read.
        const std::string property = params.get("type").isString() ? params.get("type").string() : "";
        // Skipped for a row without a start value; writing 0 instead would turn "never set" into
        // "set to 0" and change which path the action takes.
        if (c.before) changed->setProperty(property, *c.before);

        auto action = std::make_shared<ChangePlayerPropetry>(params, battle.minigamePtr());
        // No owner or value is passed here, so the player and the number come from the parameters:
        // a by default, b when "target" is "opponent".
        action->execute({}, engine::Value::object({{"useType", engine::Value("offensive")}}));
        EXPECT_EQ(changed->getProperty(property), c.afterExecute);
        // Called for every row, since remove must neither undo nor repeat a change made at
        // execute: the row that subtracts 2 from 5 stays at 3 and does not go on to 1.
        action->remove({}, engine::Value(), false);
        EXPECT_EQ(changed->getProperty(property), c.afterRemove);
        // Uses hasProperty because getProperty could not tell a stray write of 0 from no write.
        EXPECT_FALSE(other->hasProperty(property));
        EXPECT_EQ(battle.locks(), 0);
        action->clean();
    }
}

TEST(ChangePlayerPropetryTest, TheModifierPassHandsOwnerAndValue) {
    ActionBattleFixture battle;
    auto action = std::make_shared<ChangePlayerPropetry>(json(R"({"type": "heat-value", "value": 1})"), battle.minigamePtr());
    // Both parts of the data win over the defaults: 7 replaces the parameter value 1, and b is
    // changed instead of a.
    action->execute({}, ownerData(battle.b, 7));
    EXPECT_EQ(battle.b->getProperty("heat-value"), 7);
    EXPECT_FALSE(battle.a->hasProperty("heat-value"));
}

TEST(ChangePlayerPropetryTest, EverySuspensionAppliesTheChangeAgain) {
    ActionBattleFixture battle;
    const engine::Value params = json(R"({"type": "heat-value", "value": 1, "operator": "add"})");
    auto action = std::make_shared<ChangePlayerPropetry>(params, battle.minigamePtr());
    action->execute({}, engine::Value());
    action->suspendEffect();
    // Expected to add nothing: one execute and two suspensions make 1 + 1 + 1 = 3.
    action->continueEffect();
    action->suspendEffect();
    EXPECT_EQ(battle.a->getProperty("heat-value"), 3);

    // Before any execute a suspension reads the parameters alone.
    auto fresh = std::make_shared<ChangePlayerPropetry>(params, battle.minigamePtr());
    // The second action shares the battle, so its single suspension counts on from 3 to 4.
    fresh->suspendEffect();
    EXPECT_EQ(battle.a->getProperty("heat-value"), 4);
}

// The parameters of one action, the curse-value held beforehand, and whether isUseful should
// report true.
struct UsefulCase {
    const char* name;
    const char* params;
    std::optional<double> curse;
    bool useful;
};

// The rows rest on curse-value ranging from 0 to 3. For add and subtract the sign of "value" picks
// the bound that is tested, so subtracting 1 at 3 gives the same false as adding 1 at 3. A set is
// compared with the value held, and a property never set compares as 0.
const UsefulCase kUsefulCases[] = {
    {"add at the maximum", R"({"type": "curse-value", "value": 1, "operator": "add"})", 3, false},
    {"add below the maximum", R"({"type": "curse-value", "value": 1, "operator": "add"})", 2, true},
    {"a positive subtract is tested against the maximum", R"({"type": "curse-value", "value": 1, "operator": "subtract"})",
     3, false},
    {"a negative add at the minimum", R"({"type": "curse-value", "value": -1, "operator": "add"})", 0, false},
    {"a negative add above the minimum", R"({"type": "curse-value", "value": -1, "operator": "add"})", 1, true},
    {"set to the value held", R"({"type": "curse-value", "value": 0})", 0, false},
    {"set to the value of a property never set", R"({"type": "curse-value", "value": 0})", std::nullopt, false},
    {"set to another value", R"({"type": "curse-value", "value": 2})", 1, true},
};

TEST(ChangePlayerPropetryTest, UsefulWhileTheChangeWouldMoveTheProperty) {
    for (const UsefulCase& c : kUsefulCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        if (c.curse) battle.a->setProperty("curse-value", *c.curse);
        ChangePlayerPropetry plain(json(c.params), battle.minigamePtr());
        // Without "hpLevels" the health-based action is expected to answer like the plain one.
        // Neither is executed, so both can share one battle.
        ChangePlayerPropertyBasedOnHp banded(json(c.params), battle.minigamePtr());
        EXPECT_EQ(plain.isUseful(), c.useful);
        EXPECT_EQ(banded.isUseful(), c.useful);
    }
}

TEST(ChangePlayerPropetryTest, BeforeTheFirstRunUsefulnessFollowsTheCurrentPlayer) {
    ActionBattleFixture battle;
    battle.a->setProperty("curse-value", 3);
    ChangePlayerPropetry action(json(R"({"type": "curse-value", "value": 1, "operator": "add"})"), battle.minigamePtr());
    // a is the current player and already holds the maximum of 3, so adding 1 would move nothing.
    EXPECT_FALSE(action.isUseful());
    // The turn goes to b, who has no curse-value yet, so the same action becomes useful without
    // being rebuilt.
    battle.pass();
    EXPECT_TRUE(action.isUseful());
    // After a run the resolved player stands.
    action.execute({}, engine::Value());
    EXPECT_EQ(battle.b->getProperty("curse-value"), 1);
    // The turn is back with a, whose 3 would give false; the true below comes from b, who was
    // fixed by the run and holds 1.
    battle.pass();
    EXPECT_TRUE(action.isUseful());
}

// Health bands 1, 0.75, 0.5, 0.25 counting the bands reached.
struct BandCase {
    const char* name;
    // Health on a scale where 100 is full, so 75 sits exactly on the 0.75 level.
    double health;
    // The count so far, which also selects the band: a count of 1 points at the level 0.75.
    std::optional<double> before;
    const char* op;
    double after;
};

// The count acts as an index into hpLevels, and the change lands only while health lies in that
// band. At 60 with count 1 the band runs from 0.75 down towards 0.5, so the count becomes 2. At 40
// with count 1 the health is already below that band, so the count stays 1. A level belongs to the
// band it opens, as the row at 75 shows.
const BandCase kBandCases[] = {
    {"full health counts the first band", 100, std::nullopt, "add", 1},
    {"at 75% the second band counts on", 75, 1, "add", 2},
    {"inside the second band", 60, 1, "add", 2},
    {"a player who fell two bands keeps the count", 40, 1, "add", 1},
    {"at 0 health no band holds", 0, 0, "add", 0},
    {"subtract adds here", 75, 1, "subtract", 2},
    {"set writes the value", 100, 0, "set", 1},
};

TEST(ChangePlayerPropertyBasedOnHpTest, ChangesOnlyInTheBandOfTheCurrentCount) {
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        battle.a->forceHealth(c.health);
        if (c.before) battle.a->setProperty("band-value", *c.before);
        // The operator is spliced into the JSON, and the text after it closes the string and the
        // object.
        ChangePlayerPropertyBasedOnHp action(
            json(std::string(R"({"type": "band-value", "value": 1, "hpLevels": [1, 0.75, 0.5, 0.25], "operator": ")") +
                 c.op + "\"}"),
            battle.minigamePtr());
        action.execute({}, engine::Value());
        EXPECT_EQ(battle.a->getProperty("band-value"), c.after);
    }
}

TEST(ChangePlayerPropertyBasedOnHpTest, SuspensionsCountTheBandsAsHealthFalls) {
    ActionBattleFixture battle;
    ChangePlayerPropertyBasedOnHp action(json(R"({"type": "band-value", "value": 1, "operator": "add",
                                                  "hpLevels": [1, 0.75, 0.5, 0.25]})"),
                                         battle.minigamePtr());
    action.execute({}, engine::Value());
    action.suspendEffect();  // still in the first band: the count is 1, not 0
    EXPECT_EQ(battle.a->getProperty("band-value"), 1);
    // Health passes through the bands one at a time: 70 matches count 1 and gives 2, then 45
    // matches count 2 and gives 3. Going straight to 45 with count 1 would leave the count stuck
    // at 1.
    battle.a->forceHealth(70);
    action.suspendEffect();
    battle.a->forceHealth(45);
    action.suspendEffect();
    EXPECT_EQ(battle.a->getProperty("band-value"), 3);
}

TEST(SetPlayerPropertyByManaLevelTest, ChangesThePropertyOfTheStrongestManaType) {
    ActionBattleFixture battle;
    // Water appears in both spells and fire in one, so the totals per type must be summed across
    // spells to find the strongest.
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}, {"type": "water", "value": 10}])"},
                          {"defensive", R"([{"type": "water", "value": 10}])"}});
    SetPlayerPropertyByManaLevel action(json(R"({"value": 2, "operator": "add", "onRemove": true})"),
                                        battle.minigamePtr());
    action.execute({}, engine::Value());
    // Checks the list of names, so even a write of 0 under some type would fail here.
    EXPECT_TRUE(battle.a->getPropertyNames().empty()) << "every bar is empty";

    // The arguments after the player are spell, bar and amount. Water gets 4 + 3 = 7 over two
    // spells and beats the 6 of fire, although fire has the fullest single bar.
    setBar(battle.a, 0, 0, 6);
    setBar(battle.a, 0, 1, 4);
    setBar(battle.a, 1, 0, 3);
    action.execute({}, engine::Value());  // water 7 beats fire 6; "onRemove" has no effect here
    EXPECT_EQ(battle.a->getProperty("water-value"), 2);
    // The bars are unchanged, so water wins again and the add goes from 2 to 4. The property name
    // is the winning type followed by "-value".
    action.execute({}, engine::Value());
    EXPECT_EQ(battle.a->getProperty("water-value"), 4);
    EXPECT_FALSE(battle.a->hasProperty("fire-value"));
    EXPECT_TRUE(action.isUseful());
}

TEST(SetPlayerPropertyByManaLevelTest, TheOverrideTestLooksAtTheTypeKey) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    setBar(battle.a, 0, 0, 5);
    battle.a->setProperty("curse-value", 1);
    // Here "type" does not name the property that is written; it names the one the override test
    // reads. The target is still fire-value, taken from the mana.
    SetPlayerPropertyByManaLevel action(json(R"({"type": "curse-value", "value": 2, "override": "false"})"),
                                        battle.minigamePtr());
    // curse-value is 1 and override is off, so nothing is written, even though fire-value itself
    // was never set.
    action.execute({}, engine::Value());
    EXPECT_FALSE(battle.a->hasProperty("fire-value"));
    battle.a->setProperty("curse-value", 0);
    action.execute({}, engine::Value());
    EXPECT_EQ(battle.a->getProperty("fire-value"), 2);
}

// Reports destroyed groups of the board's own gems to the engine dispatcher.
class MatchCounting {
public:
    // Keeps only a reference, so the fixture must outlive this object; the tests declare the
    // battle first.
    explicit MatchCounting(ActionBattleFixture& battle) : _battle(battle) {}

    // Returns the gem of the given type after passing over skip earlier ones, or null when the
    // board has too few. The type test must stay first in the condition, because skip may only
    // count down on gems of that type: with skip 1 the first match lowers it to 0 and the second
    // is returned.
    BlockPtr gemOf(std::string_view type, int skip = 0) const {
        for (const BlockPtr& gem : _battle.minigame().engine()->engineSettings()->logicManager()->blockList())
            if (gem->type() == type && skip-- == 0) return gem;
        return nullptr;
    }
    // Picks the first size gems of the type in board order, adjacent or not. Each call starts from
    // the beginning, so two calls on an unchanged board give the same gems, and a type with too
    // few gems puts null entries in the group.
    BlockList group(std::string_view type, int size) const {
        BlockList gems;
        for (int i = 0; i < size; ++i) gems.push_back(gemOf(type, i));
        return gems;
    }
    void destroyed(GroupList groups, bool byMatch) const {
        Match3LogicEvent event(Match3LogicEvent::BLOCK_GROUPS_DESTROYED);
        double count = 0;
        // Sums over all groups regardless of type, and must run before the list is moved into the
        // event below.
        for (const BlockList& g : groups) count += static_cast<double>(g.size());
        event.addParameter(ParameterNames::DESTROYED_BLOCK_COUNT, count);
        event.addParameter(ParameterNames::DESTROYED_BLOCK_GROUPS, std::make_shared<GroupList>(std::move(groups)));
        // Added only for a match; for other causes the parameter is absent rather than false.
        if (byMatch) event.addParameter(ParameterNames::DESTROYED_BY_MATCH, true);
        // The callers read the property straight after this, so they rely on listeners having run
        // before the dispatch returns.
        _battle.minigame().engine()->eventDispatcher()->dispatchEvent(event);
    }

private:
    ActionBattleFixture& _battle;
};

// Data for execute that names the player whose matches are to be counted.
engine::Value registration(const PlayerPtr& player) {
    return engine::Value::object({{"target", engine::Value::native(player)}});
}

TEST(SetPlayerPropertyByMatchesTest, WithTheDefaultsOneVoidMatchPoisonsUntilTheCountIsReset) {
    ActionBattleFixture battle;
    MatchCounting board(battle);
    // Built from an empty value, so the gem type, the target count, the property and the operand
    // are all defaults.
    auto action = std::make_shared<SetPlayerPropertyByMatches>(engine::Value(), battle.minigamePtr());
    board.destroyed({board.group("void", 2)}, true);
    EXPECT_FALSE(battle.a->hasProperty("blade-poison-value")) << "no player named before the registration";

    action->execute({}, registration(battle.a));
    board.destroyed({board.group("void", 2)}, true);
    EXPECT_EQ(battle.a->getProperty("blade-poison-value"), 1);
    // Any value other than 0 closes the gate; the match that follows must leave the 5 alone.
    battle.a->setProperty("blade-poison-value", 5);
    board.destroyed({board.group("void", 2)}, true);
    EXPECT_EQ(battle.a->getProperty("blade-poison-value"), 5) << "counting pauses while the property is not 0";
    action->clean();
    // Reopens the gate, so that the missing change below can only be due to clean and not to the
    // property being non-zero.
    battle.a->setProperty("blade-poison-value", 0);
    board.destroyed({board.group("void", 2)}, true);
    EXPECT_EQ(battle.a->getProperty("blade-poison-value"), 0) << "no counting after clean";
}

TEST(SetPlayerPropertyByMatchesTest, CountsMatchedGroupsOfTheTypeUpToTheTarget) {
    ActionBattleFixture battle;
    MatchCounting board(battle);
    auto action = std::make_shared<SetPlayerPropertyByMatches>(
        json(R"({"type": "fire", "value": 2, "playerPropertyName": "rage-value", "playerPropertyOperator": "add",
                 "playerPropertyValue": 3.9})"),
        battle.minigamePtr());
    action->execute({}, registration(battle.a));
    // Brings the count to 1 of the 2 needed. The next three events must not add to it: wrong
    // cause, too small a group, wrong type.
    board.destroyed({board.group("fire", 3)}, true);
    board.destroyed({board.group("fire", 3)}, false);  // destroyed by a skill
    board.destroyed({board.group("fire", 1)}, true);   // a single gem never counts
    board.destroyed({board.group("water", 3)}, true);
    EXPECT_FALSE(battle.a->hasProperty("rage-value"));
    // The second counted match reaches the target, so 3.9 is cut to 3 and added to nothing held,
    // and the counter starts over at 0.
    board.destroyed({board.group("fire", 3)}, true);
    EXPECT_EQ(battle.a->getProperty("rage-value"), 3) << "the operand is a whole number";
    EXPECT_EQ(action->matchCounter(), 0);

    // Two groups of one move trigger at once; the gate is the same property, now 3.
    battle.a->setProperty("rage-value", 0);
    // Both groups hold the same three gems, which does not matter here: groups are counted, not
    // distinct gems, so one event takes the count from 0 to 2.
    board.destroyed({board.group("fire", 3), board.group("fire", 3)}, true);
    EXPECT_EQ(battle.a->getProperty("rage-value"), 3);

    // Suspension stops the counting and keeps the count.
    battle.a->setProperty("rage-value", 0);
    board.destroyed({board.group("fire", 3)}, true);
    action->suspendEffect();
    board.destroyed({board.group("fire", 3)}, true);
    EXPECT_EQ(action->matchCounter(), 1);
    action->continueEffect();
    action->continueEffect();  // listening twice counts once
    // The count kept from before the suspension is 1, so this one match is enough to reach 2 and
    // trigger.
    board.destroyed({board.group("fire", 3)}, true);
    EXPECT_EQ(battle.a->getProperty("rage-value"), 3);
    action->clean();
}

// The operand 2 is ignored by the two gem count operators, which use the event total instead: 7 +
// 5 = 12 and 7 - 5 = 2. Dividing gives 3.5, so the result may be fractional although the operand
// is whole. An unknown operator sets here, whereas ChangePlayerPropetry adds.
struct OperatorCase {
    const char* name;
    const char* op;
    double current;
    double after;
};

// The operand is 2; the triggering event destroys 5 gems (a group of 3 fire and one of 2 water).
const OperatorCase kOperatorCases[] = {
    {"set", "set", 7, 2},
    {"add", "add", 7, 9},
    {"add by gem count counts every gem of the event", "addbygemcount", 7, 12},
    {"subtract", "subtract", 7, 5},
    {"subtract by gem count", "subtractbygemcount", 7, 2},
    {"multiply", "multiply", 7, 14},
    {"divide", "divide", 7, 3.5},
    {"an unknown operator sets", "modulo", 7, 2},
};

TEST(SetPlayerPropertyByMatchesTest, OperatorsChangeTheOtherPlayersProperty) {
    for (const OperatorCase& c : kOperatorCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        MatchCounting board(battle);
        auto action = std::make_shared<SetPlayerPropertyByMatches>(
            json(std::string(R"({"type": "fire", "targetOfProperty": "opponent", "playerPropertyName": "rage-value",
                                  "playerPropertyValue": 2, "playerPropertyOperator": ")") +
                 c.op + "\"}"),
            battle.minigamePtr());
        action->execute({}, registration(battle.a));
        // b already holds 7 and the action must still trigger, so the gate is not read from the
        // player who receives the change.
        battle.b->setProperty("rage-value", c.current);
        // Only the fire group advances the count, and one match is enough by default, but the
        // water gems still enter the total of 5.
        board.destroyed({board.group("fire", 3), board.group("water", 2)}, true);
        EXPECT_EQ(battle.b->getProperty("rage-value"), c.after);
        action->clean();
    }
}

TEST(SetPlayerPropertyByMatchesTest, DividingByZeroKeepsTheProperty) {
    ActionBattleFixture battle;
    MatchCounting board(battle);
    auto action = std::make_shared<SetPlayerPropertyByMatches>(
        json(R"({"type": "fire", "playerPropertyName": "rage-value", "playerPropertyValue": 0,
                 "playerPropertyOperator": "divide", "targetOfProperty": "opponent"})"),
        battle.minigamePtr());
    action->execute({}, registration(battle.a));
    board.destroyed({board.group("fire", 3)}, true);
    // b had no property yet, so a plain 0 / 0 would give NaN, which equals nothing and would fail
    // this check.
    EXPECT_EQ(battle.b->getProperty("rage-value"), 0);
    battle.b->setProperty("rage-value", 4);
    // The same with a value held: 4 / 0 would be infinite, and the expected result is an unchanged
    // 4.
    board.destroyed({board.group("fire", 3)}, true);
    EXPECT_EQ(battle.b->getProperty("rage-value"), 4);
    action->clean();
}

TEST(SetPlayerPropertyByMatchesTest, ExecuteLogsTheSidesAndPlayers) {
    ActionBattleFixture battle;
    auto action = std::make_shared<SetPlayerPropertyByMatches>(json(R"({"target": "opponent"})"), battle.minigamePtr());
    action->execute({}, registration(battle.a));
    EXPECT_TRUE(battle.battle.log.anywhereContains("opponent:hero"));
    // With "target" set to "opponent" the roles split: the registered player a is logged as the
    // target and b as the owner. The id follows the word directly, with no separator.
    EXPECT_TRUE(battle.battle.log.anywhereContains("OWNER" + battle.b->id()));
    EXPECT_TRUE(battle.battle.log.anywhereContains("TARGET" + battle.a->id()));
    action->clean();
}

}  // namespace
}  // namespace vortalis::test
