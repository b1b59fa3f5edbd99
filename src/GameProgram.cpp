#include "GameProgram.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "MainClass.h"
#include "command/UpdateRemoteDataCommand.h"
#include "config/HttpSettings.h"
#include "controller/scene/GameAssetSceneLoader.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "events/CustomEventDispatcher.h"
#include "manager/LocalNotificationManager.h"
#include "platform/DesktopDeviceServices.h"
#include "platform/PlatformServices.h"
#include "console/CheatManager.h"
#include "server/RemotingManager.h"
#include "server/ServerGameService.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/assets/GameAssetManager.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/NativePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/ServerLinkPopups.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {
constexpr std::string_view SCENE_INIT = "SCENE_INIT";
// Three frames missed at 60 fps.
constexpr double LONG_FRAME_MS = 50;

std::string sceneNameOf(const engine::Value& data) {
    return data.isObject() ? data.get("sceneName").toText() : data.toText();
}
// The names along the way from the root down to the object ("?" for an unnamed one), so a log
// line says which layer and which control a touch reached.
std::string namePath(const engine::DisplayObject* object) {
    if (!object) return "nothing";
    std::string path;
    for (const engine::DisplayObject* at = object; at; at = at->parent())
        path = (at->name().empty() ? std::string("?") : at->name()) + (path.empty() ? "" : "/") + path;
    return path;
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
    // Values stored "soon" reach the disk a frame after the frame that set them.
    program->_cookiesPoller = app.addPoller([] { FlashCookies::nextFrame(); });
    auto* self = program.get();
    program->_sceneListener = CustomEventDispatcher::instance().addEventListener(
        SCENE_INIT, [self](engine::Event& event) { self->_scenes.push_back(sceneNameOf(event.data())); });

    if (!config.screenshotPath.empty()) {
        program->_screenshotListener = app.stage()->addEventListener(
            engine::KeyboardEvent::KEY_DOWN, [&app, path = config.screenshotPath](engine::KeyboardEvent& event) {
                if (event.keyCode() != engine::KeyCode::F1 + 11) return;
                std::string error;
                if (!app.saveScreenshot(path, &error)) std::fprintf(stderr, "Screenshot failed: %s\n", error.c_str());
            });
    }

    if (config.logInput) {
        // Heard on the stage as the touch bubbles up: a touch that a control stops on its way
        // (a popup's easy close) is not logged, its effect is. The native layer above the stage
        // (the console, a text field's editor) takes the touches over it: "native/" heads those.
        const auto logTouches = [](std::string layer) {
            return [layer](engine::TouchEvent& event) {
                for (const auto& touch : event.touches())
                    if (touch.phase == engine::TouchPhase::Began && touch.target)
                        Debug::log("Input: touch began at " + std::to_string(std::lround(touch.globalX)) + "," +
                                   std::to_string(std::lround(touch.globalY)) + " on: " + layer +
                                   namePath(touch.target.get()));
            };
        };
        program->_inputTouchListener = app.stage()->addEventListener(engine::TouchEvent::TOUCH, logTouches(""));
        program->_nativeTouchListener = engine::NativeOverlay::instance().drawingStage()->addEventListener(
            engine::TouchEvent::TOUCH, logTouches("native/"));
        program->_inputKeyListener =
            app.stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, [](engine::KeyboardEvent& event) {
                Debug::log("Input: key " + std::to_string(event.keyCode()));
            });
    }

    if (config.logFrameRate) {
        app.setFrameReport([](const engine::App::FrameReport& report) {
            std::printf("frame rate: %.1f fps over %.1f s; work per frame %.2f ms on average, %.2f ms at most; "
                        "fill %.2f screens and %.1f draw calls per frame\n",
                        report.framesPerSecond, report.seconds, report.meanWorkMs, report.longestWorkMs,
                        report.meanFillScreens, report.meanDrawCalls);
            std::fflush(stdout);
        });
        // A frame long enough for a player to see it stall, with where its time went; the
        // lines around it in the log say what the game was doing.
        app.setLongFrameReport([](const engine::App::FramePhases& frame) {
            std::printf("long frame: %.1f ms (input %.1f, network %.1f, enter frame %.1f, clocks %.1f, "
                        "validation %.1f, draw %.1f, present %.1f)\n",
                        frame.totalMs, frame.inputMs, frame.networkMs, frame.enterFrameMs, frame.clocksMs,
                        frame.validationMs, frame.drawMs, frame.presentMs);
            std::fflush(stdout);
        }, LONG_FRAME_MS);
    }

    if (!app.isHeadless()) {
        // F11 turns full screen on and off, as in most desktop programs.
        program->_fullScreenListener =
            app.stage()->addEventListener(engine::KeyboardEvent::KEY_DOWN, [&app](engine::KeyboardEvent& event) {
                if (event.keyCode() == engine::KeyCode::F1 + 10) app.setFullScreen(!app.isFullScreen());
            });
    }

    GameManager::Options options = config.options ? *config.options : programOptions(app);
    if (!options.services.rootClock) options.services.rootClock = app.juggler();
    if (config.registrations) options.registrations = config.registrations;
    program->_main = std::make_shared<MainClass>(false, std::move(options));
    program->_main->addedToStage(app);
    return program;
}

