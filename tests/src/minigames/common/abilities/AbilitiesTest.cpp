/*
 * Checks how active, passive and aura abilities turn a JSON skill entry into readable state and
 * into calls on their actions. Active abilities are created from one entry, while passives and
 * auras take a whole skill or aura plus an index that picks one record from its outcome list.
 * Effects are observed through the fixture's action factory, which keeps an ordered record such as
 * "A.execute", so both the choice of calls and their order are pinned. That record is shared by
 * the abilities built in a test, so it is cleared wherever a later step has to be read on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/abilities/AuraAbility.h"
#include "minigames/common/abilities/PassiveAbility.h"
#include "minigames/players/Player.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SkillActionTesting.h"

namespace vortalis {
namespace {

using test::callNames;
using test::json;

// The type id is fixed to "skill-test", which the log check in ActiveReadsItsEntry expects to
// find. An entry that names no use type of its own still gets "offensive" from the default
// argument.
std::shared_ptr<ActiveAbility> active(std::string_view entry, std::string useType = "offensive") {
    return ActiveAbility::create("skill-test", std::move(useType), nullptr, json(entry));
}

// The outcome text is spliced in unquoted, so it must itself be a valid JSON array: "[{}]" becomes
// {"useType": "passive", "outcome": [{}]}.
SkillBehavior passiveSkill(std::string_view outcome) {
    return SkillBehavior(json(std::string(R"({"useType": "passive", "outcome": )") + std::string(outcome) + "}"),
                         "skill-passive");
}

// GoogleTest builds a new fixture for each test, so neither log lines nor recorded calls carry
// over. Members are destroyed in reverse order, which keeps the log capture alive until the
// factory is gone.
class Abilities : public ::testing::Test {
protected:
    test::LogCapture log;
    // The arrow reaches the factory's settings (unknownNames, setups), while the dot reads and
    // clears the recorded calls. Settings have to be in place before an ability is built, because
    // its actions are created at that point.
    test::ScopedSkillActionFactory factory;
};

TEST_F(Abilities, ActiveReadsItsEntry) {
    factory->unknownNames.insert("NoSuchAction");
    auto ability = active(R"({
        "condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "offensive"}}],
        "actions": [{"actionName": "DealDamage", "sound": "zap"}, {"actionName": "NoSuchAction", "sound": "lost"},
                    {"actionName": "Heal"}],
        "modifiers": [{"operator": "*", "param": -0.5}],
        "trigger": "TRIGGER_DELAYED",
        "triggerParams": {"triggerLimitType": "LIMIT_TURNS", "triggerLimitValue": 2},
        "target": "opponent", "propertyTarget": "opponent",
        "castSound": "cast", "removeSound": "gone",
        "limits": {"limitType": "LIMIT_TURNS", "limitValue": 3, "suspend": true, "reverseSuspend": true},
        "immune": {"type": ["control"]}, "block": {"type": ["ultimate"]},
        "updateType": "UPDATE_TURNS", "effectStyle": {"effectType": "negative", "effectTarget": "board"},
        "iconData": {"assetId": "icon"}})");

    // An ASSERT, since the next checks index into the list. Three actions are described and one
    // name is refused, leaving two.
    ASSERT_EQ(ability->actions().size(), 2u) << "the unknown action is left out";
    EXPECT_TRUE(log.anywhereContains("Can't create action with name: NoSuchAction"));
    EXPECT_EQ(ability->actions()[0]->parentAbility(), ability);
    // Sounds are gathered only from actions that were created: "lost" goes with the refused action
    // and Heal names none.
    EXPECT_EQ(*ability->specialSounds(), (std::vector<std::string>{"zap"}));
    EXPECT_EQ(ability->triggerType(), "TRIGGER_DELAYED");
    EXPECT_EQ(ability->triggerLimitType(), "LIMIT_TURNS");
    EXPECT_EQ(ability->triggerLimitValue(), 2);
    // The entry's "target" sets outcomeTarget only; triggerTarget stays at "player" even though
    // the entry says "opponent".
    EXPECT_EQ(ability->triggerTarget(), "player");
    EXPECT_EQ(ability->outcomeTarget(), "opponent");
    EXPECT_EQ(ability->propertyTarget(), "opponent");
    EXPECT_EQ(ability->castSound(), "cast");
    EXPECT_FALSE(ability->triggerSound());
    EXPECT_EQ(ability->removeSound(), "gone");
    // The entry gives limits as a single object rather than an array, and it is read as a list of
    // one.
    ASSERT_EQ(ability->limits().size(), 1u);
    EXPECT_EQ(ability->limits()[0].limitValue(), 3);
    EXPECT_TRUE(ability->suspend());
    EXPECT_TRUE(ability->checkImmunity("control"));
    // Immunity and blocking keep separate type lists, so "ultimate" under block does not count as
    // an immunity.
    EXPECT_FALSE(ability->checkImmunity("ultimate"));
    EXPECT_TRUE(ability->checkBlock("ultimate"));
    EXPECT_EQ(ability->updateType(), "UPDATE_TURNS");
    EXPECT_EQ(ability->effectType(), "negative");
    EXPECT_EQ(ability->effectTarget(), "board");
    EXPECT_TRUE(ability->iconData().isObject());
    EXPECT_TRUE(ability->hasDefensiveModifier());
    EXPECT_TRUE(ability->hasModifier("CONDITION_RECEIVE_DAMAGE"));
    EXPECT_TRUE(log.anywhereContains("typeId: skill-test actions: [DealDamage,Heal]"));
}

TEST_F(Abilities, ActiveDefaults) {
    auto ability = active("{}");
    EXPECT_EQ(ability->triggerType(), "TRIGGER_IMMEDIATE");
    // An active ability without a trigger limit reports -1, whereas a passive without one reports
    // 0.
    EXPECT_EQ(ability->triggerLimitValue(), -1);
    EXPECT_FALSE(ability->triggerLimitType());
    EXPECT_EQ(ability->outcomeTarget(), "player");
    EXPECT_EQ(ability->propertyTarget(), "player");
    EXPECT_EQ(ability->updateType(), "");
    EXPECT_FALSE(ability->suspend());
    EXPECT_FALSE(ability->checkImmunity("offensive"));
    EXPECT_FALSE(ability->checkBlock("offensive"));
    EXPECT_TRUE(ability->triggerConditions().isArray());
    EXPECT_FALSE(ability->hideIcon());
    EXPECT_FALSE(ability->isUseful());
}

struct SuspendCase {
    const char* name;
    const char* entry;
    std::vector<std::string> onSuspend;
    std::vector<std::string> onContinue;
};

// Where the flags are read depends on the shape of limits. An array takes them from the entry's
// own suspend record and ignores flags on its elements, a single object carries them itself, and
// with no limits the suspend record has no effect. The reverse flag swaps the two calls, so
// suspending gives A.continue and continuing gives A.suspend.
TEST_F(Abilities, SuspendFlagsFromTheLimitListOrTheSingleLimit) {
    const SuspendCase cases[] = {
        {"a list reads the entry's suspend record",
         R"({"actions": [{"actionName": "A"}], "limits": [{"limitType": "LIMIT_TURNS"}], "suspend": {"suspend": true}})",
         {"A.suspend"}, {"A.continue"}},
        {"reversed",
         R"({"actions": [{"actionName": "A"}], "limits": [{}], "suspend": {"suspend": true, "reverseSuspend": true}})",
         {"A.continue"}, {"A.suspend"}},
        {"a list ignores flags on its records",
         R"({"actions": [{"actionName": "A"}], "limits": [{"suspend": true}]})", {}, {}},
        {"a single record carries the flags", R"({"actions": [{"actionName": "A"}], "limits": {"suspend": true}})",
         {"A.suspend"}, {"A.continue"}},
        {"without limits never suspended", R"({"actions": [{"actionName": "A"}], "suspend": {"suspend": true}})", {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ability = active(c.entry);
        // Without this, the previous case's continue call would be counted as part of this case's
        // suspend.
        factory.clearCalls();
        ability->suspendEffect();
        EXPECT_EQ(callNames(factory.calls()), c.onSuspend);
        factory.clearCalls();
        ability->continueEffect();
        EXPECT_EQ(callNames(factory.calls()), c.onContinue);
    }
}

TEST_F(Abilities, ActiveUpdateFiresOnAMatchingConditionName) {
    auto unconditioned = active(R"({"actions": [{"actionName": "A"}, {"actionName": "B"}]})", "defensive");
    // With no conditions in the entry, an update of whatever name runs the actions, in entry
    // order.
    unconditioned->update(json(R"({"conditionName": "CONDITION_END_OF_TURN", "forceDamage": true})"));
    ASSERT_EQ(callNames(factory.calls()), (std::vector<std::string>{"A.execute", "B.execute"}));
    // Refers into the recorded calls, so it may be read only until the next clearCalls.
    const auto& data = factory.calls()[0].data;
    EXPECT_EQ(data.get("useType").toText(), "defensive");
    EXPECT_TRUE(data.get("forceDamage").toBoolean());
    // The key must be present even when its value is null, so presence and value are checked
    // separately.
    EXPECT_TRUE(data.has("actionParent"));
    EXPECT_TRUE(data.get("actionParent").isNull());

    auto conditioned = active(R"({"actions": [{"actionName": "C"}],
        "condition": [{"conditionName": "CONDITION_USE_ABILITY", "conditionParams": {"type": "nothing-raised"}}]})");
    factory.clearCalls();
    // The first update names another condition and must not execute the action; two updates
    // therefore yield a single C.execute.
    conditioned->update(json(R"({"conditionName": "CONDITION_END_OF_TURN"})"));
    conditioned->update(json(R"({"conditionName": "CONDITION_USE_ABILITY"})"));
    EXPECT_EQ(callNames(factory.calls()), (std::vector<std::string>{"C.activate", "C.execute"}))
        << "the condition's type is not looked at";
    // Index 1 is the execute call. The update carried no forceDamage, and the action sees it as
    // false.
    EXPECT_FALSE(factory.calls()[1].data.get("forceDamage").toBoolean());

    auto unnamed = active(R"({"actions": [{"actionName": "D"}], "condition": [{}]})");
    factory.clearCalls();
    unnamed->update(engine::Value());
    EXPECT_EQ(callNames(factory.calls()), (std::vector<std::string>{"D.execute"}))
        << "a nameless condition matches an update without a condition name";
}

TEST_F(Abilities, ActiveUsefulness) {
    // The setup runs for actions created under this name, so one useful action among idle ones is
    // enough to make the ability useful.
    factory->setups["Useful"] = [](test::RecordedSkillAction& action) { action.useful = true; };
    EXPECT_TRUE(active(R"({"actions": [{"actionName": "Idle"}, {"actionName": "Useful"}]})")->isUseful());
    EXPECT_TRUE(active(R"({"actions": [{"actionName": "Idle"}], "immune": {"type": []}})")->isUseful())
        << "an empty immune list makes it useful";
    // The empty list counts toward usefulness but still grants immunity to nothing.
    EXPECT_FALSE(active(R"({"immune": {"type": []}})")->checkImmunity("offensive"));
    EXPECT_TRUE(active(R"({"modifiers": [{"operator": "+", "param": 1}]})")->isUseful());
    // An immune record without a type list does not count, unlike the empty list above.
    EXPECT_FALSE(active(R"({"actions": [{"actionName": "Idle"}], "immune": {}})")->isUseful());
}

TEST_F(Abilities, ActiveDefensiveLookNeedsAReceiveDamageConditionAndALoweringModifier) {
    // A factor of 0.5 would shrink the damage, yet it does not qualify. The accepted cases have a
    // parameter below zero: -3 with "+" here, and -0.5 with "*" in ActiveReadsItsEntry.
    EXPECT_FALSE(active(R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
                           "modifiers": [{"operator": "*", "param": 0.5}]})")->hasDefensiveModifier());
    EXPECT_FALSE(active(R"({"condition": [{"conditionName": "CONDITION_HEAL"}],
                           "modifiers": [{"operator": "+", "param": -3}]})")->hasDefensiveModifier());
    // The deciding condition and the deciding modifier both come second, so looking only at the
    // first of each list would fail here.
    EXPECT_TRUE(active(R"({"condition": [{"conditionName": "CONDITION_HEAL"}, {"conditionName": "CONDITION_RECEIVE_DAMAGE"}],
                          "modifiers": [{"operator": "+", "param": 1}, {"operator": "+", "param": -3}]})")
                    ->hasDefensiveModifier());
}

TEST_F(Abilities, OnlyTheActiveAbilityKeepsAnOwner) {
    auto player = std::make_shared<Player>("A", "hero", 100);
    auto ability = active("{}");
    ability->setOwner(player);
    EXPECT_EQ(ability->owner(), player);
    PassiveAbility passive(passiveSkill("[{}]"), nullptr, 0);
    passive.setOwner(player);
    EXPECT_EQ(passive.owner(), nullptr);
    // The player is still alive at this point, so the null owner that follows comes from clean and
    // not from an expired reference.
    ability->clean();
    EXPECT_EQ(ability->owner(), nullptr);
    player.reset();
    auto orphan = active("{}");
    {
        // This is the only strong reference outside the ability; if the ability held one too, the
        // player would outlive the block and owner would not be null.
        auto shortLived = std::make_shared<Player>("B", "hero", 100);
        orphan->setOwner(shortLived);
    }
    EXPECT_EQ(orphan->owner(), nullptr) << "held weakly: the player owns its spells";
}

TEST_F(Abilities, ActiveRemoveAndClean) {
    auto ability = active(R"({"actions": [{"actionName": "A"}, {"actionName": "B"}]})");
    factory.clearCalls();
    // The second argument reaches each action as safeRemove.
    ability->remove(json(R"({"x": 1})"), true);
    ASSERT_EQ(callNames(factory.calls()), (std::vector<std::string>{"A.remove", "B.remove"}));
    EXPECT_TRUE(factory.calls()[0].safeRemove);
    ability->clean();
    // The actions are cleaned before the list is emptied, so the last recorded call belongs to the
    // last action.
    EXPECT_EQ(callNames(factory.calls()).back(), "B.clean");
    EXPECT_TRUE(ability->actions().empty());
    EXPECT_TRUE(ability->conditions().empty());
}

TEST_F(Abilities, AnActionRemovingItsAbilityMidUpdateLeavesTheWalkWhole) {
    // Declared ahead of the setup because the callback needs the finished ability, which exists
    // only after active returns. Capturing by reference lets it see the later assignment.
    std::shared_ptr<ActiveAbility> ability;
    factory->setups["Ender"] = [&](test::RecordedSkillAction& action) {
        action.onExecute = [&](const engine::Value&) { ability->clean(); };
    };
    ability = active(R"({"actions": [{"actionName": "Ender"}, {"actionName": "After"}]})");
    factory.clearCalls();
    ability->update(engine::Value());
    // Ender's execute calls clean, which cleans both actions and empties the ability's list while
    // update is still walking it. The walk then goes on to After, so update must keep the actions
    // alive independently of that list.
    EXPECT_EQ(callNames(factory.calls()),
              (std::vector<std::string>{"Ender.execute", "Ender.clean", "After.clean", "After.execute"}));
}

TEST_F(Abilities, PassiveRunsItsActionsWithTheDataAsGiven) {
    auto behavior = passiveSkill(R"([{}, {"trigger": "TRIGGER_DELAYED", "target": "opponent",
        "actions": [{"actionName": "A", "sound": "s"}, {"actionName": "B"}],
        "immune": {"type": ["offensive"]}, "block": {"type": ["offensive"]},
        "condition": [{"conditionName": "CONDITION_HEAL", "conditionCounter": 3}],
        "limits": [{"limitType": "LIMIT_TURNS"}], "suspend": {"suspend": true},
        "castSound": "c", "updateType": "UPDATE_TURNS", "effectStyle": {"effectType": "negative"}}])");
    // Index 1 picks the second outcome record; the empty record at index 0 is used further down to
    // show the defaults.
    PassiveAbility passive(behavior, nullptr, 1);
    EXPECT_EQ(passive.typeId(), "skill-passive");
    EXPECT_EQ(passive.abilityUseType(), "passive");
    EXPECT_EQ(passive.triggerType(), "TRIGGER_DELAYED");
    EXPECT_EQ(passive.outcomeTarget(), "opponent");
    // The record lists "offensive" under both immune and block, but a passive takes up neither.
    EXPECT_FALSE(passive.checkImmunity("offensive"));
    EXPECT_FALSE(passive.checkBlock("offensive"));
    EXPECT_TRUE(passive.isUseful());
    // Limits is an array here, so the flag comes from the record's own suspend object, as with
    // active abilities.
    EXPECT_TRUE(passive.suspend());
    EXPECT_FALSE(passive.castSound());
    EXPECT_EQ(passive.updateType(), "");
    EXPECT_FALSE(passive.effectType());
    EXPECT_EQ(passive.triggerLimitValue(), 0);
    // The list exists but stays empty although action A names a sound; an aura has no list at all.
    EXPECT_TRUE(passive.specialSounds() && passive.specialSounds()->empty());
    ASSERT_EQ(passive.conditions().size(), 1u);
    EXPECT_EQ(passive.conditions()[0].maxConditionCounter, 0) << "passive conditions are never counted";
    ASSERT_EQ(passive.actions().size(), 2u);
    EXPECT_EQ(passive.actions()[0]->parentAbility(), nullptr);

    auto data = json(R"({"target": "whoever"})");
    passive.update(data);
    ASSERT_EQ(callNames(factory.calls()), (std::vector<std::string>{"A.execute", "B.execute"}));
    // A passive hands the update value on unchanged, where an active ability gives its actions
    // data with useType and actionParent in it.
    EXPECT_TRUE(factory.calls()[0].data.strictEquals(data));

    factory.clearCalls();
    passive.remove(engine::Value(), true);
    EXPECT_TRUE(factory.calls().empty()) << "removing a passive ends nothing";

    PassiveAbility first(behavior, nullptr, 0);
    EXPECT_EQ(first.triggerType(), "TRIGGER_IMMEDIATE");
    EXPECT_FALSE(first.suspend());
}

TEST_F(Abilities, AuraCountsConditionsAndNeverActsOnItsOwn) {
    auto aura = test::describe(R"({"typeId": "aura-frost", "behavior_list": {"Aura": {"outcomeData": [
        {"trigger": "TRIGGER_DELAYED", "target": "opponent", "hide": true,
         "condition": [{"conditionName": "CONDITION_BLOCKS_MATCHED", "conditionCounter": 2,
                        "conditionParams": {"type": "water"}}],
         "actions": [{"actionName": "A"}], "limits": {"suspend": true, "limitType": "LIMIT_TURNS"},
         "modifiers": [{"operator": "+", "param": 2}]}]}}})");
    AuraAbility ability(aura, nullptr, 0);
    EXPECT_EQ(ability.typeId(), "aura-frost");
    EXPECT_EQ(ability.abilityUseType(), "aura");
    // The aura's record asks for a delayed trigger, but the aura reports an immediate one, while
    // target and hide are taken from the same record.
    EXPECT_EQ(ability.triggerType(), "TRIGGER_IMMEDIATE");
    EXPECT_EQ(ability.outcomeTarget(), "opponent");
    EXPECT_TRUE(ability.hideIcon());
    // The limit itself is kept, as checked below, but its suspend flag is not taken up.
    EXPECT_FALSE(ability.suspend());
    EXPECT_FALSE(ability.isUseful());
    EXPECT_FALSE(ability.specialSounds());
    ASSERT_EQ(ability.conditions().size(), 1u);
    // An aura keeps the counter from its record, 2 here, whereas a passive given 3 reports 0.
    EXPECT_EQ(ability.conditions()[0].maxConditionCounter, 2);
    EXPECT_EQ(ability.limits().size(), 1u);
    EXPECT_EQ(ability.modifiers().size(), 1u);

    // The record is not cleared first, so the empty result covers construction as well as update,
    // suspend, continue and remove.
    ability.update(json(R"({"target": "x"})"));
    ability.suspendEffect();
    ability.continueEffect();
    ability.remove(engine::Value(), true);
    EXPECT_TRUE(factory.calls().empty());

    AuraAbility beyond(aura, nullptr, 5);
    EXPECT_TRUE(beyond.actions().empty()) << "an index past the list reads an empty entry";
    EXPECT_EQ(beyond.outcomeTarget(), "player");
}

}  // namespace
}  // namespace vortalis
