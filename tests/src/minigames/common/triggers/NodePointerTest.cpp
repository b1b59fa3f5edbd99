#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/AbilityBattleFixture.h"

namespace vortalis {
namespace {

using test::AbilityBattleFixture;
using test::json;

// A timer whose clock doesn't move: tests write left and limit directly. The time-out decision
// itself is not overridden, so timeRunOut() remains the real rule, fed with these two figures.
class StillTimer : public ITurnTimer {
public:
    void startTimer() override {}
    void stopTimer() override {}
    void pause() override {}
    void resume() override {}
    void resetSounds() override {}
    void addTime(double) override {}
    void setMovesLeft(std::int32_t) override {}
    double totalGameTime() const override { return 0; }
    double timeLeft() const override { return left; }
    double runningTimeLeft() const override { return left; }
    double timeUpLimit() const override { return limit; }
    // Ten seconds by default, so a user's picker waits for a touch unless a test lowers the value.
    double left = 10;
    double limit = 0;
};

// The HUD calls do nothing; what the picker needs from it is the timer, which it must find at
// start.
class TimerOnlyHud : public IHud {
public:
    void showStartSequence(bool, double) override {}
    void showTurnSignal(bool) override {}
    void showNoMovesText() override {}
    void updatePlayerPropertyIcons() override {}
    ITurnTimer* timer() override { return &turnTimer; }
    StillTimer turnTimer;
};

// A picker on a drawn board; A (the local user) is on turn.
class NodePointerTest : public ::testing::Test {
protected:
    void SetUp() override { NodePointer::resetInProgress(); }

    void start(std::string_view board = AbilityBattleFixture::DEFAULT_BOARD) {
        // The battle gets the address of hud, which is declared before it and therefore outlives
        // it. The battle must exist before picker() or cell() is called.
        battle = std::make_unique<AbilityBattleFixture>(false, board, &hud);
        layer = engine::Sprite::create();
    }
    std::shared_ptr<NodePointer> picker(std::string_view params = "{}") {
        auto made = std::make_shared<NodePointer>(battle->minigame.get(), layer.get(), json(params));
        // Setting the callback starts the picker, so a cell may be reported before this call
        // returns. The callback keeps a plain pointer, since a shared one would make the picker
        // own itself. The params are read inside the callback because a picker that cleans itself
        // empties them right after reporting.
        made->trigger([this, raw = made.get()] { reported.push_back(raw->triggerParams()); });
        return made;
    }
    // The centre of the cell at (column, row) in the display layer.
    engine::Point centre(const NodePointer& pointer, int column, int row) const {
        const auto& area = pointer.gridRectangle();
        // Cells are 64 px wide, so half a cell, 32, leads to the centre: column 1, row 2 lies at
        // 96, 160 from the grid's corner.
        return {area.x + column * 64 + 32, area.y + row * 64 + 32};
    }
    NodePtr cell(int column, int row) const {
        // The grid is indexed by column first, unlike the drawn boards, which are read row by row.
        return battle->minigame->engine()->engineSettings()->gridHelper().grid()[column][row];
    }

    TimerOnlyHud hud;
    std::unique_ptr<AbilityBattleFixture> battle;
    std::shared_ptr<engine::Sprite> layer;
    std::vector<NodePtr> reported;
};

TEST_F(NodePointerTest, AComputerPlayerTakesTheLeftmostCellOfTheHottestRowAtOnce) {
    struct Case {
        const char* name;
        const char* board;
        int row;
    };
    // In the first board row 1 holds two power gems and row 3 a single amplifier, which is hotter.
    // In the third, rows 1 and 3 have one amplifier each, and the tie goes to the upper row.
    const Case cases[] = {
        {"one amplifier beats two power gems", "BGRYP\nFGFYP\nRYPBG\nYPBAR\nPBGRY\n", 3},
        {"without heat the top-left cell", "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY\n", 0},
        {"equal rows: the top one", "BGRYP\nGRAPB\nRYPBG\nYPBAR\nPBGRY\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reported.clear();
        start(c.board);
        // Must be set before the picker is made, because the choice between reporting at once and
        // showing the touch layer falls at its start.
        battle->a->setUserControlled(false);
        auto pointer = picker();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], cell(0, c.row));
        EXPECT_FALSE(pointer->shown());
        EXPECT_EQ(pointer->triggerParams(), nullptr) << "cleaned right after the report";
    }
}

TEST_F(NodePointerTest, WithoutACellAtTheTopLeftTheBestCellIsTheFirstThatHoldsAGem) {
    // The leading space removes the cell at (0, 0), and with no special gem on the board no row is
    // hotter than another, so the usual top-left choice has nothing to return.
    start(" GRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY\n");
    battle->a->setUserControlled(false);
    picker();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], cell(4, 0)) << "board order starts at the right column's top";
}

