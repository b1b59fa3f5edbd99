#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command/startup/StartupServices.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

// The start-up step "preInit": five pieces of work run side by side and are joined before the
// step calls back ("callback" with "callbackParam"):
//   1. the strings file ("initStringsCommand");
//   2. the game data ("initResourceManagerCommand");
//   3. the scene controller ("SceneController", with "gameView" and "preloadTables"), then the
//      first-load screen with its progress bar;
//   4. the asset group "common", started once the scene controller is ready, then the UI theme;
//   5. the server login ("initRemotingManagerCommand"), started once the strings are loaded.
// They may finish in any order. The login reply ("DATA_LOADED") is applied exactly once, and
// always after the descriptions: a reply that comes first is held until they are in. Each
// finished piece moves the loader bar on with "NEXT_STEP".
//
// The Android variant holds the common assets back until the login is ready too, brackets
// their load with the HD-support check kept in local storage ("inProgress", then "success"),
// and announces two more steps.
//
// The step runs once: a second request while it runs, or after it has called back, is ignored.
class PreInitCommand : public ICommand, public std::enable_shared_from_this<PreInitCommand> {
public:
    static constexpr std::string_view NAME = "preInitCommand";
    static constexpr std::string_view GAME_VIEW = "gameView";
    static constexpr std::string_view PRELOAD_TABLES = "preloadTables";
    static constexpr std::string_view DATA_LOADED = "DATA_LOADED";
    static constexpr std::string_view INIT_COMPLETE = "initComplete";
    static constexpr std::string_view REMOVE_SPLASH_SCREEN = "removeSplashScreen";
    static constexpr std::string_view NEXT_STEP = "NEXT_STEP";
    static constexpr std::string_view HD_SUPPORT_STATUS_CHECK = "hdSupportStatusCheck";
    static constexpr std::string_view LOADER_LAYER = "toastLayer";
    static constexpr int LOADER_STEPS = 6;

    explicit PreInitCommand(StartupServices services = {}, bool android = false);
    ~PreInitCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override;
    void execute(const engine::Value& args = engine::Value()) override;
    // Drops what the arguments brought and stops listening; the completion flags stay.
    void clean() override;

    bool isComplete() const { return _completed; }

private:
    void onSceneControllerReady();
    void onStringsReady();
    void onDescriptionsReady();
    void onLoginReply(const engine::Value& reply);
    void onLoginReady();
    void startCommonAssets();
    void onCommonAssetsReady();
    void applyLoginReply(const engine::Value& reply);
    void checkJoin();
    void nextStep();
    // A bus callback holding this command weakly.
    engine::Value callbackTo(void (PreInitCommand::*handler)());
    void stopListening();

    StartupServices _services;
    const bool _android;
    std::shared_ptr<ControllerFactory> _controllerFactory;
    engine::Value _callback;
    std::string _callbackParam;
    engine::Value _gameView;
    engine::Value _preloadTables;
    engine::Value _heldReply;
    std::string _hdCheck;

    bool _running = false;
    bool _completed = false;
    bool _stringsReady = false;
    bool _descriptionsReady = false;
    bool _sceneControllerReady = false;
    bool _commonAssetsReady = false;
    bool _commonAssetsStarted = false;
    bool _loginReady = false;
    bool _loginReplied = false;
    engine::ListenerId _initCompleteListener = 0;
    engine::ListenerId _dataLoadedListener = 0;
};

// The Android form of the step ("preInitAndroid").
class PreInitAndroidCommand : public PreInitCommand {
public:
    static constexpr std::string_view NAME = "preInitAndroid";
    explicit PreInitAndroidCommand(StartupServices services = {}) : PreInitCommand(std::move(services), true) {}
};

}  // namespace vortalis
