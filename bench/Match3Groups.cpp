// The group search on a full, settled 7 by 7 board (every gem a root of its own flood fill, no
// group found): what the engine runs after every swap and every refill. "allocs/search"
// counts heap allocations per search. BM_FlatScan* ask the same of a plain array of the board's
// 49 type bytes: the yardstick the engine's search is measured against.
#include <benchmark/benchmark.h>

#include "bench/FlatBoardScan.h"
#include "tests/support/AllocationCounting.h"
#include "tests/support/Match3EngineFixture.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

void BM_Match3RetrieveGroups(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"));
    ILogicManager& logic = board->logic();
    logic.retrieveGroups(3);  // warm the scratch buffers
    std::size_t allocations = 0;
    for (auto _ : state) {
        AllocationCount counted;
        benchmark::DoNotOptimize(logic.retrieveGroups(3));
        allocations += counted.count();
    }
    state.counters["allocs/search"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Match3RetrieveGroups)->Unit(benchmark::kMicrosecond);

void BM_FlatScanGroups(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"));
    FlatBoardScan flat(*board);
    for (auto _ : state) benchmark::DoNotOptimize(flat.findGroups());
}
BENCHMARK(BM_FlatScanGroups)->Unit(benchmark::kMicrosecond);

// The same board with groups on it: the first refill of a cascade.
void BM_Match3RetrieveGroupsWithMatches(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::fromText(
        "RRRGBYP\nGBYPKRG\nBYPKRGB\nYPKGGGY\nPKRGBYP\nKRGBYPK\nRGBYPKR");
    for (auto _ : state) benchmark::DoNotOptimize(board->logic().retrieveGroups(3));
}
BENCHMARK(BM_Match3RetrieveGroupsWithMatches)->Unit(benchmark::kMicrosecond);

void BM_FlatScanGroupsWithMatches(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::fromText(
        "RRRGBYP\nGBYPKRG\nBYPKRGB\nYPKGGGY\nPKRGBYP\nKRGBYPK\nRGBYPKR");
    FlatBoardScan flat(*board);
    for (auto _ : state) benchmark::DoNotOptimize(flat.findGroups());
}
BENCHMARK(BM_FlatScanGroupsWithMatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