TEST_F(NodePointerTest, TouchesThatEndOffTheAllowedCellsChooseNothing) {
    start("BGRYP\nGR#PB\nRYPBG\nYPBGR\nPBGRY\n");
    // A top line of power 2 allows rows 0 and 1.
    auto pointer = picker(R"({"triggerData": {"areaType": "topLine", "areaPower": 2}})");
    ASSERT_TRUE(pointer->shown());
    EXPECT_EQ(pointer->touchLayer()->parent(), layer.get());
    const auto& area = pointer->gridRectangle();
    // The flags of handleTouch are release first, then drag. This point and the next lie at the
    // height of the allowed row 0, so only their x puts them out: one pixel before the left edge,
    // and exactly on the right edge, which no longer belongs to the grid.
    pointer->handleTouch({area.x - 1, area.y + 10}, true, false);
    pointer->handleTouch({area.x + area.width, area.y + 10}, true, false);
    pointer->handleTouch(centre(*pointer, 2, 1), true, false);  // a hole
    pointer->handleTouch(centre(*pointer, 1, 2), true, false);  // the third row
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(pointer->shown());
    pointer->handleTouch(centre(*pointer, 1, 1), true, false);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], cell(1, 1));
    EXPECT_FALSE(pointer->shown());
    EXPECT_EQ(pointer->touchLayer()->parent(), nullptr);
}

TEST_F(NodePointerTest, ABottomLineOfOneAllowsOnlyTheLastRow) {
    start();
    // With areaPower left out the line is one row deep: of the five rows, row 3 is refused and row
    // 4 accepted.
    auto pointer = picker(R"({"triggerData": {"areaType": "bottomLine"}})");
    EXPECT_EQ(pointer->pointedNode(centre(*pointer, 0, 3)), nullptr);
    EXPECT_EQ(pointer->pointedNode(centre(*pointer, 0, 4)), cell(0, 4));
}

TEST_F(NodePointerTest, ADragOutlinesTheCellUnderTheFingerAndARowOutlinesItsRow) {
    start();
    auto single = picker();
    single->handleTouch(centre(*single, 0, 0), false, true);
    EXPECT_EQ(single->highlightedNodes(), NodeList{cell(0, 0)});
    // The second drag replaces the outline of the first instead of adding to it.
    single->handleTouch(centre(*single, 3, 2), false, true);
    EXPECT_EQ(single->highlightedNodes(), NodeList{cell(3, 2)});
    single->clean();

    auto row = picker(R"({"highlightData": {"type": "row"}})");
    // The pointed cell decides the row, and the outline runs from column 0 to 4 whatever column
    // the finger is in. Drags alone report nothing.
    row->handleTouch(centre(*row, 2, 3), false, true);
    EXPECT_EQ(row->highlightedNodes(), (NodeList{cell(0, 3), cell(1, 3), cell(2, 3), cell(3, 3), cell(4, 3)}));
    EXPECT_TRUE(reported.empty());
}

TEST_F(NodePointerTest, TheTouchLayerHearsTouchesAndATapChoosesOnRelease) {
    start();
    auto pointer = picker();
    engine::Point at = centre(*pointer, 1, 2);
    auto touchAt = [&](engine::TouchPhase phase) {
        engine::Touch touch;
        touch.phase = phase;
        touch.globalX = at.x;
        touch.globalY = at.y;
        // The event is sent to the layer's first child, so this covers the path from a display
        // touch to the picker that direct handleTouch calls leave out.
        touch.target = pointer->touchLayer()->getChildAt(0);
        engine::TouchEvent event({touch});
        touch.target->dispatchEvent(event);
    };
    touchAt(engine::TouchPhase::Began);
    EXPECT_TRUE(reported.empty());
    touchAt(engine::TouchPhase::Ended);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], cell(1, 2));
}

