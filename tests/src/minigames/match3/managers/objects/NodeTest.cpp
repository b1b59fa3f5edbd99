/*
 * Exercises a board cell: which neighbour counts as above it, how it pulls a gem from above or
 * pushes a new one down, and how its armour, properties and graphics behave. The refill cases draw
 * a small board as text, wrap it in a harness that wires doubles and an animation controller into
 * the board's settings, and call one cell directly. Gems change cells at once while their drops
 * wait in a queue, so these tests read the board first and then run the clock to collect the
 * finished drops. The simpler cases use bare cells with no drawn board.
 */
#include "minigames/match3/managers/objects/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/managers/objects/Path.h"
#include "support/Match3BoardFixture.h"
#include "../../Match3TestDoubles.h"

namespace vortalis {
namespace {

using engine::Point;

// A finished drop reduced to what the tests compare: the gem, its end point and the points it
// passes before that end.
struct Drop {
    BlockPtr block;
    Point to;
    std::vector<Point> via;
};

// A board whose cells can pull, push and create gems: logic manager (edges, gem list, new
// gems), animation controller (drops on the test clock), display and input doubles.
class CellBoard {
public:
    // Wires the controller and the doubles into the board's settings, since the cells under test
    // are called directly and reach them from there.
    explicit CellBoard(std::string_view drawing) : board(test::BoardFixture::fromText(drawing)) {
        logic = std::make_shared<test::CellLogicManager>();
        board.settings().setLogicManager(logic);
        // The list starts with the drawn gems; a gem made later by a generator is expected at its
        // back.
        logic->setBlockList(board.blocks());
        display = std::make_shared<test::RecordingDisplayManager>(journal);
        board.settings().setDisplayManager(display);
        input = std::make_shared<test::RecordingInputController>(journal);
        board.settings().setUserActionController(input);
        animations = std::make_shared<AnimationController>(&board.settings(), "leftToRight", "topToBottom",
                                                           JugglerController::instance().gameplay(), &bus);
        animations->animationFactory().registerAnimation("dropAnimation", Animation::create("dropAnimation", 0.18));
        board.settings().setAnimationController(animations);
        // The listener captures this, so a CellBoard must stay where it was built: a copy or a
        // move would leave the listener appending to the old object's finished list.
        board.engine().eventDispatcher()->addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE,
                                                           [this](engine::Event& event) {
                                                               // The cast is unchecked and relies on this notice
                                                               // being raised with an AnimationEvent. One event
                                                               // carries a whole batch, hence the loop.
                                                               auto& done = static_cast<AnimationEvent&>(event);
                                                               for (const auto& animation : done.animations())
                                                                   finished.push_back(record(*animation));
                                                           });
    }

    // Runs the queued drops to their end and returns them.
    std::vector<Drop> runDrops() {
        // Clearing first keeps an earlier batch out of the result. Starting the batch only sets
        // the drops going; they end as the clock advances, and the listener fills the list
        // meanwhile, so the advance must outlast the longest drop.
        finished.clear();
        animations->startBatch();
        clock.advance(2);
        return finished;
    }

