/*
 * Exercises the lists of typed amounts that describe costs, rewards, requirements and exchange
 * rows. The tests parse small JSON texts and compare the text form of the resulting entries, so
 * one string shows amount, type and machine variable together. The list tests cover parsing,
 * merging, filtering and copying; the later ones cover what rewards add with time scaling and
 * requirements with comparators. Bad input is expected to be dropped or defaulted with a logged
 * line, which LogCapture makes visible.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "socialTemplate/resources/common/DynamicTypeValue.h"
#include "socialTemplate/resources/common/ExchangeData.h"
#include "socialTemplate/resources/common/Requirement.h"
#include "socialTemplate/resources/common/Reward.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "support/DescriptionTesting.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"

namespace Json = engine::Json;
using engine::Value;
using testing::ElementsAre;
using testing::IsEmpty;
using namespace vortalis;
using vortalis::test::json;
using vortalis::test::LogCapture;

namespace {

// Every field of every entry, so that a lost field shows.
std::vector<std::string> fields(const TypeValueList& list) {
    std::vector<std::string> out;
    for (const auto& e : list.list()) {
        // Unset optional fields print as a dash, so a missing condition name can be told from an
        // empty one.
        out.push_back(e->toString() + " ft=" + std::to_string(e->timeSkipCostFullTime()) +
                      " cond=" + e->timeSkipCostConditionName().value_or("-") +
                      " scalar=" + e->dynamicCostScalar().value_or("-"));
    }
    return out;
}

// One parse with its expected entries and log lines. An empty logged list is a check too: it
// demands that no error was written.
struct ListCase {
    const char* name;
    const char* data;
    const char* owner;
    std::vector<std::string> entries;
    std::vector<const char*> logged;
};

TEST(TypeValueList, BuildsEntriesFromData) {
    // A trailing star marks a variable of a state machine. "$quest1.kills*" carries its machine
    // and becomes quest1|kills, while "kills*" borrows the machine from the owner argument; when
    // either half is missing, the entry is kept with that half empty and the problem is logged. A
    // text value leaves the amount at 1 and becomes the scalar. A costFullTime of 2.5 reads as 0,
    // not as 2.
    const ListCase cases[] = {
        {"a plain entry", R"([{"typeId": "shards", "value": 50}])", "", {"[50*shards] ft=0 cond=- scalar=-"}, {}},
        {"no value is one", R"([{"typeId": "shards"}])", "", {"[1*shards] ft=0 cond=- scalar=-"}, {}},
        {"a text value is a dynamic cost scalar", R"([{"typeId": "shards", "value": "level"}])", "",
         {"[1*shards] ft=0 cond=- scalar=level"}, {}},
        {"entries without a text type id are dropped", R"([{"value": 3}, {"typeId": 7}, {"typeId": ""}, {"typeId": "a"}])",
         "", {"[1*a] ft=0 cond=- scalar=-"}, {"TypeId can't be empty."}},
        {"time-skip fields", R"([{"typeId": "a", "costFullTime": 30, "condName": "t1"}, {"typeId": "b", "costFullTime": 2.5}])",
         "", {"[1*a] ft=30 cond=t1 scalar=-", "[1*b] ft=0 cond=- scalar=-"}, {}},
        {"a machine variable", R"([{"typeId": "$quest1.kills*", "value": 2}])", "",
         {"[2*quest1|kills] ft=0 cond=- scalar=-"}, {}},
        {"a variable of the owner's machine", R"([{"typeId": "kills*"}])", "quest1",
         {"[1*quest1|kills] ft=0 cond=- scalar=-"}, {}},
        {"a variable without an owner", R"([{"typeId": "kills*"}])", "", {"[1*|kills] ft=0 cond=- scalar=-"},
         {"Owner UID is not declared and reward definition needs it!",
          "Can't extract machine name from gived resource name: 'kills*'."}},
        {"a machine address without variable", R"([{"typeId": "$m.*"}])", "", {"[1*m|] ft=0 cond=- scalar=-"},
         {"Can't extract variable name from gived resource name: '$m.*'."}},
        {"anything but an array is an empty list", R"({"typeId": "a"})", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture has to start before the list is built, or lines logged during construction
        // would be missed. A new one per case keeps earlier messages from satisfying a later
        // check.
        LogCapture log;
        TypeValueList list(json(c.data), c.owner);
        EXPECT_EQ(fields(list), c.entries);
        for (const char* line : c.logged) EXPECT_TRUE(log.anywhereContains(line)) << line;
        if (c.logged.empty()) {
            EXPECT_FALSE(log.anywhereContains("ERROR")) << "nothing is reported";
        }
    }
}

TEST(TypeValueList, DynamicTimeCostFlag) {
    // One entry with a condition name is enough to set the flag for the whole list, an empty name
    // does not count, and a clone gives the same answer.
    EXPECT_TRUE(TypeValueList(json(R"([{"typeId": "a"}, {"typeId": "b", "condName": "wait"}])")).isDynamicTimeCost());
    EXPECT_FALSE(TypeValueList(json(R"([{"typeId": "a", "condName": ""}])")).isDynamicTimeCost());
    EXPECT_TRUE(TypeValueList(json(R"([{"typeId": "a", "condName": "c"}])")).clone().isDynamicTimeCost());
}

TEST(TypeValueList, QueriesAndCombinations) {
    TypeValueList list(json(R"([{"typeId": "a", "value": 1}, {"typeId": "b", "value": 2}, {"typeId": "a", "value": 3}])"));
    EXPECT_EQ(list.findTypeIds(), "a|b|a");
    EXPECT_EQ(list.indexOf("b"), 1);
    EXPECT_EQ(list.indexOf("c"), -1);
    EXPECT_EQ(list.toString(), "[TypeValueList]: [1*a],[2*b],[3*a]");

    TypeValueList simplified = list.clone();
    // Entries of one type are summed into the first of them: 1 and 3 of a give 4 at the front, and
    // b keeps its place after it.
    simplified.simplify();
    EXPECT_EQ(simplified.toString(), "[TypeValueList]: [4*a],[2*b]");
    EXPECT_EQ(list.toString(), "[TypeValueList]: [1*a],[2*b],[3*a]") << "a clone's entries are independent";

    TypeValueList target(json(R"([{"typeId": "a", "value": 2}])"));
    TypeValueList extra(json(R"([{"typeId": "a", "value": 3}, {"typeId": "b", "value": 1}, {"typeId": "$m.a*"}])"));
    // Appending adds to an entry of the same type where there is one, here 2 + 3 = 5, and
    // otherwise puts a copy at the end. The variable a of machine m is a different target from the
    // plain type a, so it stays separate.
    target.append(&extra);
    EXPECT_EQ(target.toString(), "[TypeValueList]: [5*a],[1*b],[1*m|a]");
    target.list()[1]->value(9);
    EXPECT_EQ(extra.list()[1]->value(), 1) << "appended entries are copies";
    // A null list is accepted and changes nothing.
    target.append(nullptr);
    EXPECT_EQ(target.list().size(), 3u);

    TypeValueList filter(json(R"([{"typeId": "a"}, {"typeId": "$m.a*"}])"));
    // Matching looks at the type and variable, not at the amount: the filter's a has value 1 and
    // still matches 3*a. Both calls return new lists, so the second one still finds the entries
    // that the first left out.
    EXPECT_EQ(extra.exclude(filter).toString(), "[TypeValueList]: [1*b]");
    EXPECT_EQ(extra.includeOnly(filter).toString(), "[TypeValueList]: [3*a],[1*m|a]");

    TypeValueList doubled(json(R"([{"typeId": "a", "value": 2}])"));
    // Source and target are the same list here, so merging must not walk into entries it has just
    // changed or added. The result is one entry of 2 + 2 = 4.
    doubled.append(&doubled);
    EXPECT_EQ(doubled.toString(), "[TypeValueList]: [4*a]");
}

TEST(TypeValueList, CloneKeepsEveryField) {
    TypeValueList list(json(R"([{"typeId": "a", "value": "scale", "costFullTime": 5, "condName": "c"}])"));
    auto copy = list.list()[0]->clone();
    EXPECT_EQ(copy->dynamicCostScalar(), "scale");
    EXPECT_EQ(copy->timeSkipCostConditionName(), "c");
    EXPECT_EQ(copy->timeSkipCostFullTime(), 5);
}

TEST(SingleTypeValue, CurrencyFilterKeepsDescribedCurrenciesOnly) {
    // The filter below receives an entry and no store, so the descriptions it consults have to be
    // set up by this fixture first.
    vortalis::test::StoreFixture fixture(R"([{"typeId": "shards", "behavior_list": {"Currency": true}},
        {"typeId": "hero", "behavior_list": {"Collectible": true}}])");
    TypeValueList rewards(json(R"([{"typeId": "shards", "value": 5}, {"typeId": "hero"}, {"typeId": "gold"},
        {"typeId": "$shards.x*"}])"));
    std::vector<bool> kept;
    for (const auto& entry : rewards.list()) kept.push_back(SingleTypeValue::isCurrencyFilter(*entry));
    // Only shards has the Currency behaviour. The hero is described without it, gold has no
    // description, and the last entry is a variable on a machine that merely shares the name
    // shards.
    EXPECT_THAT(kept, ElementsAre(true, false, false, false));
}

TEST(Reward, TimeScaledEntries) {
    // Entries with a rewardFullTime go to the separate dynamic list and the rest stay in the plain
    // one. The last entry has no type id and is dropped, so two dynamic entries and one plain
    // entry remain.
    Reward reward(json(R"([{"typeId": "xp", "value": 10, "rewardFullTime": 100}, {"typeId": "shards", "value": 3},
        {"typeId": "bonus*", "value": 4, "rewardFullTime": 10}, {"value": 1, "rewardFullTime": 5}])"),
                  "m1");
    ASSERT_EQ(reward.dynamicCost().size(), 2u);
    EXPECT_EQ(reward.dynamicCost()[1]->toString(), "[4*m1|bonus]");
    EXPECT_EQ(reward.toString(), "[TypeValueList]: [3*shards]");

    struct ScaleCase { double dt; double value; };
    // The amount grows linearly up to the full time, is capped there, and is rounded to the
    // nearest whole number. With 10 over 100, a dt of 15 gives 1.5 and so 2, 14.9 gives 1.49 and
    // so 1, and 150 stays at 10.
    for (const auto& c : {ScaleCase{0, 0}, ScaleCase{5, 1}, ScaleCase{50, 5}, ScaleCase{100, 10}, ScaleCase{150, 10},
                          ScaleCase{15, 2}, ScaleCase{14.9, 1}})
        EXPECT_EQ(reward.dynamicCost()[0]->getSingleCostWithDt(c.dt)->value(), c.value) << c.dt;

    // The elapsed time is 1050 - 1000 = 50. That pays half of the 10 xp, and bonus is past its
    // full time of 10, so it pays its whole 4. The scaled entries come before the plain ones, and
    // the result has no dynamic part left.
    Reward computed = reward.calculateReward(1000, 1050);
    EXPECT_TRUE(computed.dynamicCost().empty());
    EXPECT_EQ(computed.toString(), "[TypeValueList]: [5*xp],[4*m1|bonus],[3*shards]");
    // Index 2 is the shards entry taken over from the plain list; changing it must leave the
    // source reward at 3.
    computed.list()[2]->value(7);
    EXPECT_EQ(reward.list()[0]->value(), 3);

    Reward copy = reward.clone();
    EXPECT_EQ(copy.dynamicCost().size(), 2u);
    EXPECT_EQ(copy.dynamicCost()[0]->rewardFullTime(), 100);
    EXPECT_NE(copy.dynamicCost()[0].get(), reward.dynamicCost()[0].get());
}

TEST(Requirement, ComparatorsAndMissingValues) {
    // The held amount stands to the left of the comparator, and a requirement without a comparator
    // means at least. A requirement without a value is not the same as one of 0: holding 0 does
    // not meet it, while "!=" is met.
    struct CompareCase { const char* requirement; double held; bool met; };
    const CompareCase cases[] = {
        {R"({"typeId": "shards", "value": 5})", 5, true},
        {R"({"typeId": "shards", "value": 5})", 6, true},
        {R"({"typeId": "shards", "value": 5})", 4, false},
        {R"({"typeId": "s", "value": 5, "comparator": ">"})", 5, false},
        {R"({"typeId": "s", "value": 5, "comparator": "<="})", 5, true},
        {R"({"typeId": "s", "value": 5, "comparator": "<"})", 4, true},
        {R"({"typeId": "s", "value": 5, "comparator": "="})", 5, true},
        {R"({"typeId": "s", "value": 5, "comparator": "=="})", 4, false},
        {R"({"typeId": "s", "value": 5, "comparator": "!="})", 4, true},
        {R"({"typeId": "s"})", 0, false},
        {R"({"typeId": "s", "comparator": "!="})", 0, true},
    };
    for (const auto& c : cases) {
        auto requirement = SingleRequirement::createFromObject(json(c.requirement));
        ASSERT_TRUE(requirement) << c.requirement;
        EXPECT_EQ(requirement->compare(c.held), c.met) << c.requirement << " held " << c.held;
    }

    LogCapture log;
    // An unknown comparator does not stop the requirement from being created. It shows on
    // comparing, which logs the error and answers false even though held and required are both 1.
    auto odd = SingleRequirement::createFromObject(json(R"({"typeId": "s", "value": 1, "comparator": "~"})"));
    EXPECT_FALSE(odd->compare(1));
    EXPECT_TRUE(log.anywhereContains("Invalid comparator."));
}

TEST(Requirement, BuildsListsAndVariableAddresses) {
    LogCapture log;
    auto requirement = Requirement::createFromArray(
        json(R"([{"typeId": "a", "value": 1}, {"value": 2}, {"typeId": "wins*", "value": 3, "comparator": ">"}])"), "m");
    ASSERT_EQ(requirement.requirements().size(), 2u);
    EXPECT_TRUE(log.anywhereContains("TypeId can't be empty."));
    // Index 1 is the wins entry, because the one without a type id was dropped. For a variable
    // address the type id holds the machine, here the owner m, and the name goes to variable.
    const auto& variable = requirement.requirements()[1];
    EXPECT_EQ(variable.typeId(), "m");
    EXPECT_EQ(variable.variable(), "wins");
    EXPECT_EQ(variable.comparator(), ">");
    EXPECT_TRUE(Requirement::createFromArray(json("null")).requirements().empty());
}

TEST(ExchangeData, RowsAndDefaults) {
    auto row = ExchangeData::parseRawData(json(R"({"typeId": "gems"})"));
    ASSERT_TRUE(row);
    // The row gives neither rate nor probability, so both fall back to 1; without a type id, as
    // tested below, there is no row at all.
    EXPECT_EQ(row->rate(), 1);
    EXPECT_EQ(row->probability(), 1);
    LogCapture log;
    EXPECT_FALSE(ExchangeData::parseRawData(json(R"({"rate": 2})")));
    EXPECT_TRUE(log.anywhereContains("ExchangeData needs typeId defined"));
}

}  // namespace
