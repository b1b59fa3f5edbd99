// One whole move on the shipped 7 by 7 board: a matching swap through its destruction, the
// refills and every cascade to the settled board, the gameplay clock stepped in 60 Hz frames
// (about a second of game time per move, all of it run here). The move is picked by the move
// search with the timer paused. "allocs/move" counts heap allocations in the timed loop. Run on a
// drawn board (argument 1) and on one that nothing draws (0), as in a headless battle or a
// server's replay, where the gems' tweens write only at their ends.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounting.h"
#include "tests/support/Match3EngineFixture.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

// Out of line, so that callgrind can count one move alone (--toggle-collect=*playWholeMove*).
[[gnu::noinline]] bool playWholeMove(EngineFixture& board, const Move& move) {
    board.swapBlocks(move);
    const bool settled = board.runUntilSettled();
    board.clearJournal();
    return settled;
}

void BM_Match3WholeSwap(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    const std::string level = EngineFixture::repositoryFile("content/levels/level_7x7.xml");
    std::int32_t seed = 1;
    const bool drawn = state.range(0) != 0;
    const auto fill = [&level, drawn](std::int32_t seed) {
        auto board = EngineFixture::filledLevel(level, seed);
        board->setRecording(false);
        board->settings().setBoardDrawn(drawn);
        return board;
    };
    auto board = fill(seed);
    std::size_t allocations = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Move move = board->refill().validate(board->logic().blockList(), 3);
        if (move.empty()) {
            // A board without a move is a new battle; building it is not a move.
            board.reset();
            board = fill(++seed);
            move = board->refill().validate(board->logic().blockList(), 3);
        }
        state.ResumeTiming();
        AllocationCount counted;
        if (!playWholeMove(*board, move)) state.SkipWithError("the move did not settle");
        allocations += counted.count();
        ++moves;
    }
    state.counters["allocs/move"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(moves));
}
BENCHMARK(BM_Match3WholeSwap)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
// The first 800 moves of the undrawn run and nothing else, whatever the machine's speed: the
// same moves in every build, for instruction counts compared side by side (callgrind with
// --toggle-collect=*playWholeMove*).
BENCHMARK(BM_Match3WholeSwap)->Name("BM_Match3WholeSwapFixedMoves")->Arg(0)->Iterations(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
