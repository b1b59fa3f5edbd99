/*
 * Starts the strings, game-data and scene-controller work, lets the login and the common assets
 * follow from them, and calls back once all five are in. Each piece ends in a handler that sets
 * its own flag, and checkJoin compares the flags, so the order of arrival does not matter. Any
 * command or service may finish inside the call that starts it, which is why state is stored and
 * listeners are added before the call that could need them. Handlers reach the command through
 * weak pointers, so a late callback after its destruction does nothing.
 */
#include "command/startup/PreInitCommand.h"

#include "command/startup/InitResourceManagerCommand.h"
#include "command/startup/InitStringsCommand.h"
#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "controller/ControllerFactory.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "view/GameView.h"
#include "view/common/VortalisTheme.h"

namespace vortalis {

namespace {
// These words are shared with AppConstants::usingHDAssets, which reads the same stored entry and
// turns a leftover "inProgress" into "fail".
constexpr std::string_view HD_IN_PROGRESS = "inProgress";
constexpr std::string_view HD_SUCCESS = "success";

void flowLog(std::string_view text) { Debug::log(std::string("[preInit flow] ") + std::string(text)); }
}  // namespace

PreInitCommand::PreInitCommand(StartupServices services, bool android)
    : _services(std::move(services)), _android(android) {}

// The bus outlives the command, so listeners still registered are taken off here.
PreInitCommand::~PreInitCommand() { stopListening(); }

void PreInitCommand::initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) {
    _controllerFactory = std::move(controllerFactory);
}

// Needs the command to be owned by a shared_ptr already, since shared_from_this throws otherwise.
// The locked pointer also keeps the command alive until the handler returns, even if its owner
// lets go of it meanwhile. The callback's own arguments are ignored.
engine::Value PreInitCommand::callbackTo(void (PreInitCommand::*handler)()) {
    std::weak_ptr<PreInitCommand> weak = shared_from_this();
    return engine::Value::function([weak, handler](const std::vector<engine::Value>&) {
        if (auto self = weak.lock()) ((*self).*handler)();
        return engine::Value();
    });
}

