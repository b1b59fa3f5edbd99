/*
 * Checks which visual effects a blast asks for, where and with what delay, without waiting for
 * them to play. Destroyed gems go through EngineDestroyMore and swapped pairs through
 * EngineSpecialSwap; the requests land in the battle's effects, and effectRequests turns them into
 * short texts. Whole lists are compared, so a missing or an extra request fails. The clock is not
 * advanced, because the delays are read from the requests themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "minigames/common/observer/EngineDestroyMore.h"
#include "minigames/common/observer/EngineSpecialSwap.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/EffectsRequestTesting.h"

namespace vortalis::test {
namespace {

using Requests = std::vector<std::string>;

// The blasts of the destroy observer ask for their effects at the exploding gem, after its own
// destroy delay (0.25 s here, so that a missing delay shows).
TEST(BlastEffectsTest, ExplodingGemsAskForRingsLinesAndWarpsAfterTheirDelay) {
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, char>> specials;
        std::vector<std::pair<int, int>> group;  // the destroyed group; its first gem explodes
        engine::Point swapDirection;             // of the first gem, (0, 0): left as it is
        Requests expected;
    };
    // The lines' direction and the warp's word name opposite axes: lines running up and down,
    // (0,1) and (0,-1), come with a horizontal warp, and lines running sideways with a vertical
    // one.
    const Case cases[] = {
        {"bomb", {{3, 3, 'O'}}, {{3, 3}}, {}, {"circle (3,3) size 2 after 0.25", "warp circle (3,3) power 2 after 0.25"}},
        {"amplifier", {{3, 3, 'A'}}, {{3, 3}}, {}, {"circle (3,3) size 3 after 0.25", "warp circle (3,3) power 3 after 0.25"}},
        {"power gem in a row match clears its column",
         {{2, 3, 'F'}, {3, 3, 'R'}, {4, 3, 'R'}},
         {{2, 3}, {3, 3}, {4, 3}},
         {},
         {"line (2,3) to (0,1) after 0.25", "line (2,3) to (0,-1) after 0.25", "warp line (2,3) horizontal after 0.25"}},
        {"power gem in a column match clears its row",
         {{3, 2, 'F'}, {3, 3, 'P'}, {3, 4, 'P'}},
         {{3, 2}, {3, 3}, {3, 4}},
         {},
         {"line (3,2) to (1,0) after 0.25", "line (3,2) to (-1,0) after 0.25", "warp line (3,2) vertical after 0.25"}},
        {"power gem alone follows a sideways swap",
         {{3, 3, 'F'}},
         {{3, 3}},
         {1, 0},
         {"line (3,3) to (1,0) after 0.25", "line (3,3) to (-1,0) after 0.25", "warp line (3,3) vertical after 0.25"}},
        {"a plain gem asks for nothing", {}, {{3, 3}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new battle per case keeps the requests of one case out of the next one's list.
        BattleFixture battle(boardBattle(boardWithSpecials(c.specials)));
        BlockList group;
        for (auto [column, row] : c.group) group.push_back(battle.block(column, row));
        // Has to be set before the blast is worked out, because the requests take the delay over
        // at that moment.
        group.front()->setDestroyDelay(0.25);
        if (c.swapDirection.x != 0 || c.swapDirection.y != 0) group.front()->setSwapDirection(c.swapDirection);
        EngineDestroyMore more(battle.minigame.get(), &battle.engine());
        more.concatExtraBlocks({group}, true);
        EXPECT_EQ(effectRequests(battle.effects(), battle.settings()), c.expected);
    }
}

TEST(BlastEffectsTest, AGemCaughtByABlastExplodesWithTheDelayTheBlastGaveIt) {
    // The bomb's ring catches the power gem beside it, which clears its column one cell later.
    BattleFixture battle(boardBattle(boardWithSpecials({{3, 3, 'O'}, {4, 3, 'F'}})));
    ASSERT_EQ(battle.settings().gridHelper().gridCellSize(), 64) << "the delays below assume 64 px cells";
    battle.block(3, 3)->setDestroyDelay(0.25);
    EngineDestroyMore more(battle.minigame.get(), &battle.engine());
    // The flag says this is no match; the blast spreads all the same.
    more.concatExtraBlocks({{battle.block(3, 3)}}, false);
    // The power gem lies one cell, 64 px, from the bomb, and the blast adds 0.0013 s per pixel:
    // 0.25 + 64 * 0.0013 = 0.25 + 0.0832 = 0.3332. The bomb's own effects keep 0.25. The texts
    // come as lines, circles, warp lines and warp circles, not in order of time.
    EXPECT_EQ(effectRequests(battle.effects(), battle.settings()),
              (Requests{"line (4,3) to (0,1) after 0.3332", "line (4,3) to (0,-1) after 0.3332",
                        "circle (3,3) size 2 after 0.25", "warp line (4,3) horizontal after 0.3332",
                        "warp circle (3,3) power 2 after 0.25"}));
}

// The special swaps: the ring at once, the push after the centre's destroy delay (0.25 s for
// both swapped gems here).
TEST(BlastEffectsTest, SpecialSwapsAskForTheirEffectsAtTheCentre) {
    struct Case {
        const char* name;
        // The two symbols go to (3,3) and (4,3) in this order. The cases with one amplifier centre
        // on (3,3), those with two equal specials on (4,3).
        char first;
        char second;
        bool fireSwapSkill;  // a swap skill that takes an amplifier swapped with a fire gem
        Requests expected;
    };
    const Case cases[] = {
        {"amplifier with a plain gem", 'A', 'B', false,
         {"circle (3,3) size 1 after 0", "warp circle (3,3) power 1 after 0.25"}},
        {"amplifier with a power gem, the amplifier is the centre", 'A', 'F', false,
         {"circle (3,3) size 1 after 0", "warp circle (3,3) power 1 after 0.25"}},
        {"swap skill", 'A', 'R', true, {"circle (3,3) size 1 after 0", "warp circle (3,3) power 1 after 0.25"}},
        {"two amplifiers clear the board", 'A', 'A', false,
         {"circle (4,3) size 15 after 0", "circle (4,3) size 15 after 0", "warp circle (4,3) power 5 after 0.25"}},
        {"two power gems strike a cross",
         'F',
         'F',
         false,
         {"line (4,3) to (0,1) after 0", "line (4,3) to (0,-1) after 0", "line (4,3) to (1,0) after 0",
          "line (4,3) to (-1,0) after 0", "circle (4,3) size 15 after 0", "circle (4,3) size 15 after 0",
          "warp line (4,3) vertical after 0.25", "warp line (4,3) horizontal after 0.25",
          "warp circle (4,3) power 5 after 0.25"}},
        {"power gem with a plain gem is an ordinary swap", 'F', 'B', false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleFixture battle(boardBattle(boardWithSpecials({{3, 3, c.first}, {4, 3, c.second}})));
        EngineSpecialSwap swaps(battle.minigame.get(), &battle.engine());
        // An amplifier swapped with a fire gem meets both conditions. The list of actions is
        // empty, so the expected effects come from the swap and not from a skill's outcome.
        if (c.fireSwapSkill)
            swaps.addCondition(engine::Json::parse(R"([
                {"conditionName": "CONDITION_SWAP_ACTION", "conditionParams": {"type": "amplifier"}},
                {"conditionName": "CONDITION_TYPE", "conditionParams": {"type": "fire"}}])").value,
                               engine::Value::array(), "skill-burn", "Burn");
        // Both gems carry the delay because the centre differs between the cases; with it on one
        // gem alone, a case centred on the other would not show it.
        battle.block(3, 3)->setDestroyDelay(0.25);
        battle.block(4, 3)->setDestroyDelay(0.25);
        swaps.checkSwap({battle.block(3, 3), battle.block(4, 3)});
        EXPECT_EQ(effectRequests(battle.effects(), battle.settings()), c.expected);
        // Ends the observer while the minigame and the engine it was given still exist.
        swaps.clean();
    }
}

}  // namespace
}  // namespace vortalis::test
