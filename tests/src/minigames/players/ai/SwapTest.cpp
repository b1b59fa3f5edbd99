/*
 * Checks how a swap of two gems answers questions about specials and types, and how a SwapToMatch
 * record sums up the groups that a swap makes. Boards are written as text, one line per row, and
 * block takes the column first and then the row. The swap tests look only at the two gems
 * exchanged, while the record tests pass in the groups by hand, so no match finding is involved.
 * The last test writes the swap action straight into a gem to cover values that are not text.
 */
#include "minigames/players/ai/Swap.h"

#include <gtest/gtest.h>

#include "minigames/players/ai/SwapToMatch.h"
#include "tests/support/Match3BoardFixture.h"

namespace vortalis {
namespace {

using test::BoardFixture;
using test::GemSetFixture;

// A: amplifier, F: fire power gem, R: fire, B: water, W: wild (matches every type).
struct SwapCase {
    const char* name;
    const char* pair;
    bool amplifier;
    bool powerPair;
    // The answer expected of swapIsAMoveFilter: in these rows it is true for a pair with an
    // amplifier or with two power gems. One power gem beside a plain gem is not enough.
    bool moveWithoutGroup;
    bool amplifierWithFire;
};

// The last column needs an amplifier and a partner that counts as fire. F qualifies through its
// colour and W because it matches every type, while B leaves "AB" false. "RA" and "WA" put the
// amplifier second, so the answer may not depend on which side it is on.
const SwapCase kSwapCases[] = {
    {"two plain gems", "RB", false, false, false, false},
    {"amplifier and a plain gem", "AB", true, false, true, false},
    {"amplifier next to fire", "RA", true, false, true, true},
    {"two power gems", "FF", false, true, true, false},
    {"power gem and a plain gem", "FB", false, false, false, false},
    {"amplifier and a fire power gem", "AF", true, false, true, true},
    {"amplifier and a wild gem", "WA", true, false, true, true},
};

TEST(Swap, SpecialsAndTypes) {
    // Not named again, but it lives until the test ends. Being declared before the board, it is
    // also destroyed after it.
    GemSetFixture gems;
    for (const auto& c : kSwapCases) {
        SCOPED_TRACE(c.name);
        auto board = BoardFixture::fromText(std::string(c.pair) + "\n..");
        Swap swap(board.block(0, 0), board.block(1, 0));
        EXPECT_EQ(swap.hasSpecial("amplifier"), c.amplifier);
        EXPECT_EQ(swap.isSpecialSwap("powerBlock", "powerBlock"), c.powerPair);
        EXPECT_EQ(Swap::swapIsAMoveFilter(swap), c.moveWithoutGroup);
        EXPECT_EQ(swap.isSpecialWithType("amplifier", {"fire"}), c.amplifierWithFire);
    }
}

TEST(Swap, SpecialPairInEitherOrder) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("AF\n..");
    Swap forward(board.block(0, 0), board.block(1, 0));
    Swap backward(board.block(1, 0), board.block(0, 0));
    EXPECT_TRUE(forward.isSpecialSwap("amplifier", "powerBlock"));
    EXPECT_TRUE(backward.isSpecialSwap("amplifier", "powerBlock"));
    // Both names must be met by different gems: the single amplifier here cannot stand for both
    // sides of the pair.
    EXPECT_FALSE(forward.isSpecialSwap("amplifier", "amplifier"));
    // One type out of the list is enough. The power gem supplies fire, and neither gem is earth or
    // water, so the next list fails.
    EXPECT_TRUE(forward.hasType({"earth", "fire"}));
    EXPECT_FALSE(forward.hasType({"earth", "water"}));
    // Has to stay last, since the swap no longer reports its amplifier afterwards.
    forward.clean();
    EXPECT_FALSE(forward.hasSpecial("amplifier"));
}

TEST(SwapToMatch, DistinctGemsPropertiesAndTypes) {
    GemSetFixture gems;
    // A cross of fire gems shared by two groups, one of them holding a power gem.
    auto board = BoardFixture::fromText("RFR\n.R.\n.R.");
    BlockList row = {board.block(0, 0), board.block(1, 0), board.block(2, 0)};
    BlockList column = {board.block(1, 0), board.block(1, 1), board.block(1, 2)};
    SwapToMatch record(Swap(board.block(1, 1), board.block(1, 2)), {row, column});

    // The groups hold 3 + 3 gems, but the one at column 1, row 0 is in both and counts once,
    // giving 5. The biggest match is still 3, as groups are not merged.
    EXPECT_EQ(record.numberOfBlocks(), 5);
    EXPECT_EQ(record.numberOfBlocksInBiggestMatch(), 3);
    EXPECT_TRUE(record.isType("fire"));
    EXPECT_FALSE(record.isType("water"));
    EXPECT_TRUE(record.isSpecialMatch("DESTROY_ACTION"));
    // The order is that of first appearance, with repeats dropped. The plain gem at the start of
    // the row gives ADD_MANA, then the power gem adds the other two.
    EXPECT_EQ(record.properties(), (std::vector<std::string>{"ADD_MANA", "SWAP_ACTION", "DESTROY_ACTION"}));

    SwapToMatch smaller(Swap(board.block(0, 0), board.block(1, 0)), {row});
    // The sign follows the first argument: 5 gems against 3 gives 1, and the reverse gives -1.
    // Measured by the largest single group, both have 3 and tie at 0.
    EXPECT_EQ(SwapToMatch::compareByNumberOfBlocks(record, smaller), 1);
    EXPECT_EQ(SwapToMatch::compareByNumberOfBlocks(smaller, record), -1);
    EXPECT_EQ(SwapToMatch::compareByNumberOfBlocksInSingleMatch(record, smaller), 0);
}

// Gems of a type share its record until one is written to: the record's properties are each
// gem's own only until then.
TEST(SwapToMatch, AGemGivenAPropertyOfItsOwnAddsItBesideItsTypesShare) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("RRRRRRRRRR\n..........");
    BlockList row;
    for (int column = 0; column < 10; ++column) row.push_back(board.block(column, 0));
    // The last gem's, past the records a match remembers having read.
    const char* own[] = {"", "MATCH_ALL", "", "AUTO_DESTROY", "", "", "", "", "", "STATIC"};
    for (int column = 0; column < 10; ++column)
        if (*own[column]) row[column]->addProperty(own[column]);
    // Columns 2 and 4 to 8 get names that no other gem has, so a property lost from any of them
    // would show in the result. Column 0 is left out and keeps only what its type shares.
    for (int column = 1; column < 9; ++column)
        if (!*own[column]) row[column]->addProperty("BOMB_" + std::to_string(column));
    SwapToMatch record(Swap(row[0], row[1]), {row});
    // The list follows the gems along the row, not the order of the writes: columns 1, 3 and 9
    // were written first, yet BOMB_2 comes before AUTO_DESTROY and STATIC comes last. ADD_MANA
    // appears once though all ten gems are of one type.
    std::vector<std::string> expected = {"ADD_MANA", "MATCH_ALL", "BOMB_2", "AUTO_DESTROY"};
    for (int column = 4; column < 9; ++column) expected.push_back("BOMB_" + std::to_string(column));
    expected.push_back("STATIC");
    EXPECT_EQ(record.properties(), expected);
}

