/*
 * Switches the game between scenes: changeScene removes the old scene, queues the new one and
 * requests its asset groups, and preloadComplete brings it up once the required groups are loaded.
 * A hold set through waitForOnPreloader can keep a loaded scene waiting for a delay, a continue
 * event or both; the event that meets the last condition leads to initMainScene. Scene controllers
 * are started and cleaned through commands on the event bus, not called directly. The table of
 * scenes decides which controller and loads belong to a name, and _sceneTimestamps records which
 * scenes are up.
 */
#include "controller/scene/SceneController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/GameConfig.h"
#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleSceneAssetsHelper.h"
#include "controller/scene/GameAssetSceneLoader.h"
#include "controller/scene/ISceneAssetLoader.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Clock.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/sounds/SoundFade.h"
#include "utils/sounds/SoundManager.h"
#include "view/GameView.h"
#include "view/base/BaseView.h"

namespace vortalis {

namespace {

using engine::Value;

// What a scene loads when it becomes the main scene: main (M) or optional (O) assets of a group.
enum class Load { Main, Optional };
// The group is a view, not a copy, and the tables holding it live until the program ends, so it
// must point at text that lives as long, such as the config constants.
struct GroupLoad {
    std::string_view group;
    Load kind;
};

// Ties a scene to the controller that the init and clean commands address. A scene without a row
// can still be named in changeScene, but it has no controller to start or clean.
struct SceneRow {
    std::string_view scene;
    std::string_view controller;
    // Scenes with no loads are never initialised as main scenes.
    std::vector<GroupLoad> loads;
};

const std::vector<GroupLoad>& menuLoads() {
    static const std::vector<GroupLoad> loads = {
        {SceneConfig::MAIN_MENU_SCENE, Load::Main},
        {SceneConfig::MAIN_MENU_SCENE, Load::Optional},
        {SceneConfig::COMMON, Load::Optional},
    };
    return loads;
}

// Built once on first use and never changed afterwards, so pointers to its rows stay valid. The
// loads of a row are requested in the order listed here.
const std::vector<SceneRow>& sceneTable() {
    static const std::vector<SceneRow> table = [] {
        const std::vector<GroupLoad> optionalMenu = {
            {SceneConfig::MAIN_MENU_SCENE, Load::Optional},
            {SceneConfig::COMMON, Load::Optional},
        };
        return std::vector<SceneRow>{
            {SceneConfig::START_SCENE, ControllerConfig::START_SCENE_CONTROLLER,
             {{SceneConfig::COMMON, Load::Main}, {SceneConfig::MAIN_MENU_SCENE, Load::Main}}},
            {SceneConfig::TUTORIAL_SCENE_VIEW, ControllerConfig::TUTORIAL_VIEW_CONTROLLER,
             {{SceneConfig::COMMON, Load::Main},
              {SceneConfig::MAIN_MENU_SCENE, Load::Main},
              {SceneConfig::MAIN_MENU_SCENE, Load::Optional},
              {SceneConfig::COMMON, Load::Optional}}},
            {SceneConfig::MAIN_MENU_SCENE, ControllerConfig::MAIN_MENU_CONTROLLER, menuLoads()},
            {SceneConfig::PLAY_VIEW_SCENE, ControllerConfig::PLAY_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::CHAT_SCENE, ControllerConfig::CHAT_SCENE_CONTROLLER, menuLoads()},
            {SceneConfig::QUEST_SCENE, ControllerConfig::QUEST_SCENE_CONTROLLER, menuLoads()},
            {SceneConfig::PRACTICE_SCENE_VIEW, ControllerConfig::PRACTICE_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::FRIENDS_SCENE_VIEW, ControllerConfig::FRIENDS_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::SHOP_VIEW, ControllerConfig::SHOP_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::AURA_SCENE_VIEW, ControllerConfig::AURA_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::CONFIRMATION_SCENE, ControllerConfig::CONFIRMATION_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::LEADERBOARDS_SCENE, ControllerConfig::LEADERBOARDS_SCENE_CONTROLLER, menuLoads()},
            {SceneConfig::IAP_SCENE, ControllerConfig::IAP_VIEW_CONTROLLER, menuLoads()},
            {SceneConfig::BATTLE_RESULT_SCENE_VIEW, ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER, menuLoads()},
            {SceneConfig::HEROES_SHOP_SCENE, ControllerConfig::HEROES_SHOP_CONTROLLER, optionalMenu},
            // The preparation screen shows the heroes as their skeletons.
            {SceneConfig::PREPARATION_SCENE, ControllerConfig::PREPARATION_CONTROLLER,
             {{SceneConfig::MAIN_MENU_SCENE, Load::Optional},
              {SceneConfig::COMMON, Load::Optional},
              {SceneConfig::HERO_SPINE_SCENE, Load::Optional}}},
            {SceneConfig::BATTLE_SCENE, ControllerConfig::BATTLE_SCENE_CONTROLLER,
             {{SceneConfig::BATTLE_SCENE, Load::Main},
              {SceneConfig::COMMON, Load::Main},
              {SceneConfig::BATTLE_SCENE, Load::Optional},
              {SceneConfig::HERO_SPINE_SCENE, Load::Optional}}},
            {SceneConfig::MAIN_HUD_SCENE, ControllerConfig::MAIN_HUD_CONTROLLER, {}},
            {SceneConfig::CHOOSE_CHAMPION_SCENE, ControllerConfig::CHOOSE_CHAMPION_CONTROLLER, {}},
            {SceneConfig::CHOOSE_AURA_SCENE, ControllerConfig::CHOOSE_AURA_CONTROLLER, {}},
            {SceneConfig::CHOOSE_SKINS_SCENE, ControllerConfig::CHOOSE_SKIN_CONTROLLER, {}},
            {SceneConfig::GAME_SETTINGS_SCENE, ControllerConfig::GAME_SETTINGS_CONTROLLER, {}},
            {SceneConfig::HELP_SCENE, ControllerConfig::HELP_SCENE_CONTROLLER, {}},
            {SceneConfig::HERO_DETAILS_SCENE, ControllerConfig::HERO_DETAILS_CONTROLLER, {}},
        };
    }();
    return table;
}

// Returns null for a name not in the table; callers must check before reading the row.
const SceneRow* rowOf(std::string_view sceneName) {
    const auto& table = sceneTable();
    auto it = std::find_if(table.begin(), table.end(), [&](const SceneRow& row) { return row.scene == sceneName; });
    return it == table.end() ? nullptr : &*it;
}

std::string_view flag(bool value) { return value ? "true" : "false"; }

double nowMs() { return engine::Clock::source().msSinceStart(); }

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

// Falls back to 1 when the account holds no music setting yet.
double musicVolume() {
    const auto& transform = AccountCache::instance().musicTransform();
    return transform ? transform->volume : 1;
}

}  // namespace

// An unknown scene gives an empty name, which initScene and removeScene take as "send no command".
std::string_view SceneController::getControllerNameBySceneName(std::string_view sceneName) {
    const SceneRow* row = rowOf(sceneName);
    return row ? row->controller : std::string_view{};
}

// Starts with the game's own asset loader and battle asset sources, which setAssetLoader and
// setBattleAssetSources can replace. The screen lock listeners are added here once; the listeners
// for loads are added by changeScene.
SceneController::SceneController()
    : _assetLoader(std::make_shared<GameAssetSceneLoader>()),
      _battleSounds([](const Value& gameConfig) {
          return BattleSceneAssetsHelper::getDynamicSoundAssets(GameConfig::fromValue(gameConfig));
      }),
      _battleAvatars([](const Value& gameConfig) {
          return BattleSceneAssetsHelper::getDynamicAvatarAssets(GameConfig::fromValue(gameConfig));
      }) {
    bus().addEventListener(CustomEventDispatcher::LOCK_SCREEN, this, &SceneController::onLockScreenHandler);
    bus().addEventListener(CustomEventDispatcher::UNLOCK_SCREEN, this, &SceneController::onUnlockScreenHandler);
}

SceneController::~SceneController() {
    *_alive = false;
    // A delayed call captures this object, and the bus and the loader hold listeners bound to it,
    // so all of them are detached before the members go.
    cancelHoldDelay();
    stopListeningForLoads();
    bus().removeEventListenersOf(this);
}

void SceneController::setAssetLoader(std::shared_ptr<ISceneAssetLoader> loader) {
    // Must come before the new loader is stored, since afterwards the old dispatcher can no longer
    // be reached from here. The new loader is listened to from the next changeScene on.
    stopListeningForLoads();
    _assetLoader = std::move(loader);
}

// Either source may be an empty function; startLoads then requests no optional assets for the
// group that source serves.
void SceneController::setBattleAssetSources(BattleAssetIds sounds, BattleAssetIds avatars) {
    _battleSounds = std::move(sounds);
    _battleAvatars = std::move(avatars);
}

// INIT_COMPLETE is sent even when no root view was given. The controller then still changes
// scenes, but it shows no loader, adds no views to layers and leaves touch input alone.
void SceneController::init(const Value& data) {
    if (const Value* view = DataUtils::find(data, GAME_VIEW)) _gameView = view->native<GameView>();
    if (!_gameView) Debug::error("SceneController init: no root view under \"gameView\"");
    bus().dispatchEventWith(INIT_COMPLETE);
}

void SceneController::setSceneAsset(std::shared_ptr<engine::Image> image) { (void)image; }

std::shared_ptr<BaseView> SceneController::currentView() const {
    return _gameView ? _gameView->mainLayer() : nullptr;
}

void SceneController::clean() {
    removeScene(SceneConfig::START_SCENE);
    cancelHoldDelay();
    stopListeningForLoads();
    // This also drops the lock and unlock listeners added in the constructor, and nothing adds
    // them again, so after clean the screen lock no longer follows the bus.
    bus().removeEventListenersOf(this);
}

void SceneController::listenForLoads() {
    if (_assetLoader) {
        _assetLoader->dispatcher().addEventListener(ISceneAssetLoader::PRELOAD_COMPLETE, this,
                                                    &SceneController::onPreloadCompleteHandler);
    }
    bus().addEventListener(PRELOADER_CONTINUE_TRIGGERED, this, &SceneController::onPreloaderContinueHandler);
}

void SceneController::stopListeningForLoads() {
    // The continue listener on the bus stays, because a scene may still be held for that event
    // after its loads have ended and preloadComplete has stopped listening to the loader.
    if (_assetLoader) _assetLoader->dispatcher().removeEventListenersOf(this);
}

// With overlay set, the scene is only remembered: it comes up just before the next main scene, in
// initMainScene, and a second overlay named before then replaces the first. Otherwise the order
// matters: the old scene is removed, the new one is queued, its loads are requested, and a final
// check starts it at once if nothing is left to wait for.
void SceneController::changeScene(std::string_view sceneName, bool overlay, const Value& data,
                                  bool removePreviousScene) {
    // Copied first, because the caller's view may point at text that changes while the commands
    // below run.
    const std::string scene(sceneName);
    Debug::log("SceneController changeScene: " + scene + " overlay: " + std::string(flag(overlay)) +
               " removePreviousScene: " + std::string(flag(removePreviousScene)));
    // Listening starts before any load is requested, so an announcement made during the request is
    // not missed.
    listenForLoads();
    _sceneData.insert_or_assign(scene, data);

    if (overlay) {
        _currentOverlaySceneId = scene;
        return;
    }

    // Removal comes before the new loads: it may dispose the battle groups, and doing that later
    // would empty groups just requested for the next scene.
    if (!_currentSceneId.empty() && removePreviousScene) removeScene(_currentSceneId, scene);

    _currentSceneId = scene;
    // Only these groups hold the scene back, and the list is rebuilt on each main change. The
    // battle waits for four groups: these two, its own and the hero skeletons. The shop waits for
    // just these two.
    _requieredAssetsForScene = {std::string(SceneConfig::COMMON), std::string(SceneConfig::MAIN_MENU_SCENE)};

    const SceneRow* row = rowOf(scene);
    if (row && !row->loads.empty()) {
        // Queued before startLoads, so that a load ending during the request already finds the
        // scene waiting.
        _mainSceneInQueue = scene;
        if (scene == SceneConfig::PREPARATION_SCENE && _gameView) _gameView->showLoader();
        if (scene == SceneConfig::BATTLE_SCENE) {
            _requieredAssetsForScene.emplace_back(SceneConfig::BATTLE_SCENE);
            _requieredAssetsForScene.emplace_back(SceneConfig::HERO_SPINE_SCENE);
        }
        if (scene == SceneConfig::PREPARATION_SCENE) _requieredAssetsForScene.emplace_back(SceneConfig::HERO_SPINE_SCENE);
        startLoads(scene, data);
    } else {
        // The scene named now is never shown; a scene still waiting from an earlier change was
        // removed above and must not come up behind it later, where no change would remove it.
        _mainSceneInQueue.clear();
    }

    // Covers the case where everything is already loaded and no announcement will come. The null
    // group means no particular load has ended, so with an empty queue no scene is started.
    preloadComplete(nullptr);
}

// The scene must have a row, as the pointer is used unchecked; changeScene makes sure of that
// before calling.
void SceneController::startLoads(const std::string& sceneName, const Value& data) {
    if (!_assetLoader) return;
    const SceneRow* row = rowOf(sceneName);
    // The battle's optional loads are only what this battle needs, never the whole lists.
    const bool battle = sceneName == SceneConfig::BATTLE_SCENE;
    const Value gameConfig = DataUtils::safeValue(data, "gameConfig", Value());
    for (const GroupLoad& load : row->loads) {
        if (load.kind == Load::Main) {
            _assetLoader->preloadMainAssetsForScene(load.group);
            continue;
        }
        if (!battle) {
            _assetLoader->preloadOptionalAssetsForScene(load.group, std::nullopt);
            continue;
        }
        // In a battle, the battle group takes the sound ids and the hero skeleton group takes the
        // avatar ids.
        const BattleAssetIds& source = load.group == SceneConfig::BATTLE_SCENE ? _battleSounds : _battleAvatars;
        // Without a game config the list stays empty, which requests no optional asset. Passing no
        // list instead would request the whole group.
        std::vector<std::string> ids;
        if (source && !gameConfig.isNullish()) ids = source(gameConfig);
        _assetLoader->preloadOptionalAssetsForScene(load.group, ids);
    }
}

// Without a loader nothing counts as loading, so scenes come up straight away unless a hold is
// set.
bool SceneController::isLoading() const {
    return _assetLoader && _assetLoader->isLoadingForScenes(_requieredAssetsForScene);
}

bool SceneController::canInitMainScene() const {
    if (isLoading()) return false;
    // In either-or mode one finished condition is enough. With a 5 second delay and a continue
    // event, a continue after 2 seconds releases the scene; in the normal mode below it would wait
    // for the remaining 3.
    if (_waitForPreloaderContinueOrDelayMode) return !_waitForPreloaderContinue || !_waitForPreloaderDelay;
    return !_waitForPreloaderContinue && !_waitForPreloaderDelay;
}

void SceneController::onPreloadCompleteHandler(engine::Event& event) {
    // Missing or nameless event data gives an empty group name. That still lets a queued scene
    // start, but it matches none of the groups handled when no scene is queued.
    const std::string group = DataUtils::safeValue(event.data(), ISceneAssetLoader::SCENE_NAME, Value())
                                  .toTextOrNull()
                                  .value_or(std::string());
    preloadComplete(&group);
}

// Called when a group's load ends and at the end of changeScene. While a required group is still
// loading it returns early and keeps listening, so the last group to finish does the work.
void SceneController::preloadComplete(const std::string* finishedGroup) {
    if (isLoading()) return;
    if (_gameView) _gameView->hideLoader();
    if (!_mainSceneInQueue.empty()) {
        // A held scene stays in the queue. The delay callback or the continue handler starts it
        // later, so the loader is no longer needed for it.
        if (canInitMainScene()) initMainScene();
    } else if (finishedGroup) {
        // A group that ends with no scene waiting: "common" is announced; the scene of the
        // group's own name comes up only when it is the current scene and not shown yet, so a
        // late load never puts a screen beside the one the player is on.
        const std::string& group = *finishedGroup;
        // An entry in _sceneTimestamps means the scene is up: initScene adds it and removeScene
        // erases it.
        const bool currentNotShown = group == _currentSceneId && !_sceneTimestamps.contains(group);
        if (group == SceneConfig::COMMON ||
            ((group == SceneConfig::MAIN_MENU_SCENE || group == SceneConfig::BATTLE_SCENE) && currentNotShown)) {
            initScene(group, sceneData(group));
        }
    }
    stopListeningForLoads();
}

// The overlay is started before the main scene, and its name is cleared first so that it comes up
// only once. An overlay name without a row is dropped.
void SceneController::initMainScene() {
    if (!_currentOverlaySceneId.empty()) {
        const std::string overlay = std::exchange(_currentOverlaySceneId, std::string());
        if (rowOf(overlay)) initScene(overlay, Value::object());
    }
    // Taken before the scene initialises: its init may already ask for the next scene.
    const std::string scene = std::exchange(_mainSceneInQueue, std::string());
    if (!scene.empty()) initScene(scene, sceneData(scene));
    // The hold ends with the scene it held. Cancelling the delay keeps it from firing during a
    // later change.
    cancelHoldDelay();
    _waitForPreloaderContinue = false;
    _waitForPreloaderDelay = false;
}

// A scene with no stored data gives a null value, which initScene turns into an empty object.
Value SceneController::sceneData(const std::string& sceneName) const {
    auto it = _sceneData.find(sceneName);
    return it == _sceneData.end() ? Value() : it->second;
}

void SceneController::initScene(const std::string& sceneName, const Value& data) {
    Debug::log("SceneController initScene: " + sceneName);
    // Stamped before the command goes out, so a scene change made while the scene initialises
    // already finds it marked as shown.
    _sceneTimestamps.insert_or_assign(sceneName, nowMs());

    // The bus writes its routing keys into the object it is given: hand it a copy, so the data
    // kept for the scene stays as its caller gave it.
    const Value arguments = data.isObject() ? data.shallowCopy() : Value::object();
    // The branches also set the music: the menu and play screens turn the menu theme on, the
    // preparation and result screens the preparation theme, and the battle turns both off.
    if (sceneName == SceneConfig::MAIN_MENU_SCENE) {
        bus().executeCommand(CommandConfig::INIT_MAIN_MENU_COMMAND, arguments);
        menuTheme(true);
        preparationTheme(false);
    } else if (sceneName == SceneConfig::PLAY_VIEW_SCENE) {
        bus().executeInitSceneCommand(ControllerConfig::PLAY_VIEW_CONTROLLER, arguments);
        menuTheme(true);
        preparationTheme(false);
    } else if (sceneName == SceneConfig::MAIN_HUD_SCENE) {
        bus().executeCommand(CommandConfig::INIT_MAIN_HUD_COMMAND, arguments);
    } else if (sceneName == SceneConfig::BATTLE_SCENE) {
        bus().executeCommand(CommandConfig::INIT_BATTLE_SCENE_COMMAND, arguments);
        menuTheme(false);
        preparationTheme(false);
    } else if (sceneName == SceneConfig::COMMON) {
        // The common group has no screen of its own: it is only announced.
    } else if (sceneName == SceneConfig::PREPARATION_SCENE || sceneName == SceneConfig::BATTLE_RESULT_SCENE_VIEW) {
        preparationTheme(true);
        menuTheme(false);
        bus().executeInitSceneCommand(getControllerNameBySceneName(sceneName), arguments);
    } else {
        // Scenes that come here leave the music as it is, so opening the shop from the menu keeps
        // the menu theme playing. A name without a controller gets no command and is only
        // announced.
        std::string_view controller = getControllerNameBySceneName(sceneName);
        if (!controller.empty()) bus().executeInitSceneCommand(controller, arguments);
    }

    bus().dispatchEventWith(SCENE_INIT, false, Value(sceneName));
    if (_assetLoader) _assetLoader->startLazyLoad();
}

// Reports how long the scene was up, has its controller cleaned, and on the mobile platform may
// release the battle's assets. An empty next name means no scene follows.
void SceneController::removeScene(std::string_view sceneName, std::string_view nextSceneName) {
    // changeScene passes a view of _currentSceneId, so a copy keeps the name steady while the
    // callbacks and commands below run.
    const std::string scene(sceneName);
    const std::string next(nextSceneName);
    Debug::log("SceneController removeScene: " + scene + " next: " + (next.empty() ? std::string("null") : next));

    std::int64_t seconds = 0;
    if (auto it = _sceneTimestamps.find(scene); it != _sceneTimestamps.end()) {
        // Cut to whole seconds: shown at 12000 ms and removed at 15900 ms gives 3. A scene that
        // was never shown reports 0.
        seconds = static_cast<std::int64_t>(std::trunc((nowMs() - it->second) / 1000));
        _sceneTimestamps.erase(it);
    }
    if (_analytics) {
        Value parameters = Value::object({{"scene", Value(scene)}});
        parameters.set("newscene", next.empty() ? Value() : Value(next));
        _analytics(CHANGE_SCREEN_EVENT, parameters, static_cast<double>(seconds));
    }
    Debug::log("Scene: " + scene + ", time: " + std::to_string(seconds) + "s");

    std::string_view controller = getControllerNameBySceneName(scene);
    if (!controller.empty()) bus().executeCleanControllerCommand(controller);

    // The phone edition is short of memory: the battle's groups go as soon as no battle or
    // result screen needs them, so the next battle loads only what it uses.
    if (AppConstants::platform != AppConstants::PLATFORM_MOBILE || !_assetLoader) return;
    // From battle to the result screen the groups are kept, and leaving the result screen releases
    // them. Going from battle straight to the menu releases them at once. From preparation to
    // battle they are emptied just before the battle requests its own ids.
    const bool releaseBattle = (scene == SceneConfig::PREPARATION_SCENE && next == SceneConfig::BATTLE_SCENE) ||
                               (scene == SceneConfig::BATTLE_SCENE && next != SceneConfig::BATTLE_RESULT_SCENE_VIEW) ||
                               scene == SceneConfig::BATTLE_RESULT_SCENE_VIEW;
    if (!releaseBattle) return;
    if (scene == SceneConfig::BATTLE_RESULT_SCENE_VIEW) {
        bus().executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    }
    _assetLoader->disposeSceneAssets(SceneConfig::BATTLE_SCENE);
    _assetLoader->disposeSceneAssets(SceneConfig::HERO_SPINE_SCENE);
}

// Without a root view or without a view to add, it logs and does nothing, so callers need not
// check either first.
void SceneController::addViewToLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view) {
    if (!_gameView) {
        Debug::error("SceneController addViewToLayer " + std::string(layerName) + ": no root view (init not run)");
        return;
    }
    if (!view) {
        Debug::warning("SceneController addViewToLayer " + std::string(layerName) + ": the controller has no view");
        return;
    }
    _gameView->addViewToLayer(layerName, view);
}

