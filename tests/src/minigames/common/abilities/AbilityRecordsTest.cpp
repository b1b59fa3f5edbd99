/*
 * Checks the small value records behind abilities: conditions matched against a raised name,
 * limits that count progress, modifiers that pick a number by property level, and skills read from
 * descriptions. Each test builds its record from inline JSON and queries the object directly, so
 * no battle or resource store is needed. Tables of cases carry the rules with many variants, and
 * SCOPED_TRACE names the failing row. Much of the weight lies on defaults and on missing, empty or
 * malformed input, since records may leave out any key tested here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigames/common/abilities/AbilityCondition.h"
#include "minigames/common/abilities/AbilityLimit.h"
#include "minigames/common/abilities/AbilityModifier.h"
#include "minigames/common/abilities/Skill.h"
#include "tests/support/DescriptionTesting.h"

namespace vortalis {
namespace {

using test::json;

// The sub-types are optional, and the two empty forms differ: std::nullopt means no restriction at
// all, while an empty list is a restriction that no concrete type can meet.
struct ValidateCase {
    const char* name;
    const char* conditionType;
    const char* raised;
    SubTypes params;
    bool expected;
};

// The raised name has to match first, and then the condition's type is looked up in the raised
// sub-types. ANY as the condition's own type passes whatever the list holds, but it does not
// rescue a wrong name, as the last row shows.
TEST(AbilityCondition, ValidateAgainstRaisedNameAndSubTypes) {
    const ValidateCase cases[] = {
        {"no sub-types let any type pass", "defensive", "CONDITION_HEAL", std::nullopt, true},
        {"an empty list lets only ANY pass", "defensive", "CONDITION_HEAL", std::vector<std::string>{}, false},
        {"ANY passes an empty list", "ANY", "CONDITION_HEAL", std::vector<std::string>{}, true},
        {"the type must be among the sub-types", "defensive", "CONDITION_HEAL", std::vector<std::string>{"offensive"},
         false},
        {"a matching sub-type", "fire", "CONDITION_HEAL", std::vector<std::string>{"water", "fire"}, true},
        {"another name never passes", "ANY", "CONDITION_DEAL_DAMAGE", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AbilityCondition condition("CONDITION_HEAL", c.conditionType, 0);
        EXPECT_EQ(condition.validate(c.raised, c.params), c.expected);
    }
}

TEST(AbilityCondition, ReadsRecordsWithDefaultsAndTheAuraCounterBesideTheParams) {
    auto bare = AbilityCondition::fromRecord(json("{}"));
    EXPECT_EQ(bare.conditionName, "");
    EXPECT_EQ(bare.conditionType, "ANY");
    EXPECT_EQ(bare.conditionValue, 0);
    EXPECT_EQ(bare.maxConditionCounter, 0);

    // The two counters differ on purpose, 2 beside the params and 5 inside them, so the result
    // tells which was read. The value 7.9 must lose its fraction and become 7, not round to 8.
    auto record = json(R"({"conditionName": "CONDITION_HEAL", "conditionCounter": 2,
                           "conditionParams": {"type": "fire", "value": 7.9, "conditionCounter": 5}})");
    auto uncounted = AbilityCondition::fromRecord(record);
    EXPECT_EQ(uncounted.conditionType, "fire");
    EXPECT_EQ(uncounted.conditionValue, 7);
    EXPECT_EQ(uncounted.maxConditionCounter, 0);
    // Only with the second argument set is the outer counter taken as the maximum. The running
    // counter still starts at 0, so the 2 is a ceiling and not progress already made.
    auto counted = AbilityCondition::fromRecord(record, true);
    EXPECT_EQ(counted.maxConditionCounter, 2);
    EXPECT_EQ(counted.conditionCounter, 0);
    EXPECT_EQ(counted.toString(), "[CONDITION_HEAL:fire]");
}

TEST(AbilityLimit, DefaultsEndAtTheFirstCount) {
    AbilityLimit limit(json("{}"));
    EXPECT_FALSE(limit.limitType());
    EXPECT_FALSE(limit.limitParams());
    // With -1 as the default value, a progress of 0 already meets the limit, which is why the
    // first count ends it whatever its amount.
    EXPECT_EQ(limit.limitValue(), -1);
    EXPECT_EQ(limit.limitTarget(), "opponent");
    EXPECT_EQ(limit.limitProgress(), 0);
    limit.addProgress(0);
    EXPECT_TRUE(limit.reached()) << "a count of 0 (a hit fully taken by the shield) still ends it";
    EXPECT_EQ(limit.toString(), "[ null/0/-1 | null ]");
}

TEST(AbilityLimit, ProgressIsTruncatedAtEveryStep) {
    AbilityLimit limit(json(R"({"limitType": "LIMIT_DAMAGE", "limitValue": 10, "target": "player",
                                "limitParams": ["offensive", "fire"]})"));
    std::vector<int> seen;
    int hits = 0;
    while (!limit.reached()) {
        limit.addProgress(2.5);
        seen.push_back(limit.limitProgress());
        ++hits;
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 6, 8, 10}));
    EXPECT_EQ(hits, 5);
    EXPECT_EQ(limit.toString(), "[ LIMIT_DAMAGE/10/10 | offensive,fire ]");

    // Progress is put back to 0 first, so the saturated result comes from the one huge amount
    // alone. A plain cast of 1e300 to int would be undefined behaviour.
    limit.setLimitProgress(0);
    limit.addProgress(1e300);
    EXPECT_EQ(limit.limitProgress(), 2147483647) << "a huge amount saturates instead of wrapping";
}

// A lone record is treated as a list of one, and both JSON null and an undefined value give an
// empty list, so callers can loop over the result without checking the shape of the data.
TEST(AbilityLimit, OneRecordOrAList) {
    EXPECT_EQ(AbilityLimit::listFromData(json(R"({"limitType": "LIMIT_TURNS"})")).size(), 1u);
    EXPECT_EQ(AbilityLimit::listFromData(json(R"([{"limitType": "LIMIT_TURNS"}, {"limitType": "LIMIT_MOVES"}])")).size(),
              2u);
    EXPECT_TRUE(AbilityLimit::listFromData(json("null")).empty());
    EXPECT_TRUE(AbilityLimit::listFromData(engine::Value()).empty());
}

// The two flags are stored separately because an unknown or missing operator sets neither of them.
struct OperatorCase {
    const char* record;
    bool add;
    bool multiply;
};

TEST(AbilityModifier, TheOperatorOnlyChoosesTheSum) {
    const OperatorCase cases[] = {
        {R"({"operator": "+"})", true, false},  {R"({"operator": "%"})", true, false},
        {R"({"operator": "-"})", true, false},  {R"({"operator": "*"})", false, true},
        {R"({"operator": "/"})", false, true},  {R"({"operator": "x"})", false, false},
        {R"({})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        AbilityModifier modifier(json(c.record));
        EXPECT_EQ(modifier.isAddMidifier(), c.add);
        EXPECT_EQ(modifier.isMultiplyMidifier(), c.multiply);
    }
    // With no property names to walk there is no level to ask for, so the null level reader is
    // never called and the plain param comes back, 5 and not -5.
    EXPECT_EQ(AbilityModifier(json(R"({"operator": "-", "param": 5})")).getModifyValue({}, nullptr), 5)
        << "a minus modifier keeps its own sign";
}

struct LevelCase {
    const char* name;
    double curseLevel;
    double expected;
};

TEST(AbilityModifier, LevelTableByThePropertyLevel) {
    // The param of 99 appears nowhere in the table, so a result of 99 can only mean that the table
    // was skipped.
    AbilityModifier modifier(json(R"({"operator": "+", "param": 99, "playerPropertyParam": {"curse-value": [0, 10, 20]}})"));
    const LevelCase cases[] = {
        {"level 2", 2, 20},
        {"a level past the list takes the last", 7, 20},
        {"a fractional level is cut", 1.5, 10},
        {"a negative level takes the first", -3, 0},
        {"level 0 skips the table", 0, 99},
    };
    // heat-value comes first and has level 4, but the table has no entry for it, so the search has
    // to go on to curse-value.
    const std::vector<std::string> names{"heat-value", "curse-value"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, double> levels{{"heat-value", 4}, {"curse-value", c.curseLevel}};
        EXPECT_EQ(modifier.getModifyValue(names, [&](const std::string& n) { return levels[n]; }), c.expected);
    }
}

// The order of the names passed in decides, not the order of keys in the record. With heat-value
// first at level 1 the list [5, 6] gives 6; with curse-value first its plain 3 is returned
// although its level is 9.
TEST(AbilityModifier, FirstQualifyingPropertyInThePlayersOrderAndPlainEntries) {
    AbilityModifier modifier(json(R"({"param": 1, "playerPropertyParam": {"curse-value": 3, "heat-value": [5, 6]}})"));
    std::map<std::string, double> levels{{"curse-value", 9}, {"heat-value", 1}};
    auto levelOf = [&](const std::string& n) { return levels[n]; };
    EXPECT_EQ(modifier.getModifyValue({"heat-value", "curse-value"}, levelOf), 6);
    EXPECT_EQ(modifier.getModifyValue({"curse-value", "heat-value"}, levelOf), 3) << "a plain number at any level";
    // A property without an entry leaves the search empty-handed, so the param of 1 is the answer.
    EXPECT_EQ(modifier.getModifyValue({"frozen-value"}, levelOf), 1);
    EXPECT_EQ(AbilityModifier::levelTableValue(json("[]"), 3), 0) << "an empty list has a defined value";
}

TEST(Skill, ReferencesAndRecordsWithoutASkillBehaviour) {
    EXPECT_EQ(Skill::parseReference("skill-fire:0.5").typeId, "skill-fire");
    EXPECT_EQ(Skill::parseReference("skill-fire:0.5").preCharged, 0.5);
    // A reference without a charge, with nothing after the colon or with text that is no number
    // gives a charge of 0 instead of an error.
    EXPECT_EQ(Skill::parseReference("skill-fire").preCharged, 0);
    EXPECT_EQ(Skill::parseReference("skill-fire:").preCharged, 0);
    EXPECT_EQ(Skill::parseReference("skill-fire:x").preCharged, 0);

    // This description has an Aura behaviour but no Skill behaviour. Cost and dependency must
    // still be arrays, empty ones, so that code walking them needs no special case for auras.
    auto aura = test::describe(R"({"typeId": "aura-1", "behavior_list": {"Aura": {"outcomeData": [{}]}}})");
    Skill skill(aura, "aura", 0);
    EXPECT_EQ(skill.typeId(), "aura-1");
    EXPECT_EQ(skill.cost().size(), 0u);
    EXPECT_TRUE(skill.cost().isArray());
    EXPECT_TRUE(skill.dependency().isArray());

    auto spell = test::describe(R"({"typeId": "skill-1", "behavior_list": {"Skill": {"useType": "offensive",
        "cost": [{"type": "fire", "value": 8}], "outcomeDependency": [[], [0]], "outcome": [{}, {}]}}})");
    Skill offensive(spell, "offensive", 0.25);
    EXPECT_EQ(offensive.cost().size(), 1u);
    EXPECT_EQ(offensive.dependency().size(), 2u);
    EXPECT_EQ(offensive.preCharged(), 0.25);
}

}  // namespace
}  // namespace vortalis
