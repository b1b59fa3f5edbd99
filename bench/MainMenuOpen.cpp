// Opening the main menu from the battle result, headless, in the local environment: the game
// is started to the main menu once (real strings, game data and baked art; the login answered
// at once by a stand-in), then each round shows the battle result screen (not timed) and times
// what its "next" button does: the change to the main menu with the side bar, the menu's view
// built and its entry sequence run, frame by frame on the game's clocks, until the screen is
// idle (the scene announced and no screen lock held). Target: under 50 ms.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "GameManager.h"
#include "bench/InstantLogin.h"
#include "GameProgram.h"
#include "MainClass.h"
#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/scene/SceneController.h"
#include "engine/app/App.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "events/CustomEventDispatcher.h"
#include "events/ICommand.h"
#include "view/base/BaseView.h"
#include "manager/CommandFactory.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;

using bench::InstantLogin;

constexpr double FRAME = 1.0 / 60;

// Frames until the scene is announced once more than `before` scenes were, and the screen is
// unlocked; the number of frames, or -1 after 10 s of game time.
int framesUntilShown(GameProgram& program, std::size_t before, std::string_view scene, SceneController* scenes) {
    for (int frames = 0; frames < 600; ++frames) {
        const auto& shown = program.scenesShown();
        if (shown.size() > before && shown.back() == scene && (!scenes || scenes->screenLock() == 0)) return frames;
        program.app().advanceFrame(FRAME);
    }
    return -1;
}

void BM_MainMenuFromTheBattleResult(benchmark::State& state) {
    Debug::setOutput([](std::string_view) {});
    auto disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    disk->files["Vrt_Account"] = R"({"TUTORIAL_SHOWN":true,"NEW_USER":"false"})";
    engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
    engine::CredentialStorage::setProvider(
        std::make_shared<engine::MemoryCredentialStore>(std::make_shared<engine::MemoryCredentialStore::Vault>()));
    GameProgram::Config config;
    config.headless = true;
    config.width = 1024;
    config.height = 576;
    config.registrations = [](ControllerFactory&, CommandFactory& commands) {
        commands.registerCommand("initRemotingManagerCommand", [] { return std::make_shared<InstantLogin>(); });
    };
    std::string error;
    auto program = GameProgram::create(config, &error);
    if (!program || !program->runUntilScene(SceneConfig::MAIN_MENU_SCENE, 30, FRAME)) {
        state.SkipWithError(program ? "the main menu scene was not shown" : error.c_str());
        return;
    }
    auto factory = program->mainClass().gameManager()->controllerFactory();
    auto* scenes = dynamic_cast<SceneController*>(
        factory ? factory->getControllerByName(ControllerConfig::SCENE_CONTROLLER).get() : nullptr);
    auto& bus = CustomEventDispatcher::instance();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t before = program->scenesShown().size();
        bus.executeChangeSceneCommand(SceneConfig::BATTLE_RESULT_SCENE_VIEW, engine::Value::object({{"transition", false}}));
        if (framesUntilShown(*program, before, SceneConfig::BATTLE_RESULT_SCENE_VIEW, scenes) < 0) {
            state.SkipWithError("the battle result was not shown");
            break;
        }
        before = program->scenesShown().size();
        state.ResumeTiming();
        // What the result screen's "next" does.
        bus.executeChangeSceneCommand(SceneConfig::MAIN_MENU_SCENE, engine::Value::object({{"transition", false}}));
        bus.executeChangeOverlaySceneCommand(
            "", engine::Value::object({{"transition", false}, {"previousScene", ControllerConfig::MAIN_HUD_CONTROLLER}}));
        frames = framesUntilShown(*program, before, SceneConfig::MAIN_MENU_SCENE, scenes);
        if (frames < 0) {
            state.SkipWithError("the main menu was not shown");
            break;
        }
    }
    state.counters["frames"] = frames;
    // The menu really stands: its view built from the layout, on the stage.
    auto menu = factory ? factory->getControllerByName(ControllerConfig::MAIN_MENU_CONTROLLER) : nullptr;
    auto view = menu ? menu->currentView() : nullptr;
    state.counters["menu children"] = view ? static_cast<double>(view->numChildren()) : 0;
    if (!view || view->numChildren() == 0 || !view->stage()) state.SkipWithError("no main menu was built");
    program.reset();
}
BENCHMARK(BM_MainMenuFromTheBattleResult)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
