/*
 * Checks how an ability's demands on player properties are judged and how a property level changes
 * a value. Each test sets properties on the players of a battle fixture and passes the JSON record
 * together with player a, from whom the helper finds the opponent when the record asks for one.
 * The last test sets the helper beside AbilityModifier, because the two treat a property at level
 * 0 differently.
 */
#include <gtest/gtest.h>

#include "minigames/common/abilities/AbilityModifier.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "tests/support/AbilityBattleFixture.h"

namespace vortalis {
namespace {

using test::AbilityBattleFixture;
using test::json;

// The condition is kept as JSON text, so a row can also hold the text null, which stands for no
// condition and passes.
struct ConditionCase {
    const char* name;
    const char* condition;
    bool expected;
};

TEST(PlayerPropertyHelper, PlayerConditions) {
    AbilityBattleFixture battle;
    // Player a is passed in each row. Since a never gets a heat-value, the opponent row can hold
    // only if the 5 is read from b; read from a it would be 0.
    battle.a->setProperty("curse-value", 2);
    battle.b->setProperty("heat-value", 5);
    const ConditionCase cases[] = {
        {"no record", "null", true},
        {"at least", R"({"conditionName": "curse-value", "conditionParams": {"value": 2, "operator": ">="}})", true},
        {"greater", R"({"conditionName": "curse-value", "conditionParams": {"value": 2, "operator": ">"}})", false},
        {"equal", R"({"conditionName": "curse-value", "conditionParams": {"value": 2, "operator": "="}})", true},
        {"not equal", R"({"conditionName": "curse-value", "conditionParams": {"value": 2, "operator": "!="}})", false},
        {"a property never set reads 0",
         R"({"conditionName": "frozen-value", "conditionParams": {"value": 0, "operator": "<="}})", true},
        {"the opponent's property",
         R"({"conditionName": "heat-value", "conditionTarget": "opponent", "conditionParams": {"value": 5, "operator": "=="}})",
         true},
        {"no params cannot hold", R"({"conditionName": "curse-value"})", false},
        {"params that are no record cannot hold", R"({"conditionName": "curse-value", "conditionParams": 3})", false},
        {"a missing value compares as not a number",
         R"({"conditionName": "curse-value", "conditionParams": {"operator": ">="}})", false},
        {"not a number is unequal to everything",
         R"({"conditionName": "curse-value", "conditionParams": {"operator": "!="}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerPropertyHelper::checkPlayerCondition(json(c.condition), battle.a.get()), c.expected);
    }
}

// The comparison 3 against 1 would hold under > or >=, so the false result comes from the missing
// operator alone. The log line is checked too, since false by itself looks like an ordinary unmet
// condition.
TEST(PlayerPropertyHelper, AConditionWithoutOperatorIsFalseAndReported) {
    AbilityBattleFixture battle;
    battle.a->setProperty("curse-value", 3);
    EXPECT_FALSE(PlayerPropertyHelper::checkPlayerCondition(
        json(R"({"conditionName": "curse-value", "conditionParams": {"value": 1}})"), battle.a.get()));
    EXPECT_TRUE(battle.log.anywhereContains("Invalid comparator."));
}

TEST(PlayerPropertyHelper, AnOpponentConditionHoldsWithoutAnOpponent) {
    // The flag builds a battle without an opponent. A missing opponent counted as level 0 would
    // make 0 > 1 false, so the expected true shows that the comparison is passed over entirely.
    AbilityBattleFixture solo(true);
    EXPECT_TRUE(PlayerPropertyHelper::checkPlayerCondition(
        json(R"({"conditionName": "curse-value", "conditionTarget": "opponent",
                 "conditionParams": {"value": 1, "operator": ">"}})"),
        solo.a.get()));
}

TEST(PlayerPropertyHelper, ModifiedValuesTakeTheFirstPropertySetAndDoNotSkipLevelZero) {
    AbilityBattleFixture battle;
    const auto table = json(R"({"curse-value": [7, 10, 20], "heat-value": 30})");
    EXPECT_EQ(PlayerPropertyHelper::modyfiValue(4, battle.a.get(), table), 4) << "no property set";
    // Setting a property to 0 is not the same as never setting it: from here on curse-value counts
    // as present, and its level 0 selects index 0 of the list, the 7.
    battle.a->setProperty("curse-value", 0);
    battle.a->setProperty("heat-value", 1);
    EXPECT_EQ(PlayerPropertyHelper::modyfiValue(4, battle.a.get(), table), 7) << "level 0 picks the first entry";
    // The same table and the same player give another answer here: the modifier passes over
    // curse-value at level 0 and takes the plain 30 of heat-value. Swapping one helper for the
    // other would change results.
    AbilityModifier modifier(json(R"({"param": 4, "playerPropertyParam": {"curse-value": [7, 10, 20], "heat-value": 30}})"));
    EXPECT_EQ(modifier.getModifyValue(battle.a->getPropertyNames(),
                                      [&](const std::string& name) { return battle.a->getProperty(name); }),
              30)
        << "the modifier skips a property at level 0";
    // Without a table the base value of 4 comes back untouched, even though properties are set by
    // now.
    EXPECT_EQ(PlayerPropertyHelper::modyfiValue(4, battle.a.get(), json("null")), 4);
}

}  // namespace
}  // namespace vortalis
