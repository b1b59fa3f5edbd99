/*
 * Exercises two observers that run configured actions when gems are destroyed: LongMatch, which
 * judges the size and shape of a group, and MatchAction, which judges single gems by type and
 * mark. Conditions and actions are built from JSON, and the tests count recorded execute calls
 * instead of looking for changes on the board. LongMatch works in two steps, the flight and the
 * tutorial event before the destruction and the change after it, so its tests call the hooks in
 * that order.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "minigames/common/observer/EnvironmentObservers.h"
#include "minigames/match3/data/BlockProperties.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/Match3EngineFixture.h"
#include "tests/support/SkillActionTesting.h"

namespace vortalis::test {
namespace {

engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

// The length goes in as a bare number, the operator and the shape as strings: ("==", 4, "none")
// gives operator "==", matchLength 4 and inLineType "none".
engine::Value longMatch(std::string_view op, int length, std::string_view shape) {
    return json(R"([{"conditionName": "CONDITION_LONG_MATCH", "conditionParams": {"operator": ")" + std::string(op) +
                R"(", "matchLength": )" + std::to_string(length) + R"(, "inLineType": ")" + std::string(shape) + R"("}}])");
}

const engine::Value CHANGE = json(R"([{"actionName": "ACTION_CHANGE_BLOCK", "actionParams": {"fire": "block-firePower"}}])");

class EnvironmentObserversTest : public ::testing::Test {
protected:
    // Row 0: five fire gems; column 0 continues down with two more (an L with the row's first three).
    EnvironmentObserversTest() : board(EngineFixture::fromText("RRRRRRG\nRGBYPBY\nRBYPGYP")) {
        // Keeps each event as its name, a space and its data in JSON, so a test gets the name by
        // cutting at the first space.
        board->engine().eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [this](TutorialEvent& e) {
            tutorial.push_back(e.gameplayEventName() + " " + engine::Json::stringify(e.data()));
        });
    }
    BlockList cells(std::initializer_list<std::pair<int, int>> points) {
        BlockList list;
        for (auto [c, r] : points) list.push_back(board->block(c, r));
        return list;
    }
    std::size_t changes() const {
        std::size_t n = 0;
        // Counts executions alone, so other recorded calls on the same action do not raise the
        // number.
        for (const auto& call : actions.calls()) n += call.action == "ChangeBlock" && call.call == "execute";
        return n;
    }

    // The clock, the gem set and the action factory are declared ahead of the board, so they are
    // in place when the constructor builds it.
    GameplayClockFixture clock;
    GemSetFixture gems;
    ScopedSkillActionFactory actions;
    std::unique_ptr<EngineFixture> board;
    std::vector<std::string> tutorial;
};

TEST_F(EnvironmentObserversTest, MatchOfFourFliesOntoTheLatestMovedGemAndChangesIt) {
    LongMatch observer(longMatch("==", 4, "none"), CHANGE, nullptr, &board->engine());
    const BlockList group = cells({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // The engine is asked about the same group, so the expected target follows its choice and not
    // a fixed gem.
    const BlockPtr latest = board->engine().findLatesMoved(group);
    observer.beforeGroupDestroy(group, true);
    for (const auto& gem : group) {
        ASSERT_TRUE(gem->destroyTargetPosition());
        // Comparing x is enough to tell the gems apart, as the four lie side by side in row 0.
        EXPECT_EQ(gem->destroyTargetPosition()->x, latest->x());
    }
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0].substr(0, tutorial[0].find(' ')), "LONG_MATCH|4|none");
    observer.afterGroupDestroy(group, true);
    EXPECT_EQ(changes(), 1u);
}

TEST_F(EnvironmentObserversTest, ShapeAndSizeDecideWhichGroupsQualify) {
    struct Case {
        std::string op;
        int length;
        std::string shape;
        std::vector<std::pair<int, int>> group;
        bool byMatch;
        bool qualifies;
    };
    // Row 0 is fire from column 0 to column 5, enough for a line of six; (0,1) and (0,2) turn
    // three of them into an L. Six gems fail "==" 5 but pass ">=" 5. A group that is not a match
    // does not qualify, and neither does the shape name "sideways".
    const std::vector<Case> cases = {
        {"==", 5, "onlyInline", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true, true},
        {"==", 5, "onlyInline", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, true, false},
        {"==", 5, "notInline", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}, true, true},
        {"==", 5, "notInline", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true, false},
        {"==", 5, "onlyInline", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, true, false},
        {">=", 5, "onlyInline", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, true, true},
        {"==", 4, "none", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false, false},
        {"==", 4, "sideways", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op + std::to_string(c.length) + " " + c.shape + " of " + std::to_string(c.group.size()));
        // The recorder and the event list live for the whole test, so without clearing, one case's
        // counts would add to the next.
        actions.clearCalls();
        tutorial.clear();
        LongMatch observer(longMatch(c.op, c.length, c.shape), CHANGE, nullptr, &board->engine());
        BlockList group;
        for (auto [col, row] : c.group) group.push_back(board->block(col, row));
        observer.beforeGroupDestroy(group, c.byMatch);
        observer.afterGroupDestroy(group, c.byMatch);
        EXPECT_EQ(changes(), c.qualifies ? 1u : 0u);
        EXPECT_EQ(tutorial.size(), c.qualifies ? 1u : 0u);
    }
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis {
namespace {

TEST(MatchActionTest, RunsOncePerQualifyingGem) {
    test::BattleOptions options;
    options.board = "BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY";
    test::BattleFixture battle(options);
    battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
    // A gem has to meet both conditions, which the unmarked fire gem and the marked water gem
    // below each fail in one way.
    const engine::Value conditions = engine::Json::parse(R"([
        {"conditionName": "CONDITION_TYPE", "conditionParams": {"type": "fire"}},
        {"conditionName": "CONDITION_MATCH_ACTION", "conditionParams": {"propertyName": "NEARBY_MATCH", "propertyValue": "destroy"}}])")
                                         .value;
    MatchAction observer(conditions, engine::Json::parse(R"([{"actionName": "Sting"}])").value, "Thorns",
                         battle.minigame.get());
    // Makes a loose gem that is not placed on the board; being marked means having the property
    // with the value the condition asks for.
    auto gem = [&](std::string_view typeId, bool marked) {
        BlockPtr made = battle.settings().blockFactory()->generateBlock(typeId);
        if (marked) {
            made->addProperty(BlockProperties::NEARBY_MATCH);
            made->setPropertyParam(BlockProperties::NEARBY_MATCH, engine::Value("destroy"));
        }
        return made;
    };
    battle.actions.clearCalls();
    // The first and fourth gems are fire and marked, and the marked wild gem passes for fire,
    // which makes three. The false flag shows that the group need not be a match.
    observer.afterGroupDestroy({gem("block-fire", true), gem("block-fire", false), gem("block-water", true),
                                gem("block-fire", true), gem("block-wild", true)},
                               false);
    std::size_t stings = 0;
    for (const auto& call : battle.actions.calls()) stings += call.action == "Sting" && call.call == "execute";
    EXPECT_EQ(stings, 3u) << "two fire gems and the wild gem";
    // The observer's name appears as an info text once per run; the wait gives the texts time to
    // come up before they are counted.
    battle.advance(3);
    EXPECT_EQ(std::count(battle.infoTexts.begin(), battle.infoTexts.end(), "Thorns"), 3);
}

}  // namespace
}  // namespace vortalis
