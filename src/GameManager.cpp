/*
 * Sets up the controllers and commands, hangs the root view on the app's stage and drives the
 * start-up from step to step. Steps are names handed to runStep: assets, connection check,
 * pre-init, first scene, then the tutorial or the second scene. The asset and pre-init commands
 * receive a callback and the name of the step to follow; other moves arrive as events on the bus.
 * A shared_ptr must own the manager before initEventDispatcher and initDisplayTree, which both
 * take weak_from_this, and the bus listener must be in place before the first scene asks for the
 * second.
 */
#include "GameManager.h"

#include <stdexcept>

#include "command/InitAssetsCommand.h"
#include "command/InitRemotingManagerCommand.h"
#include "command/LogoutCommand.h"
#include "command/MatchFlowCommands.h"
#include "command/SceneCommands.h"
#include "command/startup/FadeLoaderCommand.h"
#include "command/startup/IniMainMenuCommand.h"
#include "command/startup/InitMainHudCommand.h"
#include "command/startup/InitResourceManagerCommand.h"
#include "command/startup/InitStringsCommand.h"
#include "command/startup/PreInitCommand.h"
#include "command/FacebookConnectCommand.h"
#include "command/PromoteCommand.h"
#include "command/PushStateCommand.h"
#include "command/SwitchToHDCommand.h"
#include "command/startup/UpdateNotificationsCommand.h"
#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleSceneInstall.h"
#include "controller/hud/MainHudController.h"
#include "controller/play/MenuScreens.h"
#include "controller/preloader/MainLoaderController.h"
#include "controller/preparation/PreparationController.h"
#include "controller/preloader/PreloaderController.h"
#include "controller/scene/BackNavigationKeys.h"
#include "controller/scene/SceneController.h"
#include "controller/start/StartSceneController.h"
#include "engine/app/App.h"
#include "engine/core/Clock.h"
#include "engine/ui/controls/UiClock.h"
#include "events/ActionConfig.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/CommandFactory.h"
#include "manager/LocalNotificationManager.h"
#include "manager/NotificationManager.h"
#include "manager/payments/PaymentsManager.h"
#include "manager/ToastManager.h"
#include "manager/TutorialManager.h"
#include "minigames/LayoutHelper.h"
#include "manager/RewardPopupSources.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/Debug.h"
#include "utils/assets/PreloadTables.h"
#include "view/GameView.h"
#include "view/common/LoaderSpinner.h"
#include "tracking/Tracking.h"
#include "view/popup/PopUpManager.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "socialTemplate/resources/DevelopmentBuild.h"
#if VORTALIS_DEVELOPMENT_BUILD
#include "console/InitCheatManagerCommand.h"
#endif

