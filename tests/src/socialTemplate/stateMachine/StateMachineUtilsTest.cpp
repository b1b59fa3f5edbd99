/*
 * Exercises the static helpers of StateMachineUtils: comparing two numbers, pricing a time skip,
 * finding the value behind a target string and checking conditions given as JSON. The first two
 * need no game world, while the others use the fixture's store and manager to resolve targets. NaN
 * links them: a lookup returns it when it cannot tell a value, and comparisons then fail except
 * for "!=".
 */
#include "socialTemplate/stateMachine/StateMachineUtils.h"

#include <cmath>
#include <limits>

#include "MachineFixture.h"

using namespace vortalis;
using vortalis::test::MachineTest;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

struct CheckCase {
    const char* name;
    // nullopt means that no comparator was given, which counts as ">="; an unknown text is an
    // error instead.
    std::optional<std::string> comparator;
    double current;
    double target;
    bool expected;
};

const CheckCase kCheckCases[] = {
    {"at least, equal", ">=", 5, 5, true},
    {"no comparator means at least", std::nullopt, 5, 5, true},
    {"greater, equal", ">", 5, 5, false},
    {"at most", "<=", 4, 5, true},
    {"less, equal", "<", 5, 5, false},
    {"single equals", "=", 3, 3, true},
    {"double equals", "==", 3, 3, true},
    {"not equal", "!=", 3, 4, true},
    {"NaN meets only not-equal", ">=", NaN, 0, false},
    {"NaN differs from everything", "!=", NaN, 0, true},
    {"unlisted comparator", "=>", 5, 5, false},
};

}  // namespace

TEST(StateMachineUtilsCheck, ComparesByTheTable) {
    // Created before the loop, as the message comes from the "=>" case in it.
    vortalis::test::LogCapture log;
    for (const auto& c : kCheckCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StateMachineUtils::check(c.comparator, c.current, c.target), c.expected);
    }
    EXPECT_TRUE(log.anywhereContains("Invalid comparator."));
}

TEST(StateMachineUtilsCheck, ASkipCostsTheSameWhateverTheTimeLeft) {
    // Even with no time left the full price is due.
    EXPECT_EQ(StateMachineUtils::getCostForSkipTime(0), 1009);
    EXPECT_EQ(StateMachineUtils::getCostForSkipTime(86400), 1009);
}

TEST_F(MachineTest, TargetValuesComeFromTheStoreOrARegisteredMachine) {
    give("shards", 40);
    auto machine = std::make_shared<StateMachine>("m", std::vector<std::shared_ptr<State>>{},
                                                  0, engine::Value::object({{"gold", 12}}));
    // The lookup goes through the manager, so a machine that merely exists is not found.
    EXPECT_TRUE(std::isnan(StateMachineUtils::extractTargetValue("$m.gold*", &store()))) << "not registered yet";
    manager().registerMachine(machine);

    EXPECT_TRUE(std::isnan(StateMachineUtils::extractTargetValue("pvp:elo", &store())));
    EXPECT_EQ(StateMachineUtils::extractTargetValue("shards", &store()), 40);
    // 0 means that the store or machine was found but holds no such entry; NaN means there was
    // nothing to ask.
    EXPECT_EQ(StateMachineUtils::extractTargetValue("unknownType", &store()), 0);
    EXPECT_EQ(StateMachineUtils::extractTargetValue("$m.gold*", &store()), 12);
    EXPECT_EQ(StateMachineUtils::extractTargetValue("$m.silver*", &store()), 0);
    EXPECT_TRUE(std::isnan(StateMachineUtils::extractTargetValue("$other.gold*", &store())));
}

TEST_F(MachineTest, QuickConditionCheckNeedsAllThreeKeys) {
    give("shards", 40);
    auto parse = [](const char* json) { return engine::Json::parse(json).value; };
    EXPECT_TRUE(StateMachineUtils::quickConditionCheck(
        parse(R"({"target": "shards", "value": 40, "comparator": ">="})"), &store()));
    // All entries must hold: 40 > 10 does, 40 < 10 does not. An empty list therefore passes.
    EXPECT_FALSE(StateMachineUtils::quickConditionCheck(
        parse(R"([{"target": "shards", "value": 10, "comparator": ">"},
                  {"target": "shards", "value": 10, "comparator": "<"}])"),
        &store()));
    EXPECT_TRUE(StateMachineUtils::quickConditionCheck(parse("[]"), &store()));
    // Stricter than check(), where NaN satisfies "!=".
    EXPECT_FALSE(StateMachineUtils::quickConditionCheck(
        parse(R"({"target": "pvp:elo", "value": 1, "comparator": "!="})"), &store()))
        << "a mapped target reads NaN, which fails";
    // No condition at all fails silently, unlike an incomplete one.
    EXPECT_FALSE(StateMachineUtils::quickConditionCheck(engine::Value(), &store()));
    EXPECT_FALSE(log.anywhereContains("Invalid conditon."));

    // A value of 0 is treated as a missing key, so this fails although 40 >= 0.
    EXPECT_FALSE(StateMachineUtils::quickConditionCheck(
        parse(R"({"target": "shards", "value": 0, "comparator": ">="})"), &store()));
    EXPECT_TRUE(log.anywhereContains("Invalid conditon."));
}
