#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/startup/StartupServices.h"
#include "engine/events/EventDispatcher.h"
#include "platform/IDeviceServices.h"

namespace engine {
class App;
}

namespace vortalis {

class BackNavigationKeys;
class ISceneAssetLoader;
class CommandFactory;
class ControllerFactory;
class GameView;
class PreloadTables;

// The program's backbone. It registers every screen controller and command under its name,
// starts the display tree (a logical stage 1024 units wide, as high as the window's aspect
// gives), attaches the menu clock and the UI kit's clock to the root clock, and once the root
// view exists runs the start-up steps in their fixed order:
//   "initAssets" -> "checkInternetConnection" -> "preInit" -> "SHOW_FIRST_SCENE" ->
//   "SHOW_SECOND_SCENE" (the main menu scene).
// Each step is started by the end of the one before, through a command's callback with the
// next step's name, the connection check, or the bus. Every step runs at most once: a second
// request of a step already run (a network change during "preInit", a second
// "proceedToMainScene") is ignored.
//
// For the rest of the run it carries out the bus's "updateGameManager" requests: "executeCommand"
// runs the named command (handed the controller factory first), "updateInitSteps" runs a step,
// "proceedToMainScene" asks for "SHOW_SECOND_SCENE"; any other action throws "Invalid action.".
class GameManager : public std::enable_shared_from_this<GameManager> {
public:
    static constexpr std::string_view INIT_ASSETS = "initAssets";
    static constexpr std::string_view CHECK_INTERNET_CONNECTION = "checkInternetConnection";
    static constexpr std::string_view PRE_INIT = "preInit";
    static constexpr std::string_view SHOW_FIRST_SCENE = "SHOW_FIRST_SCENE";
    static constexpr std::string_view SHOW_SECOND_SCENE = "SHOW_SECOND_SCENE";
    static constexpr std::string_view UPDATE_GAME_MANAGER = "updateGameManager";
    static constexpr std::string_view SHOW_INTERNET_LOST_POPUP = "showInternetLostPopup";
    static constexpr std::string_view HIDE_INTERNET_LOST_POPUP = "hideInternetLostPopup";
    static constexpr std::string_view NEXT_STEP = "NEXT_STEP";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view MAIN_MENU_SCENE = "mainMenuScene";
    static constexpr std::string_view FIRST_TUTORIAL_LEVEL = "level-tutorial-07";
    // The device reports no network.
    static constexpr int NETWORK_NONE = IDeviceServices::NETWORK_NONE;
    static constexpr std::string_view ASSETS_BOX_TITLE = "Ooops!";
    static constexpr std::string_view ASSETS_BOX_TEXT = "We have a problem with the game's asset list.";

    // What the program around the game manager provides. Tests replace any of it.
    struct Options {
        StartupServices services;
        // Adds to the registrations of the game's own controllers and commands (tests put
        // their doubles in here).
        std::function<void(ControllerFactory&, CommandFactory&)> registrations;
        // Hold back (true) or release (false) the server link's replies and the popup layers'
        // popups while the phone edition is in the background.
        std::function<void(bool paused)> pauseServerLink;
        std::function<void(bool paused)> pausePopups;
        // Where the scene controller loads the scenes' asset groups; none: nothing ever loads.
        std::shared_ptr<ISceneAssetLoader> sceneAssets;
    };

    // Registers every controller and command, and makes the commands that must listen from the
    // start. Call initEventDispatcher and initDisplayTree next.
    explicit GameManager(Options options = {});
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void initEventDispatcher();
    // The display set-up on the app's stage and root clock. The root view is reported one
    // frame later (the runtime makes it once its drawing context exists); the steps start then.
    void initDisplayTree(engine::App& app);

    // Runs a step by name; an unknown name does nothing.
    void runStep(std::string_view stepName);

    const std::shared_ptr<ControllerFactory>& controllerFactory() const { return _controllerFactory; }
    const std::shared_ptr<CommandFactory>& commandFactory() const { return _commandFactory; }
    const std::shared_ptr<GameView>& gameView() const { return _gameView; }
    const std::string& stepMarker() const { return _stepMarker; }
    // The steps run so far, in order.
    const std::vector<std::string>& stepsRun() const { return _stepsRun; }
    // When each step began, in milliseconds of the program's clock.
    const std::vector<std::pair<std::string, double>>& stepTimes() const { return _stepTimes; }

private:
    void registerControllers();
    void registerCommands();
    void onRootReady();
    void onResize();
    void checkInternetConnection();
    void showFirstScene();
    void showSecondScene();
    void onUpdateGameManager(engine::Event& event);
    engine::Value stepCallback();
    bool markRun(std::string_view stepName);

    Options _options;
    std::shared_ptr<ControllerFactory> _controllerFactory;
    std::shared_ptr<CommandFactory> _commandFactory;
    std::shared_ptr<GameView> _gameView;
    engine::App* _app = nullptr;
    bool _firstInit = true;
    bool _rootReady = false;
    std::string _stepMarker;
    std::vector<std::string> _stepsRun;
    std::vector<std::pair<std::string, double>> _stepTimes;
    engine::ListenerId _updateListener = 0;
    engine::ListenerId _connectionListener = 0;
    engine::ListenerId _resizeListener = 0;
    std::unique_ptr<BackNavigationKeys> _backKeys;
    // The developers' console access of development builds (none in others).
    std::shared_ptr<void> _cheatConsoleAccess;
    // Handed to the asset and pre-initialisation steps; nothing fills it yet.
    std::shared_ptr<PreloadTables> _preloadTables;
};

}  // namespace vortalis