    // Declared first, so it is built before the board and the controller, which takes the gameplay
    // juggler, and destroyed after them.
    test::GameplayClockFixture clock;
    std::vector<std::string> journal;
    engine::EventDispatcher bus;
    test::BoardFixture board;
    std::shared_ptr<test::CellLogicManager> logic;
    std::shared_ptr<test::RecordingDisplayManager> display;
    std::shared_ptr<test::RecordingInputController> input;
    std::shared_ptr<AnimationController> animations;
    std::vector<Drop> finished;

private:
    // An absent coordinate is recorded as 0 and absent via points as an empty list, so a direct
    // drop can be tested with via.empty(). A target that is not a gem gives a null block.
    static Drop record(const Animation& animation) {
        Drop drop{std::dynamic_pointer_cast<IBlock>(animation.target()),
                  {animation.properties().x.value_or(0), animation.properties().y.value_or(0)},
                  animation.properties().viaPoints.value_or(std::vector<Point>{})};
        return drop;
    }
};

class NodeTest : public ::testing::Test {
protected:
    // A fixture member, so the gem set exists before a test body builds its board and is still
    // there when that board is destroyed.
    test::GemSetFixture gems;
};

struct KeyCase {
    const char* name;
    Point direction;
    Point upper, lower;  // upper must lie above lower
};
// The two axes run in opposite senses: {0, 1} moves gems towards larger y, but {1, 0} moves them
// towards smaller x. Work out a new row for its own axis instead of copying the sign from the
// other one.
const KeyCase kKeyCases[] = {
    {"falling: the smaller y is above", {0, 1}, {0, 0}, {0, 64}},
    {"rising: the larger y is above", {0, -1}, {0, 64}, {0, 0}},
    {"(1, 0): the right-hand cell is above, gems move left", {1, 0}, {64, 0}, {0, 0}},
    {"(-1, 0): the left-hand cell is above, gems move right", {-1, 0}, {0, 0}, {64, 0}},
};

TEST_F(NodeTest, AboveAndUnderFollowTheRefillDirection) {
    for (const auto& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<Node>(true);
        // Only the asking cell gets the direction. The other two keep their default, so the answer
        // has to come from the asker's own setting.
        cell->setRefillDir(c.direction);
        auto upper = std::make_shared<Node>(true), lower = std::make_shared<Node>(true);
        upper->setPosition(c.upper);
        lower->setPosition(c.lower);
        // The cell first stands in the lower place to look up, then moves to the upper place to
        // look down.
        cell->setPosition(c.lower);
        EXPECT_TRUE(cell->hasAbove(*upper));
        cell->setPosition(c.upper);
        EXPECT_TRUE(cell->hasUnder(*lower));
        EXPECT_FALSE(cell->hasAbove(*lower));
    }
    // A direction too short to point anywhere makes every key 0: nothing is above anything.
    Node still(true);
    still.setRefillDir({0, 0.0000001});
    // The point lies away from the origin on both axes, so the 0 comes from the direction and not
    // from the point.
    EXPECT_EQ(still.refillKey({5, 900}), 0);
}

TEST_F(NodeTest, OfSeveralNeighboursAboveTheMiddleOneFeeds) {
    auto cell = std::make_shared<Node>(true), left = std::make_shared<Node>(true), right = std::make_shared<Node>(true),
         below = std::make_shared<Node>(true);
    cell->setPosition({64, 64});
    right->setPosition({128, 0});
    left->setPosition({0, 0});
    below->setPosition({64, 128});
    // The cell below is added first but is not above, so it drops out of the choice. The rest keep
    // the order they were added in: sorted by x they would be [left, right], and index 1 would
    // give the right one.
    for (auto* neighbour : {below.get(), right.get(), left.get()}) cell->addNeighbour(neighbour);
    EXPECT_EQ(cell->feedingNeighbour(), left.get());  // index 1 of [right, left]
    below->addNeighbour(cell.get());
    EXPECT_EQ(below->feedingNeighbour(), cell.get());
    EXPECT_EQ(right->feedingNeighbour(), nullptr);
}

// The feeding neighbour is asked at every step of a refill and kept between asks: whatever
// moves the answer must be seen, on the cell's own board or on a neighbour's.
TEST_F(NodeTest, TheFeedingNeighbourFollowsWhatChangesIt) {
    struct Change {
        const char* name;
        bool otherBoard;  // the neighbour above counts its changes on another board's revision
        void (*apply)(Node& cell, Node& above, Node& side);
        // Indexes the array of candidates built at the end of the loop, whose entry 0 is null.
        int expected;  // 0: none feeds; 1: the cell above; 2: the side cell
    };
    // In the second row both cells lie above, listed as [above, side], and index 1 gives side. In
    // the third the larger y counts as above, but the cell above has y 0 and the side cell only
    // equals the asker's 64, so none feeds.
    const Change changes[] = {
        {"the cell above moves below", false, [](Node&, Node& above, Node&) { above.setPosition({64, 128}); }, 0},
        {"the side cell moves above", false, [](Node&, Node&, Node& side) { side.setPosition({0, 0}); }, 2},
        {"the direction turns over", false, [](Node& cell, Node&, Node&) { cell.setRefillDir({0, -1}); }, 0},
        {"the cell itself moves up", false, [](Node& cell, Node&, Node&) { cell.setPosition({64, -64}); }, 0},
        {"the neighbours are cleared", false, [](Node& cell, Node&, Node&) { cell.clearNeighbours(); }, 0},
        {"the cell above, on another board, moves below", true,
         [](Node&, Node& above, Node&) { above.setPosition({64, 128}); }, 0},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        auto board = std::make_shared<BoardRevision>(), other = std::make_shared<BoardRevision>();
        auto cell = std::make_shared<Node>(true), above = std::make_shared<Node>(true), side = std::make_shared<Node>(true);
        cell->attachRevision(board);
        side->attachRevision(board);
        // In the last row the neighbour's move is counted only on the other revision, so an answer
        // checked against the cell's own board alone would go stale.
        above->attachRevision(c.otherBoard ? other : board);
        cell->setPosition({64, 64});
        above->setPosition({64, 0});
        side->setPosition({0, 64});
        cell->addNeighbour(above.get());
        cell->addNeighbour(side.get());
        // This first ask also puts an answer in store. Without it the ask after the change would
        // start from nothing and could not show a stale answer.
        ASSERT_EQ(cell->feedingNeighbour(), above.get());
        c.apply(*cell, *above, *side);
        const Node* expected[] = {nullptr, above.get(), side.get()};
        EXPECT_EQ(cell->feedingNeighbour(), expected[c.expected]);
    }
}

TEST_F(NodeTest, APullDropsTheGemFromAboveThroughEveryCellItPassed) {
    CellBoard cells("R.\n..\n..");
    BlockPtr gem = cells.board.block(0, 0);
    // The gem changes cells within this call, before any time passes; only its movement on screen
    // is left for the queued drop.
    BlockPtr received = cells.board.node(0, 2)->getTokenFromParent(true);
    EXPECT_EQ(received, gem);
    EXPECT_EQ(cells.board.node(0, 2)->block(), gem);
    EXPECT_EQ(cells.board.toText(), "..\n..\nR.");
    EXPECT_EQ(gem->parentNode(), cells.board.node(0, 2).get());
    // The route belongs to the queued drop by now. Points left on the gem could turn up again in
    // its next drop.
    EXPECT_TRUE(gem->getViaPionts().empty());
    const auto drops = cells.runDrops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].to, (Point{0, 128}));
    // The route includes the cell the gem started from, {0, 0}, and the one it crossed, {0, 64},
    // but not the target {0, 128}.
    EXPECT_EQ(drops[0].via, (std::vector<Point>{{0, 0}, {0, 64}}));
    EXPECT_EQ(gem->y(), 128);
}