TEST(SwapToMatch, WildGemsCountOnlyByTheirOwnType) {
    GemSetFixture gems;
    auto board = BoardFixture::fromText("RWR\n...");
    SwapToMatch record(Swap(board.block(0, 0), board.block(1, 0)),
                       {{board.block(0, 0), board.block(1, 0), board.block(2, 0)}});
    EXPECT_TRUE(record.isType("wild"));
    EXPECT_FALSE(record.isType("water"));
    // The swap test, unlike the record's, lets a wild gem be of every type.
    EXPECT_TRUE(record.swap().hasType({"water"}));
}

}  // namespace
}  // namespace vortalis

namespace vortalis {
namespace {

// The action is read as text, whatever kind of value the gem data holds.
TEST(Swap, SpecialsThatAreNotTextAreReadAsText) {
    GemSetFixture gems;
    struct ActionCase {
        const char* name;
        engine::Value action;
        const char* special;
        bool carried;
    };
    // The whole text is compared, so "amplifierX" does not pass for "amplifier". An empty value is
    // not the same as no special: it reads as "undefined" and is found under that name.
    const ActionCase cases[] = {
        {"a number", engine::Value(5), "5", true},
        {"a flag", engine::Value(true), "true", true},
        {"no action at all", engine::Value(), "undefined", true},
        {"text that only starts alike", engine::Value("amplifierX"), "amplifier", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board per case gives new gems, so the action written for one case is not read in
        // the next.
        auto board = BoardFixture::fromText("RB\n..");
        // Written before the swap is built, so the result does not depend on whether the swap
        // reads the action when it is made or when it is asked.
        board.block(0, 0)->setPropertyParam(Swap::SWAP_ACTION, c.action);
        Swap swap(board.block(0, 0), board.block(1, 0));
        EXPECT_EQ(swap.hasSpecial(c.special), c.carried);
    }
}

}  // namespace
}  // namespace vortalis
