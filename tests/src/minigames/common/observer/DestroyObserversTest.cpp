/*
 * Pins down which extra gems are destroyed along with a group. Most tests write a 7 by 7 board as
 * text, hand a group to concatExtraBlocks and look at the list that comes back: the given groups
 * first, then the added gems as groups of one. The gems stay on their nodes, so positions and
 * destroy delays can still be read afterwards. The last test lets the engine run both observers in
 * a real swap instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "minigames/common/observer/EngineDestroyMore.h"
#include "minigames/common/observer/NearByMatch.h"
#include "minigames/match3/data/BlockProperties.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

// A 7 by 7 board of plain gems without a single group, with the given symbols put in.
std::string plainBoard(std::initializer_list<std::tuple<int, int, char>> specials = {}) {
    const std::string kinds = "RGBYP";
    std::vector<std::string> rows(7, std::string(7, ' '));
    // A step right moves one kind on and a step down two, modulo 5, so neighbours differ: row 0
    // reads RGBYPRG and row 1 BYPRGBY.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column) rows[row][column] = kinds[(column + 2 * row) % 5];
    // Written last, so a symbol replaces the plain gem at its column and row. Whether the new
    // symbols form a group is up to the caller.
    for (auto [column, row, symbol] : specials) rows[row][column] = symbol;
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : "\n") + row;
    return text;
}

class DestroyObserversTest : public ::testing::Test {
protected:
    // An unsigned difference, which holds as long as the result keeps the given groups.
    std::size_t extraCount(const GroupList& before, const GroupList& after) { return after.size() - before.size(); }
    std::string extrasText(const EngineFixture& board, const GroupList& given, const GroupList& result) {
        // Cutting by count relies on the given groups standing at the front of the result.
        return groupsText(board.settings(), GroupList(result.begin() + static_cast<long>(given.size()), result.end()));
    }

    // As fixture members, the clock and the gem set are in place before a test builds its board
    // and outlast it.
    GameplayClockFixture clock;
    GemSetFixture gems;
};

TEST_F(DestroyObserversTest, AmplifierAndBombTakeTheirRingsOnAFullBoard) {
    struct Case {
        char symbol;
        std::size_t taken;
    };
    // In 64 px cells the nearest gems lie 64, 90.5 and 128 px away, four at each distance. The
    // bomb takes the first two distances, 8 gems, and the amplifier all three, 12.
    for (const Case& c : {Case{'A', 12u}, Case{'O', 8u}}) {
        SCOPED_TRACE(std::string(1, c.symbol));
        auto board = EngineFixture::fromText(plainBoard({{3, 3, c.symbol}}));
        EngineDestroyMore more(nullptr, &board->engine());
        const GroupList given = {{board->block(3, 3)}};
        const GroupList result = more.concatExtraBlocks(given, false);
        ASSERT_EQ(extraCount(given, result), c.taken);
        for (auto it = result.begin() + 1; it != result.end(); ++it) {
            ASSERT_EQ(it->size(), 1u);
            const Node* cell = (*it)[0]->parentNode();
            const double dx = cell->position().x - board->node(3, 3)->position().x;
            const double dy = cell->position().y - board->node(3, 3)->position().y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            EXPECT_LE(distance, c.symbol == 'A' ? 128.0 : 91.0);
            // The delay grows with the distance: 0.0832 s for the cell next door, 0.1664 s for one
            // two cells away.
            EXPECT_NEAR((*it)[0]->destroyDelay(), 0.0013 * distance, 1e-9);
        }
    }
}

TEST_F(DestroyObserversTest, LockedAndAlreadyTakenGemsAreNotAddedByABlast) {
    auto board = EngineFixture::fromText(plainBoard({{3, 3, 'O'}}));
    board->node(2, 2)->setLocked(true);
    EngineDestroyMore more(nullptr, &board->engine());
    const GroupList given = {{board->block(3, 3), board->block(4, 3)}};
    const GroupList result = more.concatExtraBlocks(given, false);
    EXPECT_EQ(extraCount(given, result), 6u);  // 8 around, minus the locked cell and the gem in the group
    for (auto it = result.begin() + 1; it != result.end(); ++it) EXPECT_NE((*it)[0], board->block(2, 2));
}

TEST_F(DestroyObserversTest, PowerGemInARowMatchTakesItsColumnAndChainsIntoARow) {
    // A horizontal match of three with the power gem at (2,3); a second power gem in its column.
    auto board = EngineFixture::fromText(plainBoard({{2, 3, 'F'}, {3, 3, 'R'}, {4, 3, 'R'}, {2, 0, 'F'}}));
    EngineDestroyMore more(nullptr, &board->engine());
    const GroupList given = {{board->block(2, 3), board->block(3, 3), board->block(4, 3)}};
    const GroupList result = more.concatExtraBlocks(given, true);
    // Column 2 (six gems, in the cell query's order) first, then row 0 through the second power
    // gem (six more).
    EXPECT_EQ(extrasText(*board, given, result),
              "[(2,4)] [(2,5)] [(2,6)] [(2,0)] [(2,1)] [(2,2)] "
              "[(6,0)] [(5,0)] [(4,0)] [(3,0)] [(1,0)] [(0,0)]");
    // (2,6) is three cells from the first power gem, 192 px or 0.2496 s. So is (2,0), and (0,0)
    // lies two cells further along the row: 0.2496 + 0.1664 = 0.416 s.
    EXPECT_NEAR(board->block(2, 6)->destroyDelay(), 0.0013 * 192, 1e-9);
    // Caught by the column, the second power gem sweeps sideways and its gems carry the delay on.
    EXPECT_NEAR(board->block(0, 0)->destroyDelay(), 0.0013 * 192 + 0.0013 * 128, 1e-9);
}

TEST_F(DestroyObserversTest, PowerGemAloneFollowsItsSwapDirection) {
    auto board = EngineFixture::fromText(plainBoard({{3, 3, 'F'}}));
    // A lone gem has no match line to clear across, so the direction of its swap decides: sideways
    // sends the blast along row 3.
    board->block(3, 3)->setSwapDirection({1, 0});
    EngineDestroyMore more(nullptr, &board->engine());
    const GroupList given = {{board->block(3, 3)}};
    EXPECT_EQ(extrasText(*board, given, more.concatExtraBlocks(given, false)),
              "[(6,3)] [(5,3)] [(4,3)] [(2,3)] [(1,3)] [(0,3)]");
}

TEST_F(DestroyObserversTest, NearbyMatchOnlyFollowsMatches) {
    auto board = EngineFixture::fromText(plainBoard({{3, 2, 'V'}, {0, 0, 'V'}, {4, 4, 'V'}}));
    board->node(4, 4)->setLocked(true);
    NearByMatch nearby(nullptr, &board->engine());
    // A match in row 3 from (2,3) to (4,3): the vine above its middle goes, the locked one below
    // stays, the far one is not a neighbour.
    const GroupList given = {{board->block(2, 3), board->block(3, 3), board->block(4, 3)}};
    EXPECT_EQ(extrasText(*board, given, nearby.concatExtraBlocks(given, true)), "[(3,2)]");
    // The vine is still on the board after the first call, so the flag alone keeps it out; the 1
    // is the given group.
    EXPECT_EQ(nearby.concatExtraBlocks(given, false).size(), 1u);
}

TEST_F(DestroyObserversTest, NearbyGemInTheGroupItselfIsDestroyedOnce) {
    auto board = EngineFixture::fromText(plainBoard({{3, 2, 'V'}}));
    NearByMatch nearby(nullptr, &board->engine());
    const GroupList given = {{board->block(3, 3), board->block(3, 2)}};
    // A second entry would be the vine again, as an extra group of its own.
    EXPECT_EQ(nearby.concatExtraBlocks(given, true).size(), 1u);
}

TEST_F(DestroyObserversTest, SkipEffectGemsDoNotSetOffNearbyGems) {
    auto board = EngineFixture::fromText(plainBoard({{3, 2, 'V'}}));
    // The mark goes on the matched gem, not on the vine beside it.
    board->block(3, 3)->addProperty(BlockProperties::SKIP_EFFECT);
    NearByMatch nearby(nullptr, &board->engine());
    const GroupList given = {{board->block(3, 3)}};
    EXPECT_EQ(nearby.concatExtraBlocks(given, true).size(), 1u);
}

TEST_F(DestroyObserversTest, HallucinogenGemTurnsBackAndStays) {
    auto board = EngineFixture::fromText(plainBoard({{3, 2, 'V'}}));
    const BlockPtr vine = board->block(3, 2);
    // The param decides what a nearby match does: with this value the gem loses both properties
    // and is left out of the result.
    vine->setPropertyParam(BlockProperties::NEARBY_MATCH, engine::Value("HALLUCINOGEN"));
    vine->addProperty(BlockProperties::HALLUCINOGEN);
    NearByMatch nearby(nullptr, &board->engine());
    const GroupList given = {{board->block(3, 3)}};
    EXPECT_EQ(nearby.concatExtraBlocks(given, true).size(), 1u);
    EXPECT_FALSE(vine->hasProperty(BlockProperties::NEARBY_MATCH));
    EXPECT_FALSE(vine->hasProperty(BlockProperties::HALLUCINOGEN));
}

// Through the engine: the vine next to a swap's match is destroyed in the match's destruction.
TEST_F(DestroyObserversTest, EngineDestroysTheNearbyGemWithTheMatch) {
    // Row 3 becomes R R R when (4,2) and (4,3) swap.
    auto board = EngineFixture::fromText(plainBoard({{2, 3, 'R'}, {3, 3, 'R'}, {4, 2, 'R'}, {4, 3, 'G'}, {3, 4, 'V'}}));
    board->settings().destroyObservers() = {std::make_shared<NearByMatch>(nullptr, &board->engine()),
                                            std::make_shared<EngineDestroyMore>(nullptr, &board->engine())};
    const BlockPtr vine = board->block(3, 4);
    // The R from (4,2) moves into (4,3) and completes (2,3) to (4,3); the vine at (3,4) sits right
    // below the middle gem.
    board->swap(4, 2, 4, 3);
    board->runUntilSettled();
    // Compared by pointer and not by kind, so the check is about this very gem, whatever the
    // refill brings.
    for (const auto& cell : board->settings().nodesList()) EXPECT_NE(cell->block(), vine);
}

}  // namespace
}  // namespace vortalis::test
