/*
 * Checks how StagnateGems puts a stagnant status on gems of one type and how SpreadGem passes that
 * status on to neighbouring gems. Each test sets up a small board in a GemMarkFixture and drives
 * the phases by hand: execute picks gems and makes them heal, suspendEffect swaps healing for
 * self-damage when it brings the duration to 0, and continueEffect then ends the status or picks
 * again. Results are read from the gems' properties and from stagnantGems(). The random position
 * is often compared around a step, because the number of draws is part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/SpreadGem.h"
#include "minigames/common/actions/StagnateGems.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/GemMarkFixture.h"

namespace vortalis {
namespace {

using test::GemMarkFixture;
using P = BlockProperties;

using test::json;

// Water gems at (0, 0), (3, 0), (1, 1) and (4, 1); no group.
constexpr std::string_view BOARD =
    "BGRBP\n"
    "GBYPB\n"
    "RYPGG";

// The healing state needs both marks: the STAGNATE property and a HEAL entry whose parameter
// matches as text. The text has no spaces, so heal 5 matches only {"value":5}. A gem in its
// hurting phase has lost HEAL and fails here.
bool stagnantHealing(const BlockPtr& gem, int heal = 5) {
    return gem->hasProperty(P::STAGNATE) && GemMarkFixture::param(gem, P::HEAL) == R"({"value":)" + std::to_string(heal) + "}";
}

// The action starts without a parent ability, and that decides what continueEffect does once the
// duration is spent: without a parent it selects again, with one it ends the status. The spell
// test therefore calls setParentAbility before execute.
std::shared_ptr<StagnateGems> stagnation(GemMarkFixture& board, std::string_view parameters) {
    return std::make_shared<StagnateGems>(json(parameters), board.minigame());
}

// ---- The selection -------------------------------------------------------------------------

struct ProbabilityCase {
    const char* name;
    // Reaches the action through execute's run data, not through the constructor's parameters. A
    // pick succeeds when the draw is less than or equal to this value, so a negative one cannot
    // succeed: the lowest draw is 0.
    double probability;
};

const ProbabilityCase kProbabilities[] = {
    {"0.5: the draws 0.0 to 0.5 stagnate", 0.5},
    {"0.9 always stagnates", 0.9},
    {"a negative probability never does", -0.1},
};

// A reference generator foretells the draw, so the expected result is known independently of the
// action. The draw is a whole number divided by 10: a 5 gives 0.5 and still passes at probability
// 0.5, while a 6 gives 0.6 and leaves the list empty. The four water gems share the one draw, so
// the list holds either 4 gems or none.
TEST(StagnateGemsTest, OneProbabilityDrawDecidesForTheWholeSelection) {
    for (const auto& c : kProbabilities) {
        SCOPED_TRACE(c.name);
        int stagnated = 0;
        int seeds = 0;
        for (std::int32_t seed = 1; seed <= 16; ++seed, ++seeds) {
            GemMarkFixture board(BOARD, seed);
            // Taken before execute, so that its first number is the one execute is going to draw.
            Random reference = board.reference();
            const double draw = reference.nextMinMax(0, 10) / 10.0;
            const long long before = board.position();
            auto stagnate = stagnation(board, R"({"type": "water", "quantity": 9, "healValue": 5})");
            stagnate->execute(nullptr, engine::Value::object({{"probability", engine::Value(c.probability)}}));
            // Quantity 9 exceeds the four water gems, so no choice among them is needed. The
            // position moves by the probability draw alone, and it does so on a failed pick too.
            EXPECT_EQ(board.position() - before, 1) << "every candidate without index draws, then the one draw";
            const bool expected = draw <= c.probability;
            EXPECT_EQ(stagnate->stagnantGems().size(), expected ? 4u : 0u) << "seed " << seed << " draw " << draw;
            stagnated += expected;
            if (expected) {
                // The order counts as well: columns run from right to left, so (4, 1) comes first
                // and (0, 0) last. The partial choice in the next test indexes into this same
                // order.
                EXPECT_EQ(stagnate->stagnantGems(), (BlockList{board.battle.block(4, 1), board.battle.block(3, 0),
                                                                board.battle.block(1, 1), board.battle.block(0, 0)}));
                for (const auto& gem : stagnate->stagnantGems()) EXPECT_TRUE(stagnantHealing(gem));
            }
            // Holds after a failed pick as well as after a successful one, although the parameters
            // name no duration.
            EXPECT_EQ(stagnate->duration(), 1);
            stagnate->clean();
        }
        // The highest draw is 9, which gives 0.9, so this probability already covers the whole
        // range and each of the 16 seeds must stagnate.
        if (c.probability >= 0.9) {
            EXPECT_EQ(stagnated, seeds);
        }
        if (c.probability < 0) {
            EXPECT_EQ(stagnated, 0);
        }
        // Draws 0 to 5 succeed and 6 to 9 fail. Both outcomes have to turn up among the fixed
        // seeds, or the row would have tried only one side of the comparison.
        if (c.probability == 0.5) {
            EXPECT_GT(stagnated, 0);
            EXPECT_LT(stagnated, seeds);
        }
    }
}

// Four candidates for two places need an index choice, which plainChoice replays on the reference
// generator. Index 0 stands for (4, 1) and index 3 for (0, 0). The probability draw comes on top
// of the index draws, hence choice.draws + 1.
TEST(StagnateGemsTest, APartialSelectionIsAPlainChoiceAndNoCandidateDrawsNothing) {
    GemMarkFixture board(BOARD);
    Random reference = board.reference();
    const test::ExpectedChoice choice = test::plainChoice(reference, 4, 2);
    const long long before = board.position();
    auto stagnate = stagnation(board, R"({"type": "water", "quantity": 2, "healValue": 5})");
    stagnate->execute(nullptr, engine::Value());
    EXPECT_EQ(board.position() - before, choice.draws + 1);
    const BlockList water{board.battle.block(4, 1), board.battle.block(3, 0), board.battle.block(1, 1),
                          board.battle.block(0, 0)};
    EXPECT_EQ(stagnate->stagnantGems(), (BlockList{water[static_cast<std::size_t>(choice.indices[0])],
                                                   water[static_cast<std::size_t>(choice.indices[1])]}));

    // Without a candidate even the probability draw is left out, so an action that finds nothing
    // does not shift the random numbers that follow.
    auto none = stagnation(board, R"({"type": "swords", "quantity": 2, "duration": 4})");
    const long long later = board.position();
    none->execute(nullptr, engine::Value());
    EXPECT_EQ(board.position(), later);
    EXPECT_EQ(none->duration(), 4) << "no candidate leaves the duration alone";
    EXPECT_EQ(board.locks(), test::LockSnapshot{});
}

// ---- The phases ----------------------------------------------------------------------------

TEST(StagnateGemsTest, ASpellsStagnationHealsThenHurtsThenGoes) {
    GemMarkFixture board(BOARD);
    auto stagnate = stagnation(board, R"({"type": "water", "quantity": 9, "healValue": 5, "damageValue": 3})");
    auto ability = ActiveAbility::create("skill-stagnate", "control", board.minigame(), json(R"({"actions": []})"));
    // Having a parent makes this a spell's stagnation, which ends for good after its hurting
    // phase.
    stagnate->setParentAbility(ability);
    stagnate->execute(nullptr, engine::Value::object({{"actionParent", ActionSupport::playerValue(board.battle.a)}}));
    const BlockPtr gem = board.battle.block(0, 0);
    ASSERT_TRUE(stagnantHealing(gem));

    // The duration falls from 1 to 0 and the marks change over: HEAL goes, ADD_SELF_DAMAGE arrives
    // with the damageValue 3, and STAGNATE stays through both phases.
    stagnate->suspendEffect();
    EXPECT_EQ(stagnate->duration(), 0);
    EXPECT_FALSE(gem->hasProperty(P::HEAL));
    EXPECT_EQ(GemMarkFixture::param(gem, P::ADD_SELF_DAMAGE), R"({"value":3})");
    EXPECT_TRUE(gem->hasProperty(P::STAGNATE));

    const long long before = board.position();
    stagnate->continueEffect();
    EXPECT_EQ(board.position(), before) << "a spell's stagnation does not pick again";
    EXPECT_EQ(gem->cloneProperties(), std::vector<std::string>{"ADD_MANA"});
    // The status is already gone at this point. A further suspend and a remove must neither add a
    // mark nor take one that belongs to the gem, so its own ADD_MANA is still all it has.
    stagnate->suspendEffect();
    stagnate->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(gem->cloneProperties(), std::vector<std::string>{"ADD_MANA"});
}

// Quantity 9 makes the second pick take the same four water gems, so one continueEffect carries
// them from hurting back to healing. The old self-damage has to be taken away in the same call, or
// the gems would heal and hurt at once.
TEST(StagnateGemsTest, AParentlessStagnationPicksAgainWhenItsStatusRunsOut) {
    GemMarkFixture board(BOARD);
    auto stagnate = stagnation(board, R"({"type": "water", "quantity": 9, "healValue": 5, "damageValue": 3})");
    stagnate->execute(nullptr, engine::Value());
    stagnate->suspendEffect();
    // Another holder's self-damage on one of the gems must survive the repeated take-aways.
    const BlockPtr gem = board.battle.block(3, 0);
    // The gem now carries two ADD_SELF_DAMAGE entries, the stagnation's and this one. The
    // stagnation may take only one, so the count ends at 1.
    gem->addProperty(P::ADD_SELF_DAMAGE);
    const long long before = board.position();
    stagnate->continueEffect();
    EXPECT_EQ(board.position() - before, 1) << "a new selection with its one draw";
    EXPECT_EQ(stagnate->duration(), 1);
    for (const auto& picked : stagnate->stagnantGems()) EXPECT_TRUE(stagnantHealing(picked));
    EXPECT_EQ(GemMarkFixture::entries(gem, P::ADD_SELF_DAMAGE), 1);
}

// Properties are counted entries rather than flags. One execute and two continueEffect calls, with
// the duration of 5 not yet spent, end with two STAGNATE and two HEAL entries on a gem. The
// removal takes one of each, so 2 becomes 1 and hasProperty would still answer true.
TEST(StagnateGemsTest, TwoHealingPhasesInARowLeaveOneOfEachAfterTheRemoval) {
    GemMarkFixture board(BOARD);
    auto stagnate = stagnation(board, R"({"type": "water", "quantity": 9, "healValue": 5, "duration": 5})");
    stagnate->execute(nullptr, engine::Value());
    ASSERT_EQ(stagnate->stagnantGems().size(), 4u) << "the default probability 1 always stagnates";
    stagnate->continueEffect();
    stagnate->continueEffect();
    const BlockPtr gem = board.battle.block(0, 0);
    EXPECT_EQ(GemMarkFixture::entries(gem, P::STAGNATE), 2);
    EXPECT_EQ(GemMarkFixture::entries(gem, P::HEAL), 2);
    stagnate->remove(nullptr, engine::Value(), false);
    EXPECT_EQ(GemMarkFixture::entries(gem, P::STAGNATE), 1) << "it still counts as stagnant";
    EXPECT_EQ(GemMarkFixture::entries(gem, P::HEAL), 1);
    EXPECT_EQ(GemMarkFixture::param(gem, P::HEAL), R"({"value":5})") << "the entry left keeps a defined parameter";
}

TEST(StagnateGemsTest, DestroyedStagnantGemsHealOrHurtTheMover) {
    GemMarkFixture board(test::ONE_MOVE_BOARD, 11, true);
    auto stagnate = stagnation(board, R"({"type": "fire", "quantity": 9, "healValue": 5, "damageValue": 3})");
    stagnate->execute(nullptr, engine::Value());
    ASSERT_EQ(stagnate->stagnantGems().size(), 5u);
    board.destroy({board.battle.block(3, 0)});
    EXPECT_EQ(board.executed("ACTION_HEAL"), std::vector<std::string>{R"({"value":5})"});
    stagnate->suspendEffect();
    // Drops the recorded ACTION_HEAL of the first destroyed gem, which would otherwise make the
    // check for no healing fail below.
    board.battle.actions.clearCalls();
    board.destroy({board.battle.block(4, 3)});
    EXPECT_TRUE(board.executed("ACTION_HEAL").empty());
    EXPECT_EQ(board.executed("ACTION_DEAL_DAMAGE"),
              std::vector<std::string>{R"({"value":3,"type":"fire","useType":"board","owner":"player-2"})"});
}

// ---- Spreading -----------------------------------------------------------------------------

// Two healing sources at (1, 0) and (3, 0) with the earth gem (2, 0) between them; more earth
// at (1, 1) and (3, 1).
constexpr std::string_view SPREAD_BOARD =
    "BRGRB\n"
    "YGPGY\n"
    "PYBYP";

struct SpreadCase {
    const char* name;
    int quantity;
    // Column and row of the gems gained, in the order in which they join the list behind the two
    // sources. The quantity is a limit per source: with 2 there are four places, but (2, 0) fills
    // one for both sources, so three gems join and the list grows from 2 to 5.
    std::vector<std::pair<int, int>> spread;
};

// (3, 0) is the first source in cell order; the drawn level lists a cell's neighbour below
// before the ones beside it.
const SpreadCase kSpreads[] = {
    {"one each: (3, 0) takes (3, 1), (1, 0) then (2, 0)", 1, {{3, 1}, {2, 0}}},
    {"two each: (3, 0) takes (3, 1) and (2, 0); (1, 0) counts (2, 0) and takes (1, 1)", 2, {{3, 1}, {2, 0}, {1, 1}}},
};

TEST(SpreadGemTest, HealingSourcesPassTheStatusToTheirNeighboursOfTheType) {
    for (const auto& c : kSpreads) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board(SPREAD_BOARD);
        auto stagnate = stagnation(board, R"({"type": "fire", "quantity": 9, "healValue": 5, "damageValue": 3})");
        stagnate->execute(nullptr, engine::Value());
        ASSERT_EQ(stagnate->stagnantGems().size(), 2u);
        // A second stagnation, holding one void gem, shares the board. Gained gems must go to the
        // list that holds their source, so this list has to stay at one gem.
        auto other = stagnation(board, R"({"type": "void", "quantity": 1})");
        other->execute(nullptr, engine::Value());

        const long long before = board.position();
        SpreadGem(json(R"({"quantity": )" + std::to_string(c.quantity) +
                       R"(, "spreadOnType": "earth", "property": "STAGNATE"})"),
                  board.minigame())
            .execute(nullptr, engine::Value());
        EXPECT_EQ(board.position(), before) << "spreading draws nothing";
        // Sources come first, from right to left as the selection lists them, and the gained gems
        // follow.
        BlockList wanted{board.battle.block(3, 0), board.battle.block(1, 0)};
        for (const auto& [column, row] : c.spread) wanted.push_back(board.battle.block(column, row));
        EXPECT_EQ(test::gemsText(board.battle.settings(), stagnate->stagnantGems()),
                  test::gemsText(board.battle.settings(), wanted));
        for (const auto& gem : wanted) EXPECT_TRUE(stagnantHealing(gem)) << "a spread gem enters the healing state";
        EXPECT_EQ(other->stagnantGems().size(), 1u) << "another stagnation's list is untouched";
    }
}

// Quantity 2 leaves both sources room for the earth gem, yet it must not be marked twice. One
// entry each of STAGNATE and HEAL shows that, and the list grows from 2 to 3, not to 4.
TEST(SpreadGemTest, TwoSourcesSharingTheirOnlyNeighbourGiveItOnce) {
    // Fire at (0, 0) and (2, 0); the only earth gem (1, 0) touches both.
    GemMarkFixture board("RGRB\nBYPY\nYBYP");
    auto stagnate = stagnation(board, R"({"type": "fire", "quantity": 9, "healValue": 5})");
    stagnate->execute(nullptr, engine::Value());
    SpreadGem(json(R"({"quantity": 2, "spreadOnType": "earth", "property": "STAGNATE"})"), board.minigame())
        .execute(nullptr, engine::Value());
    const BlockPtr earth = board.battle.block(1, 0);
    EXPECT_EQ(GemMarkFixture::entries(earth, P::STAGNATE), 1);
    EXPECT_EQ(GemMarkFixture::entries(earth, P::HEAL), 1);
    EXPECT_EQ(stagnate->stagnantGems().size(), 3u);
}

// Probability -1 keeps the first pick empty, so there is no source to spread from. SpreadGem then
// raises the probability to 1 for a single pick: the next selection takes the water gems at (0,
// 0), (4, 0) and (2, 2) and puts -1 back.
TEST(SpreadGemTest, NothingToSpreadMakesTheParentlessStagnationsSureOfTheirNextPick) {
    GemMarkFixture board(SPREAD_BOARD, 3);
    auto stagnate = stagnation(board, R"({"type": "water", "quantity": 9, "healValue": 5, "probability": -1})");
    stagnate->execute(nullptr, engine::Value());
    EXPECT_TRUE(stagnate->stagnantGems().empty()) << "a negative probability never stagnates";
    SpreadGem(json(R"({"quantity": 1, "spreadOnType": "swords", "property": "STAGNATE"})"), board.minigame())
        .execute(nullptr, engine::Value());
    EXPECT_DOUBLE_EQ(stagnate->probability(), 1);
    stagnate->suspendEffect();
    stagnate->suspendEffect();
    stagnate->continueEffect();  // duration spent: a new selection
    EXPECT_EQ(stagnate->stagnantGems().size(), 3u) << "stagnated whatever the draw";
    EXPECT_DOUBLE_EQ(stagnate->probability(), -1) << "back to its start probability";

    const long long before = board.position();
    SpreadGem(json(R"({"quantity": 1, "spreadOnType": "swords", "property": "HEAL"})"), board.minigame())
        .execute(nullptr, engine::Value());
    EXPECT_DOUBLE_EQ(stagnate->probability(), -1) << "another property does nothing";
    EXPECT_EQ(board.position(), before);
}

}  // namespace
}  // namespace vortalis
