/*
 * Runs the two collect actions on a small board and checks what they ask the battle to do. The
 * heated-gem tests share a fixture that heats three gems and listens for the destroy request,
 * noting the end-of-turn lock at that moment. A test then calls execute(), moves the battle clock
 * around the 1.2 second delay and compares actions, requests and locks with what it noted
 * beforehand. The stagnant-gem action is driven by a table instead, with a new board per row, and
 * its heal is checked straight after execute() without moving the clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "minigames/common/actions/CollectAllHeatedGems.h"
#include "minigames/common/actions/CollectAllStagnantGems.h"
#include "minigames/common/actions/HeatUpGems.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/GemMarkFixture.h"

namespace vortalis {
namespace {

using test::GemMarkFixture;
using P = BlockProperties;

constexpr std::string_view BOARD = test::ONE_MOVE_BOARD;

using test::json;

class CollectHeatedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The insertion order gives the indices the tests use: heated[0] is at column 0, row 0,
        // heated[1] at column 4, row 0, and heated[2] at column 2, row 4.
        for (const auto& [column, row] : std::vector<std::pair<int, int>>{{0, 0}, {4, 0}, {2, 4}}) {
            test::heatOnly(board, column, row);
            heated.push_back(board.battle.block(column, row));
        }
        board.battle.engine().eventDispatcher()->addEventListener(
            Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& event) {
                const auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
                // A request without a group list is kept as an empty list, so both vectors grow by
                // one per event and an index means the same request in each.
                requests.push_back(groups ? *groups : GroupList{});
                endOfTurnAtRequest.push_back(board.locks().endOfTurn);
            });
        // Drops whatever was recorded during the set-up, so a test counts just the actions it
        // causes itself.
        board.battle.actions.clearCalls();
    }

    GemMarkFixture board{BOARD, 11, true};
    BlockList heated;
    std::vector<GroupList> requests;
    std::vector<int> endOfTurnAtRequest;
};

TEST_F(CollectHeatedTest, OneBlowAtOnePointTwoSecondsThenTheGemsGoWhileTheLockStillHolds) {
    const test::LockSnapshot idle = board.locks();
    auto collect = std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 4})"), board.minigame());
    const long long before = board.position();
    collect->execute(nullptr, engine::Value());
    EXPECT_EQ(board.locks().endOfTurn, idle.endOfTurn + 1);

    // 1.15 seconds is just short of the blow and the further 0.1 takes the clock to 1.25, which
    // pins the delay between the two.
    board.battle.advance(1.15);
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty());
    EXPECT_TRUE(requests.empty());
    board.battle.advance(0.1);
    const std::vector<std::string> damage = board.executed("ACTION_DEAL_DAMAGE");
    ASSERT_FALSE(damage.empty());
    // The value is the gem count times damageValue, 3 x 4 = 12, in one action.
    EXPECT_EQ(damage[0], R"({"value":12,"type":"fire","useType":"offensive"})");
    ASSERT_EQ(requests.size(), 1u);
    // The gems were heated in the order (0,0), (4,0), (2,4) but are expected as (4,0), (2,4),
    // (0,0), so the groups must not follow the order of marking.
    EXPECT_EQ(requests[0], (GroupList{{heated[1]}, {heated[2]}, {heated[0]}})) << "one-gem groups in cell order";
    EXPECT_EQ(endOfTurnAtRequest[0], idle.endOfTurn + 1) << "the destruction is asked for before the release";
    EXPECT_EQ(board.position(), before) << "no draw of its own before the refill";

    ASSERT_TRUE(board.battle.runUntilIdle());
    for (const auto& gem : heated) EXPECT_EQ(gem->parentNode(), nullptr);
    for (const auto& cell : board.battle.settings().nodesList()) EXPECT_FALSE(cell->block()->hasProperty(P::SLAG));
    EXPECT_EQ(board.locks(), idle);
}

TEST_F(CollectHeatedTest, NothingHappensWithoutDamageOrWithoutHeatedGems) {
    const test::LockSnapshot idle = board.locks();
    auto zero = std::make_shared<CollectAllHeatedGems>(engine::Value(), board.minigame());
    zero->execute(nullptr, engine::Value());
    // Compared before the clock moves, because a lock taken now and released later would no longer
    // show afterwards.
    EXPECT_EQ(board.locks(), idle);
    board.battle.advance(2);
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty());
    for (const auto& gem : heated) EXPECT_TRUE(gem->hasProperty(P::SLAG)) << "damage 0 leaves the gems heated";

    // SetUp has already heated gems on the member board, so the case without any needs a board of
    // its own.
    GemMarkFixture plain(BOARD, 11, true);
    auto none = std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 4})"), plain.minigame());
    none->execute(nullptr, engine::Value());
    EXPECT_EQ(plain.locks().endOfTurn, 0) << "no heated gem: no lock";
    plain.battle.advance(2);
    EXPECT_TRUE(plain.executed("ACTION_DEAL_DAMAGE").empty());
}

TEST_F(CollectHeatedTest, ACleanBeforeTheBlowCancelsIt) {
    auto collect = std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 4})"), board.minigame());
    collect->execute(nullptr, engine::Value());
    // At 0.6 the blow is still 0.6 away; the second step ends at 1.6, past the moment it would
    // have come.
    board.battle.advance(0.6);
    collect->clean();
    board.battle.advance(1);
    EXPECT_TRUE(board.executed("ACTION_DEAL_DAMAGE").empty());
    EXPECT_TRUE(requests.empty());
    for (const auto& gem : heated) EXPECT_TRUE(gem->hasProperty(P::SLAG));
}

TEST_F(CollectHeatedTest, TwoOverlappingRunsEachHoldAndReleaseTheirOwnLock) {
    const test::LockSnapshot idle = board.locks();
    auto collect = std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 1})"), board.minigame());
    collect->execute(nullptr, engine::Value());
    board.battle.advance(0.5);
    // The same object runs twice, with blows due at 1.2 and 1.7. At 1.25 the first has struck and
    // given back one lock while the second still holds its own, so the pending state must belong
    // to the run and not to the object.
    collect->execute(nullptr, engine::Value());
    EXPECT_EQ(board.locks().endOfTurn, idle.endOfTurn + 2);
    board.battle.advance(0.75);
    EXPECT_EQ(board.executed("ACTION_DEAL_DAMAGE").size(), 1u);
    EXPECT_EQ(board.locks().endOfTurn, idle.endOfTurn + 1);
    ASSERT_TRUE(board.battle.runUntilIdle());
    // The second blow comes although the first run has already asked for the gems to be destroyed;
    // its amount is not compared here.
    EXPECT_EQ(board.executed("ACTION_DEAL_DAMAGE").size(), 2u);
    EXPECT_EQ(board.locks(), idle);
}

struct StagnantCase {
    const char* name;
    // Gems are marked from column 0 along row 0, so this can be at most 5 on the five-column
    // board.
    int stagnant;
    const char* parameters;
    // JSON of the heal's run data; none: no heal at all.
    const char* heal;
};

const StagnantCase kStagnantCases[] = {
    {"five stagnant gems, 2 each", 5, R"({"healValue": 2})", R"({"value":10})"},
    {"no stagnant gem still heals by 0", 0, R"({"healValue": 2})", R"({"value":0})"},
    {"healValue 0 does nothing", 3, "{}", nullptr},
};

TEST(CollectAllStagnantGemsTest, HealsByTheNumberOfStagnantGemsAndLeavesThem) {
    for (const auto& c : kStagnantCases) {
        SCOPED_TRACE(c.name);
        GemMarkFixture board("BGRYP\nGRYPB");
        for (int i = 0; i < c.stagnant; ++i) board.battle.block(i, 0)->addProperty(P::STAGNATE);
        // The first gem carries a second mark as well, which must not change the count: five gems
        // at 2 each still heal 10.
        if (c.stagnant > 0) board.battle.block(0, 0)->addProperty(P::HEAL);
        auto collect = std::make_shared<CollectAllStagnantGems>(json(c.parameters), board.minigame());
        collect->execute(nullptr, engine::Value());
        // A null heal means that the action must not run, which differs from running it with a
        // value of 0.
        if (c.heal) {
            EXPECT_EQ(board.executed("ACTION_HEAL"), std::vector<std::string>{c.heal});
        } else {
            EXPECT_TRUE(board.executed("ACTION_HEAL").empty());
        }
        for (int i = 0; i < c.stagnant; ++i) EXPECT_TRUE(board.battle.block(i, 0)->hasProperty(P::STAGNATE));
        EXPECT_EQ(board.locks(), test::LockSnapshot{});
        collect->clean();
    }
}

}  // namespace
}  // namespace vortalis
