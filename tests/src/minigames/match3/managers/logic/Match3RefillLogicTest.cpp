#include "minigames/match3/managers/logic/Match3RefillLogic.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/BoardRevision.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

using Trace = std::vector<std::string>;

struct RefillTest : ::testing::Test {
    GameplayClockFixture clock;
    GemSetFixture gems;
};

// The creation number of a gem ("block_N").
int creation(const BlockPtr& block) { return std::stoi(block->name().substr(6)); }

// Gives every cell of the board the predefined type drawn at its place.
void predefine(EngineFixture& board, std::string_view drawing) {
    int row = 0, column = 0;
    for (char symbol : drawing) {
        if (symbol == '\n') {
            ++row;
            column = 0;
            continue;
        }
        if (NodePtr cell = board.node(column++, row)) cell->setPredefinedType(typeForSymbol(symbol));
    }
}

// A factory for the board that knows only the given types (weight 1 each).
void useOnlyTypes(EngineFixture& board, const std::vector<std::string>& types) {
    auto factory = std::make_shared<AtlasBlockFactory>();
    factory->setEngineSettings(&board.settings());
    factory->setRandomGenerator(board.settings().randomGenerator());
    for (const auto& type : types) factory->registerTypeByData(BlockDataFactory::buildBlockData(type));
    factory->normalizeProbTable();
    board.settings().setBlockFactory(factory);
}

TEST_F(RefillTest, TheRandomFillLandsEachPassInTheLowestFreeRowRightToLeft) {
    auto board = EngineFixture::fromText(EngineFixture::grid7x7());
    board->refill().initFill();
    // Creation order: pass one fills the bottom row from the right, pass two the row above...
    int previous = 0;
    for (int row = 6; row >= 0; --row) {
        for (int column = 6; column >= 0; --column) {
            ASSERT_NE(board->block(column, row), nullptr);
            EXPECT_GT(creation(board->block(column, row)), previous);
            previous = creation(board->block(column, row));
        }
    }
    EXPECT_EQ(board->logic().blockList().size(), 49u);
    EXPECT_TRUE(board->logic().retrieveGroups(3).empty());
    EXPECT_GE(board->draws(), 49);
    EXPECT_FALSE(board->refill().initialFillMode());
    // The fill's own drops are gone; every gem waits for the initial drop, transparent and lifted.
    EXPECT_EQ(board->animations().queuedCount(), 49u);
    EXPECT_EQ(board->block(3, 3)->alpha(), 0);
    EXPECT_EQ(board->block(3, 3)->y(), board->node(3, 3)->position().y - 70);
}

TEST_F(RefillTest, APredefinedLevelFillsWithoutADraw) {
    constexpr std::string_view level = "RGB\nGBR\nBRG";
    auto board = EngineFixture::fromText("...\n...\n...");
    predefine(*board, level);
    board->refill().initFill();
    EXPECT_EQ(board->toText(), level);
    EXPECT_EQ(board->draws(), 0);
    EXPECT_EQ(board->block(0, 0)->generatorId(), -1);
    EXPECT_EQ(board->block(0, 0)->alpha(), 0);  // shown by the initial drop only
}

TEST_F(RefillTest, OneCellWithoutAPredefinedTypeFillsTheWholeBoardAtRandom) {
    auto board = EngineFixture::fromText("...\n...\n...");
    predefine(*board, "RGB\nGBR\nBR.");
    board->refill().initFill();
    EXPECT_GE(board->draws(), 9);
    EXPECT_TRUE(board->logic().retrieveGroups(3).empty());
}

TEST_F(RefillTest, BreakingAGroupDrawsTheGemThenTypesUntilOneDiffers) {
    auto board = EngineFixture::fromText("...\n...\n...");
    predefine(*board, "GRB\nRBG\nYYY");
    board->refill().initFill();

    // The same draws from a fresh generator: one picks the gem of the group (board order: right
    // to left), the next pick type ids of the table until one is not air.
    Random replay(board->seed());
    const std::vector<std::string> types = {"block-water", "block-earth", "block-fire",
                                            "block-air",   "block-void",  "block-swords"};
    const int column = 2 - static_cast<int>(Match3RefillLogic::pickIndex(replay.random(), 3));
    int draws = 1;
    std::string drawn;
    do {
        drawn = types[Match3RefillLogic::pickIndex(replay.random(), types.size())];
        ++draws;
    } while (drawn == "block-air");

    EXPECT_EQ(board->block(column, 2)->blockData()->typeId, drawn);
    for (int other = 0; other < 3; ++other) {
        if (other == column) continue;
        EXPECT_EQ(board->block(other, 2)->type(), "air");
    }
    EXPECT_EQ(board->draws(), draws);
    EXPECT_TRUE(board->logic().retrieveGroups(3).empty());
}

