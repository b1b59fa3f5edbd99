/*
 * Exercises the actions that dispel abilities, clear properties or re-arm auras, each against a
 * small battle built fresh for the test. Abilities are built from JSON, filed in the battle's
 * registry under one player, and then the action is executed. Results are read back from three
 * places: the registry, the players' properties and the record of skill action calls. Where that
 * record is compared as a whole list, it is cleared after the setup and before the action runs, so
 * that only calls caused by the action are left in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "minigames/common/abilities/AuraAbility.h"
#include "minigames/common/actions/RemoveAllControlSkills.h"
#include "minigames/common/actions/RemoveEffect.h"
#include "minigames/common/actions/ResetAuraConditionCounter.h"
#include "minigames/consts/ModifierTypes.h"
#include "tests/support/ActionBattleFixture.h"

namespace vortalis::test {
namespace {

// An ability with limits (so the registry files it) and the effect style given; its one
// recorded action is named after the ability.
std::shared_ptr<ActiveAbility> styled(ActionBattleFixture& battle, const std::string& name, const std::string& style,
                                      std::string useType = "offensive", bool delayed = false) {
    // The style is pasted in as raw JSON, so it has to be a complete object; an empty string
    // leaves the effectStyle key out. The delayed flag only adds the trigger to the entry, and the
    // tests file such an ability themselves through addDelayedAbility.
    const std::string entry = R"({"limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}, "actions": [{"actionName": ")" +
                              name + "\"}]" + (style.empty() ? "" : R"(, "effectStyle": )" + style) +
                              (delayed ? R"(, "trigger": "TRIGGER_DELAYED", "triggerParams": {"triggerLimitType": "LIMIT_TURNS", "triggerLimitValue": 3})" : "") +
                              "}";
    // battle.a is passed for every ability, even for those later filed under battle.b. Which
    // player an ability counts for in these tests is settled by the registry call, not here.
    return battle.battle.ability(entry, battle.a, "skill-" + name, std::move(useType));
}

bool holds(ActionBattleFixture& battle, const PlayerPtr& player, const AbilityPtr& ability) {
    return battle.battle.holds(player, ability);
}

// Looks through the player's delayed lists of every kind and compares shared pointers, so only the
// very object that was filed is found, not another one built from the same entry.
bool waits(ActionBattleFixture& battle, const PlayerPtr& player, const AbilityPtr& ability) {
    for (auto& [kind, list] : battle.registry().getDataForPlayer(player.get())->delayedAbilities())
        if (std::find(list.begin(), list.end(), ability) != list.end()) return true;
    return false;
}

// Which of a curse, poison, frost and heat survive, and which styled abilities stay.
struct DispelCase {
    const char* name;
    const char* params;
    bool onEnemy;
    double curse, poison, frozen, heat;
    bool keepsNegativeBoard, keepsNegativeHero, keepsPositiveBoard, keepsWaitingNegative;
};

// Both players start with curse 2, poison 2, frost 1 and heat 2, so an expected 0 means cleared
// and any other number means untouched. Curse and frost go with a negative dispel, poison and heat
// with a positive one. An effectTarget of "board" leaves all four alone, and an effectType of
// "any" still clears only the negative pair, so poison and heat stay at 2.
const DispelCase kDispelCases[] = {
    {"the defaults clear the enemy's negative properties and no ability", "{}", true, 0, 2, 0, 2, true, true, true, true},
    {"negative on any target", R"({"target": "opponent", "effectType": "negative", "effectTarget": "any"})", true, 0, 2, 0,
     2, false, false, true, false},
    {"a board target leaves the properties", R"({"effectType": "negative", "effectTarget": "board"})", true, 2, 2, 1, 2,
     false, true, true, false},
    {"any type on the board", R"({"effectType": "any", "effectTarget": "board"})", true, 2, 2, 1, 2, false, true, false,
     false},
    {"any and any", R"({"effectType": "any", "effectTarget": "any"})", true, 0, 2, 0, 2, false, false, false, false},
    {"positive clears to the neutral value", R"({"target": "player", "effectType": "positive"})", false, 2, 0, 1, 0, true,
     true, true, true},
};

TEST(RemoveEffectTest, ClearsPropertiesOfOneSignAndRemovesMatchingAbilities) {
    for (const DispelCase& c : kDispelCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        const PlayerPtr& dispelled = c.onEnemy ? battle.b : battle.a;
        // Both sides get the same values, so a dispel that hit the wrong player would show in the
        // spared player's curse below.
        for (const PlayerPtr& player : {battle.a, battle.b}) {
            player->setProperty("curse-value", 2);
            player->setProperty("blade-poison-value", 2);
            player->setProperty("frozen-value", 1);
            player->setProperty("heat-value", 2);
        }
        auto negativeBoard = styled(battle, "NegBoard", R"({"effectType": "negative", "effectTarget": "board"})");
        auto negativeHero = styled(battle, "NegHero", R"({"effectType": "negative", "effectTarget": "hero"})");
        auto positiveBoard = styled(battle, "PosBoard", R"({"effectType": "positive", "effectTarget": "board"})");
        auto unstyled = styled(battle, "Plain", "");
        // Shares its style with NegBoard and differs in being delayed. The first and last flags of
        // each table row therefore agree: a waiting ability is matched by the same rule as a
        // running one.
        auto waiting = styled(battle, "Waiting", R"({"effectType": "negative", "effectTarget": "board"})", "offensive", true);
        for (const auto& ability : {negativeBoard, negativeHero, positiveBoard, unstyled})
            battle.registry().addLimitedAbility(ability, dispelled);
        battle.registry().addDelayedAbility(waiting, dispelled);

        RemoveEffect dispel(json(c.params), battle.minigamePtr());
        dispel.execute({}, engine::Value());

        EXPECT_EQ(dispelled->getProperty("curse-value"), c.curse);
        EXPECT_EQ(dispelled->getProperty("blade-poison-value"), c.poison);
        EXPECT_EQ(dispelled->getProperty("frozen-value"), c.frozen);
        EXPECT_EQ(dispelled->getProperty("heat-value"), c.heat);
        const PlayerPtr& spared = c.onEnemy ? battle.a : battle.b;
        EXPECT_EQ(spared->getProperty("curse-value"), 2);
        EXPECT_EQ(holds(battle, dispelled, negativeBoard), c.keepsNegativeBoard);
        EXPECT_EQ(holds(battle, dispelled, negativeHero), c.keepsNegativeHero);
        EXPECT_EQ(holds(battle, dispelled, positiveBoard), c.keepsPositiveBoard);
        EXPECT_TRUE(holds(battle, dispelled, unstyled)) << "an ability without a style is out of reach";
        EXPECT_EQ(waits(battle, dispelled, waiting), c.keepsWaitingNegative);
        // Asked after the dispel has done its work, so the answer does not depend on something
        // being left to remove.
        EXPECT_TRUE(dispel.isUseful());
    }
}

TEST(RemoveEffectTest, RunningAbilitiesEndSafelyAndWaitingOnesAreOnlyDropped) {
    ActionBattleFixture battle;
    auto running = styled(battle, "Running", R"({"effectType": "negative", "effectTarget": "board"})");
    auto waiting = styled(battle, "Waiting", R"({"effectType": "negative", "effectTarget": "board"})", "offensive", true);
    battle.registry().addLimitedAbility(running, battle.b);
    battle.registry().addDelayedAbility(waiting, battle.b);
    battle.battle.actions.clearCalls();
    RemoveEffect(json(R"({"effectType": "negative", "effectTarget": "any"})"), battle.minigamePtr())
        .execute({}, engine::Value());
    // Comparing the whole list shows that the waiting ability got no remove call of its own. The
    // assertion also ends the test before calls()[0] could be read from an empty record.
    ASSERT_EQ(callNames(battle.battle.actions.calls()), std::vector<std::string>{"Running.remove"});
    EXPECT_TRUE(battle.battle.actions.calls()[0].safeRemove);
    EXPECT_FALSE(waits(battle, battle.b, waiting));
}

TEST(RemoveEffectTest, APositiveDispelLeavesTheMatchCountingPropertyAtZero) {
    // The lowest bound of an unbounded property would show an icon and stop the match counting
    // skills for good.
    ActionBattleFixture battle;
    // Only the poison is given a value, so the heat-value found at the end can come from nothing
    // but the dispel.
    battle.a->setProperty("blade-poison-value", 1);
    RemoveEffect(json(R"({"target": "player", "effectType": "positive"})"), battle.minigamePtr())
        .execute({}, engine::Value());
    EXPECT_EQ(battle.a->getProperty("blade-poison-value"), 0);
    EXPECT_TRUE(battle.a->hasProperty("heat-value")) << "set even when never held";
}

// The params name no target, which means the enemy, and here there is none. The empty property
// list shows that the dispel does not fall back to the acting player and does not write neutral
// values there either.
TEST(RemoveEffectTest, ABattleWithoutAnEnemyChangesNothing) {
    ActionBattleFixture battle(true);
    RemoveEffect(json(R"({"effectType": "any", "effectTarget": "any"})"), battle.minigamePtr()).execute({}, engine::Value());
    EXPECT_TRUE(battle.a->getPropertyNames().empty());
}

TEST(RemoveAllControlSkillsTest, RemovesTheOpponentsControlAbilities) {
    ActionBattleFixture battle;
    // Built before any ability is filed, yet isUseful() answers false, then true, then false again
    // below, so it has to look at the registry on each call instead of keeping what it saw at
    // construction.
    RemoveAllControlSkills action(engine::Value(), battle.minigamePtr());
    auto offensive = styled(battle, "Strike", "", "offensive");
    battle.registry().addLimitedAbility(offensive, battle.b);
    EXPECT_FALSE(action.isUseful());
    auto control = styled(battle, "Stun", "", "control");
    auto secondControl = styled(battle, "Freeze", "", "control");
    auto ownControl = styled(battle, "OwnStun", "", "control");
    battle.registry().addLimitedAbility(control, battle.b);
    battle.registry().addLimitedAbility(secondControl, battle.b);
    battle.registry().addLimitedAbility(ownControl, battle.a);
    EXPECT_TRUE(action.isUseful());
    battle.battle.actions.clearCalls();

    action.execute({}, engine::Value());
    // The abilities go in the order they were filed, Stun before Freeze, and their actions are
    // removed with safeRemove false, where RemoveEffect passes true.
    EXPECT_EQ(callNames(battle.battle.actions.calls()), (std::vector<std::string>{"Stun.remove", "Freeze.remove"}));
    EXPECT_FALSE(battle.battle.actions.calls()[0].safeRemove);
    EXPECT_FALSE(holds(battle, battle.b, control));
    EXPECT_FALSE(holds(battle, battle.b, secondControl));
    EXPECT_TRUE(holds(battle, battle.b, offensive));
    EXPECT_TRUE(holds(battle, battle.a, ownControl));
    // OwnStun is still filed under A at this point, so the false answer shows that only the
    // opponent's control abilities count.
    EXPECT_FALSE(action.isUseful());

    // A handed owner turns the sides round.
    action.execute({}, engine::Value::object({{"owner", engine::Value::native(battle.b)}}));
    EXPECT_FALSE(holds(battle, battle.a, ownControl));
}

// With a conditionCounter of 2 the aura fires for two matches and is then spent: three matches
// give 2 runs of Tide. A reset during B's turn changes nothing, so a fourth match leaves the total
// at 2. After a reset in A's own turn, three more matches add 2 runs and the total is 4.
TEST(ResetAuraConditionCounterTest, LetsTheCurrentPlayersAurasFireAgain) {
    ActionBattleFixture battle;
    auto description = describe(R"({"typeId": "aura-tide", "behavior_list": {"Aura": {"outcomeData": [
        {"condition": [{"conditionName": "CONDITION_BLOCKS_MATCHED", "conditionCounter": 2,
                        "conditionParams": {"type": "water"}}],
         "modifiers": [{"operator": "+", "param": 1}], "actions": [{"actionName": "Tide"}]}]}}})");
    auto aura = std::make_shared<AuraAbility>(description, battle.minigamePtr(), 0);
    battle.registry().addPassiveAbility(aura, battle.a);
    const auto matched = [&] {
        return battle.registry().updateModifiers(battle.a, ModifierTypes::CONDITION_BLOCKS_MATCHED, -1,
                                                 std::vector<std::string>{"water", "water", "water"});
    };
    // The record is not cleared in this test, so this is a running total. Filtering on "execute"
    // keeps other calls recorded for Tide out of the count.
    const auto tides = [&] {
        return std::count_if(battle.battle.actions.calls().begin(), battle.battle.actions.calls().end(),
                             [](const SkillActionCall& call) { return call.action == "Tide" && call.call == "execute"; });
    };
    matched();
    matched();
    matched();
    EXPECT_EQ(tides(), 2);

    ResetAuraConditionCounter reset(engine::Value(), battle.minigamePtr());
    // Each pass hands the turn over. The reset works on the player whose turn it is, which is why
    // the same object has no effect on A's aura here and re-arms it after the next pass.
    battle.pass();
    reset.execute({}, engine::Value());  // B's turn: A's aura stays spent
    matched();
    EXPECT_EQ(tides(), 2);
    battle.pass();
    reset.execute({}, engine::Value());
    matched();
    matched();
    matched();
    EXPECT_EQ(tides(), 4);
    EXPECT_TRUE(reset.isUseful());
}

}  // namespace
}  // namespace vortalis::test