TEST_F(NodeTest, AnEmptyGeneratorCreatesAGemAboveItselfWithOneDraw) {
    CellBoard cells("..\n..");
    // Seeded like the board's own random source, so it replays the same stream step by step.
    Random reference(7);
    BlockPtr gem = cells.board.node(0, 0)->getTokenFromParent(true);
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->blockData()->typeId, cells.board.factory().probabilityTable()->getType(reference.nextNumber()));
    // Both streams have now moved on by the draw that chose the type. Any further draw while
    // creating the gem would shift the board's stream and the next values would differ.
    EXPECT_EQ(cells.board.random().nextInt(), reference.nextInt());
    ASSERT_EQ(cells.display->displayed.size(), 1u);
    EXPECT_EQ(cells.display->displayed[0].at, (Point{0, -77}));
    // The coordinates name the gem's cell, while the gem itself is displayed at y -77 and still
    // has to fall in.
    EXPECT_EQ(gem->coordinates(), (Point{0, 0}));
    EXPECT_EQ(gem->generatorId(), static_cast<int>(cells.board.node(0, 0)->id()));
    EXPECT_EQ(cells.input->clickable, (BlockList{gem}));
    EXPECT_EQ(cells.logic->blockList().back(), gem);
    const auto drops = cells.runDrops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_TRUE(drops[0].via.empty());
}