void PreInitCommand::execute(const engine::Value& args) {
    if (_running || _completed) {
        // A network change can ask for the step again while it runs; nothing in the start-up
        // expects two runs.
        Debug::warning("[preInit flow] The step is already under way; the request is ignored.");
        return;
    }
    // Set, with the arguments below, before the first command runs: a piece that finishes at once
    // enters its handler from inside this method.
    _running = true;
    _callback = args.get("callback");
    _callbackParam = args.get("callbackParam").toText();
    _gameView = args.get(GAME_VIEW);
    _preloadTables = args.get(PRELOAD_TABLES);
    flowLog("PreInitCommand");

    auto& bus = CustomEventDispatcher::instance();
    bus.executeCommand(CommandConfig::INIT_STRINGS_COMMAND,
                       engine::Value::object({{"callback", callbackTo(&PreInitCommand::onStringsReady)},
                                              {"callbackParam", ""},
                                              {std::string(InitStringsCommand::STRINGS_URL), AppConstants::stringsFilePath}}));
    // The strings may have completed inside that call and started the login.
    bus.executeCommand(CommandConfig::INIT_RESOURCE_MANAGER_COMMAND,
                       engine::Value::object({{"callback", callbackTo(&PreInitCommand::onDescriptionsReady)},
                                              {"callbackParam", ""},
                                              {std::string(InitResourceManagerCommand::DESCRIPTIONS_URL),
                                               AppConstants::descriptionFilePath}}));

    std::weak_ptr<PreInitCommand> weak = shared_from_this();
    // Added before the scene controller's init, which may send INIT_COMPLETE before it returns.
    _initCompleteListener = bus.addEventListener(INIT_COMPLETE, [weak] {
        if (auto self = weak.lock()) self->onSceneControllerReady();
    });
    auto sceneController = _controllerFactory ? _controllerFactory->getControllerByName(ControllerConfig::SCENE_CONTROLLER)
                                              : nullptr;
    if (!sceneController) {
        Debug::error("[preInit flow] No scene controller is registered; the start-up cannot go on.",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    sceneController->init(engine::Value::object({{std::string(GAME_VIEW), _gameView},
                                                 {std::string(PRELOAD_TABLES), _preloadTables}}));
}

// Puts up the loader before the splash screen goes and before the common assets start. No join
// check is needed here: the assets can only start once this flag is set, and onCommonAssetsReady
// makes the check.
void PreInitCommand::onSceneControllerReady() {
    if (_sceneControllerReady) return;
    if (_android) {
        const engine::Value stored = FlashCookies::data(HD_SUPPORT_STATUS_CHECK);
        // Anything but a string counts as no check made yet, which startCommonAssets recognises by
        // the empty text.
        _hdCheck = stored.isString() ? stored.toText() : std::string();
    }
    flowLog("Scene Controller Ready");
    auto& bus = CustomEventDispatcher::instance();
    if (_initCompleteListener) bus.removeEventListener(_initCompleteListener);
    _initCompleteListener = 0;
    bus.executeShowViewCommand(ControllerConfig::MAIN_LOADER_CONTROLLER, LOADER_LAYER,
                               engine::Value::object({{"viewData", engine::Value::object({{"steps", LOADER_STEPS}})}}));
    bus.dispatchEventWith(REMOVE_SPLASH_SCREEN);
    if (auto view = _gameView.native<GameView>()) view->fitToScreenSize();
    _sceneControllerReady = true;
    nextStep();
    // On Android the assets need both the scene controller and the login, so whichever comes
    // second starts them: here when the login was first, otherwise in onLoginReady.
    if (!_android || _loginReady) startCommonAssets();
}

void PreInitCommand::onStringsReady() {
    if (_stringsReady) return;
    flowLog("Strings ready");
    _stringsReady = true;
    checkJoin();
    if (_android) nextStep();
    auto& bus = CustomEventDispatcher::instance();
    std::weak_ptr<PreInitCommand> weak = shared_from_this();
    // Listening begins before the login command is sent, so a reply that arrives during that call
    // is not missed.
    _dataLoadedListener = bus.addEventListener(DATA_LOADED, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onLoginReply(event.data());
    });
    bus.executeCommand(CommandConfig::INIT_REMOTING_MANAGER_COMMAND,
                       engine::Value::object({{"callback", callbackTo(&PreInitCommand::onLoginReady)},
                                              {"callbackParam", ""}}));
}

void PreInitCommand::onDescriptionsReady() {
    if (_descriptionsReady) return;
    flowLog("ResourceManager Ready");
    _descriptionsReady = true;
    nextStep();
    if (!_heldReply.isUndefined()) {
        // The held reply is copied and cleared before it is applied, so it cannot be applied a
        // second time, and it goes in ahead of the join check so that the step's callback finds it
        // applied.
        const engine::Value reply = _heldReply;
        _heldReply = engine::Value();
        applyLoginReply(reply);
    }
    checkJoin();
}

void PreInitCommand::onLoginReply(const engine::Value& reply) {
    auto& bus = CustomEventDispatcher::instance();
    if (_dataLoadedListener) bus.removeEventListener(_dataLoadedListener);
    _dataLoadedListener = 0;
    if (_loginReplied) return;
    _loginReplied = true;
    if (_descriptionsReady) {
        applyLoginReply(reply);
    } else {
        // The reply fills the store's prices and items: it must wait for the descriptions.
        _heldReply = reply.isUndefined() ? engine::Value(nullptr) : reply;
    }
    if (_android) nextStep();
    checkJoin();
}

void PreInitCommand::applyLoginReply(const engine::Value& reply) {
    if (_services.applyLoginReply) {
        _services.applyLoginReply(reply);
    } else {
        Debug::warning("[preInit flow] Nothing applies the login reply.");
    }
}

// Outside Android this may be the last piece, so it checks the join. On Android the assets cannot
// have started before the login, so the join is left to onCommonAssetsReady.
void PreInitCommand::onLoginReady() {
    if (_loginReady) return;
    flowLog("onRemotingManagerReady");
    nextStep();
    _loginReady = true;
    if (!_android) {
        checkJoin();
    } else if (_sceneControllerReady) {
        startCommonAssets();
    }
}

void PreInitCommand::startCommonAssets() {
    if (_commonAssetsStarted) return;
    _commonAssetsStarted = true;
    // Only a device without a stored result is marked; an earlier "success" or "fail" stays as it
    // is.
    if (_android && _hdCheck.empty()) {
        // Left behind when this run dies while the assets load: the next start falls back to SD.
        _hdCheck = HD_IN_PROGRESS;
        FlashCookies::setData(HD_SUPPORT_STATUS_CHECK, engine::Value(_hdCheck));
    }
    std::weak_ptr<PreInitCommand> weak = shared_from_this();
    auto done = [weak] {
        if (auto self = weak.lock()) self->onCommonAssetsReady();
    };
    // Without a loader the group counts as loaded here, so the whole step may complete and call
    // back before this method returns.
    if (_services.loadCommonAssets) {
        _services.loadCommonAssets(done);
    } else {
        done();
    }
}

void PreInitCommand::onCommonAssetsReady() {
    if (_commonAssetsReady) return;
    flowLog("Commons ready");
    _commonAssetsReady = true;
    if (_android && _hdCheck == HD_IN_PROGRESS) {
        _hdCheck = HD_SUCCESS;
        FlashCookies::setData(HD_SUPPORT_STATUS_CHECK, engine::Value(_hdCheck));
    }
    // The theme is made before the join check, so it exists by the time the step calls back.
    if (_services.createTheme) {
        _services.createTheme();
    } else {
        VortalisTheme::create();
    }
    nextStep();
    checkJoin();
}

void PreInitCommand::checkJoin() {
    // The login counts as done through its callback, _loginReady, not through the arrival of its
    // reply.
    if (_completed || !_stringsReady || !_descriptionsReady || !_sceneControllerReady || !_commonAssetsReady ||
        !_loginReady)
        return;
    flowLog("Complete");
    _completed = true;
    _running = false;
    // clean() empties both members, so they are copied first. The flags are already set and the
    // listeners gone when the callback runs, so a new request made from inside it is ignored.
    const engine::Value callback = _callback;
    const std::string parameter = _callbackParam;
    clean();
    if (callback.isFunction()) callback.call({engine::Value(parameter)});
}

// A full Android run sends this six times, matching LOADER_STEPS; the other form sends it four
// times, without the steps for the strings and the login reply.
void PreInitCommand::nextStep() { CustomEventDispatcher::instance().dispatchEventWith(NEXT_STEP); }

// Zero stands for no listener, so calling this again, as the destructor does after clean(), has no
// effect.
void PreInitCommand::stopListening() {
    auto& bus = CustomEventDispatcher::instance();
    if (_initCompleteListener) bus.removeEventListener(_initCompleteListener);
    if (_dataLoadedListener) bus.removeEventListener(_dataLoadedListener);
    _initCompleteListener = 0;
    _dataLoadedListener = 0;
}

void PreInitCommand::clean() {
    stopListening();
    _controllerFactory.reset();
    _callback = engine::Value();
    _callbackParam.clear();
    _gameView = engine::Value();
    _preloadTables = engine::Value();
    _heldReply = engine::Value();
}

}  // namespace vortalis
