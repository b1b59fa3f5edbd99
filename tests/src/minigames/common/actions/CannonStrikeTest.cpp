/*
 * Follows a cannon strike through its fixed sequence: the shot hits the opponent, gems are picked
 * with the battle's seeded generator, the board opens as their destruction is requested, and the
 * end-of-turn lock is released last. A helper battle steps the clock frame by frame and notes the
 * first frame on which each stage shows. It also recomputes the picks from a copy of the
 * generator, so tests can compare the gems, their order and the number of draws. That copy has to
 * be taken just before the impact, where the drawing starts.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/DamageCanonWithSharpnelStrike.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "tests/support/ActionBattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "tests/support/DescriptionTesting.h"
#include "utils/Random.h"

namespace vortalis {
namespace {

using test::ActionBattleFixture;
using test::json;

constexpr double FRAME = 1.0 / 60;
// A stage is noticed only at the end of a frame and may itself fall between two frames, so two
// frames of slack are allowed; the tiny extra absorbs rounding.
constexpr double ON_TIME = 2 * FRAME + 1e-6;
using Cannon = DamageCanonWithSharpnelStrike;
// The moments are chained from the cannon's own constants, so retuning one of them moves the
// expectations along with it.
constexpr double IMPACT = Cannon::LAUNCH_DELAY + Cannon::SHOT_TIME;
constexpr double DESTRUCTION = IMPACT + Cannon::DESTROY_DELAY;
constexpr double RELEASE = DESTRUCTION + Cannon::RELEASE_DELAY;

// Cell ids of the gems of one destruction request, in request order.
using CellList = std::vector<std::uint32_t>;

// A cannon battle on a stepped clock: when each thing happened (the first frame that shows it),
// the destruction requests, B's health, the generator's draws.
class CannonBattle {
public:
    // The listener captures this, so the object has to stay where it was built while the battle
    // runs.
    explicit CannonBattle(std::string_view board = ActionBattleFixture::DEFAULT_BOARD) : battle(false, board) {
        battle.minigame().engine()->eventDispatcher()->addEventListener(
            Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& event) {
                CellList cells;
                if (auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY))
                    for (const BlockList& group : *groups)
                        for (const BlockPtr& gem : group)
                            cells.push_back(gem->parentNode() ? gem->parentNode()->id() : 0);
                // Gems are flattened out of their groups, with 0 standing in for a gem that has no
                // node, so a request compares as a plain list of cells.
                requests.push_back(cells);
                requestedAt = now();
                // Read while the request is being dispatched, because only then can it show that
                // the board was opened before the request and not after it.
                matchingLockedAtRequest = settings().lockMatching();
            });
        // The fixture's clock need not start at zero, so moments are counted from here.
        _start = battle.clock().elapsedTime();
    }

    IEngineSettings& settings() const { return *battle.minigame().engine()->engineSettings(); }
    double now() const { return battle.clock().elapsedTime() - _start; }

    // Steps whole frames and notes each stage the first time it is seen. Execute the action before
    // the first call: with no lock held yet, the release would be noted on the very first frame.
    void runUntil(double until) {
        // The small margin stops rounding in the summed frame times from adding one more frame.
        while (now() + 1e-9 < until) {
            battle.advance(FRAME);
            // A hit is recognised by lost health alone, so a dodged shot leaves this moment empty.
            if (!hitAt && battle.b->health() < 100) hitAt = now();
            if (!releasedAt && battle.locks() == 0) releasedAt = now();
            if (!boardUnlockedAt && !settings().lockMatching() && !settings().lockRefill()) boardUnlockedAt = now();
        }
    }

    // The picks the cannon must make from this generator state: nextMinMax over the unlocked
    // destroyable cells in list order, at most 300 draws, distinct picks in pick order.
    CellList expectedPicks(Random generator, int quantity, int* draws) {
        // The generator comes in by value, so the prediction doesn't advance the battle's own. The
        // candidates must keep the order of the nodes list, since a drawn number is an index into
        // it.
        NodeList candidates;
        for (const NodePtr& node : settings().nodesList())
            if (Match3VectorFilters::nodeIsNotLockedFilter(node) &&
                Match3VectorFilters::nodeHasDestroyableBlockFilter(node))
                candidates.push_back(node);
        CellList picks;
        *draws = 0;
        // Without the limit of 300 draws this would never end when fewer distinct cells exist than
        // are asked for.
        while (!candidates.empty() && *draws < 300 && static_cast<int>(picks.size()) < quantity) {
            const auto id = candidates[generator.nextMinMax(0, static_cast<int>(candidates.size()))]->id();
            ++*draws;
            // A repeated cell is dropped, but its draw has already been counted.
            if (std::find(picks.begin(), picks.end(), id) == picks.end()) picks.push_back(id);
        }
        return picks;
    }

    ActionBattleFixture battle;
    std::vector<CellList> requests;
    // Each moment stays empty until its stage has been seen.
    std::optional<double> hitAt, releasedAt, boardUnlockedAt, requestedAt;
    // Starts as true, so a run that sends no request can't pass for one that opened the board
    // first.
    bool matchingLockedAtRequest = true;

private:
    double _start = 0;
};

// The cases cover the default quantity of 5, a percentOfMax that overrides the value (10 of 100
// health), a request for all 25 cells and a shot that may be dodged. A dodge spares the health
// only: the picks, the destruction and the release follow as usual.
TEST(CannonStrike, TheHitTheSeededPicksTheDestructionAndTheReleaseComeInOrder) {
    struct Case {
        const char* name;
        const char* params;
        int quantity;
        double damage;
        double dodgeChance = 0;
    };
    const Case cases[] = {
        {"five by default", R"({"value": 10})", 5, 10},
        {"percentOfMax 10 of 100 whatever the value", R"({"value": 3, "percentOfMax": 10, "quantity": 2})", 2, 10},
        {"the whole board asked for", R"({"value": 1, "quantity": 25})", 25, 1},
        {"the dodge roll draws before the picks", R"({"value": 10, "quantity": 3})", 3, 10, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CannonBattle cannon;
        cannon.battle.b->setDodgeChance(c.dodgeChance);
        Cannon action(json(c.params), cannon.battle.minigamePtr());
        action.execute(nullptr, json(R"({"useType": "offensive"})"));
        EXPECT_EQ(cannon.battle.locks(), 1);
        EXPECT_TRUE(cannon.settings().lockMatching());
        EXPECT_TRUE(cannon.settings().lockRefill());

        cannon.runUntil(IMPACT - 0.05);
        // The state just before the impact is the one the dodge roll and the picks start from, so
        // any draw between here and the impact would show as a mismatch.
        const Random beforeImpact = cannon.battle.snapshot();
        Random afterDodge = beforeImpact;
        // The roll is predicted only when there is a chance to dodge. With a chance of 0 no number
        // is drawn, and drawing one here would shift all the predicted picks.
        const bool dodged = c.dodgeChance > 0 && afterDodge.nextNumber() < c.dodgeChance;
        int draws = 0;
        const CellList expected = cannon.expectedPicks(afterDodge, c.quantity, &draws);
        if (c.dodgeChance > 0) ++draws;
        EXPECT_FALSE(cannon.hitAt);
        cannon.runUntil(IMPACT + 0.1);
        if (dodged) {
            EXPECT_DOUBLE_EQ(cannon.battle.b->health(), 100);
        } else {
            ASSERT_TRUE(cannon.hitAt);
            EXPECT_NEAR(*cannon.hitAt, IMPACT, ON_TIME);
            EXPECT_DOUBLE_EQ(cannon.battle.b->health(), 100 - c.damage);
        }
        EXPECT_EQ(cannon.battle.drawsSince(beforeImpact, 400), draws) << "the dodge roll (if any), then the picks";

        cannon.runUntil(RELEASE + 0.5);
        ASSERT_EQ(cannon.requests.size(), 1u);
        EXPECT_EQ(cannon.requests[0], expected) << "the picked gems, in pick order";
        // Repeats use up draws, so this also confirms that 300 are enough to find all 25 cells
        // from this state.
        EXPECT_EQ(static_cast<int>(expected.size()), std::min(c.quantity, 25));
        EXPECT_NEAR(*cannon.requestedAt, DESTRUCTION, ON_TIME) << "at a fixed moment, not at the last landing";
        EXPECT_FALSE(cannon.matchingLockedAtRequest) << "the board opens before the request";
        EXPECT_NEAR(*cannon.boardUnlockedAt, DESTRUCTION, ON_TIME);
        EXPECT_NEAR(*cannon.releasedAt, RELEASE, ON_TIME);
        EXPECT_EQ(cannon.battle.lockOffs(), 1);
        EXPECT_EQ(test::lockSnapshot(cannon.battle.minigame()), test::LockSnapshot{});
        action.clean();
    }
}

// The default quantity is 5 but only three cells are open, so the picks never fill up and drawing
// goes on to the limit. The three gems found are still destroyed and the lock is released.
TEST(CannonStrike, AShortCandidateListTakesAllThreeHundredDraws) {
    // Lower case: a locked cell. Three gems can be hit.
    CannonBattle cannon("bgryp\ngRypb\nrypBg\nypbgr\npbgrY\n");
    Cannon action(json(R"({"value": 2})"), cannon.battle.minigamePtr());
    action.execute(nullptr, json("{}"));
    cannon.runUntil(IMPACT - 0.05);
    const Random before = cannon.battle.snapshot();
    cannon.runUntil(RELEASE + 0.5);
    EXPECT_EQ(cannon.battle.drawsSince(before, 400), 300);
    ASSERT_EQ(cannon.requests.size(), 1u);
    EXPECT_EQ(cannon.requests[0].size(), 3u);
    EXPECT_EQ(cannon.battle.locks(), 0);
}

// With no candidate or a quantity of 0 the destruction stage is skipped. The shot still costs B 4
// health, but board and turn are both released at the impact instead of at their later moments.
TEST(CannonStrike, NothingToHitOpensTheBoardAndReleasesAtTheImpact) {
    struct Case {
        const char* name;
        const char* board;
        const char* params;
    };
    const Case cases[] = {
        {"every cell locked", "bgr\nypb\ngry\n", R"({"value": 4})"},
        {"a quantity of 0", "BGR\nYPB\nGRY\n", R"({"value": 4, "quantity": 0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CannonBattle cannon(c.board);
        Cannon action(json(c.params), cannon.battle.minigamePtr());
        action.execute(nullptr, json("{}"));
        cannon.runUntil(IMPACT - 0.05);
        const Random before = cannon.battle.snapshot();
        cannon.runUntil(RELEASE + 0.5);
        EXPECT_EQ(cannon.battle.drawsSince(before), 0) << "no number is drawn";
        EXPECT_DOUBLE_EQ(cannon.battle.b->health(), 96) << "the shot still hits";
        EXPECT_NEAR(*cannon.releasedAt, IMPACT, ON_TIME);
        EXPECT_NEAR(*cannon.boardUnlockedAt, IMPACT, ON_TIME);
        EXPECT_TRUE(cannon.requests.empty());
        action.clean();
    }
}

// The mark is on A while the condition looks at B, so it fails. All locks must be back to zero
// when execute returns, and no damage, request or draw may follow. A null owner then ends the same
// way, adding the second unlock event.
TEST(CannonStrike, AFailedConditionOrNoOpponentLeavesEveryLockAsItWas) {
    CannonBattle cannon;
    cannon.battle.a->setProperty("mark", 1);
    Cannon action(
        json(R"({"condition": {"conditionName": "mark", "conditionParams": {"value": 1, "operator": ">="}}})"),
        cannon.battle.minigamePtr());
    const Random before = cannon.battle.snapshot();
    action.execute(nullptr, json("{}"));
    EXPECT_EQ(cannon.battle.lockOffs(), 1) << "taken and released in the same call";
    EXPECT_EQ(test::lockSnapshot(cannon.battle.minigame()), test::LockSnapshot{});
    cannon.runUntil(RELEASE + 0.5);
    EXPECT_DOUBLE_EQ(cannon.battle.b->health(), 100);
    EXPECT_TRUE(cannon.requests.empty());
    EXPECT_EQ(cannon.battle.drawsSince(before), 0);

    action.execute(nullptr, engine::Value::object({{"owner", nullptr}}));
    EXPECT_EQ(test::lockSnapshot(cannon.battle.minigame()), test::LockSnapshot{});
    EXPECT_EQ(cannon.battle.lockOffs(), 2);
}

TEST(CannonStrike, OverlappingShotsEachDestroyTheirOwnPicksAndReleaseTheirOwnLocks) {
    CannonBattle cannon;
    auto heroA = cannon.battle.giveHeroAnimation(cannon.battle.a);
    auto heroB = cannon.battle.giveHeroAnimation(cannon.battle.b, {900, 400});
    heroB->setBone("target", {30, -200});
    Cannon action(json(R"({"value": 5, "quantity": 2})"), cannon.battle.minigamePtr());
    action.execute(nullptr, json("{}"));
    // The second shot is fired at 0.5 s, while the first still holds its locks, so both counts
    // have to read 2.
    cannon.runUntil(0.5);
    action.execute(nullptr, json("{}"));
    EXPECT_EQ(cannon.battle.locks(), 2);
    EXPECT_EQ(test::lockCount(cannon.settings(), true), 2);
    // The second shot releases at 0.5 + RELEASE, so this leaves half a second to spare. Two hits
    // of 5 bring B to 90, and only the last release, which leaves no lock, fires the event.
    cannon.runUntil(RELEASE + 1);
    ASSERT_EQ(cannon.requests.size(), 2u);
    EXPECT_EQ(cannon.requests[0].size(), 2u);
    EXPECT_EQ(cannon.requests[1].size(), 2u);
    EXPECT_DOUBLE_EQ(cannon.battle.b->health(), 90);
    EXPECT_EQ(test::lockSnapshot(cannon.battle.minigame()), test::LockSnapshot{});
    EXPECT_EQ(cannon.battle.lockOffs(), 1);
    action.clean();
}

// The harness runs the same steps on two boards, and each run gets its own list of requests. Picks
// made from the unseeded source could differ between the boards; those from the seeded generator
// can't.
TEST(CannonStrike, BothDevicesDestroyTheSameGemsInTheSameOrderWhateverTheUnseededSource) {
    std::vector<std::vector<CellList>> requests;
    const auto outcome = test::BoardActionHarness::expectSameOnBothBoards(
        test::boardBattle("BGRYP\nGRYPB\nRYPBG\nYPBGR\nPBGRY\n"), [&requests](test::BattleFixture& battle) {
            battle.startAndPlay();
            requests.emplace_back();
            auto& seen = requests.back();
            battle.engine().eventDispatcher()->addEventListener(
                Match3LogicEvent::BLOCKS_TO_DESTROY, [&seen](Match3LogicEvent& event) {
                    CellList cells;
                    if (auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY))
                        for (const BlockList& group : *groups)
                            for (const BlockPtr& gem : group)
                                cells.push_back(gem->parentNode() ? gem->parentNode()->id() : 0);
                    seen.push_back(cells);
                });
            Cannon action(json(R"({"value": 5, "quantity": 6})"), battle.minigame.get());
            action.execute(nullptr, json("{}"));
            battle.advance(RELEASE + 0.5);
            ASSERT_TRUE(battle.runUntilIdle());
            action.clean();
        });
    ASSERT_EQ(requests.size(), 2u);
    ASSERT_FALSE(requests[0].empty());
    // The first request is the cannon's, with its 6 gems. The next check compares the whole lists,
    // so any request that follows while the board settles must match as well.
    EXPECT_EQ(requests[0][0].size(), 6u);
    EXPECT_EQ(requests[0], requests[1]) << "the same gems, in the same order";
    EXPECT_EQ(outcome.locks, test::LockSnapshot{});
}

}  // namespace
}  // namespace vortalis