TEST_F(RefillTest, APickFromASampleOfOneIsHeldToTheLastEntry) {
    EXPECT_EQ(Match3RefillLogic::pickIndex(0.0, 3), 0u);
    EXPECT_EQ(Match3RefillLogic::pickIndex(0.3, 3), 0u);
    EXPECT_EQ(Match3RefillLogic::pickIndex(0.4, 3), 1u);
    EXPECT_EQ(Match3RefillLogic::pickIndex(0.9, 3), 2u);
    EXPECT_EQ(Match3RefillLogic::pickIndex(1.0, 3), 2u);
    EXPECT_EQ(Match3RefillLogic::pickIndex(1.0, 6), 5u);
}

TEST_F(RefillTest, AGemTableThatCannotBreakGroupsEndsTheFillWithAnError) {
    const std::vector<std::vector<std::string>> tables = {{"block-fire"}, {"block-fire", "block-firePower"}};
    for (const auto& table : tables) {
        SCOPED_TRACE(table.size());
        LogCapture log;
        auto board = EngineFixture::fromText("...\n...\n...");
        useOnlyTypes(*board, table);
        board->refill().initFill();
        EXPECT_TRUE(log.anywhereContains("cannot make a board without groups"));
        EXPECT_FALSE(board->refill().initialFillMode());
        EXPECT_EQ(board->animations().queuedCount(), 9u);
        EXPECT_EQ(board->draws(), 9);  // the fill's gems only: nothing was drawn to break groups
    }
}

TEST_F(RefillTest, ABoardWithoutAMoveStillGetsItsInitialDrop) {
    LogCapture log;
    auto board = EngineFixture::fromText("...\n...\n...");
    predefine(*board, "RGB\nBRG\nGBR");
    board->engine().fillBoard();
    board->refill().validateInitFill();
    board->bus().dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    ASSERT_TRUE(board->runUntilIdle());
    EXPECT_TRUE(log.anywhereContains("offers no move"));
    EXPECT_FALSE(board->refill().initialFillMode());
    EXPECT_EQ(board->journal(), (Trace{"animationBatchComplete:initialDropAnimation", "refillAnimationComplete",
                                       "noSolution", "boardFillComplete", "allAnimationsComplete"}));
    EXPECT_EQ(board->block(2, 2)->alpha(), 1);
}

TEST_F(RefillTest, ARefillMovesTheGemsAboveDownAndCreatesTheLowerNewGemFirst) {
    auto board = EngineFixture::fromText("RG\nGR\nBY\nYB");
    const BlockPtr top = board->block(0, 0);
    const BlockPtr second = board->block(0, 1);
    BlockList announced;
    board->bus().addEventListener("BLOCKS_CREATED", [&](engine::Event& event) {
        announced = *event.data().get("blocks").native<BlockList>();
    });
    GroupList groups = {{board->block(0, 2), board->block(0, 3)}};
    board->engine().destroyBlocks(groups);
    board->clock().advanceTime(0.2);  // the two gems fade out; the refill pulls at once

    EXPECT_EQ(board->block(0, 3), second);
    EXPECT_EQ(board->block(0, 2), top);
    ASSERT_NE(board->block(0, 1), nullptr);
    EXPECT_LT(creation(board->block(0, 1)), creation(board->block(0, 0)));
    EXPECT_EQ(gemsText(board->settings(), announced), "(0,3) (0,2) (0,1) (0,0)");
    EXPECT_EQ(board->draws(), 2);
    EXPECT_TRUE(board->node(0, 0)->locked());  // until its drop has ended
    // The new gems start 77 and 154 px above the generator and fall through its position.
    EXPECT_EQ(board->block(0, 0)->y(), -154);
    ASSERT_TRUE(board->runUntilIdle());
    EXPECT_FALSE(board->node(0, 0)->locked());
    EXPECT_EQ(board->block(0, 0)->y(), 0);
}

