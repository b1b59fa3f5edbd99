// Finding the swaps of a full, settled 7 by 7 board: every legal neighbour swap
// (getAvailableSwaps, which the no-move test starts from, and visitAvailableSwaps, the same pairs
// without the list, which the computer opponent starts from), every move
// that makes a group (getAllAvailableMoves, one trial swap per edge), and the engine's no-move
// test as it runs after every settle. BM_FlatScanMoves finds every swap that lines up three on
// a plain array of the same board's 49 type bytes: the yardstick of the move search.
#include <benchmark/benchmark.h>

#include "bench/FlatBoardScan.h"
#include "tests/support/AllocationCounting.h"
#include "tests/support/Match3EngineFixture.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

struct SettledBoard {
    GameplayClockFixture clock;
    GemSetFixture gems;
    std::unique_ptr<EngineFixture> board =
        EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"));
};

void BM_Match3AvailableSwaps(benchmark::State& state) {
    SettledBoard settled;
    std::size_t allocations = 0;
    for (auto _ : state) {
        AllocationCount counted;
        benchmark::DoNotOptimize(settled.board->refill().getAvailableSwaps());
        allocations += counted.count();
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Match3AvailableSwaps)->Unit(benchmark::kMicrosecond);

// The same pairs handed to a visitor, as the computer opponent takes them, without the list.
void BM_Match3VisitAvailableSwaps(benchmark::State& state) {
    SettledBoard settled;
    std::size_t allocations = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        AllocationCount counted;
        pairs = 0;
        settled.board->refill().visitAvailableSwaps([&pairs](const BlockPtr&, const BlockPtr&) { ++pairs; });
        benchmark::DoNotOptimize(pairs);
        allocations += counted.count();
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_Match3VisitAvailableSwaps)->Unit(benchmark::kMicrosecond);

void BM_Match3AllAvailableMoves(benchmark::State& state) {
    SettledBoard settled;
    std::size_t allocations = 0;
    std::size_t moves = 0;
    for (auto _ : state) {
        AllocationCount counted;
        const MoveList found = settled.board->refill().getAllAvailableMoves();
        moves = found.size();
        allocations += counted.count();
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["moves"] = static_cast<double>(moves);
}
BENCHMARK(BM_Match3AllAvailableMoves)->Unit(benchmark::kMicrosecond);

void BM_FlatScanMoves(benchmark::State& state) {
    SettledBoard settled;
    FlatBoardScan flat(*settled.board);
    for (auto _ : state) benchmark::DoNotOptimize(flat.findMoves());
}
BENCHMARK(BM_FlatScanMoves)->Unit(benchmark::kMicrosecond);

void BM_Match3HasAvailableMoves(benchmark::State& state) {
    SettledBoard settled;
    for (auto _ : state) benchmark::DoNotOptimize(settled.board->engine().hasAvailableMoves());
}
BENCHMARK(BM_Match3HasAvailableMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
