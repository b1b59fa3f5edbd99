/*
 * Swaps the running game to HD assets through a chain of event-driven steps that ends on the main
 * menu. Each step stores a listener id, then starts the work that leads to the awaited event; the
 * next step drops that listener first. The running flag spans the whole chain and is cleared by
 * the last step or by clean(). Callbacks hold weak references, so a shared_ptr must own the
 * command when execute() is called, or they find nothing to run on.
 */
#include "command/SwitchToHDCommand.h"

#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "engine/animation/Juggler.h"
#include "events/CustomEventDispatcher.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/VortalisTheme.h"

namespace vortalis {

namespace {
constexpr std::string_view SCENE_INIT = "SCENE_INIT";
constexpr double THEME_DELAY_SECONDS = 1;
}  // namespace

SwitchToHDCommand::SwitchToHDCommand(std::shared_ptr<engine::Juggler> rootClock, std::function<void()> createTheme)
    : _rootClock(std::move(rootClock)), _createTheme(std::move(createTheme)) {}

SwitchToHDCommand::~SwitchToHDCommand() { removeListeners(); }

// An id of 0 means "not registered". Resetting all three lets clean() and then the destructor call
// this without removing a listener twice.
void SwitchToHDCommand::removeListeners() {
    if (_initListener) GameAssetManager::instance().removeEventListener(_initListener);
    if (_preloadListener) GameAssetManager::instance().removeEventListener(_preloadListener);
    if (_sceneListener) CustomEventDispatcher::instance().removeEventListener(_sceneListener);
    _initListener = _preloadListener = _sceneListener = 0;
}

void SwitchToHDCommand::clean() {
    removeListeners();
    _running = false;
    BaseCommand::clean();
}

void SwitchToHDCommand::execute(const engine::Value&) {
    if (_running) {
        Debug::warning("SWITCH_TO_HD is running already; ignored.");
        return;
    }
    _running = true;
    CustomEventDispatcher::instance().executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
    auto& assets = GameAssetManager::instance();
    std::weak_ptr<SwitchToHDCommand> weak = weak_from_this();
    // Registered before switchToHD(), so an announcement made during that call is still caught.
    _initListener = assets.addEventListener(GameAssetManager::INIT_COMPLETE, [weak] {
        if (auto self = weak.lock()) self->onAssetsReset();
    });
    assets.switchToHD();
}

void SwitchToHDCommand::onAssetsReset() {
    GameAssetManager::instance().removeEventListener(_initListener);
    _initListener = 0;
    std::weak_ptr<SwitchToHDCommand> weak = weak_from_this();
    _sceneListener = CustomEventDispatcher::instance().addEventListener(SCENE_INIT, [weak] {
        if (auto self = weak.lock()) self->onStartScene();
    });
    CustomEventDispatcher::instance().executeChangeSceneCommand(SceneConfig::START_SCENE,
                                                                engine::Value::object({{"transition", false}}));
}

void SwitchToHDCommand::onStartScene() {
    CustomEventDispatcher::instance().removeEventListener(_sceneListener);
    _sceneListener = 0;
    auto& assets = GameAssetManager::instance();
    std::weak_ptr<SwitchToHDCommand> weak = weak_from_this();
    _preloadListener = assets.addEventListener(GameAssetManager::PRELOAD_COMPLETE, [weak] {
        if (auto self = weak.lock()) self->onCommonLoaded();
    });
    // If the completion arrives inside one of these two calls, onCommonLoaded() has already zeroed
    // _preloadListener, and the check below does not run it again.
    assets.preloadMainAssetsForScene(GameAssetManager::COMMON);
    assets.preloadMainAssetsForScene(SceneConfig::MAIN_MENU_SCENE);
    // Loaded already: no completion will come.
    if (_preloadListener && !assets.isLoading()) onCommonLoaded();
}

void SwitchToHDCommand::onCommonLoaded() {
    if (!_preloadListener) return;
    GameAssetManager::instance().removeEventListener(_preloadListener);
    _preloadListener = 0;
    std::weak_ptr<SwitchToHDCommand> weak = weak_from_this();
    // The weak reference keeps a pending delayed call from prolonging the command's life; if the
    // command is gone by then, neither theme nor scene changes.
    auto finish = [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the theme and scene calls, so a request made during them is accepted.
        self->_running = false;
        if (self->_createTheme) self->_createTheme();
        else VortalisTheme::create();
        CustomEventDispatcher::instance().executeChangeSceneCommand(SceneConfig::MAIN_MENU_SCENE,
                                                                    engine::Value::object({{"transition", false}}));
    };
    if (_rootClock) _rootClock->delayCall(finish, THEME_DELAY_SECONDS);
    else finish();
}

}  // namespace vortalis
