// The group search on a full, settled 7 by 7 board (every gem a root of its own flood fill, no
// group found): what the engine runs after every swap and every refill. "allocs/search"
// counts heap allocations per search.
#include <benchmark/benchmark.h>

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

// The same board with groups on it: the first refill of a cascade.
void BM_Match3RetrieveGroupsWithMatches(benchmark::State& state) {
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::fromText(
        "RRRGBYP\nGBYPKRG\nBYPKRGB\nYPKGGGY\nPKRGBYP\nKRGBYPK\nRGBYPKR");
    for (auto _ : state) benchmark::DoNotOptimize(board->logic().retrieveGroups(3));
}
BENCHMARK(BM_Match3RetrieveGroupsWithMatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
