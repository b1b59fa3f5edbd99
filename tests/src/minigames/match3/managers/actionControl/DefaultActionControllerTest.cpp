/*
 * Plays a finger or pointer on a match-3 board and checks how the input controller answers. Stage
 * points go through a touch processor to the gems; the controller then raises userInteraction and
 * swapBlocks events, which InputBoard's listeners write into a journal as text. The tests compare
 * that journal with the selection, the light under the pointer and the distance gems are drawn
 * from their cells. Touches are stateful: a press selects, a move drags the selected gem, and a
 * finger left down stays down until it is released.
 */
#include "minigames/match3/managers/actionControl/DefaultActionController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/display/Match3DisplayManager.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/utils/FreeMovesMode.h"
#include "support/GemAtlasFixture.h"
#include "support/Match3BoardFixture.h"
#include "../../Match3TestDoubles.h"

namespace vortalis {
namespace {

using Journal = std::vector<std::string>;
using Cell = std::pair<int, int>;

// Every cell of the board holds a gem but (0, 3), where there is no cell at all.
constexpr std::string_view kBoard =
    "RGBYP\n"
    "GBYPR\n"
    "BYPRG\n"
    " PRGB\n"
    "PRGBY";

// A board on a stage, with its real display layers and input controller, touched through the
// stage's touch processor as a player's fingers would.
class InputBoard {
public:
    // Gems are displayed only once the display manager is initialised, installed and has its
    // layers in the container, and they are made clickable last, after the controller has been
    // given to the settings.
    InputBoard() {
        IEngineSettings& settings = board.settings();
        settings.setLogicManager(std::make_shared<test::CellLogicManager>());
        display->init();
        settings.setDisplayManager(display);
        // The board sits away from the stage's corner, so stage and board points differ.
        container->setPosition(120, 60);
        stage->addChild(container);
        for (const auto* layer : {&display->layerBottom(), &display->layer(), &display->layerTop()})
            container->addChild(*layer);
        // With this flag on, makeUnclickable would leave gems touchable unless its override is
        // passed, so the tests start with it off.
        input->setNoBlockingLogic(false);
        settings.setUserActionController(input);
        for (const BlockPtr& gem : board.blocks()) display->displayBlock(gem);
        input->makeClickable(board.blocks());

        auto& events = *board.engine().eventDispatcher();
        // The listeners capture this, so an InputBoard must stay where it was built; a moved or
        // copied one would leave them writing to the old object.
        events.addEventListener(Match3LogicEvent::USER_INTERACTION, [this](Match3LogicEvent& event) {
            journal.push_back("userInteraction " + cellOf(event.getBlock(ParameterNames::BLOCK)));
        });
        events.addEventListener(Match3LogicEvent::SWAP_BLOCKS, [this](Match3LogicEvent& event) {
            std::string line = "swapBlocks";
            if (auto pair = event.getBlockList(ParameterNames::BLOCKS_TO_SWAP))
                for (const BlockPtr& gem : *pair) line += " " + cellOf(gem);
            // Tells three cases apart: no time at all, as for tapped pairs, a time that is NaN, as
            // for drags, and a real number.
            if (event.hasParameter(ParameterNames::BLOCKS_TO_SWAP_TIME))
                line += std::isnan(event.getNumber(ParameterNames::BLOCKS_TO_SWAP_TIME)) ? " time:NaN" : " time:set";
            journal.push_back(line);
        });
    }

    // Looks the cell up from the gem's parent node at the moment of the call. A null gem, or one
    // whose node the grid does not know, gives "(?)" instead of failing.
    std::string cellOf(const BlockPtr& gem) const {
        const auto point = gem ? board.settings().gridHelper().gridPointOf(gem->parentNode()) : std::nullopt;
        return point ? "(" + std::to_string(point->x) + "," + std::to_string(point->y) + ")" : "(?)";
    }
    BlockPtr gem(Cell cell) const { return board.block(cell.first, cell.second); }
    // The stage point of a gem's cell centre.
    engine::Point centre(Cell cell) const { return board.node(cell.first, cell.second)->globalPosition(); }
    // Where a gem is drawn, relative to its cell.
    engine::Point shift(Cell cell) const {
        // Zero means the gem rests in its cell. A positive x is to the right, so a gem dragged 10
        // to the right reads 10 and its partner, coming the other way, reads -10.
        const BlockPtr g = gem(cell);
        return {g->x() - g->coordinates().x, g->y() - g->coordinates().y};
    }
    std::string selection() const { return input->selection() ? cellOf(input->selection()) : "none"; }

