// Start-up to the main menu, headless, in the local environment from a warm disk: the real
// strings and game data files, the real asset list and common group with the baked art, the
// scene controller and the main menu screen; only the login is answered at once by a stand-in
// (the network is not what this measures). Target: under 0.5 s. Each step's moment is reported
// as a counter, in milliseconds from the start.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "GameManager.h"
#include "bench/InstantLogin.h"
#include "GameProgram.h"
#include "MainClass.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "events/CustomEventDispatcher.h"
#include "events/ICommand.h"
#include "manager/CommandFactory.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/popup/PopUpManager.h"

namespace {

using namespace vortalis;

using bench::InstantLogin;

void reset() {
    CustomEventDispatcher::resetInstance();
    AccountCache::resetInstance();
    JugglerController::resetInstance();
    StateMachineManager::resetInstance();
    SoundManager::resetInstance();
    GameAssetManager::resetInstance();
    PopUpManager::reset();
    Text::reset();
    FlashCookies::reset();
}

void BM_StartupToTheMainMenu(benchmark::State& state) {
    Debug::setOutput([](std::string_view) {});
    auto disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    disk->files["Vrt_Account"] = R"({"TUTORIAL_SHOWN":true,"NEW_USER":"false"})";
    std::vector<std::pair<std::string, double>> stepTimes;
    for (auto _ : state) {
        reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        engine::CredentialStorage::setProvider(
            std::make_shared<engine::MemoryCredentialStore>(std::make_shared<engine::MemoryCredentialStore::Vault>()));
        const double start = engine::Clock::source().msSinceStart();
        GameProgram::Config config;
        config.headless = true;
        config.width = 1024;
        config.height = 576;
        std::string error;
        config.registrations = [](ControllerFactory&, CommandFactory& commands) {
            commands.registerCommand("initRemotingManagerCommand", [] { return std::make_shared<InstantLogin>(); });
        };
        auto program = GameProgram::create(config, &error);
        if (!program) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (!program->runUntilScene("mainMenuScene", 30, 1.0 / 60)) {
            state.SkipWithError("the main menu scene was not shown");
            return;
        }
        stepTimes.clear();
        for (const auto& [step, at] : program->mainClass().gameManager()->stepTimes())
            stepTimes.emplace_back(step, at - start);
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    for (const auto& [step, at] : stepTimes) state.counters[step + " ms"] = at;
    reset();
}
BENCHMARK(BM_StartupToTheMainMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
