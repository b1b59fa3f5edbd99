// One decision of the computer opponent on a full, settled 7 by 7 board, with its default rule
// list: listing the legal swaps, the shuffled evaluation of up to 161 of them (a trial swap and
// two group searches each), the rule walk and the scheduling of the chosen move, which is then
// dropped so that the next decision starts from the same board.
#include <benchmark/benchmark.h>

#include <memory>

#include "minigames/players/Player.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "tests/support/Match3EngineFixture.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

void BM_BattleAiDecision(benchmark::State& state) {
    // The decision logs as in the game; the lines go nowhere.
    Debug::setOutput([](std::string_view) {});
    GameplayClockFixture clock;
    GemSetFixture gems;
    auto board = EngineFixture::filledLevel(EngineFixture::repositoryFile("content/levels/level_7x7.xml"));
    // The fixture owns the engine; the AI only looks at it.
    std::shared_ptr<IGameEngine> engine(&board->engine(), [](IGameEngine*) {});
    auto player = std::make_shared<Player>("player-2", "hero", 100);
    auto opponent = std::make_shared<Player>("player-1", "hero", 100);
    auto ai = std::make_shared<AdvancedAI>(engine, nullptr, 0.5, 1);
    ai->setPlayer(player);
    ai->setOpponent(opponent);
    for (auto _ : state) {
        ai->requestSolution();
        benchmark::DoNotOptimize(ai->hasPendingCall());
        ai->disable();
    }
    ai->clean();
    Debug::reset();
}
BENCHMARK(BM_BattleAiDecision)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
