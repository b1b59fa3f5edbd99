/*
 * Exercises the BoardActionSupport helpers: random choice, gem type ids, affinity, destroy
 * requests, gem replacement and engine locks. The choice tests run on a bare Random and check both
 * the picked indices and how far the generator advanced, since an extra or missing draw would
 * shift the draws that follow it. The board tests build a BattleFixture from a text drawing and a
 * fixed seed, act on gems addressed as (column, row) from the top left, and where a destroy must
 * finish they run the engine until idle before looking at the result. The last two tests turn to
 * the harness, checking that it accepts a repeatable scenario and notices one whose outcome
 * depends on unseeded randomness.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "engine/core/UnseededRandom.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

using BoardActionSupport::RandomChoice;
using test::BattleFixture;
using test::BattleOptions;

// Shared by the board options and the choice tests. A generator position is measured against the
// seed the generator was built with, so both have to use the same value.
constexpr std::int32_t SEED = 11;
// No group, one move (the water gem of (2, 1) up): the board never reshuffles on its own.
constexpr std::string_view BOARD =
    "BBGRY\n"
    "GRBYP\n"
    "RYPBG\n"
    "YPBGR\n"
    "PBGRY";

// Copies the drawing into the options, so they don't depend on the lifetime of the view passed in.
// The default is the 5x5 board above; a test may pass a smaller one.
BattleOptions boardOptions(std::string_view drawing = BOARD) {
    BattleOptions options;
    options.board = std::string(drawing);
    options.seed = SEED;
    return options;
}

// ---- The random choice ---------------------------------------------------------------------

struct ChoiceCase {
    // Doubles as the suffix of the generated test name, which GoogleTest requires to be unique and
    // free of spaces and punctuation.
    const char* name;
    RandomChoice variant;
    int candidates;
    // May be zero or exceed the number of candidates; with more wanted than available, the
    // expected result is every candidate once.
    int quantity;
    // Expected indices when the choice makes no draw; empty: the choice draws.
    std::vector<int> withoutDrawing;
    // Selects which half of the test applies. An empty expected list can't do so by itself,
    // because a quantity of zero also yields an empty list without drawing.
    bool draws;
};

class RandomChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// For cases without a draw the exact indices are known and compared in order. For drawing cases
// the test checks properties instead: the count, the range and that no index repeats.
TEST_P(RandomChoiceTest, PicksDistinctIndicesAndDrawsOnlyWhenItMust) {
    const ChoiceCase& c = GetParam();
    Random random(SEED);
    // The range is given by its first and last index, both meant as candidates: five candidates
    // are passed as 0 and 4, none as 0 and -1.
    const std::vector<int> picked =
        BoardActionSupport::randomWithoutRepetition(random, c.variant, 0, c.candidates - 1, c.quantity);
    // Tells how many draws the choice consumed, by locating the generator in the sequence that
    // starts from SEED.
    const long long draws = test::generatorPosition(random, SEED);
    if (!c.draws) {
        EXPECT_EQ(picked, c.withoutDrawing);
        EXPECT_EQ(draws, 0);
        return;
    }
    const int wanted = std::min(c.quantity, c.candidates);
    ASSERT_EQ(static_cast<int>(picked.size()), wanted);
    // A lower bound rather than an equality, which leaves room for extra draws when a drawn index
    // was already taken.
    EXPECT_GE(draws, wanted) << "one draw at least per index";
    for (std::size_t i = 0; i < picked.size(); ++i) {
        EXPECT_GE(picked[i], 0);
        // nextMinMax never reaches its upper bound: the last candidate needs the take-all path.
        if (c.candidates > 1) {
            EXPECT_LT(picked[i], c.candidates - 1) << "index " << i;
        }
        // Compares each index with those before it, which covers every pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(picked[i], picked[j]);
    }
}

// The variants part ways at a single candidate: Plain spends a draw on it, while IndexFallback and
// RangeFallback return index 0 without one. When the quantity reaches the number of candidates, as
// in two of two or seven of five, the whole range comes back in ascending order and the generator
// stays put.
INSTANTIATE_TEST_SUITE_P(
    Variants, RandomChoiceTest,
    ::testing::Values(
        ChoiceCase{"PlainOneCandidateDrawsOnce", RandomChoice::Plain, 1, 1, {}, true},
        ChoiceCase{"PlainTwoOfTwoTakesBoth", RandomChoice::Plain, 2, 2, {0, 1}, false},
        ChoiceCase{"PlainQuantityZero", RandomChoice::Plain, 5, 0, {}, false},
        ChoiceCase{"PlainThreeOfFive", RandomChoice::Plain, 5, 3, {}, true},
        ChoiceCase{"PlainFiveOfFiveTakesAll", RandomChoice::Plain, 5, 5, {0, 1, 2, 3, 4}, false},
        ChoiceCase{"PlainAboveNTakesAll", RandomChoice::Plain, 5, 7, {0, 1, 2, 3, 4}, false},
        ChoiceCase{"IndexOneCandidate", RandomChoice::IndexFallback, 1, 1, {0}, false},
        ChoiceCase{"IndexTwoOfTwo", RandomChoice::IndexFallback, 2, 2, {0, 1}, false},
        ChoiceCase{"IndexQuantityZero", RandomChoice::IndexFallback, 5, 0, {}, false},
        ChoiceCase{"IndexThreeOfFive", RandomChoice::IndexFallback, 5, 3, {}, true},
        ChoiceCase{"IndexFiveOfFive", RandomChoice::IndexFallback, 5, 5, {0, 1, 2, 3, 4}, false},
        ChoiceCase{"RangeOneCandidate", RandomChoice::RangeFallback, 1, 1, {0}, false},
        ChoiceCase{"RangeTwoOfTwo", RandomChoice::RangeFallback, 2, 2, {0, 1}, false},
        ChoiceCase{"RangeQuantityZero", RandomChoice::RangeFallback, 5, 0, {}, false},
        ChoiceCase{"RangeThreeOfFive", RandomChoice::RangeFallback, 5, 3, {}, true},
        ChoiceCase{"RangeFiveOfFive", RandomChoice::RangeFallback, 5, 5, {0, 1, 2, 3, 4}, false},
        ChoiceCase{"RangeAboveN", RandomChoice::RangeFallback, 5, 9, {0, 1, 2, 3, 4}, false},
        ChoiceCase{"NoCandidates", RandomChoice::RangeFallback, 0, 0, {}, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// Unlike the other variants, Permutation draws even when everything is taken: asking for 5 of 5
// costs five draws, where Plain would cost none.
TEST(RandomChoicePermutation, DrawsOncePerElementAndPermutes) {
    for (int quantity : {1, 2, 5, 20}) {
        Random random(SEED + quantity);
        std::vector<int> picked = BoardActionSupport::randomWithoutRepetition(random, RandomChoice::Permutation, 0,
                                                                              quantity - 1, quantity);
        // The seed passed here must match the one the generator was constructed with, hence the
        // same sum.
        EXPECT_EQ(test::generatorPosition(random, SEED + quantity), quantity) << "quantity " << quantity;
        // The order of a permutation is random, so it is sorted first; a full set of distinct
        // indices then has value i at place i.
        std::sort(picked.begin(), picked.end());
        for (int i = 0; i < quantity; ++i) EXPECT_EQ(picked[static_cast<std::size_t>(i)], i);
    }
    // A quantity of zero leaves the generator untouched, even though the range holds five
    // candidates.
    Random none(SEED);
    EXPECT_TRUE(BoardActionSupport::randomWithoutRepetition(none, RandomChoice::Permutation, 0, 4, 0).empty());
    EXPECT_EQ(test::generatorPosition(none, SEED), 0);
}

// Pins the coarse step of the generator: a draw of 0.7 over twenty positions gives 14, and no draw
// can give 13 or 15. Replacing it with a finer source would change which gems get picked for a
// given seed.
TEST(RandomChoicePermutation, FirstPickOverTwentyIsAlwaysAnEvenPosition) {
    // random() steps in tenths, so the first position is a multiple of 20 / 10.
    for (std::int32_t seed = 1; seed <= 60; ++seed) {
        Random random(seed);
        const std::vector<int> picked = BoardActionSupport::randomWithoutRepetition(random, RandomChoice::Permutation, 0, 19, 20);
        ASSERT_EQ(picked.size(), 20U);
        EXPECT_EQ(picked.front() % 2, 0) << "seed " << seed;
    }
}

// With bounds 0 and 4 the draw covers 0 to 3, which still leaves enough distinct values for three
// picks. Index 4 is reachable in this variant when all five are taken, not here.
TEST(RandomChoicePlain, ThreeOfFiveNeverYieldsTheLastIndexOverManySeeds) {
    for (std::int32_t seed = 1; seed <= 100; ++seed) {
        Random random(seed);
        for (int index : BoardActionSupport::randomWithoutRepetition(random, RandomChoice::Plain, 0, 4, 3))
            ASSERT_NE(index, 4) << "seed " << seed;
    }
}

// ---- Type names and affinity ---------------------------------------------------------------

TEST(BoardTypeNames, BuildTypeIdsByTheReplacementRules) {
    // On this 2x2 drawing F is a power gem at (0, 0) and B a plain water gem at (1, 0), which
    // gives one gem for each side of the rule.
    BattleFixture battle(boardOptions("FB\nGR"));
    const BlockPtr power = battle.block(0, 0);
    const BlockPtr plain = battle.block(1, 0);
    EXPECT_EQ(BoardActionSupport::typeIdOf("earth"), "block-earth");
    // A power gem stays a power gem when its element changes, so the suffix is added; a name that
    // already ends in it, as in the next check, doesn't get a second one. A plain gem gets the
    // plain id.
    EXPECT_EQ(BoardActionSupport::replacementTypeId(power, "water"), "block-waterPower");
    EXPECT_EQ(BoardActionSupport::replacementTypeId(power, "waterPower"), "block-waterPower");
    EXPECT_EQ(BoardActionSupport::replacementTypeId(plain, "fire"), "block-fire");
    // Here the gem supplies the element and the requested id supplies the kind: a water gem asked
    // to become any id ending in "power", in either case shown, turns into its own water power
    // gem. An id such as "block-bomb" passes through unchanged.
    EXPECT_EQ(BoardActionSupport::delayedChangeTypeId(plain, "block-power"), "block-waterPower");
    EXPECT_EQ(BoardActionSupport::delayedChangeTypeId(plain, "block-somePower"), "block-waterPower");
    EXPECT_EQ(BoardActionSupport::delayedChangeTypeId(plain, "block-bomb"), "block-bomb");
}

// One row of the lookup: the requested names, the elements of both players, and the two names
// expected back. "affinity" stands for an element of the own player and "enemyAffinity" for one of
// the enemy; other names are taken literally.
struct AffinityCase {
    const char* typeFrom;
    const char* typeTo;
    std::vector<std::string> own;
    std::vector<std::string> enemy;
    const char* source;
    const char* target;
};

// A placeholder takes the player's first element unless that would make source and target equal,
// and then the second. In the first row both lists start with "a": the target keeps "a" and the
// source moves on to "c". In the third row the source is literally "a", so the target becomes "b".
// Players without elements give empty names.
TEST(BoardAffinity, ResolvesOwnAndEnemyTypes) {
    const std::vector<AffinityCase> cases = {
        {"enemyAffinity", "affinity", {"a", "b"}, {"a", "c"}, "c", "a"},
        {"enemyAffinity", "affinity", {"a", "b"}, {"d", "c"}, "d", "a"},
        {"a", "affinity", {"a", "b"}, {"d", "c"}, "a", "b"},
        {"x", "affinity", {"a", "b"}, {"d", "c"}, "x", "a"},
        {"enemyAffinity", "d", {"a", "b"}, {"d", "c"}, "c", "d"},
        {"enemyAffinity", "x", {"a", "b"}, {"d", "c"}, "d", "x"},
        {"fire", "water", {"a", "b"}, {"d", "c"}, "fire", "water"},
        {"enemyAffinity", "affinity", {}, {}, "", ""},
    };
    for (const AffinityCase& c : cases) {
        auto own = std::make_shared<Player>("own", "hero", 10);
        auto enemy = std::make_shared<Player>("enemy", "hero", 10);
        own->setElements(c.own);
        enemy->setElements(c.enemy);
        const auto change = BoardActionSupport::resolveAffinity(c.typeFrom, c.typeTo, own, enemy);
        EXPECT_EQ(change.source, c.source) << c.typeFrom << " -> " << c.typeTo;
        EXPECT_EQ(change.target, c.target) << c.typeFrom << " -> " << c.typeTo;
    }
    // A missing player is accepted and yields an empty name.
    EXPECT_EQ(BoardActionSupport::affinityType(nullptr, 0), "");
}

// ---- The destroy request -------------------------------------------------------------------

class DestroyRequestTest : public ::testing::Test {
protected:
    // The listener is added after the battle has started, so the lists hold requests made from
    // then on. It appends to both lists per event, which keeps requests[i] and byMatch[i] about
    // the same request.
    void SetUp() override {
        battle.startAndPlay();
        battle.engine().eventDispatcher()->addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& e) {
            const auto groups = e.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
            // A missing group list is recorded as an empty one, so the number of entries tells
            // whether an event was sent at all.
            requests.push_back(groups ? *groups : GroupList{});
            byMatch.push_back(e.hasParameter(ParameterNames::DESTROYED_BY_MATCH));
        });
    }

    BattleFixture battle{boardOptions()};
    std::vector<GroupList> requests;
    std::vector<bool> byMatch;
};

// The input holds a repeat and a null; both are dropped and the remaining gems keep their order of
// first appearance. Each gem forms its own group, and the request isn't marked as coming from a
// match.
TEST_F(DestroyRequestTest, SendsOneGroupPerGemInOrderAndEachGemOnce) {
    const BlockPtr first = battle.block(2, 2);
    const BlockPtr second = battle.block(0, 0);
    BoardActionSupport::requestDestroy(*battle.minigame, {first, second, first, nullptr});
    // Checked before the engine advances, so the event has to be dispatched during the call
    // itself.
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0], (GroupList{{first}, {second}}));
    EXPECT_FALSE(byMatch[0]);
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(first->parentNode(), nullptr);
    EXPECT_EQ(second->parentNode(), nullptr);
}

TEST_F(DestroyRequestTest, AnEmptyListIsSentOnlyWhenAsked) {
    BoardActionSupport::requestDestroy(*battle.minigame, {});
    EXPECT_TRUE(requests.empty());
    // The null entry is filtered out first, so this request counts as empty too; the flag makes it
    // go out regardless, with no groups.
    BoardActionSupport::requestDestroy(*battle.minigame, {nullptr}, true);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_TRUE(requests[0].empty());
}

// Needs the request to be free of duplicates: two hits on armour 2 would bring it to 0, where one
// hit leaves 1 and the same gem in its cell.
TEST_F(DestroyRequestTest, ArmourTwoLosesOneLevelAndTheGemStays) {
    const BlockPtr armoured = battle.block(1, 1);
    armoured->setArmorLevel(2);
    // Listed twice: the duplicate must not strip the second level too.
    BoardActionSupport::requestDestroy(*battle.minigame, {armoured, armoured});
    ASSERT_TRUE(battle.runUntilIdle());
    EXPECT_EQ(armoured->armorLevel(), 1);
    EXPECT_EQ(battle.block(1, 1), armoured);
}

// Covers two separate obstacles: a lock that belongs to the cell, and a flag that belongs to the
// gem.
TEST_F(DestroyRequestTest, LockedCellsAndUndestroyableGemsStay) {
    const BlockPtr locked = battle.block(3, 3);
    const BlockPtr fixed = battle.block(4, 4);
    battle.node(3, 3)->setLocked(true);
    fixed->setDestroyable(false);
    BoardActionSupport::requestDestroy(*battle.minigame, {locked, fixed});
    // Advances by a fixed amount instead of waiting for idle, with the cell still locked; the lock
    // is lifted after both checks, which depend on it.
    battle.advance(2);
    EXPECT_EQ(battle.block(3, 3), locked);
    EXPECT_EQ(battle.block(4, 4), fixed);
    battle.node(3, 3)->setLocked(false);
}

// ---- The gem replacement -------------------------------------------------------------------

TEST(BoardGemReplacement, ReplacesTheGemAndRemovesTheOldOneEverywhere) {
    BattleFixture battle(boardOptions());
    const BlockPtr old = battle.block(2, 1);
    // A reference to the live list, so the later size and count checks see the state after the
    // replacement.
    BlockList& gems = battle.settings().logicManager()->blockList();
    const std::size_t before = gems.size();
    // Makes sure the type exists on this board, since an unknown one would make the replacement
    // return null for a different reason.
    ASSERT_TRUE(BoardActionSupport::knownGemType(*battle.minigame, "block-amplifier"));
    const BlockPtr fresh = BoardActionSupport::replaceGem(*battle.minigame, old, "block-amplifier");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(battle.block(2, 1), fresh);
    EXPECT_EQ(fresh->type(), "amplifier");
    // One gem out and one in leaves the size unchanged; the count below then shows that the old
    // gem is the one that went.
    EXPECT_EQ(gems.size(), before);
    EXPECT_EQ(std::count(gems.begin(), gems.end(), old), 0);
    EXPECT_EQ(old->parentNode(), nullptr);
    // The cell must not stay locked after the swap.
    EXPECT_FALSE(battle.node(2, 1)->locked());
}

// A replaced gem and a gem that leaves without a successor (as the merged-away gems of a merge
// do) are cleaned up alike: out of the gem list and pool-cleaned, so no longer tied to a cell.
TEST(BoardGemReplacement, AReplacedAndARetiredGemLeaveTheListAndTheDisplay) {
    struct RetireCase {
        const char* name;
        bool withSuccessor;
    };
    const RetireCase cases[] = {{"replaced by a new gem", true}, {"retired without a successor", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardOptions());
        const BlockPtr old = battle.block(2, 1);
        if (c.withSuccessor) {
            ASSERT_NE(BoardActionSupport::replaceGem(*battle.minigame, old, "block-amplifier"), nullptr);
        } else {
            // The cell is emptied by hand here, because this path has no new gem to take the old
            // one's place. Retiring then handles the gem itself, through the settings rather than
            // the minigame.
            battle.node(2, 1)->setBlock(nullptr);
            BoardActionSupport::retireReplacedGem(battle.settings(), old);
        }
        const BlockList& gems = battle.settings().logicManager()->blockList();
        EXPECT_EQ(std::count(gems.begin(), gems.end(), old), 0);
        EXPECT_EQ(old->parentNode(), nullptr);
        // The cell holds a gem exactly in the case where a successor was created.
        EXPECT_EQ(battle.block(2, 1) != nullptr, c.withSuccessor);
    }
}

// An unknown type has to be rejected before the old gem is touched, otherwise the cell would be
// left empty. The text of the whole board is compared as well, to catch changes elsewhere. A null
// gem is refused in the same way, even with an ordinary type id.
TEST(BoardGemReplacement, AnUnknownTypeChangesNothing) {
    BattleFixture battle(boardOptions());
    const BlockPtr old = battle.block(2, 1);
    const std::string before = battle.boardText();
    EXPECT_FALSE(BoardActionSupport::knownGemType(*battle.minigame, "block-nothing"));
    EXPECT_FALSE(BoardActionSupport::knownGemType(*battle.minigame, ""));
    EXPECT_EQ(BoardActionSupport::replaceGem(*battle.minigame, old, "block-nothing"), nullptr);
    EXPECT_EQ(battle.block(2, 1), old);
    EXPECT_EQ(battle.boardText(), before);
    EXPECT_EQ(BoardActionSupport::replaceGem(*battle.minigame, nullptr, "block-fire"), nullptr);
}

// ---- Engine locks --------------------------------------------------------------------------

TEST(BoardEngineLocks, TakeOnceAndReleaseOnce) {
    BattleFixture battle(boardOptions());
    IEngineSettings& settings = battle.settings();
    auto both = BoardActionSupport::EngineLocks::take(*battle.minigame);
    auto matching = BoardActionSupport::EngineLocks::take(*battle.minigame, BoardActionSupport::EngineLocks::Kind::MatchingOnly);
    EXPECT_EQ(test::lockCount(settings, true), 2);
    EXPECT_EQ(test::lockCount(settings, false), 1);
    both->release();
    // The repeated release must have no effect. If it counted again, it would take away the lock
    // that the second holder still owns, and the first counter would read 0 instead of 1.
    both->release();
    EXPECT_FALSE(both->held());
    EXPECT_EQ(test::lockCount(settings, true), 1);
    EXPECT_EQ(test::lockCount(settings, false), 0);
    matching->release();
    EXPECT_EQ(test::lockCount(settings, true), 0);
}

// The lock object is shared and can outlive the battle, for example in a pending callback.
// Releasing it then must not reach into the destroyed board, yet it still has to report that
// nothing is held.
TEST(BoardEngineLocks, AReleaseAfterTheBoardIsGoneDoesNothing) {
    std::shared_ptr<BoardActionSupport::EngineLocks> locks;
    {
        BattleFixture battle(boardOptions());
        locks = BoardActionSupport::EngineLocks::take(*battle.minigame);
        EXPECT_TRUE(locks->held());
    }
    locks->release();
    EXPECT_FALSE(locks->held());
}

// ---- The harness itself --------------------------------------------------------------------

TEST(BoardActionHarnessSelf, ADestroyAndRefillIsTheSameOnBothBoards) {
    // The scenario is passed as a function because the harness has to run it on both boards; it
    // must therefore use the battle it is given and keep no state between runs.
    const auto outcome = test::BoardActionHarness::expectSameOnBothBoards(boardOptions(), [](BattleFixture& battle) {
        battle.startAndPlay();
        BoardActionSupport::requestDestroy(*battle.minigame, {battle.block(0, 0), battle.block(4, 4)});
        ASSERT_TRUE(battle.runUntilIdle());
    });
    // Two gems were destroyed, so the refill takes at least two draws. This guards against a
    // comparison that agrees merely because nothing happened.
    EXPECT_GE(outcome.generatorPosition, 2) << "the refill drew the new gems";
    EXPECT_EQ(outcome.locks, test::LockSnapshot{});
}

TEST(BoardActionHarnessSelf, UnseededChoicesOfBoardContentShowUp) {
    // A board change decided by the unseeded generator: exactly what the harness must catch.
    const auto scenario = [](BattleFixture& battle) {
        battle.startAndPlay();
        // Scales a value below 1 to a column from 0 to 4: 0.05 gives 0.25 and so column 0, 0.95
        // gives 4.75 and so column 4.
        const int column = static_cast<int>(engine::UnseededRandom::next() * 5);
        BoardActionSupport::requestDestroy(*battle.minigame, {battle.block(column, 0), battle.block(column, 4)});
        ASSERT_TRUE(battle.runUntilIdle());
    };
    // The last argument supplies the values of the unseeded generator, while the seed stays the
    // same. Any difference between the checksums thus comes from the column chosen.
    const auto low = test::BoardActionHarness::play(boardOptions(), scenario, [] { return 0.05; });
    const auto high = test::BoardActionHarness::play(boardOptions(), scenario, [] { return 0.95; });
    EXPECT_NE(low.checksum, high.checksum);
}

}  // namespace
}  // namespace vortalis