// Sets what the next main scene waits for besides its loads. A delay of 0 starts no timer.
// delayOrContinue counts only when both a delay and the continue trigger are asked for: (3, true,
// true) waits for the first of the two, (3, true, false) for both.
void SceneController::waitForOnPreloader(std::int32_t delaySeconds, bool continueTrigger, bool delayOrContinue) {
    _waitForPreloaderContinue = continueTrigger;
    if (delaySeconds != 0) {
        const auto& menu = JugglerController::instance().menu();
        cancelHoldDelay();
        if (menu) {
            _waitForPreloaderDelay = true;
            // The callback can outlive the controller, so it tests this weak pointer before it
            // touches any member.
            std::weak_ptr<bool> alive = _alive;
            _delayPreloaderCall = menu->delayCall(
                [this, alive] {
                    if (alive.expired()) return;
                    _waitForPreloaderDelay = false;
                    // If the required groups are still loading when the delay ends, nothing starts
                    // here; the load that finishes last starts the scene.
                    if (!_mainSceneInQueue.empty() && canInitMainScene()) initMainScene();
                },
                static_cast<double>(delaySeconds));
        } else {
            // Without the menu clock there is nothing to wait on.
            Debug::warning("SceneController waitForOnPreloader: no menu clock; the delay is skipped");
        }
    }
    _waitForPreloaderContinueOrDelayMode = delaySeconds != 0 && continueTrigger && delayOrContinue;
}