TEST_F(NodePointerTest, WithoutForceCleanEveryReleaseOnACellReports) {
    start();
    // Without the automatic clean the picker stays open after a report, so whoever starts it this
    // way has to call clean() to close it.
    auto pointer = picker(R"({"forceClean": false})");
    pointer->handleTouch(centre(*pointer, 0, 0), true, false);
    pointer->handleTouch(centre(*pointer, 4, 4), true, false);
    EXPECT_EQ(reported, (std::vector<NodePtr>{cell(0, 0), cell(4, 4)}));
    EXPECT_TRUE(pointer->shown());
    pointer->clean();
    EXPECT_EQ(pointer->triggerParams(), nullptr);
    EXPECT_FALSE(pointer->shown());
}

TEST_F(NodePointerTest, TimeRunningOutTakesTheBestCell) {
    start("BGRYP\nGRYPB\nRYPBG\nYPBAR\nPBGRY\n");
    auto pointer = picker();
    // The outlined cell is no choice yet: when time runs out, the hottest row wins, here row 3
    // with the amplifier, and not the cell at (2, 2).
    pointer->handleTouch(centre(*pointer, 2, 2), false, true);
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], cell(0, 3));
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    EXPECT_EQ(reported.size(), 1u) << "a cleaned picker no longer listens";

}

// A user's pointer started when the turn's time is already out chooses at once, and out means
// what the timer means, whose time-up ends the turn: exactly no time left is not out on the
// hourglass (its time-up comes with the next advance), and the moves face is out below 0.05 s.
TEST_F(NodePointerTest, StartedWithTheTimeOutItChoosesAtOnceAsTheTimerReadsOut) {
    struct Case {
        const char* name;
        double left;
        double limit;
        bool atOnce;
    };
    // With a limit of 0, -1e-7 still counts as in time while -0.001 is out, so the rule allows a
    // small rounding error. NaN counts as out, which a plain "left < limit" would miss, since
    // every such comparison with NaN is false.
    const Case cases[] = {
        {"time to spare", 1, 0, false},
        {"exactly no time left", 0, 0, false},
        {"within rounding of the limit", -1e-7, 0, false},
        {"past the limit", -0.001, 0, true},
        {"moves face, just above its limit", 0.06, 0.05, false},
        {"moves face, below its limit", 0.03, 0.05, true},
        {"a figure that is no time", std::nan(""), 0, true},
    };
    start("BGRYP\nGRYPB\nRYPBG\nYPBAR\nPBGRY\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The timer is set before the picker starts, because the time is checked at that moment.
        // One battle serves all the cases.
        hud.turnTimer.left = c.left;
        hud.turnTimer.limit = c.limit;
        reported.clear();
        auto pointer = picker();
        EXPECT_EQ(hud.turnTimer.timeRunOut(), c.atOnce);
        ASSERT_EQ(reported.size(), c.atOnce ? 1u : 0u);
        if (c.atOnce) {
            EXPECT_EQ(reported[0], cell(0, 3));
        }
        // Closes the pickers that are still waiting, so that none stays open into the next case.
        pointer->clean();
    }
}

TEST_F(NodePointerTest, PauseStopsTouchesAndResumeRestoresThem) {
    start();
    auto pointer = picker();
    auto touchAt = [&](engine::Point at) {
        engine::Touch touch;
        // An Ended phase without a Began before it is enough to choose, so one event per attempt
        // shows whether touches get through.
        touch.phase = engine::TouchPhase::Ended;
        touch.globalX = at.x;
        touch.globalY = at.y;
        touch.target = pointer->touchLayer()->getChildAt(0);
        engine::TouchEvent event({touch});
        touch.target->dispatchEvent(event);
    };
    pointer->pause();
    touchAt(centre(*pointer, 0, 0));
    EXPECT_TRUE(reported.empty());
    // A pause blocks the touches but leaves the layer in place, so resume() can go on with the
    // same picker.
    EXPECT_TRUE(pointer->shown());
    pointer->resume();
    touchAt(centre(*pointer, 0, 0));
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(NodePointerTest, ANewBattleStartsWithNoSelectionOpen) {
    // Set after SetUp has already cleared the count, so the 0 below can only come from building
    // the new battle.
    NodePointer::inProgress() = 1;  // a battle ended by a concession while a cell was being chosen
    start();
    EXPECT_EQ(NodePointer::inProgress(), 0);
}

}  // namespace
}  // namespace vortalis
