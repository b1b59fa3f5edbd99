// The mana actions: adding, draining, stealing, transferring and charging mana.
#include <gtest/gtest.h>

#include "minigames/common/actions/AddMana.h"
#include "minigames/common/actions/ChargeAllSpells.h"
#include "minigames/common/actions/ChargeSpellWithMana.h"
#include "minigames/common/actions/CollectLowestMana.h"
#include "minigames/common/actions/DrainMana.h"
#include "minigames/common/actions/StealMana.h"
#include "minigames/common/actions/TransferMana.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/SpellBarsTesting.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::barValues;
using test::giveSpells;
using test::json;
using test::setBar;

using Bars = std::vector<double>;

struct AddCase {
    const char* name;
    const char* params;
    // Expected fill of each bar, in spell order and then bar order: fire, water, ANY. The third
    // case thus reads fire 3, water 0, ANY 0.
    Bars after;
};
// The owner's spells: [fire 10, water 10] and [ANY 10]; elements water, earth.
const AddCase kAddCases[] = {
    {"the type's bars", R"({"type": "fire", "value": 3})", {3, 0, 0}},
    {"the default value for every other type", R"({"type": "fire", "value": 3, "defaultValue": 1})", {3, 1, 1}},
    {"an ANY bar is another type", R"({"type": "fire", "value": 3, "defaultValue": -1})", {3, 0, 0}},
    {"affinity is the first element", R"({"type": "affinity", "value": 4})", {0, 4, 0}},
    {"capped at the bar's size", R"({"type": "water", "value": 30})", {0, 10, 0}},
};

// Each case builds its own battle, so the bars start empty and the expected numbers are exactly
// what one execution adds.
TEST(AddMana, ChargesTheOwnersBarsDirectly) {
    for (const auto& c : kAddCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        // The order matters: "affinity" resolves to water because it is listed first, so 4 mana
        // gives {0, 4, 0} and not an earth charge.
        battle.a->setElements({"water", "earth"});
        giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}, {"type": "water", "value": 10}])"},
                              {"defensive", R"([{"type": "ANY", "value": 10}])"}});
        AddMana add(json(c.params), battle.minigamePtr());
        add.execute(nullptr, {});
        EXPECT_EQ(barValues(battle.a), c.after);
        // The opponent was given no spells, so the expected list has no entries at all; it is not
        // a list of zeros.
        EXPECT_EQ(barValues(battle.b), Bars{});
    }
}

// "value" is a fraction of a bar's size, while "percentOfRemaining" works on what the bar holds.
// With 0.5 and a water bar of size 10, 5 is asked for, so the 3 it holds drops to 0.
struct DrainCase {
    const char* name;
    const char* params;
    Bars before;
    Bars after;
    // New clock entries right after the drain, one for each bar that lost mana. In the first case
    // 0.1 is due from each size 10 bar: fire drops from 0.05 to 0, water from 5 to 4.9, and the
    // empty earth bar gets no puff, which makes 2.
    int puffs;
};
// The opponent's bars: fire 10, water 10, earth 4.
const DrainCase kDrainCases[] = {
    {"one hundredth of the size by default", R"({})", {0.05, 5, 0}, {0, 4.9, 0}, 2},
    {"half of what each bar holds", R"({"percentOfRemaining": 50})", {6, 3, 2}, {3, 1.5, 1}, 3},
    {"only bars of the type", R"({"value": 0.5, "type": "water"})", {6, 3, 2}, {6, 0, 2}, 1},
    {"never below empty", R"({"value": 1})", {6, 3, 2}, {0, 0, 0}, 3},
    {"a condition that fails for the owner", R"({"value": 1, "condition": {"conditionName": "burn",
        "conditionParams": {"value": 1, "operator": ">="}}})", {6, 3, 2}, {6, 3, 2}, 0},
};