GameProgram::~GameProgram() {
    FlashCookies::writePending();
    CustomEventDispatcher::instance().removeEventListener(_sceneListener);
    if (_app) _app->removeEventListener(_frameListener);
    if (_app) _app->removePoller(_cookiesPoller);
    if (_app && _screenshotListener) _app->stage()->removeEventListener(_screenshotListener);
    if (_app && _fullScreenListener) _app->stage()->removeEventListener(_fullScreenListener);
    if (_app && _inputTouchListener) _app->stage()->removeEventListener(_inputTouchListener);
    if (_app && _inputKeyListener) _app->stage()->removeEventListener(_inputKeyListener);
    if (_nativeTouchListener) engine::NativeOverlay::instance().drawingStage()->removeEventListener(_nativeTouchListener);
    _main.reset();
    // The asset groups and the server link go while the registries they unregister from still
    // live: left to the end of the process, they would reach into registries already destroyed.
    RemotingManager::resetInstance();
    GameAssetManager::resetInstance();
    // The desktop's network reading asks the server link, which is gone now.
    if (std::dynamic_pointer_cast<DesktopDeviceServices>(PlatformServices::deviceServices()))
        PlatformServices::deviceServices(nullptr);
    if (std::dynamic_pointer_cast<ServerGameService>(PlatformServices::gameService())) PlatformServices::gameService(nullptr);
    // The console holds the stage: let the display tree go with the window, while the clocks
    // and registries its views unregister from still live (a screen left up at exit, such as
    // the preparation screen, otherwise crashed in their listeners after main).
    CheatManager::instance().setSurfaces({});
    _app.reset();
    if (_ownsAudio) engine::Audio::shutdown();
}

GameManager::Options GameProgram::programOptions(engine::App& app) {
    GameManager::Options options;
    auto& services = options.services;
    services.rootClock = app.juggler();
    services.loadCommonAssets = [](std::function<void()> done) {
        auto& assets = GameAssetManager::instance();
        auto listener = std::make_shared<engine::ListenerId>(0);
        auto finished = std::make_shared<bool>(false);
        auto finish = [listener, finished, done] {
            if (*finished) return;
            *finished = true;
            GameAssetManager::instance().removeEventListener(*listener);
            done();
        };
        *listener = assets.addEventListener(GameAssetManager::PRELOAD_COMPLETE, [finish](engine::Event& event) {
            if (event.data().get(std::string(CustomEventDispatcher::SCENE_NAME)).toText() == GameAssetManager::COMMON)
                finish();
        });
        assets.preloadMainAssetsForScene(GameAssetManager::COMMON);
        // Already loaded: no load starts and no completion will come.
        if (!assets.isLoadingForScenes({std::string(GameAssetManager::COMMON)})) finish();
    };
    services.applyLoginReply = [](const engine::Value& reply) {
        auto apply = std::make_shared<UpdateRemoteDataCommand>();
        apply->execute(reply);
    };
    // The failure box and the internet-lost message: no button, above everything.
    auto box = std::make_shared<std::shared_ptr<NativePopup>>();
    services.showFailureBox = [box](std::string_view title, std::string_view text) {
        if (*box) (*box)->hide();
        *box = NativePopup::create(std::string(title), std::string(text), false);
        (*box)->showOnNativeStage();
    };
    services.hideFailureBox = [box] {
        if (*box) (*box)->hide();
        box->reset();
    };
    options.sceneAssets = std::make_shared<GameAssetSceneLoader>();
    options.pauseServerLink = [](bool paused) {
        paused ? RemotingManager::instance().pause() : RemotingManager::instance().resume();
    };
    options.pausePopups = [](bool paused) { paused ? PopUpManager::pause() : PopUpManager::resume(); };
    RemotingManager::instance().popups(std::make_shared<ServerLinkPopups>());
    app.addPoller([] { RemotingManager::instance().poll(); });
    // A desktop has no network type of its own: the game's network is whether its master
    // server link is up. A phone edition's platform layer puts its own device services in first.
    if (!PlatformServices::deviceServices()) {
        auto desktop = std::make_shared<DesktopDeviceServices>([] {
            auto& remoting = RemotingManager::instance();
            const auto master = remoting.hasServer(RemotingManager::MASTER_SERVER)
                                    ? remoting.getServer(RemotingManager::MASTER_SERVER)
                                    : nullptr;
            return master && !master->connected();
        });
        PlatformServices::deviceServices(desktop);
        app.addPoller([weak = std::weak_ptr<DesktopDeviceServices>(desktop)] {
            if (auto services = weak.lock()) services->poll();
        });
    }
    // The game service's leaderboards are the game server's own here.
    if (!PlatformServices::gameService()) PlatformServices::gameService(std::make_shared<ServerGameService>());
    InternetConnectionPopup::setNetworkTypeSource([] {
        return std::string(LocalNotificationManager::networkTypeName(LocalNotificationManager::instance().getNetworkType()));
    });
    return options;
}

bool GameProgram::sceneShown(std::string_view sceneName) const {
    for (const auto& scene : _scenes) {
        if (scene == sceneName) return true;
    }
    return false;
}

void GameProgram::run() {
    _app->run();
    if (_app->displayLost())
        Debug::log("The window's display connection was lost: the game closes as if its window were closed.");
}

bool GameProgram::runUntilScene(std::string_view sceneName, double maxSeconds, double frameSeconds, bool realTime) {
    for (double time = 0; time <= maxSeconds; time += frameSeconds) {
        if (sceneShown(sceneName)) return true;
        const auto frameStart = std::chrono::steady_clock::now();
        _app->advanceFrame(frameSeconds);
        if (realTime) std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(frameSeconds));
    }
    return sceneShown(sceneName);
}

}  // namespace vortalis