long countOf(const Trace& journal, std::string_view entry) {
    return std::count(journal.begin(), journal.end(), entry);
}

// A refill's end is the end of its own drops, whatever other batch of board animations runs
// beside them and whichever ends first. The other batch starts with the drops; its gem lies in
// the untouched column.
struct BesideCase {
    const char* name;
    std::string_view otherId;
    double checkAfter;
    bool refillEndedThen;
};
const BesideCase kBesideCases[] = {
    // 0.2 s, while the two-cell drops take 0.25 s.
    {"a swap ending first is not the refill's end", AnimationID::SWAP_ANIMATION, 0.21, false},
    // 1.5 s, long after the drops.
    {"the drops end the refill while a shuffle still runs", AnimationID::SHUFFLE_ANIMATION, 0.3, true},
};

TEST_F(RefillTest, ARefillEndsWithItsOwnDropsNotWithAnotherBatch) {
    for (const auto& c : kBesideCases) {
        SCOPED_TRACE(c.name);
        auto board = EngineFixture::fromText("RG\nGR\nBY\nYB");
        const BlockPtr bystander = board->block(1, 0);
        board->bus().addEventListener("BLOCKS_CREATED", [&] {
            if (c.otherId == AnimationID::SWAP_ANIMATION)
                board->animations().swapAnimation(bystander, {bystander->x(), bystander->y()});
            else
                board->animations().shuffleAnimation(bystander, {bystander->x(), bystander->y()});
        });
        GroupList groups = {{board->block(0, 2), board->block(0, 3)}};
        board->engine().destroyBlocks(groups);
        board->clock().advanceTime(0.2);  // the two gems fade out; the refill starts its drops
        ASSERT_TRUE(board->node(0, 0)->locked());
        board->clearJournal();

        board->clock().advanceTime(c.checkAfter);
        EXPECT_EQ(countOf(board->journal(), "refillAnimationComplete"), c.refillEndedThen ? 1 : 0);
        EXPECT_EQ(board->node(0, 0)->locked(), !c.refillEndedThen);
        EXPECT_EQ(board->animations().anyAnimationInProgress(), true);

        ASSERT_TRUE(board->runUntilIdle());
        EXPECT_GE(countOf(board->journal(), "refillAnimationComplete"), 1);
        for (int row = 0; row < 4; ++row) EXPECT_FALSE(board->node(0, row)->locked()) << "row " << row;
    }
}

TEST_F(RefillTest, ACascadeDuringTheFirstDropsWaitEndsOnItsOwnAndTheFirstDropStillReports) {
    auto board = EngineFixture::fromText("...\n...\n...\n...");
    predefine(*board, "RGB\nBRG\nGBR\nRBG");
    board->engine().fillBoard();
    board->refill().validateInitFill();
    // The start signal has not come: the first drop waits while gems are destroyed and refilled.
    GroupList groups = {{board->block(0, 3)}};
    board->engine().destroyBlocks(groups);
    for (int frame = 0; frame < 60; ++frame) board->clock().advanceTime(1.0 / 60);
    EXPECT_EQ(countOf(board->journal(), "animationBatchComplete:dropAnimation"), 1);
    EXPECT_EQ(countOf(board->journal(), "refillAnimationComplete"), 1);
    EXPECT_FALSE(board->node(0, 0)->locked());

    board->clearJournal();
    board->bus().dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    ASSERT_TRUE(board->runUntilIdle());
    const Trace& journal = board->journal();
    const auto firstDropEnd = std::find(journal.begin(), journal.end(), "animationBatchComplete:initialDropAnimation");
    ASSERT_NE(firstDropEnd, journal.end());
    ASSERT_NE(firstDropEnd + 1, journal.end());
    EXPECT_EQ(*(firstDropEnd + 1), "refillAnimationComplete");
}

TEST_F(RefillTest, ARefillOfAFullBoardReportsAtOnceWithoutDrawing) {
    auto board = EngineFixture::fromText("RG\nGR");
    board->refill().propagateAndRefill();
    EXPECT_EQ(board->journal(), (Trace{"refillAnimationComplete", "noSolution"}));
    EXPECT_EQ(board->draws(), 0);
}

