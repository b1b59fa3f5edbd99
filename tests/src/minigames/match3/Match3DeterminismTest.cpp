#include <gtest/gtest.h>

#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {
namespace {

// What one device sees of a battle: the board, its checksum and the draws made after the
// initial fill and after every settled move.
struct Settle {
    std::string board;
    std::string checksum;
    int draws;
    friend bool operator==(const Settle&, const Settle&) = default;
};
void PrintTo(const Settle& settle, std::ostream* os) {
    *os << settle.checksum << " after " << settle.draws << " draws\n" << settle.board;
}

struct DeviceRun {
    std::vector<Settle> settles;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moves;  // cell ids
    std::vector<int> framesPerMove;  // clock steps from the swap to the settled board
};

// Plays the shipped level from a seed. Without moves it picks its own, two matching moves and
// then any legal swap (mostly one that goes back); with moves it replays them, as the peer of
// a PvP battle does. `drawn` false plays it as a headless device (a server's replay) does.
DeviceRun play(std::int32_t seed, double frame, const std::vector<std::pair<std::uint32_t, std::uint32_t>>* moves,
         int count = 24, bool drawn = true) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    DeviceRun run;
    auto board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"), seed, frame);
    board->settings().setBoardDrawn(drawn);
    const auto settle = [&] { run.settles.push_back({board->toText(), board->checksum(), board->draws()}); };
    settle();
    for (int i = 0; i < count; ++i) {
        std::pair<std::uint32_t, std::uint32_t> move;
        if (moves) {
            if (i >= static_cast<int>(moves->size())) break;
            move = (*moves)[static_cast<std::size_t>(i)];
        } else {
            const MoveList swaps =
                i % 3 == 2 ? board->refill().getAvailableSwaps() : board->refill().getAllAvailableMoves();
            if (swaps.empty()) break;
            const Move& pick = swaps[static_cast<std::size_t>(i * 7) % swaps.size()];
            move = {pick[0]->parentNode()->id(), pick[1]->parentNode()->id()};
        }
        run.moves.push_back(move);
        board->swapBlocks({board->logic().getBlockByNodeId(move.first), board->logic().getBlockByNodeId(move.second)});
        int frames = 0;
        while (!(board->settled() && board->idle()) && frames < 3600) {
            board->clock().advanceTime(frame);
            ++frames;
        }
        EXPECT_TRUE(board->settled() && board->idle()) << "move " << i << " did not settle";
        run.framesPerMove.push_back(frames);
        settle();
    }
    return run;
}

TEST(Match3Determinism, TwoEnginesOnOneSeedFedTheSameMovesSettleAlike) {
    for (std::int32_t seed : {1, 20240611, -77}) {
        SCOPED_TRACE(seed);
        const DeviceRun first = play(seed, 1.0 / 60, nullptr);
        // The peer runs at another frame rate: the board may depend on the clock's time only.
        const DeviceRun second = play(seed, 0.045, &first.moves);
        ASSERT_EQ(first.settles.size(), second.settles.size());
        for (std::size_t i = 0; i < first.settles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(first.settles[i], second.settles[i]);
        }
        // The moves did change the board: a replay that stood still would prove nothing.
        EXPECT_GT(first.settles.back().draws, first.settles.front().draws);
    }
}

// Nothing draws a server's board, so its gems' tweens write only at their ends; the players'
// devices draw theirs. Both must settle alike, and each move must take the same game time.
TEST(Match3Determinism, ABoardNobodyDrawsSettlesLikeADrawnOneInTheSameTime) {
    for (std::int32_t seed : {3, 987654}) {
        SCOPED_TRACE(seed);
        const DeviceRun drawn = play(seed, 1.0 / 60, nullptr);
        const DeviceRun headless = play(seed, 1.0 / 60, &drawn.moves, 24, false);
        EXPECT_EQ(drawn.settles, headless.settles);
        EXPECT_EQ(drawn.framesPerMove, headless.framesPerMove);
        EXPECT_GT(drawn.settles.back().draws, drawn.settles.front().draws);
    }
}

TEST(Match3Determinism, AnotherSeedMakesAnotherBoard) {
    const DeviceRun first = play(1, 1.0 / 60, nullptr, 0);
    const DeviceRun second = play(2, 1.0 / 60, nullptr, 0);
    EXPECT_NE(first.settles.front().checksum, second.settles.front().checksum);
}

}  // namespace
}  // namespace vortalis::test