void SceneController::onPreloaderContinueHandler(engine::Event&) {
    // A continue event that nobody waits for is ignored, so it cannot release a hold set later.
    if (!_waitForPreloaderContinue) return;
    _waitForPreloaderContinue = false;
    if (!_mainSceneInQueue.empty() && canInitMainScene()) initMainScene();
}

// The pending call is held weakly: one that no longer exists gives null and there is nothing to
// cancel. The delay flag is not touched here, so initMainScene clears it separately.
void SceneController::cancelHoldDelay() {
    if (auto pending = _delayPreloaderCall.lock()) pending->cancel();
    _delayPreloaderCall.reset();
}

// Locks are counted, so several callers can hold the screen at once. Only the first lock turns
// touch off, and only the unlock that brings the count back to 0 turns it on: after two locks and
// one unlock the screen stays locked. Each unlock must match an earlier lock.
void SceneController::lockScreen() {
    if (_screenLock == 0 && _gameView) _gameView->setTouchable(false);
    ++_screenLock;
}

void SceneController::unlockScreen() {
    --_screenLock;
    if (_screenLock == 0 && _gameView) _gameView->setTouchable(true);
}

void SceneController::onLockScreenHandler(engine::Event&) { lockScreen(); }

void SceneController::onUnlockScreenHandler(engine::Event&) { unlockScreen(); }