TEST(DrainMana, TakesManaOffTheOpponentsNonEmptyBars) {
    for (const auto& c : kDrainCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        giveSpells(battle.b, {{"offensive", R"([{"type": "fire", "value": 10}, {"type": "water", "value": 10}])"},
                              {"control", R"([{"type": "earth", "value": 4}])"}});
        // Maps the flat case index to a spell and a bar: 0 and 1 are the two bars of the first
        // spell, 2 is the single bar of the second.
        for (std::size_t i = 0; i < c.before.size(); ++i) setBar(battle.b, i < 2 ? 0 : 1, i < 2 ? i : 0, c.before[i]);
        // Taken before the drain, because the checks below compare against what the fixture
        // already had on the clock.
        const std::size_t onClock = battle.clock().size();
        DrainMana drain(json(c.params), battle.minigamePtr());
        drain.execute(nullptr, {});
        const Bars after = barValues(battle.b);
        // Stops the test on a size mismatch, since the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(after.size(), c.after.size());
        // A tolerance is needed because fractions such as 5 - 0.1 are not exact in binary floating
        // point.
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], c.after[i], 1e-9) << "bar " << i;
        EXPECT_EQ(battle.clock().size() - onClock, static_cast<std::size_t>(c.puffs)) << "one puff per drained bar";
        battle.advance(3);
        EXPECT_EQ(battle.clock().size(), onClock) << "every puff is gone once its particles died";
    }
}

TEST(StealMana, ArmsTheVictimsOpponentUntilTheRemoval) {
    ActionBattleFixture battle;
    // A fractional count is cut down, not rounded: 2.9 behaves as 2, so every second check steals.
    StealMana steal(json(R"({"count": 2.9, "exceptionTypes": ["block-skull"]})"), battle.minigamePtr());
    steal.execute(nullptr, {});  // the victim defaults to the current enemy, B: A steals
    // Each check moves the count on, so the order of these calls is part of the test: no, yes, no.
    EXPECT_FALSE(battle.a->checkForSteelMana({"block-fire"}));
    EXPECT_TRUE(battle.a->checkForSteelMana({"block-fire"})) << "every second collection";
    EXPECT_FALSE(battle.a->checkForSteelMana({"block-fire"}));
    // By the count this fourth check would be due to steal. One exception type among the collected
    // types is enough to prevent it.
    EXPECT_FALSE(battle.a->checkForSteelMana({"block-fire", "block-skull"})) << "an exception type is never stolen";
    // Two checks are needed here: a single one would be false even if the opponent had been armed
    // with a period of two.
    EXPECT_FALSE(battle.b->checkForSteelMana({"block-fire"}));
    EXPECT_FALSE(battle.b->checkForSteelMana({"block-fire"}));
    steal.remove(nullptr, {});
    // Four checks span two full periods, so a steal would show wherever the count stood at the
    // removal.
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(battle.a->checkForSteelMana({"block-fire"}));
}

TEST(StealMana, AProbabilityDrawsOnceFromTheSeededGeneratorPerCollection) {
    ActionBattleFixture battle;
    StealMana steal(json(R"({"probability": 1})"), battle.minigamePtr());
    // Naming the first player as the victim in the run data reverses the default roles, so the
    // other player becomes the one who steals.
    steal.execute(nullptr, engine::Value::object({{"target", engine::Value::native(battle.a)}}));
    // Copied just before the check, so that only the draws of that one collection are counted.
    // Even a probability of 1 costs a draw.
    const Random before = battle.snapshot();
    EXPECT_TRUE(battle.b->checkForSteelMana({"block-fire"}));
    EXPECT_EQ(battle.drawsSince(before), 1);
}

// The two amounts are worked out separately. A value of 0.2 asks for 2 from a bar of size 10: the
// bar gives up the 1 it held, yet the owner receives 2. With "percentOfMax" 30 the owner gets 3,
// while the bar loses only 0.05 of its size, 0.5.
struct TransferCase {
    const char* name;
    const char* params;
    double taken;      // left on the opponent's fire bar of size 10 that held 1
    double received;   // on the owner's fire bar
};
const TransferCase kTransferCases[] = {
    {"the full amount asked for, though the bar held less", R"({"value": 0.2})", 0, 2},
    {"a percent of the drained bar's size instead", R"({"value": 0.05, "percentOfMax": 30})", 0.5, 3},
    {"only bars of the type", R"({"value": 0.2, "type": "water"})", 1, 0},
};

