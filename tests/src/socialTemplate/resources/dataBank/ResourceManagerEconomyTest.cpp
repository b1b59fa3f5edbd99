/*
 * Runs the ResourceManager's economy against a small JSON catalogue: adding and clamping amounts,
 * paying rewards, checking and paying costs, buying, selling and exchanging. StoreFixture supplies
 * the store together with recorders for bus events, analytics lines and server requests, and the
 * tests compare those records in order as well as the final amounts. Collectible types are held as
 * one counter, others as separate items with their own uid. A type id such as "$m.v*" instead
 * refers to a state machine variable, which the derived fixture at the end provides through fake
 * machines.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/Requirement.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/PurchaseCheckResult.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/ResourceStoreFixture.h"
#include "support/ScriptedRandom.h"

namespace Json = engine::Json;
using testing::ElementsAre;
using testing::IsEmpty;
using vortalis::PurchaseCheckResult;
using vortalis::Requirement;
using vortalis::TypeValueList;
using vortalis::test::FakeMachines;
using vortalis::test::LogCapture;
using vortalis::test::StoreFixture;
using vortalis::test::valueList;

namespace {

// The differences between these types drive the tests. gems has a maximum of 100 and token one of
// 0; sword is not Collectible, so each one owned is an item of its own; pack arrives five at a
// time; the price of scaled names another type in place of a number. Tests rely on these exact
// amounts, so a change here shifts expected values below.
constexpr const char* kEconomy = R"([
    {"typeId": "shards", "behavior_list": {"Collectible": true, "Currency": true}},
    {"typeId": "gems", "maxValue": 100, "behavior_list": {"Collectible": true}},
    {"typeId": "XP", "behavior_list": {"Collectible": true}},
    {"typeId": "level", "behavior_list": {"Collectible": true}},
    {"typeId": "token", "maxValue": 0, "behavior_list": {"Collectible": true}},
    {"typeId": "sword", "behavior_list": {"Purchase": {"purchaseCost": [{"typeId": "shards", "value": 30}]}}},
    {"typeId": "pack", "behavior_list": {"Collectible": true, "Purchase": {
        "purchaseCost": [{"typeId": "shards", "value": 10}], "purchaseAmount": 5,
        "sellCost": [{"typeId": "gems", "value": 2}]}}},
    {"typeId": "gold", "behavior_list": {"Collectible": true, "Purchase": {
        "purchaseCost": [{"typeId": "us_cents", "value": 499}]}}},
    {"typeId": "scaled", "behavior_list": {"Purchase": {"purchaseCost": [{"typeId": "shards", "value": "level"}]}}},
    {"typeId": "scroll", "behavior_list": {"Collectible": true, "Exchange": {"options": {
        "default": {"table": [{"typeId": "shards", "rate": 2}, {"typeId": "gems", "prob": 0.5},
                              {"typeId": "XP", "rate": 3, "prob": 0.25}], "amountMin": 2, "amountMax": 4},
        "sure": {"table": [{"typeId": "shards"}, {"typeId": "XP", "rate": 2}], "amountMin": 10},
        "never": {"table": [{"typeId": "gems", "prob": 0}, {"typeId": "XP", "prob": 0}], "amountMin": 3}}}}}
])";

std::vector<std::string> entries(const TypeValueList& list) {
    std::vector<std::string> texts;
    for (const auto& entry : list.list()) texts.push_back(entry->toString());
    return texts;
}

class EconomyTest : public testing::Test {
protected:
    std::shared_ptr<vortalis::ResourceDescription> description(const char* typeId) {
        return fixture.store->getResourceDescriptionByTypeId(typeId);
    }

    LogCapture log;
    // Members are built in the order declared: the log is already capturing while the fixture sets
    // up, and the store reference below needs the fixture to exist first.
    StoreFixture fixture{kEconomy};
    vortalis::ResourceManager& store = *fixture.store;
};

// The whole life of a counter, event by event: its creation, clamping, removal below 0, then a
// mixed reward with its display updates, "REWARDS_ADDED" and one batched report.
TEST_F(EconomyTest, ScriptedEconomyScenario) {
    // Drops what the setup recorded, so the journal below starts with the creation of the counter.
    fixture.clearRecords();
    // The first request creates the counter at 0 and announces it with +0. The second returns the
    // same object and adds no line to the journal.
    auto gems = store.getResourceItemByTypeId("gems");
    EXPECT_EQ(store.getResourceItemByTypeId("gems"), gems);
    EXPECT_EQ(store.addResourceItem(gems, 95), 95);
    // The return value is the change really made: at 95 only 5 more fit below the maximum of 100,
    // and the next call gets 0. Removal has no lower limit, so 100 - 103 leaves -3.
    EXPECT_EQ(store.addResourceItem(gems, 10), 5);
    EXPECT_EQ(store.addResourceItem(gems, 10), 0);
    EXPECT_EQ(store.addResourceItem(gems, -103), -103);
    EXPECT_EQ(fixture.count("gems"), -3);
    EXPECT_THAT(fixture.bus.journal, ElementsAre("gems_UPDATE +0", "RESOURCE_AMOUNT_CHANGED {gems +0 =0}",
                                                 "gems_UPDATE +95", "RESOURCE_AMOUNT_CHANGED {gems +95 =95}",
                                                 "gems_UPDATE +5", "RESOURCE_AMOUNT_CHANGED {gems +5 =100}",
                                                 "gems_UPDATE -103", "RESOURCE_AMOUNT_CHANGED {gems -103 =-3}"));
    // Analytics name the amount asked for, before clamping; a refused addition sends nothing.
    EXPECT_THAT(fixture.tracking->lines,
                ElementsAre("removeitem gems 0", "additem gems 95", "additem gems 10", "removeitem gems 103"));

    // Besides setting the amount, hold empties the records, which is why no gems lines appear in
    // the expectations that follow.
    fixture.hold("shards", 10);
    std::vector<int> shardsSeenByDisplay;
    fixture.bus.addEventListener("shards_UPDATE", [&] { shardsSeenByDisplay.push_back(fixture.count("shards")); });
    auto reward = valueList(R"([{"typeId": "shards", "value": 2}, {"typeId": "sword", "value": 3},
                                {"typeId": "XP", "value": 7}, {"typeId": "ghost", "value": 1}])");
    // One reward with four outcomes. shards goes from 10 to 12 on its counter; sword becomes three
    // items without a display update; XP has no counter yet, so one is created with +0 before the
    // 7 arrive; ghost has no description and adds nothing, yet REWARDS_ADDED still names it. The
    // amount reports are held back and sent as one event at the end.
    store.addReward(&reward);
    EXPECT_THAT(fixture.bus.journal,
                ElementsAre("shards_UPDATE +2", "XP_UPDATE +0", "XP_UPDATE +7", "REWARDS_ADDED shards|sword|XP|ghost",
                            "RESOURCE_AMOUNT_CHANGED {shards +2 =12} {sword_1 +1 =1} {sword_2 +1 =2} "
                            "{sword_3 +1 =3} {XP +0 =0} {XP +7 =7}"));
    EXPECT_THAT(shardsSeenByDisplay, ElementsAre(12));  // listeners run inside the payout
    EXPECT_THAT(fixture.tracking->lines, ElementsAre("additem shards 2", "additem sword 1", "additem sword 1",
                                                     "additem sword 1", "removeitem XP 0", "additem XP 7"));
    EXPECT_THAT(log.output(), testing::IsSupersetOf({"Value of shards after: 12", "Value of sword after: 3",
                                                     "Value of XP after: 7"}));
    // Numbering goes on after the highest uid handed out, sword_3.
    EXPECT_EQ(store.getNextUID("sword"), "sword_4");
}

TEST_F(EconomyTest, RewardsWithoutReportsOrWithoutKnownTypes) {
    // Holding 0 creates the counter now, so the later reward shows just its +1 and no creation
    // line.
    fixture.hold("shards", 0);
    auto unknownOnly = valueList(R"([{"typeId": "ghost", "value": 4}])");
    store.addReward(&unknownOnly);
    EXPECT_THAT(fixture.bus.journal, ElementsAre("REWARDS_ADDED ghost"));

    fixture.clearRecords();
    // With the reporter off, the amount event and the analytics lines disappear. The display
    // update and REWARDS_ADDED do not depend on it and are still sent.
    fixture.reporter->enabled(false);
    auto shards = valueList(R"([{"typeId": "shards", "value": 1}])");
    store.addReward(&shards);
    EXPECT_THAT(fixture.bus.journal, ElementsAre("shards_UPDATE +1", "REWARDS_ADDED shards"));
    EXPECT_THAT(fixture.tracking->lines, IsEmpty());

    // A null reward is answered with a warning, not a crash.
    store.addReward(nullptr);
    EXPECT_THAT(log.output(), testing::Contains("WARNING: Null pointer reference: reward."));
}

// The amount held, the amount to add, and what should come of it. applied is the change returned
// by the call, whereas the analytics lines carry the amount asked for.
struct ClampCase {
    const char* name;
    std::int32_t held, add;
    bool force;
    std::int32_t applied, after;
    std::vector<std::string> analytics;
};

TEST_F(EconomyTest, AdditionsAreClampedToTheMaximumRemovalsAreNot) {
    // In the last case the room left is 100 + 2147483000 = 2147483100, which still fits into 32
    // bits. The request of 2147483647 is cut to that, so the counter ends at exactly 100;
    // unclamped it would have reached 647.
    const ClampCase cases[] = {
        {"fits", 0, 10, false, 10, 10, {"additem gems 10"}},
        {"clamped to the maximum", 95, 10, false, 5, 100, {"additem gems 10"}},
        {"at the maximum: refused without a word", 100, 10, false, 0, 100, {}},
        {"forced past the maximum", 100, 10, true, 10, 110, {"additem gems 10"}},
        {"removal below zero", 3, -5, false, -5, -2, {"removeitem gems 5"}},
        {"far below zero the room left does not wrap", -2147483000, 2147483647, false, 2147483100, 100,
         {"additem gems 2147483647"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This also clears the records, so the analytics compared below belong to this case alone.
        fixture.hold("gems", c.held);
        EXPECT_EQ(store.addResourceItem(store.getResourceItemByTypeId("gems"), c.add, c.force), c.applied);
        EXPECT_EQ(fixture.count("gems"), c.after);
        EXPECT_EQ(fixture.tracking->lines, c.analytics);
    }
}

TEST_F(EconomyTest, ATypeWithMaximumZeroNeverGetsACounter) {
    auto first = store.getResourceItemByTypeId("token");
    auto second = store.getResourceItemByTypeId("token");
    // Each request returns a fresh item with value 0. Both pointers are held at once, so the
    // objects cannot share an address, and the store's own list stays empty.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->value(), 0);
    EXPECT_THAT(*store.getResourceItemListByTypeId("token"), IsEmpty());
}

TEST_F(EconomyTest, CheckingAndPayingACost) {
    auto cost = valueList(R"([{"typeId": "shards", "value": 30}])");
    // Two units cost 2 × 30 = 60, so 59 is one short. Paying repeats the check itself and leaves
    // amounts and journal untouched when it fails, so callers are not the only guard.
    fixture.hold("shards", 59);
    EXPECT_FALSE(store.checkCost(&cost, 2));
    store.payWithCost(&cost, 2);
    EXPECT_THAT(log.output(), testing::Contains("ERROR: Can't pay with gived cost. Not enough resources."));
    EXPECT_EQ(fixture.count("shards"), 59);
    EXPECT_THAT(fixture.bus.journal, IsEmpty());

    fixture.hold("shards", 60);
    EXPECT_TRUE(store.checkCost(&cost, 2));
    // No cost at all counts as covered.
    EXPECT_TRUE(store.checkCost(nullptr));
    store.payWithCost(&cost, 2);
    EXPECT_EQ(fixture.count("shards"), 0);
    // For a counter, payment sends the amount report before the display update. A reward does it
    // the other way round, so listeners must not assume one fixed order.
    EXPECT_THAT(fixture.bus.journal, ElementsAre("RESOURCE_AMOUNT_CHANGED {shards -60 =0}", "shards_UPDATE -60"));
    EXPECT_THAT(fixture.tracking->lines, ElementsAre("removeitem shards 60"));
}

TEST_F(EconomyTest, ADynamicCostScalarChargesTheAmountHeldOfItsTypePerUnit) {
    const auto& cost = *description("scaled")->purchasableBehavior()->buyCost();
    // The price per unit is the amount of level held, so with 4 levels two units cost 4 × 2 = 8.
    // That is why 7 shards fail and 8 pass.
    fixture.hold("level", 4);
    fixture.hold("shards", 7);
    EXPECT_FALSE(store.checkCost(&cost, 2));
    fixture.hold("shards", 8);
    EXPECT_TRUE(store.checkCost(&cost, 2));
    store.payWithCost(&cost, 2);
    EXPECT_EQ(fixture.count("shards"), 0);
    EXPECT_THAT(fixture.tracking->lines, ElementsAre("removeitem shards 8"));
    // What is missing takes the entry's own value (1 per unit), not the scalar.
    EXPECT_THAT(entries(store.getMissingCost(cost, 2)), ElementsAre("[2*shards]"));
}

TEST_F(EconomyTest, AScalarNamingNoDescribedTypeIsAnErrorNotAFreePrice) {
    auto cost = valueList(R"([{"typeId": "shards", "value": "ghost"}])");
    // Five shards would cover the entry's own value of 1. The refusal therefore comes from the
    // scalar, which names a type without a description, and paying takes nothing for the same
    // reason.
    fixture.hold("shards", 5);
    EXPECT_FALSE(store.checkCost(&cost));
    EXPECT_TRUE(log.anywhereContains("ERROR: The cost of 'shards' is scaled by 'ghost'"));
    store.payWithCost(&cost);
    EXPECT_EQ(fixture.count("shards"), 5);
}

TEST_F(EconomyTest, MissingCostListsOnlyWhatIsLacking) {
    fixture.hold("shards", 50);
    fixture.hold("gems", 20);
    auto cost = valueList(R"([{"typeId": "shards", "value": 30}, {"typeId": "gems", "value": 5}])");
    // Shards need 2 × 30 = 60 with 50 held, so 10 are missing. Gems need 10 with 20 held and are
    // left out of the list. For three swords the gap is 90 - 50 = 40.
    EXPECT_THAT(entries(store.getMissingCost(cost, 2)), ElementsAre("[10*shards]"));
    EXPECT_THAT(entries(store.getMissingCostWithDescription(*description("sword"), 3)), ElementsAre("[40*shards]"));
}

// allowed and bought are set on the purchase behaviour, shards on the counter. realCurrency tells
// the check that the price is not paid from held resources.
struct PurchaseCase {
    const char* name;
    const char* typeId;
    std::int32_t shards;
    std::int32_t allowed, bought;
    bool realCurrency;
    std::string_view expected;
};

TEST_F(EconomyTest, CanPurchaseItemAnswersInFourWays) {
    // The limit case holds 100 shards for a price of 30, so the limit is shown to win over a
    // covered cost. With 29 shards the sword is refused and with 30 allowed, so an exact match is
    // enough.
    const PurchaseCase cases[] = {
        {"no purchase behaviour", "shards", 100, 5, 0, false, PurchaseCheckResult::RESULT_NO_PURCHASEABLE_BEHAVOIUR},
        {"limit reached even when covered", "sword", 100, 1, 1, false, PurchaseCheckResult::RESULT_MAX_PURCHASE_ACQUIRED},
        {"cost not covered", "sword", 29, 5, 0, false, PurchaseCheckResult::RESULT_NOT_ENOUGH},
        {"covered", "sword", 30, 5, 0, false, PurchaseCheckResult::RESULT_OK},
        {"real money skips the cost check", "gold", 0, 5, 0, true, PurchaseCheckResult::RESULT_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.hold("shards", c.shards);
        auto desc = description(c.typeId);
        // These numbers are written to the description, which later cases share. Each case sets
        // both again, or the limit reached in the second case would also block the two sword cases
        // after it.
        if (auto purchase = desc->purchasableBehavior()) {
            purchase->allowedPurchaseCount(c.allowed);
            purchase->purchaseCount(c.bought);
        }
        EXPECT_EQ(store.canPurchaseItem(desc.get(), 1, c.realCurrency), c.expected);
    }
    // A missing description gets the same answer as one without a purchase behaviour.
    EXPECT_EQ(store.canPurchaseItem(nullptr), PurchaseCheckResult::RESULT_NO_PURCHASEABLE_BEHAVOIUR);
}

TEST_F(EconomyTest, BuyingAddsTheBuyAmountToCountersAndOneInstancePerUnit) {
    fixture.hold("shards", 30);
    // Two packs cost 2 × 10 = 20 of the 30 shards and bring 2 × 5 = 10, since the purchase amount
    // applies to each unit. The third pack uses up the last 10 shards.
    EXPECT_TRUE(store.buyItemsWithDescription(description("pack"), 2));
    EXPECT_EQ(fixture.count("pack"), 10);
    EXPECT_EQ(fixture.count("shards"), 10);
    EXPECT_TRUE(store.buyItemsWithDescription(description("pack"), 1));
    EXPECT_EQ(fixture.count("pack"), 15);

    fixture.hold("shards", 60);
    // sword sets no purchase amount, so two units for 60 shards give two separate items, sword_1
    // and sword_2.
    EXPECT_TRUE(store.buyItemsWithDescription(description("sword"), 2));
    EXPECT_EQ(fixture.count("sword"), 2);
    EXPECT_NE(store.getResourceItemByUid("sword_2"), nullptr);
    // The shards are spent by now, so the purchase is refused and the number of swords stays the
    // same.
    EXPECT_FALSE(store.buyItemsWithDescription(description("sword")));
    EXPECT_EQ(fixture.count("sword"), 2);
}

TEST_F(EconomyTest, SellingPaysOneUnitAndAddsTheSellReward) {
    // Nothing is held yet, so there is nothing to sell and the call answers false.
    EXPECT_FALSE(store.sellItemsWithDescription(description("pack")));
    fixture.hold("pack", 1);
    EXPECT_TRUE(store.sellItemsWithDescription(description("pack")));
    // The sale takes one pack, not the five that a purchase brings, and credits the sellCost of 2
    // gems.
    EXPECT_EQ(fixture.count("pack"), 0);
    EXPECT_EQ(fixture.count("gems"), 2);
}

#if VORTALIS_DEVELOPMENT_BUILD
// One exchange with scripted random numbers. draws lists them in the order they are consumed, and
// drawn is the list the call should return.
struct ExchangeCase {
    const char* name;
    const char* option;
    std::vector<double> draws;
    std::vector<std::string> drawn;
};

TEST_F(EconomyTest, TheExchangeDrawUsesOnlyTheUnseededSourceInItsOrder) {
    // Numbers are used up in a fixed pattern: one per table row for the shuffle, one for the
    // target amount, then one for each chance row tried. Sure rows take none. So three rows and
    // one chance roll need five numbers, and two sure rows need three, the target's number being
    // taken even without an amountMax.
    const ExchangeCase cases[] = {
        // Shuffle picks XP, shards, gems; the target is 2 + 2 × 0.5 = 3; shards is sure (2); XP
        // hits (0.1 < 0.25) for 3, which reaches the target before gems is tried.
        {"sure rows, then chance rows until the target", "default", {0.99, 0.0, 0.0, 0.5, 0.1}, {"[2*shards]", "[3*XP]"}},
        // Sure rows only, summing below the target of 10: one pass.
        {"sure rows below the target", "sure", {0.0, 0.0, 0.7}, {"[1*shards]", "[2*XP]"}},
        // Chance rows that can never hit: one pass, each tried once.
        {"rows of probability 0", "never", {0.0, 0.0, 0.3, 0.0, 0.0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.hold("scroll", 3);
        fixture.hold("shards", 0);
        fixture.hold("XP", 0);
        // The script is not passed to the store, so it has to be in place before the exchange and
        // stay alive during it.
        ScriptedRandom random(c.draws);
        auto drawn = store.exchangeItemWithDescription(description("scroll"), 1, c.option);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(entries(*drawn), c.drawn);
        // Consuming exactly the scripted count shows that no roll was skipped or added, which a
        // matching result alone would not prove.
        EXPECT_EQ(random.draws(), static_cast<int>(c.draws.size()));
        // One of the three scrolls is spent, and the server link gets a single request naming
        // type, amount and option.
        EXPECT_EQ(fixture.count("scroll"), 2);
        EXPECT_THAT(fixture.serverLink->requests, ElementsAre("ExchangeItem scroll 1 " + std::string(c.option)));
    }
    EXPECT_EQ(fixture.count("XP"), 0);
}

TEST_F(EconomyTest, AnExchangeIsRefusedWithoutEnoughHeldOrWithoutTheOption) {
    ScriptedRandom noDraws({});
    fixture.hold("scroll", 1);
    // Three separate reasons to refuse: two scrolls wanted with one held, an option the table does
    // not have, and a type without an Exchange behaviour. The last asks for an amount of 0, so a
    // lack of shards cannot be the cause.
    EXPECT_FALSE(store.exchangeItemWithDescription(description("scroll"), 2));
    EXPECT_FALSE(store.exchangeItemWithDescription(description("scroll"), 1, "missing"));
    EXPECT_FALSE(store.exchangeItemWithDescription(description("shards"), 0));
    EXPECT_EQ(fixture.count("scroll"), 1);
    EXPECT_THAT(fixture.serverLink->requests, IsEmpty());
}
#endif

// Adds a machine m with its variable v at 5 and connects the fake machines to the store, so that
// addresses such as "$m.v*" lead somewhere.
class MachineVariableTest : public EconomyTest {
protected:
    MachineVariableTest() {
        machine->data.set("v", 5);
        store.stateMachineManager(&machines);
        fixture.clearRecords();
    }
    // This member must stay above the next one, whose initialiser calls add on it. Both exist
    // before the constructor body uses them.
    FakeMachines machines;
    std::shared_ptr<FakeMachines::Machine> machine = machines.add("m");
};

TEST_F(MachineVariableTest, RewardsAndCostsReachTheMachineVariable) {
    auto reward = valueList(R"([{"typeId": "$m.v*", "value": 3}])");
    // The variable goes from 5 to 8. REWARDS_ADDED names just the machine, while the amount report
    // carries the whole address with its star.
    store.addReward(&reward);
    EXPECT_EQ(machine->data.get("v").toNumber(), 8);
    EXPECT_THAT(fixture.bus.journal,
                ElementsAre("m.v_UPDATE", "REWARDS_ADDED m", "RESOURCE_AMOUNT_CHANGED {$m.v* +3 =8}"));

    fixture.clearRecords();
    auto cost = valueList(R"([{"typeId": "$m.v*", "value": 4}])");
    // At 8, three units at 4 each would need 12 and are refused; two need exactly 8 and bring the
    // variable to 0.
    EXPECT_FALSE(store.checkCost(&cost, 3));
    EXPECT_TRUE(store.checkCost(&cost, 2));
    store.payWithCost(&cost, 2);
    EXPECT_EQ(machine->data.get("v").toNumber(), 0);
    // Here the display update comes before the report, unlike the payment from a counter tested
    // above.
    EXPECT_THAT(fixture.bus.journal, ElementsAre("m.v_UPDATE", "RESOURCE_AMOUNT_CHANGED {$m.v* -8 =0}"));

    // The variable is 0 after the payment, which meets the requirement of less than 1.
    auto below = Requirement::createFromArray(Json::parse(R"([{"typeId": "$m.v*", "value": 1, "comparator": "<"}])").value);
    EXPECT_TRUE(store.checkRequirement(&below));
}

TEST_F(MachineVariableTest, AMissingMachineCountsAsZeroAfterAnError) {
    auto cost = valueList(R"([{"typeId": "$x.v*", "value": 1}])");
    // No machine x was added, so the amount reads as 0 and a cost of 1 is not covered. The logged
    // error tells this apart from a variable that really is 0.
    EXPECT_FALSE(store.checkCost(&cost));
    EXPECT_TRUE(log.anywhereContains(
        "ERROR: State machine with uid 'x' not exists (probably was not started yet)."));
    auto reward = valueList(R"([{"typeId": "$x.v*", "value": 1}])");
    store.addReward(&reward);
    // The reward reaches no variable, so there is neither an update nor an amount report, but the
    // closing REWARDS_ADDED is still sent.
    EXPECT_THAT(fixture.bus.journal, ElementsAre("REWARDS_ADDED x"));
}

TEST_F(MachineVariableTest, DirectUpdatesAreNotBatched) {
    auto update = valueList(R"([{"typeId": "$m.v*", "value": 2}, {"typeId": "$m.w*", "value": 1}])");
    // Every entry sends its own report straight after its update, where addReward gathers them
    // into one. The variable w was not set before and counts from 0, so it ends at 1, while v goes
    // from 5 to 7.
    store.updateStateMachineValue(&update);
    EXPECT_THAT(fixture.bus.journal, ElementsAre("m.v_UPDATE", "RESOURCE_AMOUNT_CHANGED {$m.v* +2 =7}",
                                                 "m.w_UPDATE", "RESOURCE_AMOUNT_CHANGED {$m.w* +1 =1}"));
}

}  // namespace