void SceneController::menuTheme(bool on) {
    if (!on) {
        themeOff(MENU_THEME);
        return;
    }
    // The menu theme streams from its listed file rather than waiting for it to load.
    const std::string location =
        _assetLoader ? _assetLoader->optionalAssetLocation(SceneConfig::MAIN_MENU_SCENE, MENU_THEME) : std::string();
    themeOn(MENU_THEME, location);
}

// This theme is requested by name only, without a file location.
void SceneController::preparationTheme(bool on) {
    if (on) themeOn(PREPARATION_THEME, {});
    else themeOff(PREPARATION_THEME);
}

void SceneController::themeOn(std::string_view name, const std::string& location) {
    auto& sounds = SoundManager::instance();
    // A theme already playing is left alone, so moving between two scenes with the same theme
    // neither restarts nor fades it again.
    if (sounds.isPlaying(name)) return;
    Value request = Value::object({
        {"name", Value(name)},
        {"fade", Value::native(std::make_shared<SoundFade>(THEME_FADE_SECONDS, 0, musicVolume()))},
        {"transform", Value(0)},
        {"group", Value(SoundManager::GROUP_MUSIC)},
        {"duplicate", Value(false)},
        {"loops", Value(std::numeric_limits<std::int32_t>::max())},
        {"sceneName", Value(SceneConfig::MAIN_MENU_SCENE)},
    });
    // Without a location the request carries no "url" entry at all.
    if (!location.empty()) request.set("url", Value(location));
    sounds.playSound(request);
}

void SceneController::themeOff(std::string_view name) {
    auto& sounds = SoundManager::instance();
    // Scenes switch themes off without knowing what is playing, so a silent theme is simply
    // skipped. The fade mirrors the one in themeOn, from the music volume down to 0.
    if (!sounds.isPlaying(name)) return;
    sounds.stopSound(Value::object({
        {"name", Value(name)},
        {"fade", Value::native(std::make_shared<SoundFade>(THEME_FADE_SECONDS, musicVolume(), 0))},
    }));
}

}  // namespace vortalis