// The full-board test answers from the mirror where it shows a gem in every cell, and from the
// cells anywhere else: a hole counts as full, and a mirror that has not yet read a changed
// graph is read again before it answers.
TEST_F(RefillTest, TheBoardIsFullWhenNoCellCanStillTakeAGem) {
    struct Case {
        const char* name;
        const char* drawing;
        std::function<void(EngineFixture&)> change;
        bool full;
        bool gemInEveryCell;
    };
    const Case cases[] = {
        {"a gem in every cell", "RGB\nGBR\nBRG", nullptr, true, true},
        {"an empty cell under a gem", "RGB\nGBR\n.RG", nullptr, false, false},
        {"the empty cell a hole", "RGB\nGBR\n.RG", [](EngineFixture& b) { b.node(0, 2)->setDontFill(true); }, true,
         false},
        {"a cell gone empty", "RGB\nGBR\nBRG", [](EngineFixture& b) { b.node(1, 2)->setBlock(nullptr); }, false, false},
        {"an empty generator added after the search", "RGB\nGBR\nBRG",
         [](EngineFixture& b) {
             auto cell = std::make_shared<Node>();
             cell->setPosition({640, 640});
             cell->makeGenerator();
             b.settings().nodesList().push_back(cell);
         },
         false, false},
    };
    for (const bool mirrorUsed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mirrorUsed ? ", mirror on" : ", mirror off"));
            auto board = EngineFixture::fromText(c.drawing);
            board->logic().setMirrorUsed(mirrorUsed);
            board->logic().retrieveGroups(3);  // the mirror reads the board as it stands
            if (c.change) c.change(*board);
            EXPECT_EQ(board->logic().everyCellHoldsAGem(), mirrorUsed && c.gemInEveryCell);
            EXPECT_EQ(board->refill().checkIfBoardIsFull(), c.full);
        }
    }
}

TEST_F(RefillTest, LocksHoldBackTheRefillAndTheCascadeSearch) {
    auto board = EngineFixture::fromText("RRR\nGBG\n.BY");
    board->settings().setLockMatching(true);
    board->refill().findGroupsAfterRefill();
    EXPECT_TRUE(board->journal().empty());
    board->settings().setLockRefill(true);
    board->refill().propagateAndRefill();
    EXPECT_TRUE(board->journal().empty());
    EXPECT_EQ(board->draws(), 0);
    board->settings().setLockMatching(false);
    board->refill().findGroupsAfterRefill();
    ASSERT_FALSE(board->journal().empty());
    EXPECT_EQ(board->journal().front(), "blocksToDestroy");
}

TEST_F(RefillTest, TheCascadeSearchRefillsWhenNoGroupIsLeftOnAnOpenBoard) {
    auto board = EngineFixture::fromText("RGB\nGBR\n.RG");
    board->refill().findGroupsAfterRefill();
    EXPECT_EQ(board->journal(), (Trace{"bus:BLOCKS_CREATED"}));
    auto full = EngineFixture::fromText("RGB\nGBR\nBRG");
    full->refill().findGroupsAfterRefill();
    EXPECT_EQ(full->journal(), (Trace{"noGroupsAndRefills"}));
}

// The move search after a refill puts each gem it tries back at its cell's position: a gem
// the fill's sort listed where it stood, off its cell, is listed by its cell at the end.
TEST_F(RefillTest, ARefillListsAGemTheSearchPutBackByItsCell) {
    auto board = EngineFixture::fromText("RGB\nGBR\n.RG");
    const BlockPtr lifted = board->block(2, 0);
    lifted->setCoordinates({lifted->coordinates().x, 1000});
    board->refill().propagateAndRefill();
    ASSERT_EQ(lifted->coordinates(), board->node(2, 0)->position());
    const BlockList listed = board->logic().blockList();
    board->logic().sortBlockList();
    EXPECT_EQ(gemsText(board->settings(), listed), gemsText(board->settings(), board->logic().blockList()));
}

// One move: the blue at (1,2) swapped with the red at (0,2) makes column 1 red.
constexpr std::string_view kOneMove =
    "GRB\n"
    "BRG\n"
    "RBY";

