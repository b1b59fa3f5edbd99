/*
 * Pins the text that describes a board and the checksum computed for it. Both depend on the order
 * of the settings' cell list, the node ids and the gems' match types, and the tests change one of
 * these at a time.
 */
#include "minigames/players/BoardChecksum.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/support/Match3BoardFixture.h"

namespace vortalis {
namespace {

using test::BoardFixture;
using test::GemSetFixture;

TEST(BoardChecksum, TextWalksTheCellListAndNamesEmptyCells) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("R.\n..");
    // Ids run row by row from 100, while the list goes by columns from the right: 101 and 103,
    // then 100 and 102.
    EXPECT_EQ(BoardChecksum::text(board.settings()), "n:101:null|n:103:null|n:100:fire|n:102:null|");
    EXPECT_EQ(BoardChecksum::compute(board.settings()), "45f8de37a370e9ec61eb3e7142549df9");
}

TEST(BoardChecksum, FollowsTheCurrentBoardOrder) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("RB\n..");
    // Columns from right to left, each from the top.
    EXPECT_EQ(BoardChecksum::text(board.settings()), "n:101:water|n:103:null|n:100:fire|n:102:null|");
    const std::string before = BoardChecksum::compute(board.settings());
    auto& cells = board.settings().nodesList();
    std::reverse(cells.begin(), cells.end());
    EXPECT_NE(BoardChecksum::compute(board.settings()), before);
}

TEST(BoardChecksum, SeesMatchTypesOnly) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("RGB\nYPK");
    auto other = BoardFixture::fromText("RGB\nYPK");
    const std::string checksum = BoardChecksum::compute(board.settings());
    // The ids are part of the text, so equal checksums need both boards to number their cells
    // alike.
    ASSERT_EQ(BoardChecksum::compute(other.settings()), checksum);

    // Properties, locks and the gem's type id beyond its match type stay out of it: a fire power
    // gem matches as fire.
    other.block(0, 0)->addProperty("DIGG");
    other.node(1, 0)->setLocked(true);
    other.block(0, 0)->changeType(BlockDataFactory::buildBlockData("block-firePower"));
    // Proves that the type did change; otherwise the equal checksum below would show nothing.
    ASSERT_EQ(other.block(0, 0)->blockData()->typeId, "block-firePower");
    EXPECT_EQ(BoardChecksum::compute(other.settings()), checksum);

    other.block(0, 1)->changeType(BlockDataFactory::buildBlockData("block-fire"));
    EXPECT_NE(BoardChecksum::compute(other.settings()), checksum);
}

}  // namespace
}  // namespace vortalis
