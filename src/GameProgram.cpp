#include "GameProgram.h"

#include "MainClass.h"
#include "config/HttpSettings.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "events/CustomEventDispatcher.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {
constexpr std::string_view SCENE_INIT = "SCENE_INIT";

std::string sceneNameOf(const engine::Value& data) {
    return data.isObject() ? data.get("sceneName").toText() : data.toText();
}
}  // namespace

std::unique_ptr<GameProgram> GameProgram::create(const Config& config, std::string* error) {
    std::unique_ptr<GameProgram> program(new GameProgram());
    // Every request, data files and assets alike, runs under the connect, stall and size limits.
    if (config.installHttpClient)
        engine::Http::setClient(std::make_shared<engine::CurlHttpClient>(".", HttpSettings::limits()));
    if (config.headless) {
        program->_app = engine::App::createHeadless(config.width, config.height, error);
    } else {
        engine::AppOptions window;
        window.windowWidth = config.width;
        window.windowHeight = config.height;
        window.resizable = true;
        program->_app = engine::App::createWindowed(window, error);
        if (program->_app) {
            engine::Audio::start();
            program->_ownsAudio = true;
        }
    }
    if (!program->_app) return nullptr;

    engine::App& app = *program->_app;
    program->_frameListener = app.addEventListener(engine::App::ENTER_FRAME, [] { SoundManager::instance().advanceFrame(); });
    auto* self = program.get();
    program->_sceneListener = CustomEventDispatcher::instance().addEventListener(
        SCENE_INIT, [self](engine::Event& event) { self->_scenes.push_back(sceneNameOf(event.data())); });

    GameManager::Options options = config.options ? *config.options : programOptions(app);
    if (!options.services.rootClock) options.services.rootClock = app.juggler();
    program->_main = std::make_shared<MainClass>(false, std::move(options));
    program->_main->addedToStage(app);
    return program;
}

GameProgram::~GameProgram() {
    CustomEventDispatcher::instance().removeEventListener(_sceneListener);
    if (_app) _app->removeEventListener(_frameListener);
    _main.reset();
    _app.reset();
    if (_ownsAudio) engine::Audio::shutdown();
}

GameManager::Options GameProgram::programOptions(engine::App& app) {
    GameManager::Options options;
    options.services.rootClock = app.juggler();
    return options;
}

bool GameProgram::sceneShown(std::string_view sceneName) const {
    for (const auto& scene : _scenes) {
        if (scene == sceneName) return true;
    }
    return false;
}

void GameProgram::run() { _app->run(); }

bool GameProgram::runUntilScene(std::string_view sceneName, double maxSeconds, double frameSeconds) {
    for (double time = 0; time <= maxSeconds; time += frameSeconds) {
        if (sceneShown(sceneName)) return true;
        _app->advanceFrame(frameSeconds);
    }
    return sceneShown(sceneName);
}

}  // namespace vortalis