TEST(TransferMana, GivesTheOwnerWhatTheOpponentsBarsLost) {
    for (const auto& c : kTransferCases) {
        SCOPED_TRACE(c.name);
        ActionBattleFixture battle;
        giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
        giveSpells(battle.b, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
        setBar(battle.b, 0, 0, 1);
        const std::size_t onClock = battle.clock().size();
        TransferMana transfer(json(c.params), battle.minigamePtr());
        transfer.execute(nullptr, {});
        EXPECT_NEAR(barValues(battle.b)[0], c.taken, 1e-9);
        EXPECT_NEAR(barValues(battle.a)[0], c.received, 1e-9) << "charged at once, the flight only shows it";
        // Three seconds outlast the flight effects. The mana was already checked above, so this
        // step concerns only what is left on the clock.
        battle.advance(3);
        EXPECT_EQ(battle.clock().size(), onClock) << "the flights and their glow are gone";
        transfer.clean();
    }
}

// Each opponent bar loses 0.3 of 10, so 5 becomes 2 and 6 is taken in total. Both owner spells
// accept fire, so each share is 3. The full spell cannot use its share, and it is not passed on:
// the first spell ends at 3, not 6.
TEST(TransferMana, AFullSpellThatTakesTheTypeKeepsItsShareOutOfTheSplit) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"},
                          {"defensive", R"([{"type": "fire", "value": 4}])"}});
    setBar(battle.a, 1, 0, 4);
    giveSpells(battle.b, {{"offensive", R"([{"type": "fire", "value": 10}])"},
                          {"control", R"([{"type": "fire", "value": 10}])"}});
    setBar(battle.b, 0, 0, 5);
    setBar(battle.b, 1, 0, 5);
    TransferMana transfer(json(R"({"value": 0.3})"), battle.minigamePtr());
    transfer.execute(nullptr, {});
    EXPECT_EQ(barValues(battle.b), (Bars{2, 2}));
    EXPECT_EQ(barValues(battle.a), (Bars{3, 4})) << "6 taken, half of it to the one spell that needs fire";
}

TEST(TransferMana, AFailedConditionForTheOpponentMovesNothing) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    giveSpells(battle.b, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    setBar(battle.b, 0, 0, 5);
    // The owner meets the condition and the opponent does not, so a check against the wrong player
    // would move mana here.
    battle.a->setProperty("burn", 2);
    TransferMana transfer(json(R"({"value": 0.3, "condition": {"conditionName": "burn",
                                   "conditionParams": {"value": 1, "operator": ">="}}})"),
                          battle.minigamePtr());
    transfer.execute(nullptr, {});
    EXPECT_EQ(barValues(battle.b), Bars{5}) << "the condition is the opponent's";
    battle.b->setProperty("burn", 1);
    // The same action object runs again, which shows that the condition is evaluated at each
    // execution and not remembered from the first.
    transfer.execute(nullptr, {});
    EXPECT_EQ(barValues(battle.b), Bars{2});
    EXPECT_EQ(barValues(battle.a), Bars{3});
}

// The full fire bar stays at 4. Water gains 25 percent of 8, going from 2 to 4, and earth goes
// from 0 to 2. ANY reaches 4 through two charges of 2; water's charge stays within its own spell,
// or ANY would be higher.
TEST(ChargeAllSpells, TopsEveryUnfilledBarUpByAPercentOfItsSize) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 4}, {"type": "water", "value": 8}])"},
                          {"defensive", R"([{"type": "earth", "value": 8}, {"type": "ANY", "value": 8}])"}});
    setBar(battle.a, 0, 0, 4);
    setBar(battle.a, 0, 1, 2);
    ChargeAllSpells charge(json(R"({"percentOfMax": 25})"), battle.minigamePtr());
    // Read once, at construction: run data does not change it.
    charge.execute(nullptr, engine::Value::object({{"percentOfMax", 100}}));
    // The earth charge also fills the ANY bar, which then takes its own charge of 2.
    EXPECT_EQ(barValues(battle.a), (Bars{4, 4, 2, 4}));
    EXPECT_EQ(barValues(battle.b), Bars{});
    charge.clean();
}

