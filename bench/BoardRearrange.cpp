// The searches of the rearranging board actions on a full 7 by 7 board, as `execute` runs them:
// the no-moves shuffle (permutations tested with a full group search and a full move search each,
// up to 101 of them) and the building of ready rows (cell picks of 51 and more seeded draws, the
// scan for two gems of the picked type, the free lines beside it). Target: under 100 us each.
// Between iterations the clock runs the action to its end (locks released), untimed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/common/actions/ShuffleBoard.h"
#include "tests/support/BattleFixture.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

constexpr const char* FULL_BOARD =
    "BGRYPBG\n"
    "RYPBGRY\n"
    "PBGRYPB\n"
    "GRYPBGR\n"
    "YPBGRYP\n"
    "BGRYPBG\n"
    "RYPBGRY";

std::unique_ptr<BattleFixture> fullBoard() {
    BattleOptions options;
    options.board = FULL_BOARD;
    return std::make_unique<BattleFixture>(options);
}

void BM_ShuffleBoardFull7x7(benchmark::State& state) {
    auto battle = fullBoard();
    const engine::Value none = engine::Value::object();
    for (auto _ : state) {
        auto action = std::make_shared<ShuffleBoard>(none, battle->minigame.get());
        action->execute({}, none);
        state.PauseTiming();
        action.reset();
        battle->advance(ShuffleBoard::UNLOCK_DELAY + 0.1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShuffleBoardFull7x7)->Unit(benchmark::kMicrosecond);

void BM_RearrangeBlocksToMatchesFull7x7(benchmark::State& state) {
    auto battle = fullBoard();
    const engine::Value none = engine::Value::object();
    const engine::Value fiveRows = engine::Value::object({{"value", 5}});
    RearrangeBlocksToMatches action(none, battle->minigame.get());
    for (auto _ : state) {
        action.execute({}, fiveRows);
        state.PauseTiming();
        // Five rows let the board go after 3.1 s; nobody answers the matches, so the next search
        // starts from the rows already built, as a cast on a busy board would.
        battle->advance(3.2);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RearrangeBlocksToMatchesFull7x7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