namespace vortalis {

namespace {
void flowLog(std::string_view text) { Debug::log(std::string("[init flow] ") + std::string(text)); }

// Every start-up command is made with the program's start-up services.
template <class T>
void registerWithServices(CommandFactory& commands, std::string_view name, const StartupServices& services) {
    // The maker keeps its own copy of the services and builds a new command on each call. A
    // service set in the options after registration does not reach these commands.
    commands.registerCommand(name, [services] { return std::make_shared<T>(services); });
}
}  // namespace

// Runs before any shared_ptr owns the object, so weak_from_this is still empty here; the listeners
// that need it are added in initEventDispatcher and initDisplayTree.
GameManager::GameManager(Options options)
    : _options(std::move(options)),
      _controllerFactory(std::make_shared<ControllerFactory>()),
      _commandFactory(std::make_shared<CommandFactory>()),
      _preloadTables(std::make_shared<PreloadTables>()) {
    // Filled before registerCommands, which copies the services into the command makers. A
    // function supplied by the caller is kept.
    if (!_options.services.addViewToLayer) {
        // Screens go into the root view's layers; the root view exists once the steps run.
        _options.services.addViewToLayer = [this](std::string_view layerName, const std::shared_ptr<BaseView>& view) {
            // A view that arrives before initDisplayTree has made the root view is dropped. The
            // function holds a plain this, so it is valid only while the manager lives.
            if (_gameView && view) _gameView->addViewToLayer(layerName, view);
        };
    }
    registerControllers();
    registerCommands();
    // The caller's entries come after the game's own and before the isRegistered checks below, so
    // a back or end-of-game command added here is picked up too.
    if (_options.registrations) _options.registrations(*_controllerFactory, *_commandFactory);

    // Back navigation listens on the bus from the start; the end of a battle listens for the
    // server's reward message from the start.
    if (_commandFactory->isRegistered(CommandConfig::GO_BACK_COMMAND))
        _commandFactory->getCommandByName(CommandConfig::GO_BACK_COMMAND);
    if (_commandFactory->isRegistered(CommandConfig::END_GAME_COMMAND)) {
        auto endGame = _commandFactory->getCommandByName(CommandConfig::END_GAME_COMMAND);
        endGame->initControllerFactory(_controllerFactory);
        endGame->execute();
    }
    // The reward popups read the rank, the level and the daily calendar the sign-in reply fills.
    installRewardPopupSources();
}

// Each part is guarded because the manager may go before initEventDispatcher or initDisplayTree
// has run. The app is used here through a plain pointer, so it has to outlive the manager.
GameManager::~GameManager() {
    auto& bus = CustomEventDispatcher::instance();
    if (_updateListener) bus.removeEventListener(_updateListener);
    if (_connectionListener) bus.removeEventListener(_connectionListener);
    if (_resizeListener && _app) _app->stage()->removeEventListener(_resizeListener);
    // Cleared only while it is still this app's stage; one set since by another owner stays. The
    // spinner's clock below follows the same rule.
    if (_app && LayoutHelper::stage() == _app->stage().get()) LayoutHelper::setStage(nullptr);
    _backKeys.reset();
    if (_app && LoaderSpinner::rootClock() == _app->juggler()) LoaderSpinner::setRootClock(nullptr);
}

// Most controllers are registered by type alone. Those that need the root clock get it from the
// options at this point, so it has to be set before the manager is constructed.
void GameManager::registerControllers() {
    auto& factory = *_controllerFactory;
    factory.registerController<SceneController>(ControllerConfig::SCENE_CONTROLLER);
    factory.registerController<MainHudController>(ControllerConfig::MAIN_HUD_CONTROLLER);
    factory.registerController<PreloaderController>(ControllerConfig::PRELOADER_CONTROLLER);
    factory.registerController<MainLoaderController>(ControllerConfig::MAIN_LOADER_CONTROLLER);
    factory.registerController<StartSceneController>(ControllerConfig::START_SCENE_CONTROLLER);
    MenuScreens::install(factory);
    // Copies just the root clock into the maker, not the manager, so the factory can make the
    // controller without referring back here.
    factory.registerController(ControllerConfig::PREPARATION_CONTROLLER, [rootClock = _options.services.rootClock] {
        return std::make_shared<PreparationController>(rootClock);
    });
    BattleSceneInstall::install(factory, _options.services.rootClock);
}

// Commands that need start-up services go through registerWithServices, the others by type or
// through their group's own registration. The services must be complete by now, as the makers copy
// them.
void GameManager::registerCommands() {
    auto& factory = *_commandFactory;
    SceneCommands::registerCommands(factory);
    factory.registerCommand<InitAssetsCommand>(CommandConfig::INIT_ASSETS_COMMAND);
    factory.registerCommand<InitRemotingManagerCommand>(CommandConfig::INIT_REMOTING_MANAGER_COMMAND);
    factory.registerCommand<LogoutCommand>(CommandConfig::LOGOUT_COMMAND);
    PresenceCommands::registerCommands(factory);
    MatchFlowCommands::registerCommands(factory);
    const StartupServices& services = _options.services;
    registerWithServices<InitStringsCommand>(factory, CommandConfig::INIT_STRINGS_COMMAND, services);
    registerWithServices<InitResourceManagerCommand>(factory, CommandConfig::INIT_RESOURCE_MANAGER_COMMAND, services);
    registerWithServices<PreInitCommand>(factory, CommandConfig::PRE_INIT_COMMAND, services);
    registerWithServices<PreInitAndroidCommand>(factory, CommandConfig::PRE_INIT_ANDROID_COMMAND, services);
    registerWithServices<IniMainMenuCommand>(factory, CommandConfig::INIT_MAIN_MENU_COMMAND, services);
    registerWithServices<InitMainHudCommand>(factory, CommandConfig::INIT_MAIN_HUD_COMMAND, services);
    registerWithServices<FadeLoaderCommand>(factory, CommandConfig::FADE_LOADER_COMMAND, services);
    registerWithServices<UpdateNotificationsCommand>(factory, CommandConfig::UPDATE_NOTIFICATIONS_COMMAND, services);
    factory.registerCommand<PromoteCommand>(CommandConfig::PROMOTE_COMMAND);
    factory.registerCommand<FacebookConnectCommand>(CommandConfig::FACEBOOK_CONNECT_COMMAND);
    // Takes two of the services as separate arguments, so it has its own maker in place of
    // registerWithServices.
    factory.registerCommand(CommandConfig::SWITCH_TO_HD, [services] {
        return std::make_shared<SwitchToHDCommand>(services.rootClock, services.createTheme);
    });
#if VORTALIS_DEVELOPMENT_BUILD
    factory.registerCommand<InitCheatManagerCommand>(CommandConfig::INIT_CHEAT_MANAGER);
#endif
}

// The stored handles make a second call harmless: a listener that exists is not added again. The
// weak pointers keep the bus from holding the manager alive, and the destructor uses the handles
// to unsubscribe.
void GameManager::initEventDispatcher() {
    auto& bus = CustomEventDispatcher::instance();
    std::weak_ptr<GameManager> weak = weak_from_this();
    if (!_updateListener) {
        _updateListener = bus.addEventListener(UPDATE_GAME_MANAGER, [weak](engine::Event& event) {
            if (auto self = weak.lock()) self->onUpdateGameManager(event);
        });
    }
    if (!_connectionListener) {
        _connectionListener = bus.addEventListener(CHECK_INTERNET_CONNECTION, [weak] {
            if (auto self = weak.lock()) self->checkInternetConnection();
        });
    }
}

// Call once the app has its stage. The scale is viewport pixels over stage units: a viewport 1920
// wide on a stage 960 wide gives 2.
void GameManager::initDisplayTree(engine::App& app) {
    _app = &app;
    const auto& stage = app.stage();
    // Device pixels per logical unit: above 1 the HD assets are worth loading.
    AppConstants::setContentScaleFactor(stage->viewportWidth() / stage->stageWidth());

    // Every screen lays out on the window's real shape: a 4:3 window gets the 4:3 layouts.
    LayoutHelper::setStage(stage.get());

    // Only the view itself is made here; its layers come in onRootReady, so nothing can be placed
    // in them before that.
    _gameView = std::make_shared<GameView>();
    _gameView->setRootClock(app.juggler());
    // The loaders' spinners and the popups' own timers (the network popup's check, the login
    // popup's tab) run on the root clock: without it the network popup would never close.
    LoaderSpinner::setRootClock(app.juggler());
    stage->addChild(_gameView);

    std::weak_ptr<GameManager> weak = weak_from_this();
    _resizeListener = stage->addEventListener(engine::Event::RESIZE, [weak] {
        if (auto self = weak.lock()) self->onResize();
    });

    // The clocks are initialised and the menu clock is attached to the app's juggler before the UI
    // kit is given that menu clock.
    auto& clocks = JugglerController::instance();
    clocks.init();
    clocks.attachMenu(*app.juggler());
    // The UI kit's scrolls and transitions run with the menus.
    engine::UiClock::setJuggler(clocks.menu());

    // The first step is queued on the root juggler with no delay instead of being called from
    // here. If the manager is gone by then, the call does nothing.
    app.juggler()->delayCall(
        [weak] {
            if (auto self = weak.lock()) self->onRootReady();
        },
        0);
}

// The flag lets the set-up run once. The first step is started at the very end, when the layers,
// popup queues, back keys and toasts it may need are in place.
void GameManager::onRootReady() {
    if (_rootReady) return;
    _rootReady = true;
    // Has to come first: the popup managers are created from this view and the toast manager looks
    // up its layer by name.
    _gameView->initLayers();
    // A popup addressed to a layer waits in that layer's queue.
    PopUpManager::createLayerPopupManagers(*_gameView);
    // Escape and the window's back button step back as the side bar's back button does.
    if (auto scenes = std::dynamic_pointer_cast<SceneController>(
            _controllerFactory->getControllerByName(ControllerConfig::SCENE_CONTROLLER))) {
        // Reached only if the registered scene controller is a SceneController. With another type,
        // the back keys, asset loader and analytics are all left out.
        _backKeys = std::make_unique<BackNavigationKeys>(*_app->stage(), scenes);
        // Without a loader in the options, the scene controller keeps whatever it has.
        if (_options.sceneAssets) scenes->setAssetLoader(_options.sceneAssets);
        scenes->setAnalytics(Tracking::trackValues);
    }
    ToastManager::getInstance().init(_gameView->getLayerByName(LayerNames::TOAST_LAYER));
#if VORTALIS_DEVELOPMENT_BUILD
    // The console is set up only when its command is registered. Its full-screen function captures
    // the app pointer, not the manager.
    if (_commandFactory->isRegistered(CommandConfig::INIT_CHEAT_MANAGER)) {
        engine::App* app = _app;
        auto access = std::make_shared<CheatConsoleAccess>(engine::Value::object(
            {{"mainClass", engine::Value::native(engine::NativeOverlay::instance().nativeStage())},
             {"stage", engine::Value::native(app->stage())},
             {"rootClock", engine::Value::native(app->juggler())},
             {"fullScreen", engine::Value::function([app](const std::vector<engine::Value>&) {
                  return engine::Value(app->setFullScreen(true));
              })}}));
        access->onRootReady();
        _cheatConsoleAccess = access;
    }
#endif
    runStep(INIT_ASSETS);
}

void GameManager::onResize() {
    if (!_app) return;
    const auto& stage = _app->stage();
    // Width over height, used for the log line alone: 1024 by 768 gives about 1.33.
    const double aspect = stage->viewportWidth() / stage->viewportHeight();
    Debug::log("resize viewport: (x=0, y=0, w=" + engine::Value(stage->viewportWidth()).toText() +
               ", h=" + engine::Value(stage->viewportHeight()).toText() + ") ratio: " + engine::Value(aspect).toText() +
               " width: " + engine::Value(stage->stageWidth()).toText());
    // The layout figures are renewed before the root view is fitted, and both before RESIZE goes
    // out, so its listeners lay out against the new shape.
    LayoutHelper::recalculateAspec();
    if (_gameView) _gameView->fitToScreenSize();
    CustomEventDispatcher::instance().dispatchEventWith(RESIZE);
}

// Makes the function that a start-up command calls when it is done. The first argument names the
// step to run; a call without arguments, or after the manager is gone, does nothing.
engine::Value GameManager::stepCallback() {
    std::weak_ptr<GameManager> weak = weak_from_this();
    return engine::Value::function([weak](const std::vector<engine::Value>& args) {
        if (auto self = weak.lock(); self && !args.empty()) self->runStep(args.front().toText());
        return engine::Value();
    });
}

// Lets a step through once. The first call for a name records it and returns true; a repeat logs a
// warning and returns false, and the caller then leaves the step alone.
bool GameManager::markRun(std::string_view stepName) {
    for (const auto& run : _stepsRun) {
        if (run == stepName) {
            Debug::warning("[init flow] The step \"" + std::string(stepName) + "\" has run already; ignored.");
            return false;
        }
    }
    // Recorded before the step does its work, so a step that leads back to itself while running is
    // refused as well.
    _stepsRun.emplace_back(stepName);
    _stepTimes.emplace_back(stepName, engine::Clock::source().msSinceStart());
    return true;
}

// Dispatches on the step's name; a name that matches no branch is ignored. The steps do not check
// that the earlier ones have run, so the order rests on the names passed as callbackParam and on
// the events.
void GameManager::runStep(std::string_view stepName) {
    auto& bus = CustomEventDispatcher::instance();
    if (stepName == INIT_ASSETS) {
        if (!markRun(stepName)) return;
        flowLog("initAssets");
        std::weak_ptr<GameManager> weak = weak_from_this();
        // An asset list that cannot be read ends the start-up in the failure box, not behind
        // the loader.
        auto failed = engine::Value::function([weak](const std::vector<engine::Value>&) {
            auto self = weak.lock();
            // The box is an optional service; without it a failed asset list does nothing more
            // here.
            if (self && self->_options.services.showFailureBox)
                self->_options.services.showFailureBox(ASSETS_BOX_TITLE, ASSETS_BOX_TEXT);
            return engine::Value();
        });
        // The callback and its parameter together name the next step: after the assets comes the
        // connection check.
        bus.executeCommand(CommandConfig::INIT_ASSETS_COMMAND,
                           engine::Value::object({{"callback", stepCallback()},
                                                  {"callbackParam", std::string(CHECK_INTERNET_CONNECTION)},
                                                  {"failCallback", failed},
                                                  {"preloadTables", engine::Value::native(_preloadTables)}}));
    } else if (stepName == CHECK_INTERNET_CONNECTION) {
        if (!markRun(stepName)) return;
        // Marks which step is waiting for the network. It must be set before the check, which
        // starts the pre-init only when it finds this marker.
        _stepMarker = PRE_INIT;
        checkInternetConnection();
    } else if (stepName == PRE_INIT) {
        // Needed although the check calls this itself: the marker stays at PRE_INIT until the
        // first scene, so another network change in between asks for the step again and is turned
        // away here.
        if (!markRun(stepName)) return;
        flowLog("preInit");
        // Started before the sign-in, so a purchase pushed right after the login is heard.
        PaymentsManager::instance().init();
        bus.executeCommand(AppConstants::isAndroid() ? CommandConfig::PRE_INIT_ANDROID_COMMAND
                                                     : CommandConfig::PRE_INIT_COMMAND,
                           engine::Value::object({{"callback", stepCallback()},
                                                  {"callbackParam", std::string(SHOW_FIRST_SCENE)},
                                                  {"gameView", engine::Value::native(_gameView)},
                                                  {"preloadTables", engine::Value::native(_preloadTables)},
                                                  {"stringsUrl", AppConstants::stringsFilePath}}));
    } else if (stepName == SHOW_FIRST_SCENE) {
        if (!markRun(stepName)) return;
        // Moves the marker on, so later network checks neither start the pre-init nor show the
        // lost-connection popup.
        _stepMarker = SHOW_FIRST_SCENE;
        showFirstScene();
    } else if (stepName == SHOW_SECOND_SCENE) {
        // Guarded by _firstInit instead of markRun, so a repeated request is dropped without a
        // warning. The step is then entered in the two lists by hand.
        if (!_firstInit) return;
        _firstInit = false;
        _stepsRun.emplace_back(stepName);
        _stepTimes.emplace_back(stepName, engine::Clock::source().msSinceStart());
        showSecondScene();
    }
}

// Serves both the start-up step and later network events. Off mobile there is no test and a
// waiting pre-init goes straight on. On mobile a missing network shows the popup and leaves the
// marker alone, so the next event can try again.
void GameManager::checkInternetConnection() {
    auto& bus = CustomEventDispatcher::instance();
    if (!AppConstants::isMobile()) {
        if (_stepMarker == PRE_INIT) runStep(PRE_INIT);
        return;
    }
    auto& deviceServices = LocalNotificationManager::instance();
    // From then on every network change comes back here through the bus.
    if (!deviceServices.created()) deviceServices.init();
    const int network = deviceServices.getNetworkType();
    // Once the first scene has been reached, a missing network is passed over here.
    if (network == NETWORK_NONE && _stepMarker != SHOW_FIRST_SCENE) {
        bus.dispatchEventWith(SHOW_INTERNET_LOST_POPUP);
        return;
    }
    if (_stepMarker == PRE_INIT) {
        // The message has no button: the network's return is what takes it down.
        bus.dispatchEventWith(HIDE_INTERNET_LOST_POPUP);
        runStep(PRE_INIT);
    }
}

// Ends in one of two ways. An unseen tutorial with a registered command starts the tutorial;
// otherwise the second scene is requested, whether the tutorial was seen or has no command.
void GameManager::showFirstScene() {
    flowLog("showFirstScene");
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(NEXT_STEP);
    auto& account = AccountCache::instance();
    // The progress saved on this device counts until the login reply brings the server's.
    const engine::Value localState = account.getCookieData();
    // With nothing saved the value is not an object, and the tutorial manager is left as it was.
    if (localState.isObject()) TutorialManager::instance().deserialize(localState.get(TutorialManager::PLAYER_STATE_KEY));
    const bool tutorialBuilt = _commandFactory->isRegistered(CommandConfig::TUTORIAL_COMMAND);
    if (!account.tutorialShown() && tutorialBuilt) {
        flowLog("Tutorial");
        // Stored before the battle starts: a run that ends inside it makes the next start a
        // returning one, never a second first run.
        account.tutorialShown(true);
        bus.dispatchEventWith(NEXT_STEP, false, 3);
        bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
        bus.executeCommand(CommandConfig::TUTORIAL_COMMAND,
                           engine::Value::object({{"tutorialLevelId", std::string(FIRST_TUTORIAL_LEVEL)}}));
        // The second scene has not run and _firstInit is untouched, so a later
        // PROCEED_TO_MAIN_SCENE can still open the main menu.
        return;
    }
    if (!account.tutorialShown()) {
        // The flag stays unset, so the tutorial is offered once the game has it.
        flowLog("No tutorial command is registered: the first run goes to the main menu.");
    }
    // Goes round by the bus: onUpdateGameManager receives it and calls runStep. Without the
    // listener from initEventDispatcher the start-up would stop here.
    bus.dispatchEventWith(UPDATE_GAME_MANAGER, false,
                          engine::Value::object({{std::string(CustomEventDispatcher::ACTION_NAME),
                                                  std::string(ActionConfig::UPDATE_INIT_STEPS)},
                                                 {"stepName", std::string(SHOW_SECOND_SCENE)}}));
}

void GameManager::showSecondScene() {
    ChallengeManager::instance().init();
    // After the challenge manager, which hears the challenges the notifications carry.
    NotificationManager::instance().init();
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(NEXT_STEP);
    bus.executeChangeSceneCommand(MAIN_MENU_SCENE, engine::Value::object({{"transition", false}}));
}

// Entry point for requests from the rest of the game; the event's data names the action and
// carries its parameters.
void GameManager::onUpdateGameManager(engine::Event& event) {
    const engine::Value& data = event.data();
    const std::string action = data.get(CustomEventDispatcher::ACTION_NAME).toText();
    if (action == ActionConfig::EXECUTE_COMMAND) {
        auto command = _commandFactory->getCommandByName(data.get(CustomEventDispatcher::COMMAND_NAME).toText());
        // The command gets the controllers before it executes. It is then given the whole event
        // data, so its parameters sit beside the action and command names.
        command->initControllerFactory(_controllerFactory);
        command->execute(data);
    } else if (action == ActionConfig::UPDATE_INIT_STEPS) {
        runStep(data.get("stepName").toText());
    } else if (action == ActionConfig::PROCEED_TO_MAIN_SCENE) {
        // Comes back to this same handler as an UPDATE_INIT_STEPS event and so reaches runStep; if
        // the second scene has already run, it is dropped there.
        CustomEventDispatcher::instance().dispatchEventWith(
            UPDATE_GAME_MANAGER, false,
            engine::Value::object({{std::string(CustomEventDispatcher::ACTION_NAME),
                                    std::string(ActionConfig::UPDATE_INIT_STEPS)},
                                   {"stepName", std::string(SHOW_SECOND_SCENE)}}));
    } else {
        // An unknown or absent action throws, unlike an unknown step name, which runStep lets
        // pass.
        throw std::logic_error("Invalid action.");
    }
}

}  // namespace vortalis