TEST(ChargeSpellWithMana, ChargesAtOnceAndReportsOnceEveryFlightHasArrived) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    int done = 0;
    const std::size_t onClock = battle.clock().size();
    auto charge = std::make_shared<ChargeSpellWithMana>(battle.minigamePtr(), battle.a->spells()[0], "fire", 3,
                                                        std::vector<engine::Point>{{0, 0}, {100, 0}, {200, 0}}, -1);
    // Watches the action without owning it. Once the test drops its own pointer below, only the
    // running flights can keep the object alive.
    std::weak_ptr<ChargeSpellWithMana> weak = charge;
    charge->execute([&] { ++done; }, engine::Value::object({{"time", 0.5}}));
    charge.reset();
    EXPECT_EQ(barValues(battle.a), Bars{3});
    // Stops just short of the 0.5 s flight time: the mana is already in the bar, but nothing has
    // arrived and the callback is still due.
    battle.advance(0.45);
    // Must be an ASSERT, because the following lines dereference the locked pointer.
    ASSERT_FALSE(weak.expired()) << "its flights keep it";
    EXPECT_EQ(weak.lock()->arrivals(), 0u);
    EXPECT_EQ(done, 0);
    // Now 0.55 s in, past the flight time. Three arrivals lead to a single callback.
    battle.advance(0.1);
    EXPECT_EQ(weak.lock()->arrivals(), 3u);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(weak.lock()->finished());
    // Reaches 1.55 s, beyond the second that the object stays on after its last arrival at about
    // 0.5 s.
    battle.advance(1);
    EXPECT_TRUE(weak.expired()) << "gone 1 s after the last arrival";
    EXPECT_EQ(done, 1);
    battle.advance(5);
    EXPECT_EQ(battle.clock().size(), onClock) << "every emitter retired, the falling trails too";
}

// Here the test keeps its own pointer, so the arrivals and the finished state can still be read
// after the cleanup.
TEST(ChargeSpellWithMana, ACleanBeforeTheFlightsLandStillLetsThemLandAndTidyUp) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    int done = 0;
    const std::size_t onClock = battle.clock().size();
    auto charge = std::make_shared<ChargeSpellWithMana>(battle.minigamePtr(), battle.a->spells()[0], "fire", 3,
                                                        std::vector<engine::Point>{{0, 0}, {50, 50}});
    charge->execute([&] { ++done; }, {});
    // Cleaning drops the completion callback but leaves the flights running, so code that waits
    // for the callback hears nothing after this call.
    charge->clean();
    battle.advance(1.05);
    EXPECT_EQ(charge->arrivals(), 2u);
    EXPECT_EQ(done, 0) << "the callback went with the clean";
    battle.advance(1);
    EXPECT_TRUE(charge->finished());
    EXPECT_EQ(battle.clock().size(), onClock);
}

// The callback is tied to arrivals. With no source points there are none, so a caller must not
// wait for it even though the bar is charged.
TEST(ChargeSpellWithMana, WithoutSourcesItChargesAndShowsNothing) {
    ActionBattleFixture battle;
    giveSpells(battle.a, {{"offensive", R"([{"type": "fire", "value": 10}])"}});
    int done = 0;
    auto charge = std::make_shared<ChargeSpellWithMana>(battle.minigamePtr(), battle.a->spells()[0], "fire", 2.5);
    const std::size_t onClock = battle.clock().size();
    charge->execute([&] { ++done; }, {});
    EXPECT_EQ(barValues(battle.a), Bars{2.5});
    EXPECT_EQ(battle.clock().size(), onClock);
    battle.advance(2);
    EXPECT_EQ(done, 0) << "no flight ever arrives";
}