    void touch(engine::TouchPhase phase, engine::Point at) {
        // All touches share the id 1, so a press, its moves and its release belong to one finger.
        // Each gets its own step of 1/60 second, so no two phases fall into the same frame.
        touches.enqueue(1, phase, at.x, at.y);
        touches.advanceTime(1.0 / 60);
    }
    void press(engine::Point at) { touch(engine::TouchPhase::Began, at); }
    void moveTo(engine::Point at) { touch(engine::TouchPhase::Moved, at); }
    void release(engine::Point at) { touch(engine::TouchPhase::Ended, at); }
    void tap(Cell cell) {
        press(centre(cell));
        release(centre(cell));
    }
    // Presses on the gem and moves the finger by the offset without lifting it.
    void drag(Cell cell, double dx, double dy) {
        // The centre is read before the press, so the offset counts from where the finger went
        // down. The finger stays down afterwards; a test that needs a new press has to release it
        // first.
        const engine::Point from = centre(cell);
        press(from);
        moveTo({from.x + dx, from.y + dy});
    }

    test::BoardFixture board = test::BoardFixture::fromText(kBoard);
    std::shared_ptr<engine::Stage> stage = engine::Stage::create(1024, 768);
    std::shared_ptr<engine::DisplayObjectContainer> container = engine::DisplayObjectContainer::create();
    std::shared_ptr<Match3DisplayManager> display = std::make_shared<Match3DisplayManager>();
    std::shared_ptr<DefaultActionController> input = std::make_shared<DefaultActionController>();
    // Members are initialised in the order they are declared, and the processor takes the stage
    // here, so stage has to stay above it.
    engine::TouchProcessor touches{stage};
    Journal journal;
};

// The battle-wide switch, off again after each test.
struct FreeMovesGuard {
    // A destructor also runs when an ASSERT leaves the test early. Without it the static switch
    // would let later tests swap gems that are not neighbours.
    ~FreeMovesGuard() { FreeMovesMode::enabled = false; }
};

// The gem set, clock and atlas exist before a test body builds its InputBoard and are destroyed
// after it, so the board can rely on them for its whole life.
class DefaultActionControllerTest : public ::testing::Test {
protected:
    test::GemSetFixture gems;
    test::GameplayClockFixture clock;
    test::GemAtlasFixture atlas;  // the selection effect's texture
    FreeMovesGuard freeMoves;
};

TEST_F(DefaultActionControllerTest, TapPairs) {
    // A row lists only its swap lines; the userInteraction line of each tap is added by the loop.
    struct TapCase {
        const char* name;
        std::function<void(InputBoard&)> prepare;
        std::vector<Cell> taps;
        Journal swaps;  // the "swapBlocks" lines
        std::string selection;
    };
    const auto none = [](InputBoard&) {};
    const auto reverse = [](InputBoard& b) { b.input->setReverseSwap(true); };
    // Swap lines name the partner first and the selected gem second. In reverse mode the partner
    // is mirrored across the selection: with (3,3) selected, a tap on (4,3) points to (2,3). For
    // (0,2) and (1,2) the mirror is column -1, outside the grid, so nothing moves. For (1,3) and
    // (2,3) it is (0,3), inside the grid but without a cell, so the tapped gem is used and the
    // selection stays.
    const TapCase cases[] = {
        {"the same gem twice selects nothing", none, {{1, 1}, {1, 1}}, {}, "none"},
        {"a neighbour across a swapping edge swaps", none, {{1, 1}, {2, 1}}, {"swapBlocks (2,1) (1,1)"}, "none"},
        {"a gem that is no neighbour takes the selection", none, {{1, 1}, {3, 3}}, {}, "(3,3)"},
        {"the engine's free moves swap any two", [](InputBoard& b) { b.board.settings().setFreeMoves(true); },
         {{1, 1}, {3, 3}}, {"swapBlocks (3,3) (1,1)"}, "none"},
        {"the battle's free moves swap any two", [](InputBoard&) { FreeMovesMode::enabled = true; },
         {{1, 1}, {3, 3}}, {"swapBlocks (3,3) (1,1)"}, "none"},
        {"a locked neighbour is no partner and no selection",
         [](InputBoard& b) { b.board.node(2, 1)->setLocked(true); }, {{1, 1}, {2, 1}}, {}, "none"},
        {"reverse: the gem beyond the selection moves", reverse, {{3, 3}, {4, 3}}, {"swapBlocks (2,3) (3,3)"}, "none"},
        {"reverse: beyond the grid nothing moves", reverse, {{0, 2}, {1, 2}}, {}, "none"},
        {"reverse: where the grid has no cell the tapped gem stays the partner", reverse, {{1, 3}, {2, 3}},
         {"swapBlocks (2,3) (1,3)"}, "(1,3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One row turns the static switch on, and the guard resets it only after the whole test,
        // so the rows after it would otherwise inherit it.
        FreeMovesMode::enabled = false;
        InputBoard board;
        c.prepare(board);
        Journal expected;
        for (const Cell& cell : c.taps) {
            board.tap(cell);
            expected.push_back("userInteraction " + board.cellOf(board.gem(cell)));
        }
        // The swaps go after all the interactions, so a row can only describe a swap raised by its
        // last tap, after that tap's own userInteraction.
        expected.insert(expected.end(), c.swaps.begin(), c.swaps.end());
        EXPECT_EQ(board.journal, expected);
        EXPECT_EQ(board.selection(), c.selection);
        // Only the selection is marked.
        for (const BlockPtr& gem : board.board.blocks())
            EXPECT_EQ(gem->isFrozen(), gem == board.input->selection()) << board.cellOf(gem);
    }
}

// The gems drawn lit, by cell.
std::vector<std::string> litGems(const InputBoard& board) {
    // hovered() is reached through Block, so a gem of another class is skipped rather than counted
    // as dark or lit.
    std::vector<std::string> lit;
    for (const BlockPtr& gem : board.board.blocks())
        if (auto* block = dynamic_cast<Block*>(gem.get()); block && block->hovered()) lit.push_back(board.cellOf(gem));
    return lit;
}

TEST_F(DefaultActionControllerTest, TheGemUnderThePointerLightsUpWhileItCouldBePicked) {
    using Lit = std::vector<std::string>;
    struct HoverCase {
        const char* name;
        std::function<void(InputBoard&)> run;
        Lit lit;
    };
    // The Hover phase is a pointer moving with no button or finger down, so it lights a gem
    // without selecting it.
    const auto hover = [](InputBoard& b, engine::Point at) { b.touch(engine::TouchPhase::Hover, at); };
    const HoverCase cases[] = {
        {"the gem under the pointer", [&](InputBoard& b) { hover(b, b.centre({1, 1})); }, {"(1,1)"}},
        {"moving on passes the light along",
         [&](InputBoard& b) {
             hover(b, b.centre({1, 1}));
             hover(b, b.centre({2, 1}));
         },
         {"(2,1)"}},
        {"leaving the board puts it out",
         [&](InputBoard& b) {
             hover(b, b.centre({1, 1}));
             // The container starts at x 120, so a point at x 5 lies to the left of the board.
             hover(b, {5, 700});
         },
         {}},
        {"a press selects instead",
         [&](InputBoard& b) {
             hover(b, b.centre({1, 1}));
             b.press(b.centre({1, 1}));
         },
         {}},
        {"a locked board lights nothing and puts out what was lit",
         [&](InputBoard& b) {
             hover(b, b.centre({1, 1}));
             b.input->lock();
             // Hovering over a different gem checks both halves at once: (1,1) has to go dark and
             // (3,3) must not light.
             hover(b, b.centre({3, 3}));
         },
         {}},
        {"a gem in a locked cell cannot be picked",
         [&](InputBoard& b) {
             b.board.node(2, 2)->setLocked(true);
             hover(b, b.centre({2, 2}));
         },
         {}},
        {"gems made unclickable go dark",
         [&](InputBoard& b) {
             hover(b, b.centre({1, 1}));
             b.input->makeUnclickable(b.board.blocks(), true);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputBoard board;
        c.run(board);
        EXPECT_EQ(litGems(board), c.lit);
        // The controller's own record of the hovered gem has to agree with what is drawn. A gem
        // left lit after the controller forgot it would pass one check and fail the other.
        EXPECT_EQ(board.input->hovered() ? Lit{board.cellOf(board.input->hovered())} : Lit{}, c.lit);
    }
}

// The quarter is 16 units here. At 10 both gems shift but nothing is requested; at 16 the swap is
// raised; at 40 the drawing still stops at 16.
TEST_F(DefaultActionControllerTest, ADragShowsBothGemsMovingAndSwapsAtAQuarterCell) {
    InputBoard board;
    const Cell dragged{1, 1}, partner{2, 1};
    board.drag(dragged, 10, 0);
    EXPECT_EQ(board.journal, Journal{"userInteraction (1,1)"});
    EXPECT_EQ(board.shift(dragged).x, 10);
    EXPECT_EQ(board.shift(partner).x, -10);

    // The centre comes from the cell's node, not from the gem, so it still marks the start of the
    // drag although the gem has been shifted.
    const engine::Point from = board.centre(dragged);
    board.moveTo({from.x + 16, from.y});
    EXPECT_EQ(board.journal, (Journal{"userInteraction (1,1)", "swapBlocks (2,1) (1,1) time:NaN"}));
    EXPECT_EQ(board.shift(dragged).x, 16);
    EXPECT_EQ(board.shift(partner).x, -16);
    // Further on, the gems stop at the quarter; the request is raised again.
    board.moveTo({from.x + 40, from.y + 1});
    EXPECT_EQ(board.shift(dragged).x, 16);
    EXPECT_EQ(board.journal.size(), 3u);
    EXPECT_EQ(board.selection(), "(1,1)");

    // Back within 5 units of the start: both gems go back, the partner is forgotten.
    board.moveTo({from.x + 3, from.y - 2});
    EXPECT_EQ(board.shift(dragged).x, 0);
    EXPECT_EQ(board.shift(partner).x, 0);
    EXPECT_EQ(board.input->dragPartner(), nullptr);
    // The finger is lifted at (3, -2) from the start, about 3.6 units away. With the partner
    // forgotten, the release must not add a fourth line.
    board.release({from.x + 3, from.y - 2});
    EXPECT_EQ(board.journal.size(), 3u);
}

TEST_F(DefaultActionControllerTest, TheDragAngleChoosesTheNeighbour) {
    struct AngleCase {
        const char* name;
        double dx, dy;
        const char* swap;  // nullptr: nothing raised
    };
    // Stage y grows downwards, so a negative angle points up. The diagonals count as vertical: 45
    // and 135 go down, -45 and -135 go up, and the sideways rows lie well inside them.
    const AngleCase cases[] = {
        {"0 degrees goes right", 20, 0, "swapBlocks (3,2) (2,2) time:NaN"},
        {"-45 degrees goes up", 20, -20, "swapBlocks (2,1) (2,2) time:NaN"},
        {"45 degrees goes down", 20, 20, "swapBlocks (2,3) (2,2) time:NaN"},
        {"135 degrees goes down", -20, 20, "swapBlocks (2,3) (2,2) time:NaN"},
        {"180 degrees goes left", -20, 0, "swapBlocks (1,2) (2,2) time:NaN"},
        {"-135 degrees goes up", -20, -20, "swapBlocks (2,1) (2,2) time:NaN"},
        {"-100 degrees goes up", -4, -20, "swapBlocks (2,1) (2,2) time:NaN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputBoard board;
        // Each offset is reached in one move and is long enough for a swap, so the journal holds
        // the interaction of the press and then exactly one request.
        board.drag({2, 2}, c.dx, c.dy);
        // An ASSERT, because the next line reads the second entry and would run past the end of a
        // shorter journal.
        ASSERT_EQ(board.journal.size(), 2u);
        EXPECT_EQ(board.journal[1], c.swap);
    }
}

TEST_F(DefaultActionControllerTest, ADragTowardNoPartnerPutsTheGemBack) {
    struct NoPartner {
        const char* name;
        Cell dragged;
        std::function<void(InputBoard&)> prepare;
    };
    // The rows cover each reason for having no partner: no cell there, a locked cell, movement
    // blocked by the gem or by its cell, and a frozen gem.
    const NoPartner cases[] = {
        {"off the grid's right edge", {4, 1}, [](InputBoard&) {}},
        {"toward a locked cell", {1, 1}, [](InputBoard& b) { b.board.node(2, 1)->setLocked(true); }},
        {"toward a gem that blocks movement",
         {1, 1}, [](InputBoard& b) { b.board.block(2, 1)->addProperty(BlockProperties::BLOCK_MOVEMENT); }},
        {"toward a cell that blocks movement",
         {1, 1}, [](InputBoard& b) { b.board.node(2, 1)->setProperty(NodeProperties::BLOCK_MOVEMENT); }},
        {"toward a frozen gem", {1, 1}, [](InputBoard& b) { b.board.block(2, 1)->freeze(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputBoard board;
        c.prepare(board);
        // An offset of 20 is past the quarter cell, so with a usable neighbour this drag would
        // have raised a swap.
        board.drag(c.dragged, 20, 0);
        EXPECT_EQ(board.journal, Journal{"userInteraction " + board.cellOf(board.gem(c.dragged))});
        // The finger is still 20 units away at this point, yet the gem is drawn at rest.
        EXPECT_EQ(board.shift(c.dragged).x, 0);
        EXPECT_EQ(board.input->dragPartner(), nullptr);
    }
}

TEST_F(DefaultActionControllerTest, AReverseDragPullsTheNeighbourOnTheFarSide) {
    InputBoard board;
    board.input->setReverseSwap(true);
    board.drag({1, 1}, 16, 0);
    EXPECT_EQ(board.journal, (Journal{"userInteraction (1,1)", "swapBlocks (0,1) (1,1) time:NaN"}));
    // The finger moves right, but the dragged gem goes left toward (0,1), which comes to meet it.
    // Both stop at the same quarter as in a normal drag.
    EXPECT_EQ(board.shift({1, 1}).x, -16);
    EXPECT_EQ(board.shift({0, 1}).x, 16);
}

TEST_F(DefaultActionControllerTest, TouchingTheSelectedGemAgainClearsItSoNoDragFollows) {
    InputBoard board;
    board.tap({1, 1});
    ASSERT_EQ(board.selection(), "(1,1)");
    // The press inside drag() is the second touch on the selected gem, so it clears the selection.
    // The move that follows has no selected gem to pull, although 30 units would be enough for a
    // swap.
    board.drag({1, 1}, 30, 0);
    EXPECT_EQ(board.selection(), "none");
    EXPECT_EQ(board.journal, (Journal{"userInteraction (1,1)", "userInteraction (1,1)"}));
    EXPECT_EQ(board.shift({1, 1}).x, 0);
    EXPECT_EQ(board.shift({2, 1}).x, 0);
}

TEST_F(DefaultActionControllerTest, ATouchOffTheBoardKeepsTheSelection) {
    InputBoard board;
    auto hudButton = engine::Quad::create(100, 60);
    hudButton->setPosition(900, 700);
    // The button hangs on the stage, not in the board's container. A press on it hits an object
    // that is no gem, while the press at (10, 10) further down hits no object placed here.
    board.stage->addChild(hudButton);
    board.tap({1, 1});
    board.press({950, 730});
    board.release({950, 730});
    board.press({10, 10});  // bare stage
    board.release({10, 10});
    EXPECT_EQ(board.selection(), "(1,1)");
    EXPECT_EQ(board.journal, Journal{"userInteraction (1,1)"});
    // The selection still pairs with the next tap.
    board.tap({1, 2});
    // (1,2) lies directly below (1,1), so the tap completes a pair with the selection made before
    // the two stray touches.
    EXPECT_EQ(board.journal.back(), "swapBlocks (1,2) (1,1)");
}

TEST_F(DefaultActionControllerTest, WhileLockedNothingIsRaised) {
    InputBoard board;
    board.input->lock();
    board.tap({1, 1});
    board.tap({2, 1});
    board.drag({3, 3}, 20, 0);
    EXPECT_TRUE(board.journal.empty());
    EXPECT_EQ(board.selection(), "none");
    EXPECT_EQ(board.shift({3, 3}).x, 0);
    // The drag above left the finger down. It is lifted while the lock still holds, so the tap
    // after unlock() starts with a press of its own.
    board.release(board.centre({3, 3}));
    board.input->unlock();
    board.tap({1, 1});
    // One line only: touches made during the lock are dropped, not kept and raised after unlock().
    EXPECT_EQ(board.journal, Journal{"userInteraction (1,1)"});
}

TEST_F(DefaultActionControllerTest, UnclickableGemsTakeNoTouchesUnlessTheBlockingLogicIsOff) {
    InputBoard board;
    board.tap({1, 1});
    board.drag({2, 2}, 10, 0);  // a tap on (2,2) moves the selection there; the drag shows it
    ASSERT_EQ(board.selection(), "(2,2)");
    // The finger is still down in the middle of a drag, with (2,2) shifted by 10 and (3,2) by -10.
    // Taking the gems away has to end the selection and put both back, as no release has come to
    // do it.
    board.input->makeUnclickable(board.board.blocks());
    EXPECT_EQ(board.selection(), "none");
    EXPECT_EQ(board.shift({2, 2}).x, 0);
    EXPECT_EQ(board.shift({3, 2}).x, 0);
    EXPECT_FALSE(board.gem({1, 1})->touchable());
    board.journal.clear();
    board.tap({1, 1});
    EXPECT_TRUE(board.journal.empty());

    // With the blocking logic off only the override flag makes gems untouchable.
    board.input->makeClickable(board.board.blocks());
    // The gems are made clickable again first, so the tap below shows that the plain
    // makeUnclickable call left them touchable.
    board.input->setNoBlockingLogic(true);
    board.input->makeUnclickable(board.board.blocks());
    board.tap({1, 1});
    EXPECT_EQ(board.journal, Journal{"userInteraction (1,1)"});
    board.input->makeUnclickable(board.board.blocks(), true);
    EXPECT_FALSE(board.gem({1, 1})->touchable());
}

TEST_F(DefaultActionControllerTest, NewClickableGemsEndTheSelection) {
    InputBoard board;
    board.tap({1, 1});
    // Keeps its own pointer to the gem, because the controller no longer names it once the
    // selection has ended.
    const BlockPtr selected = board.gem({1, 1});
    ASSERT_TRUE(selected->isFrozen());
    // The list holds only (4,4), a gem other than the selected one, so any call with new gems ends
    // the selection, not just one that contains it.
    board.input->makeClickable({board.gem({4, 4})});
    EXPECT_EQ(board.selection(), "none");
    EXPECT_FALSE(selected->isFrozen());
    // A STATIC gem is never made clickable.
    auto stone = board.gem({4, 4});
    // InputBoard's constructor already made this gem touchable. It has to be switched off first,
    // otherwise the last check could not tell whether makeClickable skipped it.
    board.input->makeUnclickable({stone});
    stone->addProperty(BlockProperties::STATIC);
    board.input->makeClickable({stone});
    EXPECT_FALSE(stone->touchable());
}

TEST_F(DefaultActionControllerTest, CleanStopsListeningAndForgetsTheEngine) {
    InputBoard board;
    // Only the controller is cleaned: the gems stay on the stage and the journal keeps its
    // listeners, so an empty journal means that the controller raised nothing.
    board.input->clean();
    board.tap({1, 1});
    EXPECT_TRUE(board.journal.empty());
}

}  // namespace
}  // namespace vortalis
