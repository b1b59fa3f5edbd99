/*
 * Puts abilities into the registry in every way a battle does, then moves turns, hits and modifier
 * passes along and checks when an effect counts, fires, pauses and ends. Abilities are built from
 * short JSON entries by AbilityBattleFixture, and their actions are recorded, so results are read
 * from the recorded calls, the holder's list or the log. Player A is on turn in a new fixture, and
 * nextTurn or pass hands over to the other side. Who owns an ability, who holds it and who is on
 * turn are three separate things here, and most counting rules depend on their combination.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/CustomEventDispatcher.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/AuraAbility.h"
#include "minigames/common/abilities/Skill.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/events/GameplayEvent.h"
#include "tests/support/AbilityBattleFixture.h"
#include "tests/support/CharacterAnimationDouble.h"

namespace vortalis {
namespace {

using test::AbilityBattleFixture;
using test::callNames;
using test::json;

// How many times the action of that name was executed so far.
int executions(const AbilityBattleFixture& battle, std::string_view action) {
    int count = 0;
    // An action also records calls such as remove, suspend and activate under the same name, so
    // the kind of call has to be compared too.
    for (const auto& call : battle.actions.calls())
        if (call.action == action && call.call == "execute") ++count;
    return count;
}

// Puts the ability into the player's active list as it stands, as a registered effect is.
void hold(AbilityBattleFixture& battle, const PlayerPtr& player, const AbilityPtr& ability) {
    // The list is written directly: no limit is entered, no icon is shown and no action runs. A
    // test can thus look at one rule without the side effects of a registration.
    battle.registry().getDataForPlayer(player.get())->activeAbilities().push_back(ability);
}

// ---- Limits -----------------------------------------------------------------------------

struct TurnLimitCase {
    const char* name;
    // The target inside the limit, which decides whose turns count. The ability's own target is
    // the opponent in both cases.
    const char* target;
    int endsAtTurnStart;  // 1: the first turn start after the cast (B's), 2: A's, ...
};

TEST(AbilitiesControllerLimits, TurnLimitsEndAtTheRightTurnStart) {
    // A casts a curse on B during A's turn; B holds it.
    const TurnLimitCase cases[] = {
        {"opponent: counted at the holder's own turn starts", "opponent", 3},
        {"player: counted at the other side's turn starts", "player", 4},
    };
    // The limit is 2 and B has the turn starts 1, 3 and 5. Counted at B's own starts, the second
    // one is number 3; counted at A's starts, 2 and 4, it is number 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityBattleFixture battle;
        auto curse = battle.ability(std::string(R"({"target": "opponent", "limits": {"limitType": "LIMIT_TURNS",
                                                   "limitValue": 2, "target": ")") + c.target + "\"}}",
                                    battle.a);
        battle.registry().addLimitedAbility(curse, battle.b);
        int endedAt = 0;
        // Six turn starts are enough for both cases. A curse that did not end would leave endedAt
        // at 0 and fail the comparison.
        for (int turn = 1; turn <= 6 && !endedAt; ++turn) {
            battle.nextTurn();
            if (!battle.holds(battle.b, curse)) endedAt = turn;
        }
        EXPECT_EQ(endedAt, c.endsAtTurnStart);
    }
}

TEST(AbilitiesControllerDefenseLook, TheHeroLooksDefendedWhileItHoldsAnAbilityThatCutsDamageTaken) {
    AbilityBattleFixture battle;
    auto view = std::make_shared<test::PlayerViewDouble>();
    battle.b->setView(view);
    // A multiply param is added to a factor that starts at 1, so -0.4 leaves 0.6 of the damage
    // while the 0.4 of the other entry makes it 1.4. The sign of the param is what tells a defence
    // from a weakness.
    const char* cut = R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
                         "modifiers": [{"operator": "*", "param": -0.4}],
                         "limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}})";
    const char* boost = R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
                           "modifiers": [{"operator": "*", "param": 0.4}],
                           "limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}})";
    auto weakness = battle.ability(boost, battle.a, "skill-weak");
    battle.registry().addLimitedAbility(weakness, battle.b);
    EXPECT_FALSE(view->defense) << "more damage taken is no defence";
    auto ward = battle.ability(cut, battle.b, "skill-ward");
    battle.registry().addLimitedAbility(ward, battle.b);
    EXPECT_TRUE(view->defense);
    // An ability on the same condition goes while the ward stays: the look has to follow from what
    // is still held and may not be switched off by just any removal.
    battle.registry().removeAbility(weakness, battle.b);
    EXPECT_TRUE(view->defense) << "the ward still holds";
    battle.registry().removeAbility(ward, battle.b);
    EXPECT_FALSE(view->defense);
}

TEST(AbilitiesControllerLimits, DamageIsCountedInWholeStepsByTheHolderRule) {
    AbilityBattleFixture battle;
    // The two limits differ in their target alone. B holds both and A is on turn, so the one with
    // target player counts B's hits now, while the one without a target waits for B's own turn.
    auto ward = battle.ability(R"({"limits": {"limitType": "LIMIT_DAMAGE", "limitValue": 10, "target": "player"}})", battle.a);
    auto idle = battle.ability(R"({"limits": {"limitType": "LIMIT_DAMAGE", "limitValue": 10}})", battle.a, "skill-y");
    battle.registry().addLimitedAbility(ward, battle.b);
    battle.registry().addLimitedAbility(idle, battle.b);
    int hits = 0;
    // The bound on hits ends the loop even if the limit were never reached.
    while (battle.holds(battle.b, ward) && hits < 10) {
        // The fraction of each hit is dropped before it is added: 2.5 counts as 2. Added up
        // unrounded, four hits would already make 10 and end the ward one hit early.
        battle.registry().updateLimits(AbilityNames::LIMIT_DAMAGE, battle.b, 2.5, std::vector<std::string>{"offensive"});
        ++hits;
    }
    EXPECT_EQ(hits, 5) << "2, 4, 6, 8, 10: the fifth hit ends it";
    EXPECT_TRUE(battle.holds(battle.b, idle)) << "with target opponent B's hits during A's turn do not count";
    EXPECT_EQ(idle->limits()[0].limitProgress(), 0);
}

TEST(AbilitiesControllerLimits, ALimitWithoutValueEndsAtTheFirstCountedEventEvenOfZero) {
    AbilityBattleFixture battle;
    auto shieldOnce = battle.ability(R"({"limits": {"limitType": "LIMIT_DAMAGE", "target": "player"}})", battle.a);
    battle.registry().addLimitedAbility(shieldOnce, battle.b);
    // An amount of 0 leaves the progress at 0, yet the ability ends. The log shows why: a limit
    // without a value is kept as -1, which a progress of 0 has already passed.
    battle.registry().updateLimits(AbilityNames::LIMIT_DAMAGE, battle.b, 0);
    EXPECT_FALSE(battle.holds(battle.b, shieldOnce));
    EXPECT_TRUE(battle.log.anywhereContains("Remove2 by: [ LIMIT_DAMAGE/0/-1 | null ]"));
}

TEST(AbilitiesControllerLimits, LimitsWithParamsCountMatchingEventsOnBothTurns) {
    AbilityBattleFixture battle;
    // Without params this limit would count on the holder's own turn only, as its target is the
    // default one. The params replace that rule: the type of the hit decides, whoever is on turn.
    auto strikes = battle.ability(R"({"limits": {"limitType": "LIMIT_STRIKES", "limitValue": 2,
                                               "limitParams": ["offensive"]}})", battle.a);
    // This limit has no value, so the first event counted would end it. Surviving four turn starts
    // below therefore proves that none of them was counted.
    auto turns = battle.ability(R"({"limits": {"limitType": "LIMIT_TURNS", "limitParams": ["offensive"]}})", battle.a,
                                "skill-turns");
    battle.registry().addLimitedAbility(strikes, battle.b);
    battle.registry().addLimitedAbility(turns, battle.b);
    battle.registry().updateLimits(AbilityNames::LIMIT_STRIKES, battle.b, 1, std::vector<std::string>{"defensive"});
    battle.registry().updateLimits(AbilityNames::LIMIT_STRIKES, battle.b, 1, std::vector<std::string>{"offensive"});
    EXPECT_EQ(strikes->limits()[0].limitProgress(), 1) << "a hit of another type is ignored";
    battle.pass();
    // One matching type among several is enough. This brings the progress from 1 to 2 and ends the
    // ability.
    battle.registry().updateLimits(AbilityNames::LIMIT_STRIKES, battle.b, 1,
                                   std::vector<std::string>{"board", "offensive"});
    EXPECT_FALSE(battle.holds(battle.b, strikes)) << "counted on the holder's own turn too";
    for (int turn = 0; turn < 4; ++turn) battle.nextTurn();
    EXPECT_TRUE(battle.holds(battle.b, turns)) << "turn starts carry no sub-types";
}

TEST(AbilitiesControllerLimits, RegisteringAgainRestartsTheLimitsAndKeepsOneEntryAndOneIcon) {
    AbilityBattleFixture battle;
    // Two limits of different kinds put the ability into two lists, and a second registration must
    // not double it in either of them.
    auto curse = battle.ability(R"({"iconData": {"assetId": "curseIcon", "target": "opponent"},
        "limits": [{"limitType": "LIMIT_TURNS", "limitValue": 3}, {"limitType": "LIMIT_MOVES", "limitValue": 5}]})",
                                battle.a, "skill-curse");
    battle.registry().addLimitedAbility(curse, battle.b);
    // B's turn start, which counts because B holds the curse and the limit has the default target.
    // Without this step the restart at 0 could not be told from a limit that had not moved.
    battle.nextTurn();
    ASSERT_EQ(curse->limits()[0].limitProgress(), 1);
    battle.registry().addLimitedAbility(curse, battle.b);
    EXPECT_EQ(curse->limits()[0].limitProgress(), 0);
    const auto& active = battle.registry().getActiveAbiliteisForPlayer(battle.b.get());
    EXPECT_EQ(std::count(active.begin(), active.end(), curse), 1);
    auto* data = battle.registry().getDataForPlayer(battle.b.get());
    EXPECT_EQ(data->getLimitedAbilites(AbilityNames::LIMIT_TURNS)->size(), 1u);
    EXPECT_EQ(data->getLimitedAbilites(AbilityNames::LIMIT_MOVES)->size(), 1u);
    // Icon keys begin with the letter of the side that shows them, followed by the ability's type.
    // The icon's target is seen from the owner A, so the opponent means B.
    EXPECT_TRUE(battle.b->hasAbilityIcon("Bskill-curse")) << "the icon shows on the owner's opponent";
    EXPECT_FALSE(battle.a->hasAbilityIcon("Askill-curse"));

    // One removal has to clear everything the registration set up: the active entry, the icon and
    // the place in each limit list, also for the kind that had not run out.
    battle.registry().removeAbility(curse, battle.b);
    EXPECT_FALSE(battle.b->hasAbilityIcon("Bskill-curse"));
    EXPECT_EQ(data->getLimitedAbilites(AbilityNames::LIMIT_MOVES)->size(), 0u);
}

TEST(AbilitiesControllerLimits, AnExpiredTimeLimitIsSentAndCountsTheSameOnThePeer) {
    AbilityBattleFixture acting;
    std::vector<double> sent;
    // Collects the value of each record that would travel to the other device.
    CustomEventDispatcher::instance().addEventListener(AbilitiesController::SEND_TIME_LIMIT, [&](engine::Event& event) {
        sent.push_back(event.data().get("value").toNumber());
    });
    const char* entry = R"({"limits": {"limitType": "LIMIT_TIME", "limitValue": 3}})";
    auto haste = acting.ability(entry, acting.a);
    acting.registry().addLimitedAbility(haste, acting.a);
    // Each call without an amount counts one second. Only the third reaches the limit, and a
    // single record with the full 3 is expected, not one for every second.
    for (int second = 0; second < 3; ++second) acting.registry().updateLimits(AbilityNames::LIMIT_TIME, acting.a);
    EXPECT_FALSE(acting.holds(acting.a, haste));
    ASSERT_EQ(sent, (std::vector<double>{3}));

    // The peer never counted seconds; the record's value ends the same ability there.
    auto mirrored = acting.ability(entry, acting.a, "skill-peer");
    acting.registry().addLimitedAbility(mirrored, acting.a);
    // The whole amount arrives in one call: the progress goes from 0 to 3 at once and ends the
    // ability, so both devices drop it on the same record.
    acting.registry().updateLimits(AbilityNames::LIMIT_TIME, acting.a, sent[0]);
    EXPECT_FALSE(acting.holds(acting.a, mirrored));
}

TEST(AbilitiesControllerLimits, KindsWithoutAListAreReportedAndTheRegistrationGoesOn) {
    AbilityBattleFixture battle;
    // The unknown kind stands first on purpose: the registration has to report it and still go on
    // to the turn limit and the active list.
    auto odd = battle.ability(R"({"limits": [{"limitType": "LIMIT_SOMETHING"}, {"limitType": "LIMIT_TURNS"}]})", battle.a);
    battle.registry().addLimitedAbility(odd, battle.a);
    EXPECT_TRUE(battle.log.anywhereContains("Limited ability list is not initialized for limitType: LIMIT_SOMETHING"));
    EXPECT_TRUE(battle.holds(battle.a, odd));
    battle.registry().updateLimits("LIMIT_SOMETHING", battle.a);
    // The entry has no triggerParams, so there is no kind to file it under; the log names the
    // missing kind as null.
    battle.registry().addDelayedAbility(battle.ability(R"({"trigger": "TRIGGER_DELAYED"})", battle.a), battle.a);
    EXPECT_TRUE(battle.log.anywhereContains("Delayed ability list is not initialized for triggerLimitType: null"));
    // No expectation follows these three calls. With no player they have nothing to update, and
    // the test asks only that they return.
    battle.registry().updateLimits(AbilityNames::LIMIT_TURNS, nullptr);
    battle.registry().updateTriggerLimits(AbilityNames::LIMIT_TURNS, nullptr);
    battle.registry().updateActiveAbilities(AbilityNames::UPDATE_TURNS, nullptr);
}

// ---- Triggers ---------------------------------------------------------------------------

TEST(AbilitiesControllerTriggers, AnEndOfTurnAbilityCastTwiceFiresOnceAsTheCastersAtTheNextTurnStart) {
    AbilityBattleFixture battle;
    auto late = battle.ability(R"({"trigger": "TRIGGER_END_OF_TURN", "actions": [{"actionName": "Late"}],
                                   "condition": [{"conditionName": "CONDITION_END_OF_TURN"}]})", battle.a);
    // Added twice before the turn ends, but the list keeps an ability once, so the expected count
    // below is 1 and not 2.
    battle.registry().addToActivateOnEndOfTurnList(late);
    battle.registry().addToActivateOnEndOfTurnList(late);
    EXPECT_EQ(executions(battle, "Late"), 0);
    battle.nextTurn();
    ASSERT_EQ(executions(battle, "Late"), 1);
    // B is on turn by now, but the action must still belong to A. Taking the current player at
    // this moment would turn the effect round.
    EXPECT_EQ(battle.actions.calls().back().data.get("actionParent").native<Player>(), battle.a)
        << "fired by the player whose turn just ended";
    // The list was emptied when it fired, so a further turn start finds nothing in it.
    battle.nextTurn();
    EXPECT_EQ(executions(battle, "Late"), 1);
}

TEST(AbilitiesControllerTriggers, ADelayedAbilityFiresWhenItsTriggerCountIsReached) {
    AbilityBattleFixture battle;
    auto delayed = battle.ability(R"({"trigger": "TRIGGER_DELAYED", "actions": [{"actionName": "Boom"}],
        "triggerParams": {"triggerLimitType": "LIMIT_TURNS", "triggerLimitValue": 2, "target": "player"}})", battle.a);
    battle.registry().addDelayedAbility(delayed, battle.a);
    std::vector<int> firedAfter;
    // A holds the ability and the trigger's target is player, so B's turn starts count: numbers 1,
    // 3 and 5. The count of 2 is reached at number 3.
    for (int turn = 1; turn <= 5; ++turn) {
        battle.nextTurn();
        firedAfter.push_back(executions(battle, "Boom"));
    }
    EXPECT_EQ(firedAfter, (std::vector<int>{0, 0, 1, 1, 1})) << "B's second turn start after the cast";
    // The entry leaves its list when it fires. That is why the count stays at 1 although B has
    // another turn start at number 5.
    EXPECT_TRUE(battle.registry().getDataForPlayer(battle.a.get())->getDelayedAbilites(AbilityNames::LIMIT_TURNS)->empty());
}

TEST(AbilitiesControllerTriggers, ADelayedAbilityCastTwiceSharesOneProgressAndEachEntryFiresOnce) {
    AbilityBattleFixture battle;
    auto delayed = battle.ability(R"({"trigger": "TRIGGER_DELAYED", "actions": [{"actionName": "Boom"}],
        "triggerParams": {"triggerLimitType": "LIMIT_STRIKES", "triggerLimitValue": 2}})", battle.a);
    // The list takes the same ability twice, unlike the end-of-turn list. Both entries point to
    // one object and therefore to one progress.
    battle.registry().addDelayedAbility(delayed, battle.a);
    battle.registry().addDelayedAbility(delayed, battle.a);
    battle.pass();  // A is hit while B acts
    // One hit visits both entries. The first raises the shared progress to 1, which is too little;
    // the second raises it to 2, fires and leaves the list.
    battle.registry().updateTriggerLimits(AbilityNames::LIMIT_STRIKES, battle.a);
    EXPECT_EQ(delayed->triggerProgress(), 2) << "one counter, advanced once per entry";
    EXPECT_EQ(executions(battle, "Boom"), 1) << "the second entry reached the count";
    // Just the first entry is left. The progress is already at the count, so this visit fires it
    // and the list is empty for the last hit.
    battle.registry().updateTriggerLimits(AbilityNames::LIMIT_STRIKES, battle.a);
    EXPECT_EQ(executions(battle, "Boom"), 2) << "the first entry fires at the next hit";
    battle.registry().updateTriggerLimits(AbilityNames::LIMIT_STRIKES, battle.a);
    EXPECT_EQ(executions(battle, "Boom"), 2) << "each entry fires once";
}

TEST(AbilitiesControllerTriggers, TriggerConditionsHoldWhenAnyHoldsForTheCurrentPlayer) {
    AbilityBattleFixture battle;
    // The two conditions are joined by or: a curse-value of at least 1 or a heat-value of exactly
    // 2 will do. Neither property is set at first, so the check begins as false.
    auto guarded = battle.ability(R"({"triggerCondition": [
        {"conditionName": "curse-value", "conditionParams": {"value": 1, "operator": ">="}},
        {"conditionName": "heat-value", "conditionParams": {"value": 2, "operator": "=="}}]})", battle.a);
    EXPECT_FALSE(battle.registry().checkTriggerConditions(*guarded));
    battle.a->setProperty("heat-value", 2);
    EXPECT_TRUE(battle.registry().checkTriggerConditions(*guarded));
    // Back to 0, so that B's curse-value is the one thing left that could satisfy a condition. A
    // is on turn, so it must not.
    battle.a->setProperty("heat-value", 0);
    battle.b->setProperty("curse-value", 3);
    EXPECT_FALSE(battle.registry().checkTriggerConditions(*guarded)) << "the current player's properties count";
    // An ability without trigger conditions passes: the list being empty does not count as none of
    // them holding.
    EXPECT_TRUE(battle.registry().checkTriggerConditions(*battle.ability("{}", battle.a)));
}

// ---- Updates, suspension, removal ---------------------------------------------------------

TEST(AbilitiesControllerUpdates, AnAbilityRemovedDuringAnUpdatePassIsNotRunAgain) {
    AbilityBattleFixture battle;
    // The %s is replaced by hand in make, which gives each ability an action and a type of its
    // own; the recorded names then tell the three apart.
    const char* entry = R"({"updateType": "UPDATE_OVER_TIME", "limits": {"limitType": "LIMIT_TURNS", "limitValue": 9},
                           "actions": [{"actionName": "%s"}]})";
    auto make = [&](const char* action) {
        std::string text(entry);
        text.replace(text.find("%s"), 2, action);
        return battle.ability(text, battle.a, std::string("skill-") + action);
    };
    auto first = make("Ender");
    auto second = make("Second");
    auto third = make("Third");
    for (const auto& ability : {first, second, third}) battle.registry().addLimitedAbility(ability, battle.a);
    // The first effect's last tick ends itself and the second one.
    std::dynamic_pointer_cast<test::RecordedSkillAction>(first->actions()[0])->onExecute = [&](const engine::Value&) {
        battle.registry().removeAbility(first, battle.a);
        battle.registry().removeAbility(second, battle.a);
    };
    // Drops what was recorded during registration, so that the list below holds the calls of the
    // update pass alone.
    battle.actions.clearCalls();
    battle.registry().updateActiveAbilities(AbilityNames::UPDATE_OVER_TIME, battle.a, json(R"({"forceDamage": true})"));
    // Second was in the list when the pass began but must not run after its removal. Third must
    // not be skipped either, though two entries before it have gone.
    EXPECT_EQ(callNames(battle.actions.calls()),
              (std::vector<std::string>{"Ender.execute", "Ender.remove", "Second.remove", "Third.execute"}));
    EXPECT_TRUE(battle.actions.calls().back().data.get("forceDamage").toBoolean());
}

TEST(AbilitiesControllerUpdates, SuspendedWhileTheHolderWaits) {
    AbilityBattleFixture battle;
    auto own = battle.ability(R"({"actions": [{"actionName": "Own"}], "limits": {"limitType": "LIMIT_TURNS",
                                  "limitValue": 9, "suspend": true}})", battle.a);
    // reverseSuspend exchanges the two states: this ability works while its holder waits and
    // pauses while its holder acts. The limit of 9 keeps both alive through the turns of the test.
    auto reversed = battle.ability(R"({"actions": [{"actionName": "Rev"}], "limits": {"limitType": "LIMIT_TURNS",
                                       "limitValue": 9, "suspend": true, "reverseSuspend": true}})", battle.a, "skill-r");
    battle.registry().addLimitedAbility(own, battle.a);
    battle.registry().addLimitedAbility(reversed, battle.a);
    battle.actions.clearCalls();
    battle.nextTurn();  // B acts, A waits
    EXPECT_EQ(callNames(battle.actions.calls()), (std::vector<std::string>{"Own.suspend", "Rev.continue"}));
    battle.actions.clearCalls();
    battle.nextTurn();
    EXPECT_EQ(callNames(battle.actions.calls()), (std::vector<std::string>{"Own.continue", "Rev.suspend"}));
}

TEST(AbilitiesControllerRemoval, RemovalUnlocksTheCastersSpellWhenItsEffectOnTheOpponentEnds) {
    AbilityBattleFixture battle;
    auto description = test::describe(R"({"typeId": "skill-curse", "behavior_list": {"Skill": {"useType": "control",
        "outcome": [{}], "cost": [{"type": "fire", "value": 3}]}}})");
    auto skill = std::make_shared<Skill>(description, "control", 0);
    // Owned by A and held by B, with a limit of one turn: B's first turn start ends it. Its use
    // type, control, is what links it to A's spell.
    auto curse = battle.ability(R"({"target": "opponent", "removeSound": "curseGone",
                                    "limits": {"limitType": "LIMIT_TURNS", "limitValue": 1}})", battle.a, "skill-curse",
                                "control");
    skill->abilities().push_back(curse);
    battle.a->initActiveSkills({skill});
    SpellPtr spell = battle.a->getSpellByType("control");
    ASSERT_TRUE(spell);
    // Locked by hand, since the ability is registered directly and no cast takes place that would
    // lock the spell.
    spell->lockSpell();
    battle.registry().addLimitedAbility(curse, battle.b);
    battle.nextTurn();
    EXPECT_FALSE(battle.holds(battle.b, curse));
    // The spell is looked for at the ability's owner, not at the holder it is removed from.
    // Searching with B would leave A's spell locked for good.
    EXPECT_FALSE(spell->isLocked());
}

TEST(AbilitiesControllerRemoval, RemoveAllEffectsEndsEveryEffectAndClosesOpenSelections) {
    AbilityBattleFixture battle;
    auto lasting = battle.ability(R"({"actions": [{"actionName": "L"}], "limits": {"limitType": "LIMIT_TURNS"}})", battle.a);
    battle.registry().addLimitedAbility(lasting, battle.b);
    // A counter shared by all node pointers, set as if two selections were open. It belongs to no
    // player, so clearing the players' effects alone would not bring it to 0.
    NodePointer::inProgress() = 2;
    battle.actions.clearCalls();
    battle.registry().removeAllEffects();
    EXPECT_EQ(callNames(battle.actions.calls()), (std::vector<std::string>{"L.remove"}));
    // The actions are told to stop, but the ability stays registered. Code that needs it out of
    // the lists has to use removeAbility.
    EXPECT_TRUE(battle.holds(battle.b, lasting)) << "the lists stay";
    EXPECT_EQ(NodePointer::inProgress(), 0);
}

// ---- Modifier pass ----------------------------------------------------------------------

struct FormulaCase {
    const char* name;
    std::vector<const char*> entries;  // abilities held by A
    double value;
    // Added to the factor together with the multiply params, so 0 changes nothing and -0.3 takes
    // away 30 percent.
    double baseMultiplier;
    double expected;
};

// The result is the value times a factor, plus a sum. The factor is 1 plus the base multiplier
// plus the params of * and /, and is held at 0 or above; the sum takes the params of + and -. So
// 100 with -0.5 and 10 gives 100 x 0.5 + 10 = 60. Two params of -0.7 would give -0.4, which
// becomes 0, and the added 4 remains. With / 2 and -400 it is 100 x 3 - 400 = -100.
TEST(AbilitiesControllerModifiers, TheFormula) {
    const FormulaCase cases[] = {
        {"multiply and add", {R"({"condition": [{"conditionName": "CONDITION_HEAL"}],
                                 "modifiers": [{"operator": "*", "param": -0.5}, {"operator": "+", "param": 10}]})"},
         100, 0, 60},
        {"the factor never drops below 0",
         {R"({"condition": [{"conditionName": "CONDITION_HEAL"}], "modifiers": [{"operator": "*", "param": -0.7}]})",
          R"({"condition": [{"conditionName": "CONDITION_HEAL"}], "modifiers": [{"operator": "*", "param": -0.7},
                                                                                 {"operator": "+", "param": 4}]})"},
         100, 0, 4},
        {"a reflect factor as base multiplier", {}, 100, -0.3, 70},
        {"an ability without conditions takes no part", {R"({"modifiers": [{"operator": "+", "param": 10}]})"}, 100, 0, 100},
        {"another condition name", {R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE"}],
                                        "modifiers": [{"operator": "+", "param": 10}]})"},
         100, 0, 100},
        {"a minus operator adds its own sign", {R"({"condition": [{"conditionName": "CONDITION_HEAL"}],
                                                  "modifiers": [{"operator": "-", "param": 5}]})"},
         100, 0, 105},
        {"no upper bound and negative results", {R"({"condition": [{"conditionName": "CONDITION_HEAL"}],
                                                   "modifiers": [{"operator": "/", "param": 2}, {"operator": "+", "param": -400}]})"},
         100, 0, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityBattleFixture battle;
        // Held without registration, so entries without limits take part and nothing but the
        // formula acts on the value.
        for (const char* entry : c.entries) hold(battle, battle.a, battle.ability(entry, battle.a));
        EXPECT_DOUBLE_EQ(battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_HEAL, c.value, std::nullopt,
                                                           c.baseMultiplier),
                         c.expected);
    }
}

TEST(AbilitiesControllerModifiers, ActionsRunWithTheFinalValueAndOnlyForImmediateAbilities) {
    AbilityBattleFixture battle;
    // Asks for the type fire and has no trigger, so it acts within the pass. Its 3 is added after
    // the multiplication, whichever ability comes first.
    auto immediate = battle.ability(R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE",
        "conditionParams": {"type": "fire"}}], "modifiers": [{"operator": "+", "param": 3}],
        "actions": [{"actionName": "Thorns"}]})", battle.a);
    // A delayed trigger does not keep its modifier out: the param of 1 doubles the value. Its
    // action, however, is activated and not executed in this pass.
    auto delayed = battle.ability(R"({"trigger": "TRIGGER_DELAYED", "condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
        "modifiers": [{"operator": "*", "param": 1}], "actions": [{"actionName": "Later"}],
        "limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}})", battle.a, "skill-later");
    hold(battle, battle.a, immediate);
    battle.registry().addLimitedAbility(delayed, battle.a);
    battle.actions.clearCalls();
    double result = battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_RECEIVE_DAMAGE, 10,
                                                      std::vector<std::string>{"offensive", "fire"});
    EXPECT_EQ(result, 23) << "10 x 2 + 3";
    ASSERT_EQ(callNames(battle.actions.calls()), (std::vector<std::string>{"Thorns.execute", "Later.activate"}));
    const auto& data = battle.actions.calls()[0].data;
    // The final 23, not the incoming 10. The action can only run after all modifiers have been
    // gathered, including those of abilities later in the list.
    EXPECT_EQ(data.get("value").toNumber(), 23);
    // The first of the two sub-types passed in; the second, fire, is the one that met the
    // condition.
    EXPECT_EQ(data.get("useType").toText(), "offensive");
    EXPECT_EQ(data.get("owner").native<Player>(), battle.a);
    EXPECT_TRUE(battle.log.anywhereContains("Modifiers, Value changed from: 10.00 to: 23.00 by multiply: 2.00 and add: 3.00"));

    battle.actions.clearCalls();
    // With water the added 3 drops out and the factor stays: 10 x 2 = 20.
    EXPECT_EQ(battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_RECEIVE_DAMAGE, 10,
                                                std::vector<std::string>{"water"}),
              20)
        << "the immediate ability asks for fire; the delayed one takes any type";
}

TEST(AbilitiesControllerModifiers, AnAuraConditionCounterRunsOutUntilItIsReset) {
    AbilityBattleFixture battle;
    // In the entry conditionCounter says how many times the condition may hold, here twice. After
    // that the aura is passed over: neither its modifier nor its action takes part.
    auto description = test::describe(R"({"typeId": "aura-tide", "behavior_list": {"Aura": {"outcomeData": [
        {"condition": [{"conditionName": "CONDITION_BLOCKS_MATCHED", "conditionCounter": 2,
                        "conditionParams": {"type": "water"}}],
         "modifiers": [{"operator": "+", "param": 1}], "actions": [{"actionName": "Tide"}]}]}}})");
    auto aura = std::make_shared<AuraAbility>(description, battle.minigame.get(), 0);
    battle.registry().addPassiveAbility(aura, battle.a);
    EXPECT_EQ(executions(battle, "Tide"), 0) << "an aura does nothing when it is added";
    auto matched = [&] {
        // The value of -1 makes the modifier visible: with the aura's 1 the result is 0, without
        // it -1. Three water gems in one call still count as one match.
        return battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_BLOCKS_MATCHED, -1,
                                                 std::vector<std::string>{"water", "water", "water"});
    };
    EXPECT_EQ(matched(), 0);
    EXPECT_EQ(matched(), 0);
    EXPECT_EQ(matched(), -1) << "the third match passes the aura over";
    EXPECT_EQ(executions(battle, "Tide"), 2);
    // A match of another type neither fires the aura nor gives it back its uses.
    battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_BLOCKS_MATCHED, -1,
                                      std::vector<std::string>{"fire"});
    for (auto& condition : aura->conditions()) condition.conditionCounter = 0;  // the reset action's effect
    // The cleared counter lets the condition hold again, and the action runs for the third time.
    EXPECT_EQ(matched(), 0);
    EXPECT_EQ(executions(battle, "Tide"), 3);
}

TEST(AbilitiesControllerModifiers, AnOpponentPropertyTargetReadsTheOtherPlayersLevel) {
    AbilityBattleFixture battle;
    // The list in playerPropertyParam is indexed by the level of the property: 0 gives 0, 1 gives
    // 10 and 2 gives 20.
    auto hex = battle.ability(R"({"propertyTarget": "opponent", "condition": [{"conditionName": "CONDITION_DEAL_DAMAGE"}],
        "modifiers": [{"operator": "+", "param": 1, "playerPropertyParam": {"curse-value": [0, 10, 20]}}]})", battle.a);
    hold(battle, battle.a, hex);
    // The levels differ so that the result names its source: A's own level would give 10, B's
    // gives 20. The incoming value is 0, so the result is the addition alone.
    battle.a->setProperty("curse-value", 1);
    battle.b->setProperty("curse-value", 2);
    EXPECT_EQ(battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_DEAL_DAMAGE, 0), 20);
    // B comes on turn while A still holds the ability. Were the opponent taken from the turn, A's
    // own level would now be read and the result would be 10.
    battle.pass();
    EXPECT_EQ(battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_DEAL_DAMAGE, 0), 20)
        << "the other player of the pair, whoever is on turn";
}

TEST(AbilitiesControllerModifiers, WithOnePlayerAnOpponentPropertyTargetTakesThePlainValue) {
    AbilityBattleFixture battle(true);
    auto hex = battle.ability(R"({"propertyTarget": "opponent", "condition": [{"conditionName": "CONDITION_HEAL"}],
        "modifiers": [{"operator": "+", "param": 1, "playerPropertyParam": {"curse-value": 9}}]})", battle.a);
    hold(battle, battle.a, hex);
    // A's own level is set to show that it is not used in place of the absent opponent's. The
    // plain param of 1 applies: 5 + 1 = 6.
    battle.a->setProperty("curse-value", 2);
    EXPECT_EQ(battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_HEAL, 5), 6);
}

// ---- Checks -----------------------------------------------------------------------------

TEST(AbilitiesControllerChecks, ImmunityAndBlockComeFromTheOpponentsAbilities) {
    AbilityBattleFixture battle;
    // Different use types for the two keys, so a mix-up of immunity and block would show in the
    // checks below.
    auto ward = battle.ability(R"({"immune": {"type": ["control"]}, "block": {"type": ["ultimate"]},
                                   "limits": {"limitType": "LIMIT_TURNS", "limitValue": 2}})", battle.b);
    battle.registry().addLimitedAbility(ward, battle.b);
    // The player passed in is the one who casts; the abilities searched are those of the other
    // side.
    EXPECT_TRUE(battle.registry().checkImmunity("control", battle.a));
    EXPECT_FALSE(battle.registry().checkImmunity("ultimate", battle.a));
    EXPECT_TRUE(battle.registry().checkBlock("ultimate", battle.a));
    EXPECT_FALSE(battle.registry().checkImmunity("control", battle.b)) << "a player's own ward does not shield its foe";

    AbilityBattleFixture solo(true);
    auto own = solo.ability(R"({"immune": {"type": ["control"]}})", solo.a);
    // The one player holds a ward that would match, so a true result would mean that the search
    // had fallen back on the caster's own abilities.
    hold(solo, solo.a, own);
    EXPECT_FALSE(solo.registry().checkImmunity("control", solo.a)) << "no current enemy";
}

// A's control spell with the abilities of the entries, built as the battle set-up builds it.
SpellPtr controlSpell(AbilityBattleFixture& battle, const std::vector<const char*>& entries) {
    auto description = test::describe(R"({"typeId": "skill-hex", "behavior_list": {"Skill": {"useType": "control",
        "outcome": [{}], "cost": [{"type": "fire", "value": 3}]}}})");
    auto skill = std::make_shared<Skill>(description, "control", 0);
    // Each ability gets the skill's type and its use type. The wards, the icon key and the
    // unlocking of the spell all go by these.
    for (const char* entry : entries) skill->abilities().push_back(battle.ability(entry, battle.a, "skill-hex", "control"));
    battle.a->initActiveSkills({skill});
    SpellPtr spell = battle.a->getSpellByType("control");
    // Full mana makes the cast possible at once, and gives the ward test a level from which a
    // spent spell can be told.
    spell->forceCharge();
    return spell;
}

TEST(AbilitiesControllerCasts, ACastCurseLastsOnTheOpponentAndFreesTheSpellWhenItEnds) {
    AbilityBattleFixture battle;
    SpellPtr spell = controlSpell(battle, {R"({"target": "opponent", "actions": [{"actionName": "Hex"}],
        "limits": {"limitType": "LIMIT_TURNS", "limitValue": 1}, "iconData": {"assetId": "hex"}})"});
    battle.a->castSpell(spell, true);
    EXPECT_EQ(executions(battle, "Hex"), 1);
    // The effect is filed with the target B although A cast it, so its turn limit runs on B's turn
    // starts.
    ASSERT_EQ(battle.registry().getActiveAbiliteisForPlayer(battle.b.get()).size(), 1u);
    // A spell whose effect still lasts stays locked, which keeps it from being cast again on top
    // of itself.
    EXPECT_TRUE(spell->isLocked());
    // Without a target in iconData the icon shows on the owner's side, unlike an icon with target
    // opponent, which shows on the other.
    EXPECT_TRUE(battle.a->hasAbilityIcon("Askill-hex"));
    // B's turn start reaches the limit of 1. The entry, the lock and the icon have to go together.
    battle.nextTurn();
    EXPECT_TRUE(battle.registry().getActiveAbiliteisForPlayer(battle.b.get()).empty());
    EXPECT_FALSE(spell->isLocked());
    EXPECT_FALSE(battle.a->hasAbilityIcon("Askill-hex"));
}

struct WardCase {
    const char* name;
    const char* ward;
    // Whether the mana is spent. It is kept apart from firing because an immune opponent lets the
    // cast be paid for, while a blocking one stops it before that.
    bool drained;
    bool fires;
};

TEST(AbilitiesControllerCasts, AnImmuneOrBlockingOpponentStopsTheCastsAbilities) {
    const WardCase cases[] = {
        {"immune: the mana goes, nothing fires", R"({"immune": {"type": ["control"]}})", true, false},
        {"blocked: nothing is spent and nothing fires", R"({"block": {"type": ["control"]}})", false, false},
        {"a ward against another use type lets it through", R"({"immune": {"type": ["offensive"]}})", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityBattleFixture battle;
        hold(battle, battle.b, battle.ability(c.ward, battle.b, "skill-ward"));
        SpellPtr spell = controlSpell(battle, {R"({"actions": [{"actionName": "Hex"}]})"});
        battle.a->castSpell(spell, true);
        EXPECT_EQ(executions(battle, "Hex"), c.fires ? 1 : 0);
        // Compared in both directions: mana at 0 is required where the case says drained and ruled
        // out where it does not.
        EXPECT_EQ(spell->mana()[0].currentValue() == 0, c.drained);
    }
}

// ---- End-of-turn lock -------------------------------------------------------------------

TEST(AbilitiesControllerLock, TheLastReleaseAnnouncesAndOpensGameplayForTheUser) {
    AbilityBattleFixture battle;
    int announced = 0;
    battle.registry().addEventListener(GameplayEvent::END_OFF_TURN_LOCK_OFF, [&] { ++announced; });
    // Locks are counted, not just set: gameplay closes with the first and may open again only when
    // as many releases have come.
    battle.registry().increaseEndOfTurnLock();
    EXPECT_TRUE(battle.minigame->gameplayLocked());
    battle.registry().increaseEndOfTurnLock();
    // From two locks to one: no announcement, and the board stays closed, because another effect
    // is still at work.
    battle.registry().decreaseEndOfTurnLock();
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(battle.minigame->gameplayLocked());
    EXPECT_TRUE(battle.registry().endOfTurnLock());
    battle.registry().decreaseEndOfTurnLock();
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(battle.registry().endOfTurnLock());
    EXPECT_FALSE(battle.minigame->gameplayLocked()) << "A, the local user, is on turn";

    // The count stays at 0 here instead of going to -1. A negative count would swallow the next
    // lock and leave the board open during an effect.
    battle.registry().decreaseEndOfTurnLock();
    EXPECT_EQ(announced, 2) << "a release without a lock still announces";
    EXPECT_EQ(battle.registry().endOfTurnLocksCount(), 0);

    // B becomes a computer player before the turn passes to it. The release then has two separate
    // results: the announcement goes out as before, but input stays closed because no local user
    // is on turn.
    battle.b->setUserControlled(false);
    battle.pass();
    battle.registry().increaseEndOfTurnLock();
    battle.registry().decreaseEndOfTurnLock();
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(battle.minigame->gameplayLocked()) << "the computer's turn stays closed to input";
}

}  // namespace
}  // namespace vortalis