// Three fire gems, no group on the board, and one move (not of fire): a board without any
// would be shuffled first.
constexpr std::string_view LOWEST_BOARD =
    "BGRB\n"
    "GRBG\n"
    "RYGP\n"
    "BPYG";

// Compares the owner's fire and water totals and expects one of three outcomes: gems destroyed,
// gems turned into another type, or an untouched board.
struct LowestCase {
    const char* name;
    double fire;
    double water;
    const char* params;
    int destroyed;     // fire gems in the destroy request
    int fireAfter;     // fire gems on the settled board when nothing was destroyed
};
// In the first case water's 4.6 is lowest, so the three fire gems change type and none remain;
// compared as text, "12" would sort before "4.6". In the "useTypes" case water's 1 sits in a
// defensive spell and is ignored, which leaves fire lowest at 12.
const LowestCase kLowestCases[] = {
    {"totals compare as numbers: 4.6 is below 12", 12, 4.6, R"({"type": "fire"})", 0, 0},
    {"the type itself is lowest: its gems are destroyed", 3, 4.6, R"({"type": "fire"})", 3, -1},
    {"another type is lowest: the type's gems turn into it", 5, 4.6, R"({"type": "fire"})", 0, 0},
    {"equal totals go by type: fire before water", 4.6, 4.6, R"({"type": "fire"})", 3, -1},
    {"only the spells of the use types count", 12, 1, R"({"type": "fire", "useTypes": ["offensive"]})", 3, -1},
    {"a failing condition for the opponent changes nothing", 3, 4.6, R"({"type": "fire", "condition":
        {"conditionName": "burn", "conditionParams": {"value": 1, "operator": ">="}}})", 0, 3},
};

TEST(CollectLowestMana, ReshapesTheBoardWithTheTypeTheOwnerHoldsLeastOf) {
    for (const auto& c : kLowestCases) {
        SCOPED_TRACE(c.name);
        test::BattleFixture battle(test::boardBattle(LOWEST_BOARD));
        battle.startAndPlay();
        // The battle must settle first, so that the current player is fixed and the listener below
        // does not record requests from the opening.
        ASSERT_TRUE(battle.runUntilIdle());
        const PlayerPtr owner = battle.players().currentPlayer();
        giveSpells(owner, {{"offensive", R"([{"type": "fire", "value": 20}])"},
                           {"defensive", R"([{"type": "water", "value": 20}])"}});
        setBar(owner, 0, 0, c.fire);
        setBar(owner, 1, 0, c.water);
        // One entry per destroy request, holding its number of groups. This lets the checks tell
        // one request for three gems from three requests for one gem each.
        std::vector<std::size_t> requests;
        battle.engine().eventDispatcher()->addEventListener(
            Match3LogicEvent::BLOCKS_TO_DESTROY, [&](Match3LogicEvent& event) {
                const auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
                requests.push_back(groups ? groups->size() : 0);
            });
        CollectLowestMana collect(json(c.params), battle.minigame.get());
        collect.execute(nullptr, {});
        ASSERT_TRUE(battle.runUntilIdle());
        // A case that destroys gems is judged by its request alone, and its -1 is never compared.
        // The other cases must send no request, and their fire gems are counted on the board.
        if (c.destroyed > 0) {
            EXPECT_EQ(requests, std::vector<std::size_t>{static_cast<std::size_t>(c.destroyed)});
        } else {
            EXPECT_TRUE(requests.empty());
            const std::string board = battle.boardText();
            EXPECT_EQ(std::count(board.begin(), board.end(), 'R'), c.fireAfter) << board;
        }
        // Checked for every outcome, including the failed condition: a lock still held here would
        // mean the action had not released its hold on the end of the turn.
        EXPECT_EQ(battle.minigame->abilitiesController()->endOfTurnLocksCount(), 0);
        collect.clean();
    }
}

}  // namespace
}  // namespace vortalis
