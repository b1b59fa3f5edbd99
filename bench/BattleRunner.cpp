// One whole battle of the computer against itself, run by the headless battle runner on the
// game's content (its first two heroes) with the clocks fast-forwarded: building the battle, every decision, swap,
// cascade, spell and turn switch, and its clean-up.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "BattleRunner.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis::runner;

// Swallows the runner's lines.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void BM_BattleRunnerAiBattle(benchmark::State& state) {
    vortalis::Debug::logLevel(vortalis::Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(BattleContent::defaultDirectory(), error);
    if (!content) {
        state.SkipWithError(error.c_str());
        return;
    }
    content->install();
    NullBuffer buffer;
    std::ostream out(&buffer);
    RunnerOptions options;
    options.turnLines = false;
    options.level = state.range(0) ? "level-multiplayer-moves" : "level-multiplayer-time";
    BattleRunner runner(options, out, out);
    std::int64_t turns = 0;
    for (auto _ : state) {
        const BattleOutcome outcome = runner.runBattle(*content, 3);
        if (!outcome.ok) state.SkipWithError(outcome.problem.c_str());
        turns += outcome.turns;
    }
    state.counters["turns"] = benchmark::Counter(static_cast<double>(turns) / static_cast<double>(state.iterations()));
}
// 0: a time battle, 1: a moves battle.
BENCHMARK(BM_BattleRunnerAiBattle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