TEST_F(RefillTest, TheMoveSearchFindsTheFirstMoveAndLeavesTheBoardAsItWas) {
    auto board = EngineFixture::fromText(kOneMove);
    const std::string before = board->toText();
    std::vector<double> orders;
    for (const auto& gem : board->logic().blockList()) orders.push_back(gem->order());

    const Move move = board->refill().validate(board->logic().blockList(), 3);
    ASSERT_EQ(move.size(), 2u);
    EXPECT_EQ(gemsText(board->settings(), move), "(1,2) (0,2)");
    EXPECT_EQ(board->toText(), before);
    for (const auto& cell : board->settings().nodesList()) EXPECT_FALSE(cell->locked());
    // The partner of the last tried swap ranks above its moving gem.
    EXPECT_GT(board->block(0, 2)->order(), board->block(1, 2)->order());

    EXPECT_TRUE(board->refill().validate({}, 3).empty());
    EXPECT_EQ(board->refill().validate(board->logic().blockList(), -1).size(), 2u);
    EXPECT_EQ(board->refill().getAllAvailableMoves().size(), 1u);
    EXPECT_EQ(board->refill().getMovesCreatingGroupsOfType("fire").size(), 1u);
    EXPECT_TRUE(board->refill().getMovesCreatingGroupsOfTypeAndGroup("void").empty());
    const auto moveAndGroup = board->refill().getMovesCreatingGroupsOfTypeAndGroup("fire");
    ASSERT_EQ(moveAndGroup.size(), 2u);
    // Groups are read after the trial swap has gone back: the moving red is in (0,2) again.
    EXPECT_EQ(gemsText(board->settings(), moveAndGroup[0]), "(0,2) (1,2)");
    EXPECT_EQ(gemsText(board->settings(), moveAndGroup[1]), "(1,0) (1,1) (0,2)");
    EXPECT_EQ(groupsText(board->settings(), board->refill().getGroupsAfterSwap(board->block(0, 2), board->block(1, 2))),
              "[(1,0) (1,1) (0,2)]");
    EXPECT_EQ(board->toText(), before);
}

TEST_F(RefillTest, ASearchOnAnUnchangedBoardRepeatsTheTrialSwapsOfTheFirst) {
    auto board = EngineFixture::fromText(kOneMove);
    const auto search = [&] {
        const double start = board->settings().moveOrder()->next();
        const Move move = board->refill().validate(board->logic().blockList(), 3);
        std::vector<double> orders;
        for (const auto& gem : board->logic().blockList()) orders.push_back(gem->order() - start);
        return std::make_pair(gemsText(board->settings(), move), orders);
    };
    const auto first = search();
    const auto second = search();
    EXPECT_EQ(first.first, "(1,2) (0,2)");
    EXPECT_EQ(second, first) << "the same move, and the gems numbered as by the first search";
}

// Two boards in one process number their gems apart: what one does (its fill, a search's trial
// swaps) takes none of the other's numbers, so which gem of a group moved last never depends on
// another battle played before or beside it.
TEST_F(RefillTest, TwoBoardsInOneProcessNumberTheirGemsApart) {
    auto first = EngineFixture::fromText(kOneMove);
    auto second = EngineFixture::fromText(kOneMove);
    const auto orders = [](EngineFixture& board) {
        std::vector<double> numbers;
        for (const auto& gem : board.logic().blockList()) numbers.push_back(gem->order());
        return numbers;
    };
    EXPECT_EQ(orders(*second), orders(*first)) << "two boards dealt alike are numbered alike";
    const double firstNext = first->settings().moveOrder()->next();
    ASSERT_EQ(second->settings().moveOrder()->next(), firstNext);
    second->refill().validate(second->logic().blockList(), 3);
    EXPECT_GT(second->settings().moveOrder()->next(), firstNext) << "the search numbered on its own board";
    EXPECT_EQ(first->settings().moveOrder()->next(), firstNext);
    first->refill().validate(first->logic().blockList(), 3);
    EXPECT_EQ(orders(*first), orders(*second));
}

struct MoveTakenAway {
    const char* name;
    std::function<void(EngineFixture&)> change;
};