// Each new gem starts 77 above the one before, at -77, -154 and -231, although the generator's
// cell is empty again after each of the first two pulls. Gems that fall together therefore do not
// start on top of each other.
TEST_F(NodeTest, OneGeneratorFeedingTwoEmptyCellsStacksItsNewGemsAbove) {
    CellBoard cells("..\n..\n..");
    // The refill walk: each column from the bottom up.
    BlockPtr bottom = cells.board.node(0, 2)->getTokenFromParent(true);
    BlockPtr middle = cells.board.node(0, 1)->getTokenFromParent(true);
    BlockPtr top = cells.board.node(0, 0)->getTokenFromParent(true);
    ASSERT_EQ(cells.display->displayed.size(), 3u);
    EXPECT_EQ(cells.display->displayed[0].at, (Point{0, -77}));
    EXPECT_EQ(cells.display->displayed[1].at, (Point{0, -154}));
    EXPECT_EQ(cells.display->displayed[2].at, (Point{0, -231}));
    const auto drops = cells.runDrops();
    ASSERT_EQ(drops.size(), 3u);
    // Each drop is recognised by its gem, so the test does not depend on the order in which drops
    // are reported.
    for (const auto& drop : drops) {
        if (drop.block == bottom) {
            EXPECT_EQ(drop.via, (std::vector<Point>{{0, 0}, {0, 64}}));
        } else if (drop.block == middle) {
            EXPECT_EQ(drop.via, (std::vector<Point>{{0, 0}}));
        } else {
            EXPECT_EQ(drop.block, top);
            EXPECT_TRUE(drop.via.empty());
        }
    }
}

TEST_F(NodeTest, AGhostStaysWhileTheGemFromAbovePassesThroughItsCell) {
    CellBoard cells("R.\nH.\n..");
    BlockPtr ghost = cells.board.block(0, 1);
    // The pull reaches past the occupied middle cell, which adds its position to the route just as
    // an empty cell does.
    BlockPtr gem = cells.board.node(0, 2)->getTokenFromParent(true);
    EXPECT_EQ(gem->type(), "fire");
    EXPECT_EQ(cells.board.block(0, 1), ghost);
    const auto drops = cells.runDrops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].via, (std::vector<Point>{{0, 0}, {0, 64}}));
}

TEST_F(NodeTest, ALockedCellOnTheWayStopsThePull) {
    // With an empty middle cell the same column delivers its top gem, as the first pull test
    // shows, so the locked gem makes the difference here. The cell neither fetches the gem beyond
    // it nor gets a new one.
    CellBoard cells("R.\ng.\n..");
    EXPECT_EQ(cells.board.node(0, 2)->getTokenFromParent(true), nullptr);
    EXPECT_EQ(cells.board.toText(), "R.\ng.\n..");
    EXPECT_EQ(cells.board.random().nextInt(), Random(7).nextInt());  // nothing was drawn
}

