// One whole move on the shipped 7 by 7 board: a matching swap through its destruction, the
// refills and every cascade to the settled board, the gameplay clock stepped in 60 Hz frames
// (about a second of game time per move, all of it run here). The move is picked by the move
// search with the timer paused. "allocs/move" counts heap allocations in the timed loop.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounting.h"
#include "tests/support/Match3EngineFixture.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

void BM_Match3WholeSwap(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    const std::string level = EngineFixture::repositoryFile("content/levels/level_7x7.xml");
    std::int32_t seed = 1;
    auto board = EngineFixture::filledLevel(level, seed);
    board->setRecording(false);
    std::size_t allocations = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Move move = board->refill().validate(board->logic().blockList(), 3);
        if (move.empty()) {
            // A board without a move is a new battle; building it is not a move.
            board.reset();
            board = EngineFixture::filledLevel(level, ++seed);
            board->setRecording(false);
            move = board->refill().validate(board->logic().blockList(), 3);
        }
        state.ResumeTiming();
        AllocationCount counted;
        board->swapBlocks(move);
        if (!board->runUntilSettled()) state.SkipWithError("the move did not settle");
        board->clearJournal();
        allocations += counted.count();
        ++moves;
    }
    state.counters["allocs/move"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(moves));
}
BENCHMARK(BM_Match3WholeSwap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