TEST_F(RefillTest, AnyChangeOfWhatTheMoveSearchReadsMakesItSearchAgain) {
    const std::vector<MoveTakenAway> cases = {
        {"the moving gem made static", [](EngineFixture& b) { b.block(0, 2)->addProperty(BlockProperties::STATIC); }},
        {"a cell of the group locked", [](EngineFixture& b) { b.node(1, 0)->setLocked(true); }},
        {"the partner's cell holds its gem",
         [](EngineFixture& b) { b.node(1, 2)->setProperty(NodeProperties::BLOCK_MOVEMENT); }},
        {"a gem of the group re-typed", [](EngineFixture& b) { b.block(1, 0)->changeType(b.block(2, 2)->blockData()); }},
        {"a gem of the group taken out", [](EngineFixture& b) { b.node(1, 0)->setBlock(nullptr); }},
        // Its hold counts on the other board alone: only the cell's own count tells it.
        {"the partner's cell moved to another board's count, then held",
         [](EngineFixture& b) {
             b.node(1, 2)->attachRevision(std::make_shared<BoardRevision>());
             b.node(1, 2)->setProperty(NodeProperties::BLOCK_MOVEMENT);
         }},
    };
    for (const auto& taken : cases) {
        auto board = EngineFixture::fromText(kOneMove);
        ASSERT_EQ(board->refill().validate(board->logic().blockList(), 3).size(), 2u) << taken.name;
        taken.change(*board);
        EXPECT_TRUE(board->refill().validate(board->logic().blockList(), 3).empty()) << taken.name;
    }
}

TEST_F(RefillTest, AMoveThatNeedsAStaticPartnerIsListedButIsNoMove) {
    auto board = EngineFixture::fromText(kOneMove);
    board->block(1, 2)->addProperty(BlockProperties::STATIC);
    EXPECT_TRUE(board->refill().validate(board->logic().blockList(), 3).empty());
    bool listed = false;
    for (const auto& swap : board->refill().getAvailableSwaps())
        listed = listed || (swap[0] == board->block(1, 2) || swap[1] == board->block(1, 2));
    EXPECT_TRUE(listed);
}

TEST_F(RefillTest, AvailableSwapsListEachPairOnceAndAreVisitedInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(EngineFixture&)> change;
        std::size_t pairs;
        const char* board = "RGB\nGBR\nBRG";
    };
    // Each gem's neighbours are asked whether they were paired already: a board of many gems
    // asks that of many more, among more gems paired.
    const char* wide = "RGBYPRG\nGBYPRGB\nBYPRGBY\nYPRGBYP\nPRGBYPR\nRGBYPRG\nGBYPRGB";
    const Case cases[] = {
        {"twelve edges on a 3 by 3 grid", [](EngineFixture&) {}, 12},
        {"free moves pair every two gems", [](EngineFixture& b) { b.settings().setFreeMoves(true); }, 9 * 8 / 2},
        {"84 edges on a 7 by 7 grid", [](EngineFixture&) {}, 84, wide},
        {"free moves on a 7 by 7 grid", [](EngineFixture& b) { b.settings().setFreeMoves(true); }, 49 * 48 / 2, wide},
        // A locked cell is no partner, but its own gem may still propose the pairs not yet
        // listed (the engine refuses them): 12 - 4 + 2.
        {"a locked cell", [](EngineFixture& b) { b.node(1, 1)->setLocked(true); }, 10},
        // A gem that must not move neither proposes nor partners: its four edges go.
        {"a gem that must not move",
         [](EngineFixture& b) { b.block(1, 1)->addProperty(BlockProperties::BLOCK_MOVEMENT); }, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = EngineFixture::fromText(c.board);
        c.change(*board);
        const MoveList listed = board->refill().getAvailableSwaps();
        EXPECT_EQ(listed.size(), c.pairs);
        std::set<std::pair<const IBlock*, const IBlock*>> pairs;
        for (const Move& swap : listed) pairs.insert(std::minmax(swap[0].get(), swap[1].get()));
        EXPECT_EQ(pairs.size(), listed.size()) << "a pair listed twice";
        MoveList visited;
        board->refill().visitAvailableSwaps(
            [&visited](const BlockPtr& moving, const BlockPtr& partner) { visited.push_back({moving, partner}); });
        EXPECT_EQ(visited, listed);
    }
}

TEST_F(RefillTest, TheMoveWhoseGroupHoldsAPropertyGemComesWithItsGroup) {
    auto board = EngineFixture::fromText("GRB\nBFG\nRBY");
    // The power red at (1,1) joins the reds of column 1 when the red of (0,2) moves over.
    const auto found = board->refill().getMovesCreatingGroupsWithPropertyAndGroup(BlockProperties::SWAP_ACTION);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(gemsText(board->settings(), found[0]), "(0,2) (1,2)");
    EXPECT_EQ(gemsText(board->settings(), found[1]), "(1,0) (1,1) (0,2)");
}

}  // namespace
}  // namespace vortalis::test
