#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "GameManager.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class App;
}

namespace vortalis {

class MainClass;

// The whole program on one thread: the HTTP client under its limits, the sound output, the app
// (a window, or none), the entry object with the game manager, and the frame loop that runs
// input, the HTTP client and the sockets, the sound manager and the clocks.
class GameProgram {
public:
    struct Config {
        bool headless = false;
        int width = 1280;  // window or viewport size
        int height = 720;
        // Set: the program starts with these services and registrations (tests, benchmarks).
        std::shared_ptr<GameManager::Options> options;
        // Off: the HTTP client in place stays (tests put in their scripted one).
        bool installHttpClient = true;
        // Set: the key F12 saves the stage's picture to this PNG file.
        std::string screenshotPath;
        // Windowed: every 5 s the frame rate and the frames' work time go to the standard output.
        bool logFrameRate = false;
        // Every touch that begins (with the names of what it landed on, from the root down) and
        // every key pressed is logged: the window tests read where their real input arrived.
        bool logInput = false;
        // Added to the real program's registrations (benchmarks put their stand-ins in here).
        std::function<void(ControllerFactory&, CommandFactory&)> registrations;
    };

    // Null, and why in `error`, when no window (or no offscreen output) can be made.
    static std::unique_ptr<GameProgram> create(const Config& config, std::string* error = nullptr);
    ~GameProgram();

    // The real program's services, wired for this app.
    static GameManager::Options programOptions(engine::App& app);

    engine::App& app() { return *_app; }
    MainClass& mainClass() { return *_main; }
    // The scenes announced by "SCENE_INIT", in order.
    const std::vector<std::string>& scenesShown() const { return _scenes; }
    bool sceneShown(std::string_view sceneName) const;

    // Windowed: frames until the window closes.
    void run();
    // Headless: frames of `frameSeconds` until the scene is shown or `maxSeconds` of game time
    // have passed; whether it was shown.
    // realTime: each frame waits out its share of the wall clock, as a window's frames do.
    bool runUntilScene(std::string_view sceneName, double maxSeconds, double frameSeconds = 1.0 / 60,
                       bool realTime = false);

private:
    GameProgram() = default;

    std::unique_ptr<engine::App> _app;
    std::shared_ptr<MainClass> _main;
    std::vector<std::string> _scenes;
    engine::ListenerId _sceneListener = 0;
    engine::ListenerId _frameListener = 0;
    std::uint64_t _cookiesPoller = 0;  // an engine::App::PollerId
    engine::ListenerId _screenshotListener = 0;
    engine::ListenerId _fullScreenListener = 0;
    engine::ListenerId _inputTouchListener = 0;
    engine::ListenerId _inputKeyListener = 0;
    engine::ListenerId _nativeTouchListener = 0;
    bool _ownsAudio = false;
};

}  // namespace vortalis