TEST_F(NodeTest, CanReceiveTokenLooksUpTheColumn) {
    struct Case {
        const char* name;
        const char* drawing;
        bool topIsGenerator;
        bool expected;  // for the bottom-left cell
    };
    // The answer can differ from what a pull would do: the STATIC row expects false although a
    // pull would pass through, so the two must not be used in place of each other.
    const Case cases[] = {
        {"under an ordinary gem", "R.\n..", true, true},
        {"under a STATIC gem, although a pull would pass through it", "S.\n..", true, false},
        {"under a GHOST gem: the ghost cell's own answer", "H.\n..", true, true},
        {"under an empty cell that is no generator: that cell's answer", "..\n..", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellBoard cells(c.drawing);
        // The drawn board makes the top-left cell a generator. Without that role it is an empty
        // cell with nothing above it, and the cell below inherits its answer.
        if (!c.topIsGenerator) cells.board.node(0, 0)->makeRegular();
        EXPECT_EQ(cells.board.node(0, 1)->canReceiveToken(), c.expected);
    }
}

TEST_F(NodeTest, ANewGemStartsBelowItsGeneratorUnlessTheRefillFallsDownward) {
    struct Case {
        const char* name;
        Point direction;
        double startY;
    };
    // The leftward row gets +77 on y just as the rising one does: the sign depends on whether the
    // refill falls downward, not on the side the gems come from.
    const Case cases[] = {{"falling", {0, 1}, -77}, {"rising", {0, -1}, 77}, {"leftward", {1, 0}, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellBoard cells("..\n..");
        // The direction must be set before the gem is generated, because the start point is fixed
        // in that call.
        cells.board.node(0, 0)->setRefillDir(c.direction);
        cells.board.node(0, 0)->generateBlock();
        EXPECT_EQ(cells.display->displayed.at(0).at.y, c.startY);
    }
}

TEST_F(NodeTest, ThePushRunsDownThroughHolesToTheLastEmptyCell) {
    // The middle cell is a hole: the push crosses it without leaving the gem there and settles in
    // row 2, at y 128.
    CellBoard cells("..\n#.\n..");
    NodePtr generator = cells.board.node(0, 0);
    BlockPtr gem = generator->generateBlock();
    generator->propagateBlock(gem);
    EXPECT_EQ(cells.board.node(0, 2)->block(), gem);
    EXPECT_EQ(generator->block(), nullptr);
    EXPECT_EQ(cells.board.node(0, 1)->block(), nullptr);
    const auto drops = cells.runDrops();
    ASSERT_EQ(drops.size(), 1u);  // only the gem's last queued drop runs
    EXPECT_EQ(drops[0].to, (Point{0, 128}));
}

TEST_F(NodeTest, ThePushStopsAboveAFilledCellAndKeepsTheGemWithNowhereToGo) {
    CellBoard cells("..\n..\nR.");
    NodePtr generator = cells.board.node(0, 0);
    BlockPtr first = generator->generateBlock();
    generator->propagateBlock(first);
    // Row 2 is filled, so the first gem stops in row 1. That leaves the second gem no free cell
    // below, and it stays in the generator's cell with that cell as its parent.
    EXPECT_EQ(cells.board.node(0, 1)->block(), first);
    BlockPtr second = generator->generateBlock();
    generator->propagateBlock(second);
    EXPECT_EQ(generator->block(), second);
    EXPECT_EQ(second->parentNode(), generator.get());
}

TEST_F(NodeTest, ArmourDrivesTheCoverGraphicsAndActivation) {
    Node cell(true);
    cell.setPosition({64, 64});
    auto below = engine::DisplayObjectContainer::create(), above = engine::DisplayObjectContainer::create();
    cell.setArmorLevel(2);
    EXPECT_FALSE(cell.isActivated());
    cell.createNodeGrahpic(64, 64, below.get(), engine::DisplayObjectContainer::create(), above.get(),
                           engine::DisplayObjectContainer::create());
    // The 63.0 keeps the half: 64 - 31.5 is 32.5, whereas the integer division 63 / 2 would give
    // 31 and an expected 33.
    EXPECT_EQ(cell.coverGraphic()->x(), 64 - 63.0 / 2);
    EXPECT_EQ(cell.topGraphic()->x(), 64 - 61.0 / 2);
    EXPECT_FALSE(cell.topGraphic()->touchable());
    // The first activation only takes the armour from 2 to 1 and leaves a cover in the lower
    // layer. The second uses up the last level, which activates the cell and empties both layers.
    cell.activate();
    EXPECT_EQ(cell.armorLevel(), 1u);
    EXPECT_EQ(below->numChildren(), 1);
    // No time passes in this test, so the cell is activated at once despite the delay, and the
    // delay is back at 0 after the call.
    cell.setActivationDelay(0.5);
    cell.activate();
    EXPECT_EQ(cell.activationDelay(), 0);
    EXPECT_TRUE(cell.isActivated());
    EXPECT_EQ(below->numChildren(), 0);
    EXPECT_EQ(above->numChildren(), 0);
    cell.setArmorLevel(1);
    EXPECT_TRUE(cell.isActivated());  // activation is never taken back
}

TEST_F(NodeTest, PropertiesAndParametersAreIndependentSets) {
    Node cell(true);
    cell.setProperty("blockMovement");
    cell.setProperty("blockMovement");
    // Removing a name that was never set changes nothing, and the name set twice above is still
    // held once.
    cell.removeProperty("ADD_TURN_TIME");
    EXPECT_EQ(cell.properties().size(), 1u);
    EXPECT_TRUE(cell.getProperty("blockMovement"));
    cell.setPropertyParam("ADD_TURN_TIME", engine::Value::object({{"timeValue", 2}}));
    // A stored 0 counts as no parameter: hasPropertyParam reports false for it, so it cannot tell
    // a zero from a missing entry.
    cell.setPropertyParam("zero", 0);
    EXPECT_TRUE(cell.hasPropertyParam("ADD_TURN_TIME"));
    EXPECT_FALSE(cell.hasPropertyParam("zero"));
    EXPECT_FALSE(cell.getProperty("ADD_TURN_TIME"));
    cell.removePropertyParam("ADD_TURN_TIME");
    EXPECT_TRUE(cell.getPropertyParam("ADD_TURN_TIME").isUndefined());
}

TEST_F(NodeTest, ExtraGraphicsGoOnTopOnly) {
    Node cell(true);
    cell.setPosition({128, 64});
    auto top = engine::DisplayObjectContainer::create();
    cell.setTopLayer(top.get());
    // With false as the last argument the graphic is not kept at all, so a lookup by its name
    // finds nothing.
    cell.addNodeGraphics("trap", engine::DisplayObjectContainer::create(), false);
    EXPECT_EQ(cell.extraGraphic("trap"), nullptr);
    cell.addNodeGraphics("trap", engine::DisplayObjectContainer::create(), true);
    // Adding under a name already in use does not stack a second graphic; the layer still has one
    // child.
    cell.addNodeGraphics("trap", engine::DisplayObjectContainer::create(), true);
    EXPECT_EQ(top->numChildren(), 1);
    // The lookup returns a pointer to the held graphic's own pointer, hence the double
    // dereference; it is null for an unknown name. The graphic sits at the cell's position itself,
    // with no half-size offset like the cover's.
    EXPECT_EQ((*cell.extraGraphic("trap"))->x(), 128);
    cell.removeGraphics("trap");
    EXPECT_EQ(top->numChildren(), 0);
}

TEST_F(NodeTest, HighlightTintsTheCoverAndFadesBackToWhite) {
    test::GameplayClockFixture clock;
    Node cell(true);
    cell.highlightNode();  // no cover: nothing happens
    auto layer = engine::DisplayObjectContainer::create();
    // Armour is set before the graphics are created so that there is a cover to tint.
    cell.setArmorLevel(1);
    cell.createNodeGrahpic(64, 64, layer.get(), engine::DisplayObjectContainer::create());
    // The three channels differ (0, 128, 255), so swapped channels would show. The tint applies at
    // once, and the way back to white runs on the gameplay clock and is over by 1.6.
    cell.highlightNode(0x0080FF);
    EXPECT_EQ(cell.coverGraphic()->tint(), 0x0080FFu);
    clock.advance(1.6);
    EXPECT_EQ(cell.coverGraphic()->tint(), 0xFFFFFFu);
}

TEST_F(NodeTest, EveryEdgeIsMappedUnderTheNeighboursId) {
    auto board = test::BoardFixture::fromText("RG\nBY");
    NodePtr corner = board.node(0, 0);
    ASSERT_EQ(corner->neighbours().size(), 2u);
    for (Node* neighbour : corner->neighbours()) {
        Path* edge = corner->getPathByNode(neighbour);
        ASSERT_NE(edge, nullptr);
        EXPECT_TRUE(edge->contains(neighbour));
        EXPECT_TRUE(edge->contains(corner.get()));
        // Both ends hold the same edge object, so a change made through one cell is seen from the
        // other.
        EXPECT_EQ(neighbour->getPathByNode(corner.get()), edge);
    }
    // Diagonal cells are not neighbours, and asking for an edge between them gives null.
    EXPECT_EQ(corner->getPathByNode(board.node(1, 1).get()), nullptr);
    EXPECT_EQ(corner->toString(), "[nodeId: " + std::to_string(corner->id()) + "]");
}

TEST_F(NodeTest, AnAreaValidatesOnlyAClosedLoop) {
    Node a(true), b(true), c(true);
    Path ab, bc, ca;
    ab.setNodes(&a, &b);
    bc.setNodes(&b, &c);
    ca.setNodes(&c, &a);
    Area loop;
    // Each path shares a cell with the next and the last one returns to the first: a-b, b-c, c-a.
    // Without c-a the chain stays open, and an area with no paths does not validate either.
    loop.descriptionPaths() = {&ab, &bc, &ca};
    EXPECT_TRUE(loop.validate());
    Area open;
    open.descriptionPaths() = {&ab, &bc};
    EXPECT_FALSE(open.validate());
    EXPECT_FALSE(Area().validate());
}

}  // namespace
}  // namespace vortalis
