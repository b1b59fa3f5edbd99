/*
 * Checks four board actions that mark gems or cells: corruption, heating, burial and traps. The
 * tests drive them through execute, suspendEffect, continueEffect and remove, then read the
 * property lists and parameters of the affected gems, the mana bars and the recorded action calls.
 * Random use is part of the contract: a copy of the generator is taken before the action runs, the
 * expected choice is replayed on that copy, and the change in position must equal the draws
 * counted there. Many cases also require that marking or unmarking a gem leaves no lock behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "minigames/common/actions/AddTombstone.h"
#include "minigames/common/actions/AddTraps.h"
#include "minigames/common/actions/CorruptGems.h"
#include "minigames/common/actions/HeatUpGems.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/GemMarkFixture.h"

namespace vortalis {
namespace {

using test::GemMarkFixture;
using P = BlockProperties;

// The tests that destroy gems address this board by coordinates, so they depend on its layout: 25
// cells, water at (0, 0) and (1, 0), and a water gem at (2, 1) that completes the top row when it
// is swapped up.
constexpr std::string_view BOARD = test::ONE_MOVE_BOARD;

using test::json;

// The gems of the cells, in the engine's cell order, that pass the test.
BlockList gemsWhere(GemMarkFixture& board, const std::function<bool(const Node&, IBlock&)>& test) {
    // The order of this list matters as much as its content, because the indices of a replayed
    // choice are looked up in it. Empty cells are skipped before the predicate runs, so a
    // predicate may use the gem without a check.
    BlockList gems;
    for (const auto& cell : board.battle.settings().nodesList())
        if (cell->block() && test(*cell, *cell->block())) gems.push_back(cell->block());
    return gems;
}

// ---- CorruptGems ---------------------------------------------------------------------------

struct CorruptChoiceCase {
    const char* name;
    const char* board;
    int quantity;
    // Expected: every candidate in cell order (no index draws), or a plain choice of `quantity`.
    bool everyCandidate;
    // Counted by hand from the board text and asserted against gemsWhere, so a wrong board or
    // filter shows up before the action is judged. Example: BKRAP over GRkPB has ten cells, less
    // K, A and the locked k, which leaves 7.
    int candidates;
    long long draws;  // -1: the plain choice's draws plus the spare one
};

// A lower-case letter is a gem on a locked cell. KKAA over kbAK does hold one water gem, but its
// cell is locked, so no candidate is left and even the spare draw is skipped. HeatUpGems differs
// here: it makes that draw with no candidate at all.
const CorruptChoiceCase kCorruptChoices[] = {
    {"quantity 0 draws the spare value and corrupts nothing", "BGRYP\nGRYPB", 0, false, 10, 1},
    {"quantity at n takes every candidate in cell order; swords, amplifiers and locked cells never",
     "BKRAP\nGRkPB", 10, true, 7, 1},
    {"above n is cut to n", "BKRAP\nGRkPB", 50, true, 7, 1},
    {"no candidate: no draw at all", "KKAA\nkbAK", 3, true, 0, 0},
    {"three of ten: a plain choice, then the spare value", "BGRYP\nGRYPB", 3, false, 10, -1},
};

TEST(CorruptGemsTest, ChoosesItsCandidatesWithExactlyTheDrawsOfThePart) {
    for (const auto& c : kCorruptChoices) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board(c.board);
        // This filter has to state the same rule as the action: the cell is unlocked and the gem
        // is neither swords nor an amplifier. If the two drift apart, the indices point at other
        // gems and the comparison below fails.
        const BlockList candidates = gemsWhere(board, [](const Node& cell, IBlock& gem) {
            return !cell.locked() && gem.type() != "swords" && gem.type() != "amplifier";
        });
        ASSERT_EQ(static_cast<int>(candidates.size()), c.candidates);
        // The copy must be taken before execute. Taken later it would start after the action's own
        // draws and predict a different choice.
        Random expected = board.reference();
        const long long before = board.position();
        auto corrupt = std::make_shared<CorruptGems>(json(R"({"manaValue": 2, "manaType": "earth"})"), board.minigame());
        // The mana settings go in through the constructor, while the quantity comes with the
        // execute call.
        corrupt->execute(nullptr, json(R"({"quantity": )" + std::to_string(c.quantity) + "}"));

        BlockList wanted = c.everyCandidate ? candidates : BlockList{};
        long long draws = c.draws;
        // Only a real choice is replayed. With quantity 0 the wanted list stays empty and the
        // table's single draw stands. For three of ten, the -1 of the table is replaced by the
        // draws of the replayed choice plus one.
        if (!c.everyCandidate && c.quantity > 0) {
            const test::ExpectedChoice choice = test::plainChoice(expected, c.candidates, c.quantity);
            for (int index : choice.indices) wanted.push_back(candidates[static_cast<std::size_t>(index)]);
            draws = choice.draws + 1;
        }
        // This compares the gem pointers in order, so the right gems in a different sequence would
        // fail too.
        EXPECT_EQ(corrupt->corruptedGems(), wanted);
        EXPECT_EQ(board.position() - before, draws);
        for (const auto& gem : wanted) EXPECT_EQ(GemMarkFixture::entries(gem, P::CORRUPTED), 1);
    }
}


// A corruption of every candidate of a two-gem board (water and fire), 2 earth mana extra in
// the continued phase, 3 self-damage in the suspended one.
class CorruptPhasesTest : public ::testing::Test {
protected:
    // Quantity 5 is more than the four gems of the 2x2 board, so each of them is corrupted and no
    // test of this fixture depends on which gems are drawn.
    void SetUp() override {
        corrupt->execute(nullptr, json(R"({"quantity": 5})"));
        ASSERT_EQ(corrupt->corruptedGems().size(), 4u);
    }
    BlockPtr water() const { return board.battle.block(0, 0); }

    // The board must be declared before the action, since members are built in declaration order
    // and the action's initialiser calls board.minigame().
    GemMarkFixture board{"BR\nGY"};
    std::shared_ptr<CorruptGems> corrupt = std::make_shared<CorruptGems>(
        json(R"({"manaValue": 2, "manaType": "earth", "damageValue": 3})"), board.minigame());
};

// Walks one gem through the whole life of a corruption. In the continued phase its mana is a list
// with the extra entry first and its own mana second; in the suspended phase it is the gem's own
// single object again. The CORRUPTED mark holds that own mana throughout, which is what makes the
// way back possible.
TEST_F(CorruptPhasesTest, PhasesSwapTheManaListAndAddSelfDamageUntilRemoved) {
    const std::string extra = R"([{"value":2,"type":"earth"},{"value":1,"type":"water"}])";
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_MANA), extra) << "execute ends in the continued phase";
    EXPECT_EQ(GemMarkFixture::param(water(), P::CORRUPTED), R"({"mana":{"value":1,"type":"water"}})");

    corrupt->suspendEffect();
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_MANA), R"({"value":1,"type":"water"})");
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_SELF_DAMAGE), R"({"value":3})");
    // The count shows that the phase change rewrites the parameter of the existing mana entry and
    // does not add a second ADD_MANA property.
    EXPECT_EQ(GemMarkFixture::entries(water(), P::ADD_MANA), 1);

    corrupt->continueEffect();
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_MANA), extra);
    EXPECT_EQ(GemMarkFixture::entries(water(), P::ADD_SELF_DAMAGE), 1) << "the self-damage stays from the first suspension";
    // A second round of phases runs before the removal, so the removal has to clear whatever two
    // suspensions have added and not just the result of one.
    corrupt->suspendEffect();
    corrupt->continueEffect();

    corrupt->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_MANA), R"({"value":1,"type":"water"})");
    // The exact list is compared, so a leftover CORRUPTED or ADD_SELF_DAMAGE entry would fail here
    // even if the mana parameter were right.
    EXPECT_EQ(water()->cloneProperties(), std::vector<std::string>{"ADD_MANA"})
        << "every self-damage entry this corruption added goes, and nothing else is left";
    EXPECT_EQ(board.locks(), test::LockSnapshot{});
}

// SetUp has already ended in the continued phase, so this call finds the mana list in its extended
// form. Were that list stored as the gem's own mana, the removal would hand back earth 2 plus
// water 1 and not water 1 alone.
TEST_F(CorruptPhasesTest, ASecondContinueInARowKeepsTheOwnManaOfTheFirst) {
    corrupt->continueEffect();
    EXPECT_EQ(GemMarkFixture::param(water(), P::CORRUPTED), R"({"mana":{"value":1,"type":"water"}})");
    EXPECT_EQ(GemMarkFixture::entries(water(), P::CORRUPTED), 1);
    corrupt->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_MANA), R"({"value":1,"type":"water"})");
    EXPECT_FALSE(water()->hasProperty(P::CORRUPTED));
}

// No suspension has happened yet, so the corruption has added no self-damage and the only entry,
// with value 7, belongs to someone else. The removal must take back just what the corruption
// itself added, not each property of that name.
TEST_F(CorruptPhasesTest, RemovingLeavesAnotherHoldersSelfDamageAlone) {
    water()->addProperty(P::ADD_SELF_DAMAGE);
    water()->setPropertyParam(P::ADD_SELF_DAMAGE, json(R"({"value": 7})"));
    corrupt->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(water(), P::ADD_SELF_DAMAGE), 1);
    EXPECT_EQ(GemMarkFixture::param(water(), P::ADD_SELF_DAMAGE), R"({"value":7})");
}

TEST(CorruptGemsDestroyTest, ACorruptedGemPaysExtraManaThenHurtsTheMover) {
    GemMarkFixture board(BOARD, 11, true);
    auto corrupt = std::make_shared<CorruptGems>(json(R"({"manaValue": 2, "manaType": "earth", "damageValue": 3})"),
                                                 board.minigame());
    corrupt->execute(nullptr, json(R"({"quantity": 25})"));
    // The gem is water, so its own mana goes to bar 1, while the extra earth mana goes to bar 0.
    // The two payments can therefore be checked apart.
    const BlockPtr water = board.battle.block(0, 0);
    board.destroy({water});
    EXPECT_DOUBLE_EQ(board.bar(0), 2) << "earth: the extra mana";
    EXPECT_DOUBLE_EQ(board.bar(1), 1) << "water: the gem's own mana";
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty());

    corrupt->suspendEffect();
    // Earlier calls are cleared so that the list below holds only what the next destruction
    // causes.
    board.battle.actions.clearCalls();
    board.destroy({board.battle.block(1, 0)});
    // Bar 0 stays at 2 because the suspended phase pays no extra mana. Bar 1 goes from 1 to 2
    // through the own mana of the second water gem, and the self-damage of 3 arrives as a
    // deal-damage call that carries the gem's type and an owner.
    EXPECT_DOUBLE_EQ(board.bar(0), 2);
    EXPECT_DOUBLE_EQ(board.bar(1), 2);
    EXPECT_EQ(board.executed("ACTION_DEAL_DAMAGE"),
              std::vector<std::string>{R"({"value":3,"type":"water","useType":"board","owner":"player-2"})"});

    corrupt->remove(nullptr, engine::Value(), false);
    board.battle.actions.clearCalls();
    board.destroy({board.battle.block(2, 2)});
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty()) << "after the removal a gem pays its own mana only";
    // Bar 0 is still at 2, so the extra earth mana has stopped as well.
    EXPECT_DOUBLE_EQ(board.bar(0), 2);
}


// ---- HeatUpGems ----------------------------------------------------------------------------

bool isHeated(const BlockPtr& gem) {
    // A heated gem keeps its own ADD_MANA first and then carries the five heat marks in exactly
    // this order. Since the whole list is compared, a gem that held another mark before the
    // heating does not pass. The parameter is compared as JSON text, hence the inner quotes around
    // destroy.
    return gem->cloneProperties() == std::vector<std::string>{"ADD_MANA", "GHOST", "BLOCK_MOVEMENT", "SLAG",
                                                              "NEARBY_MATCH", "MATCH_NONE"} &&
           !gem->destroyable() && GemMarkFixture::param(gem, P::NEARBY_MATCH) == R"("destroy")";
}

struct HeatCase {
    const char* name;
    const char* board;
    int quantity;
    int candidates;
};

const HeatCase kHeatCases[] = {
    {"two of ten: a plain choice, then the spare value", "BGRYP\nGRYPB", 2, 10},
    {"every candidate without index draws; locked cells are left out", "BGrYP\nGRYpB", 8, 8},
    {"no candidate still makes the spare draw", "bg\nry", 3, 0},
};

// Heating accepts swords and amplifiers as well, as the filter checks nothing but the lock of the
// cell. The spare draw is made in each case of the table, with a choice, without one, and with no
// candidate.
TEST(HeatUpGemsTest, HeatsTheDrawnGemsWithTheDrawsOfThePart) {
    for (const auto& c : kHeatCases) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board(c.board);
        const BlockList candidates = gemsWhere(board, [](const Node& cell, IBlock&) { return !cell.locked(); });
        ASSERT_EQ(static_cast<int>(candidates.size()), c.candidates);
        Random expected = board.reference();
        const long long before = board.position();
        auto heat = std::make_shared<HeatUpGems>(engine::Value(), board.minigame());
        heat->execute(nullptr, json(R"({"quantity": )" + std::to_string(c.quantity) + "}"));

        BlockList wanted = candidates;
        long long draws = 1;
        // Only a quantity below the number of candidates leads to a choice. With 8 of 8 the list
        // is taken in cell order for one draw, and with 3 of 0 it is empty for one draw as well.
        if (c.quantity < c.candidates) {
            const test::ExpectedChoice choice = test::plainChoice(expected, c.candidates, c.quantity);
            wanted.clear();
            for (int index : choice.indices) wanted.push_back(candidates[static_cast<std::size_t>(index)]);
            draws += choice.draws;
        }
        EXPECT_EQ(board.position() - before, draws);
        ASSERT_EQ(heat->heatedCells().size(), wanted.size());
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            // The cell still holds the very gem that was there before, so heating marks gems in
            // place and replaces none.
            EXPECT_EQ(heat->heatedCells()[i]->block(), wanted[i]);
            EXPECT_TRUE(isHeated(wanted[i]));
        }
        // The action was built with an empty value, so this is the type used when no typeTo is
        // given.
        EXPECT_EQ(heat->typeTo(), "block-earth");
        EXPECT_EQ(board.locks(), test::LockSnapshot{});
    }
}

TEST(HeatUpGemsTest, ADestroyRequestHoldingAHeatedGemIsDroppedButAMatchNextToItBreaksIt) {
    GemMarkFixture board(BOARD, 11, true);
    // Only the gem at (3, 0) is heated. It sits directly right of the row that the swap below
    // completes.
    auto heat = test::heatOnly(board, 3, 0);
    const BlockPtr slag = board.battle.block(3, 0);
    ASSERT_TRUE(isHeated(slag));
    board.destroy({slag});
    EXPECT_EQ(board.battle.block(3, 0), slag) << "the request's group is dropped";

    // Water up from (2, 1): a row of water at (0..2, 0), next to the slag.
    board.battle.swap(2, 1, 2, 0);
    ASSERT_TRUE(board.battle.runUntilIdle());
    EXPECT_EQ(slag->parentNode(), nullptr) << "the nearby-match observer destroyed it with the match";
}

// Removal works on the board and not on the action's own list: removing the first action also
// cools the three gems heated by the second, and they take the first action's type, air, and not
// void.
TEST(HeatUpGemsTest, RemovalCoolsEverySlagGemOfTheBoardIntoItsType) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto first = std::make_shared<HeatUpGems>(json(R"({"typeTo": "air"})"), board.minigame());
    auto second = std::make_shared<HeatUpGems>(json(R"({"typeTo": "void"})"), board.minigame());
    first->execute(nullptr, json(R"({"quantity": 2})"));
    second->execute(nullptr, json(R"({"quantity": 3})"));
    const long long before = board.position();
    first->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(board.position(), before) << "cooling draws nothing";
    int air = 0;
    for (const auto& cell : board.battle.settings().nodesList()) {
        EXPECT_FALSE(cell->block()->hasProperty(P::SLAG));
        // With five gems cooled, the count lies between 5 and 7, depending on how many of the two
        // original air gems were among them.
        air += cell->block()->blockData()->typeId == "block-air";
    }
    // The board had two air gems; five cooled ones, any of them possibly an air gem before.
    EXPECT_GE(air, 5);
    for (const auto& cell : second->heatedCells()) EXPECT_EQ(cell->block()->blockData()->typeId, "block-air");
    EXPECT_EQ(board.locks(), test::LockSnapshot{});
}

TEST(HeatUpGemsTest, AGemThatCannotBeReplacedCoolsWithTheMarkItHadBefore) {
    GemMarkFixture board("BGRYP\nGRYPB");
    const BlockPtr gem = board.battle.block(0, 0);
    gem->addProperty(P::NEARBY_MATCH);
    // The gem already has a nearby-match mark of its own, so heating puts a second entry of the
    // same name on it. The earlier parameter has to survive that in order to be restored
    // afterwards.
    gem->setPropertyParam(P::NEARBY_MATCH, engine::Value("HALLUCINOGEN"));
    auto heat = test::heatOnly(board, 0, 0, R"({"typeTo": "nothing-of-the-kind"})");
    EXPECT_EQ(GemMarkFixture::entries(gem, P::NEARBY_MATCH), 2);
    heat->remove(nullptr, engine::Value(), false);
    // Cooling normally puts a gem of the target type on the cell. When the type is unknown, the
    // same gem stays and has to lose its heat marks one by one, including just one of its two
    // NEARBY_MATCH entries.
    EXPECT_EQ(board.battle.block(0, 0), gem) << "an unknown type replaces nothing";
    EXPECT_TRUE(gem->destroyable());
    EXPECT_EQ(gem->cloneProperties(), (std::vector<std::string>{"ADD_MANA", "NEARBY_MATCH"}));
    EXPECT_EQ(GemMarkFixture::param(gem, P::NEARBY_MATCH), R"("HALLUCINOGEN")");
}

// ---- AddTombstone --------------------------------------------------------------------------

TEST(AddTombstoneTest, BuriedGemsPayNothingUntilTheRemovalGivesTheirYieldsBack) {
    // Fifteen cells and a quantity of 15, so each gem is buried, the swords included. Burying
    // moves a gem's yield out of ADD_MANA or ADD_DAMAGE into the TOMBSTONE parameter, and the
    // removal moves it back.
    GemMarkFixture board("BKRYP\nGRKPB\nRYPBG", 11, true);
    const long long before = board.position();
    auto bury = std::make_shared<AddTombstone>(json(R"({"quantity": 15})"), board.minigame());
    bury->execute(nullptr, engine::Value());
    EXPECT_EQ(board.position() - before, 1) << "every cell without index draws, then the spare value";
    ASSERT_EQ(bury->buriedGems().size(), 15u);
    const BlockPtr water = board.battle.block(0, 0);
    const BlockPtr swords = board.battle.block(1, 0);
    EXPECT_FALSE(water->hasProperty(P::ADD_MANA));
    EXPECT_FALSE(swords->hasProperty(P::ADD_DAMAGE));
    EXPECT_EQ(GemMarkFixture::param(swords, P::TOMBSTONE), R"({"damage":{"value":2}})");
    EXPECT_EQ(GemMarkFixture::param(water, P::TOMBSTONE), R"({"mana":{"value":1,"type":"water"}})");

    // The cell (2, 1) holds a swords gem. The water at (0, 0) and the swords at (1, 0) stand in
    // other columns and stay available for the second half of the test.
    board.destroy({board.battle.block(2, 1)});
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty()) << "a buried sword deals nothing";
    EXPECT_DOUBLE_EQ(board.bar(1), 0) << "a buried gem pays no mana";

    bury->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::param(water, P::ADD_MANA), R"({"value":1,"type":"water"})");
    EXPECT_EQ(GemMarkFixture::param(swords, P::ADD_DAMAGE), R"({"value":2})");
    // The parameter must go together with the mark. A stored yield left behind could be read again
    // by a later burial.
    EXPECT_EQ(GemMarkFixture::param(swords, P::TOMBSTONE), "undefined");
    board.battle.actions.clearCalls();
    board.destroy({swords, water});
    EXPECT_EQ(board.executed("ACTION_DEAL_DAMAGE"), std::vector<std::string>{R"({"value":2,"type":"swords","useType":"board"})"});
    EXPECT_DOUBLE_EQ(board.bar(1), 1);
}

// After the first burial the gem has no ADD_MANA left to read. If the second burial stored what it
// finds then, the yields of 1 mana and 2 damage would be lost and the removal could not give them
// back.
TEST(AddTombstoneTest, BuryingABuriedGemKeepsTheStoredYields) {
    GemMarkFixture board("BK\nGR");
    auto bury = std::make_shared<AddTombstone>(json(R"({"quantity": 4})"), board.minigame());
    bury->execute(nullptr, engine::Value());
    bury->execute(nullptr, engine::Value());
    const BlockPtr water = board.battle.block(0, 0);
    EXPECT_EQ(GemMarkFixture::param(water, P::TOMBSTONE), R"({"mana":{"value":1,"type":"water"}})");
    bury->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::param(water, P::ADD_MANA), R"({"value":1,"type":"water"})");
    EXPECT_EQ(GemMarkFixture::param(board.battle.block(1, 0), P::ADD_DAMAGE), R"({"value":2})");
}

TEST(AddTombstoneTest, APartialBurialIsAPlainChoiceOverEveryCell) {
    GemMarkFixture board("BGRYP\nGRYPB");
    Random expected = board.reference();
    const test::ExpectedChoice choice = test::plainChoice(expected, 10, 3);
    const long long before = board.position();
    auto bury = std::make_shared<AddTombstone>(engine::Value(), board.minigame());
    // The quantity comes with the execute call here, while the other burial tests set it in the
    // constructor parameters. Both ways have to work.
    bury->execute(nullptr, json(R"({"quantity": 3})"));
    EXPECT_EQ(board.position() - before, choice.draws + 1);
    BlockList wanted;
    // The index goes straight into the cell list with no filter between, so what the choice picks
    // from is the ten cells themselves.
    for (int index : choice.indices) wanted.push_back(board.battle.settings().nodesList()[index]->block());
    EXPECT_EQ(bury->buriedGems(), wanted);
}

// ---- AddTraps ------------------------------------------------------------------------------

struct TrapChoiceCase {
    const char* name;
    int quantity;
    bool everyCandidate;
};

// Traps make no spare draw, unlike the three actions above. Quantity 0 and a quantity that takes
// every candidate both leave the generator untouched.
const TrapChoiceCase kTrapChoices[] = {
    {"quantity 0 draws nothing and traps nothing", 0, false},
    {"three of ten: a plain choice", 3, false},
    {"quantity beyond what can be drawn traps every candidate without drawing", 20, true},
};

TEST(AddTrapsTest, PlacesGemTrapsOnTheDrawnCandidates) {
    for (const auto& c : kTrapChoices) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board("BGRYP\nGRYPB");
        const BlockList candidates = gemsWhere(board, [](const Node&, IBlock&) { return true; });
        Random expected = board.reference();
        const long long before = board.position();
        auto traps = std::make_shared<AddTraps>(json(R"({"damageValue": 3, "timeValue": 5.8, "turnValue": 1})"),
                                                board.minigame());
        traps->execute(nullptr, json(R"({"quantity": )" + std::to_string(c.quantity) + "}"));
        BlockList wanted = c.everyCandidate ? candidates : BlockList{};
        long long draws = 0;
        if (!c.everyCandidate && c.quantity > 0) {
            const test::ExpectedChoice choice = test::plainChoice(expected, 10, c.quantity);
            for (int index : choice.indices) wanted.push_back(candidates[static_cast<std::size_t>(index)]);
            draws = choice.draws;
        }
        EXPECT_EQ(board.position() - before, draws);
        EXPECT_EQ(traps->trappedGems(), wanted);
        for (const auto& gem : wanted) {
            EXPECT_EQ(GemMarkFixture::param(gem, P::ADD_SELF_DAMAGE), R"({"value":3,"type":0})");
            // The time value 5.8 arrives as 5, so the fraction is cut off and not rounded up to 6,
            // while the turn value passes through as it is.
            EXPECT_EQ(GemMarkFixture::param(gem, P::ADD_TURN_TIME), R"({"timeValue":5,"turnValue":1})");
        }
    }
}

TEST(AddTrapsTest, TrapsLiveInTheContinuedTurnsOnFreshCellsAndNeverStripAnotherHolder) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto traps = std::make_shared<AddTraps>(json(R"({"damageValue": 3, "quantity": 2})"), board.minigame());
    traps->execute(nullptr, engine::Value());
    const BlockList first = traps->trappedGems();
    ASSERT_EQ(first.size(), 2u);
    // Another holder's self-damage on a trapped gem.
    first[0]->addProperty(P::ADD_SELF_DAMAGE);

    traps->suspendEffect();
    // The first gem held two entries before the suspension, one from the trap and one from the
    // other holder. Exactly one is taken from each trapped gem, which leaves 1 here and 0 on the
    // second gem.
    EXPECT_EQ(GemMarkFixture::entries(first[0], P::ADD_SELF_DAMAGE), 1);
    EXPECT_EQ(GemMarkFixture::entries(first[1], P::ADD_SELF_DAMAGE), 0);
    traps->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(first[0], P::ADD_SELF_DAMAGE), 1) << "a removal after a suspension takes nothing more";
    // The other holder's entry is cleared because the next draw may pick this gem again. It would
    // then count two entries and break the check for exactly one at the end.
    first[0]->removeProperty(P::ADD_SELF_DAMAGE);

    // The copy is taken only now, after the draws of the first cast, so it starts where
    // continueEffect will start.
    Random expected = board.reference();
    const test::ExpectedChoice choice = test::plainChoice(expected, 10, 2);
    traps->continueEffect();
    BlockList wanted;
    for (int index : choice.indices) wanted.push_back(board.battle.settings().nodesList()[index]->block());
    EXPECT_EQ(traps->trappedGems(), wanted) << "a continue draws fresh cells";
    for (const auto& gem : wanted) EXPECT_EQ(GemMarkFixture::entries(gem, P::ADD_SELF_DAMAGE), 1);
}

// The cast has placed three traps and the continue places three more. Without taking the first set
// back the board would carry 6 entries, and a later suspension could reach only the newer set.
TEST(AddTrapsTest, AContinueWithNoSuspensionBeforeItTakesTheEarlierTrapsAway) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto traps = std::make_shared<AddTraps>(json(R"({"damageValue": 3, "quantity": 3})"), board.minigame());
    traps->execute(nullptr, engine::Value());
    traps->continueEffect();
    const BlockList fresh = traps->trappedGems();
    ASSERT_EQ(fresh.size(), 3u);
    const auto trappedOnBoard = [&] {
        // Entries are summed and not gems, so a gem drawn in both rounds would count twice and
        // could not hide a leftover trap.
        int trapped = 0;
        for (const auto& cell : board.battle.settings().nodesList())
            trapped += GemMarkFixture::entries(cell->block(), P::ADD_SELF_DAMAGE);
        return trapped;
    };
    EXPECT_EQ(trappedOnBoard(), 3) << "the cast's traps were left on the board beside the fresh ones";
    traps->suspendEffect();
    EXPECT_EQ(trappedOnBoard(), 0) << "a suspension left traps behind";
}

// The draw comes before the condition, so a failed condition still moves the generator on.
// Checking the condition first would shift each random result that follows.
TEST(AddTrapsTest, AContinueChecksTheConditionAgainstTheEnemyAfterDrawing) {
    GemMarkFixture board("BGRYP\nGRYPB");
    auto traps = std::make_shared<AddTraps>(
        json(R"({"damageValue": 3, "quantity": 2, "condition": {"conditionName": "FROZEN",
                 "conditionParams": {"value": 1, "operator": ">="}}})"),
        board.minigame());
    traps->execute(nullptr, engine::Value());
    EXPECT_EQ(traps->trappedGems().size(), 2u) << "no enemy yet: the condition counts as met";
    traps->suspendEffect();
    const long long before = board.position();
    traps->continueEffect();
    EXPECT_GT(board.position(), before);
    EXPECT_TRUE(traps->trappedGems().empty()) << "the enemy (B) is not frozen";
    // With the value at 1 the test 1 >= 1 holds, and the same action places its two traps on the
    // next continue.
    board.battle.b->setProperty("FROZEN", 1);
    traps->continueEffect();
    EXPECT_EQ(traps->trappedGems().size(), 2u);
}

TEST(AddTrapsTest, CellTrapsGiveTheMoverTurnTimeWhenAGemOnThemGoes) {
    GemMarkFixture board(BOARD, 11, true);
    auto traps = std::make_shared<AddTraps>(
        json(R"({"damageValue": 3, "timeValue": 4, "turnValue": 2, "quantity": 30, "addTo": "node"})"), board.minigame());
    traps->execute(nullptr, engine::Value());
    // The quantity of 30 is cut to the 25 cells of the board. With addTo set to node the marks go
    // on the cells, so they stay in place when the gems above them change.
    ASSERT_EQ(traps->trappedCells().size(), 25u);
    EXPECT_TRUE(traps->trappedGems().empty());
    const NodePtr cell = board.battle.node(2, 2);
    EXPECT_TRUE(cell->getProperty(P::ADD_SELF_DAMAGE));
    EXPECT_EQ(engine::Json::stringify(cell->getPropertyParam(P::ADD_TURN_TIME)), R"({"timeValue":4,"turnValue":2})");
    board.destroy({cell->block()});
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty()) << "no observer reads a cell's self-damage";
    EXPECT_EQ(board.executed("ACTION_ADD_TURN_TIME"), std::vector<std::string>{R"({"timeValue":4,"turnValue":2})"});

    // Both the mark and its parameter have to leave the cell. A cell outlives its gems, so
    // anything left here would affect whichever gem lands on it later.
    traps->remove(nullptr, engine::Value(), false);
    EXPECT_FALSE(cell->getProperty(P::ADD_SELF_DAMAGE));
    EXPECT_FALSE(cell->getProperty(P::ADD_TURN_TIME));
    EXPECT_FALSE(cell->hasPropertyParam(P::ADD_TURN_TIME));
}

}  // namespace
}  // namespace vortalis
