#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "engine/events/Event.h"
#include "events/IController.h"

namespace vortalis {

class GameView;
class ISceneAssetLoader;

// Decides what fills the screen: one current (main) scene, and beside it the side bar as an
// overlay brought up together with the next main scene.
//
// A change removes the previous scene at once (its controller is cleaned), then starts the loads
// the new scene needs and initialises it only once none of its groups is loading: the recorded
// overlay first, then the scene through its init command; then the music themes are switched
// and "SCENE_INIT" is announced with the scene name. A change that arrives while another still
// waits for its loads removes the waiting one and takes its place, so only the newest is ever
// initialised. When nothing needs loading the whole change completes inside the call.
//
// Scenes outside the preload table (names without a controller, the side bar asked for as a main
// scene) are accepted and never initialised. Music themes that already play are left alone, so
// moving between menu screens never restarts the menu music.
//
// The screen lock is a plain counter, not clamped: input is off while it is above zero (an
// unlock at zero takes it below, and the next lock only brings it back).
class SceneController : public IController {
public:
    static constexpr std::string_view NAME = "SceneController";
    static constexpr std::string_view SCENE_INIT = "SCENE_INIT";
    static constexpr std::string_view INIT_COMPLETE = "initComplete";
    static constexpr std::string_view PRELOADER_CONTINUE_TRIGGERED = "PRELOADER_CONTINUE_TRIGGERED";
    // The key of init's argument object that holds the root view (a native GameView).
    static constexpr std::string_view GAME_VIEW = "gameView";
    static constexpr std::string_view MENU_THEME = "VRT-music-02";
    static constexpr std::string_view PREPARATION_THEME = "VRT-music-03";
    static constexpr double THEME_FADE_SECONDS = 1;
    // The analytics event of a removed scene, with the seconds it was shown as its value.
    static constexpr std::string_view CHANGE_SCREEN_EVENT = "changescreen";

    // The controller name of a scene; empty for any other name (asset groups included).
    static std::string_view getControllerNameBySceneName(std::string_view sceneName);

    // Asset ids that a battle loads as optional assets, worked out from its "gameConfig".
    using BattleAssetIds = std::function<std::vector<std::string>(const engine::Value& gameConfig)>;
    // Reports an analytics event: name, parameters, value.
    using AnalyticsEvent = std::function<void(std::string_view, const engine::Value&, double)>;

    SceneController();
    ~SceneController() override;
    SceneController(const SceneController&) = delete;
    SceneController& operator=(const SceneController&) = delete;

    // Where the scene groups load: the program's asset manager unless another loader is put in.
    // With none (nullptr) nothing is ever loading, so every scene initialises at once.
    void setAssetLoader(std::shared_ptr<ISceneAssetLoader> loader);
    // The battle's sound ids (into "battleScene") and animation ids (into "heroSpineScene"),
    // by default those BattleSceneAssetsHelper names for the game configuration. Without them, or
    // without a "gameConfig", a battle loads no battle-specific optional assets.
    void setBattleAssetSources(BattleAssetIds sounds, BattleAssetIds avatars);
    void setAnalytics(AnalyticsEvent analytics) { _analytics = std::move(analytics); }

    // Requests a scene (see the class comment). With the overlay flag the name is only recorded,
    // to be brought up with the next main scene.
    void changeScene(std::string_view sceneName, bool overlay = false, const engine::Value& data = {},
                     bool removePreviousScene = true);
    // Cleans the scene's controller and reports how long it was shown; on "mobile" also releases
    // the battle's groups when they are no longer needed.
    void removeScene(std::string_view sceneName, std::string_view nextSceneName = {});
    // Forgets an overlay recorded and not yet brought up (a side-bar removal that arrives while
    // the next main scene still loads).
    void dropOverlayScene() { _currentOverlaySceneId.clear(); }
    const std::string& currentOverlaySceneId() const { return _currentOverlaySceneId; }
    // The main scene waiting for its loads; empty when none.
    const std::string& mainSceneInQueue() const { return _mainSceneInQueue; }
    void addViewToLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view);

    // Empty when no scene was requested yet.
    const std::string& currentSceneId() const { return _currentSceneId; }
    const std::shared_ptr<GameView>& gameView() const { return _gameView; }

    // Holds a loaded main scene back: until "PRELOADER_CONTINUE_TRIGGERED" (continueTrigger),
    // until the delay in whole seconds on the menu clock has passed, or, with delayOrContinue,
    // until the first of the two.
    void waitForOnPreloader(std::int32_t delaySeconds, bool continueTrigger, bool delayOrContinue);
    bool waitForPreloaderContinue() const { return _waitForPreloaderContinue; }
    bool waitForPreloaderDelay() const { return _waitForPreloaderDelay; }
    bool waitForPreloaderContinueOrDelayMode() const { return _waitForPreloaderContinueOrDelayMode; }

    void lockScreen();
    void unlockScreen();
    std::int32_t screenLock() const { return _screenLock; }

    // IController. init takes the root view from "gameView" and then announces "initComplete";
    // currentView is the root view's main layer; clean removes "startScene".
    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    void transitionComplete() override {}
    void reconnect() override {}
    void cleanBeforeTransition() override {}
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }

private:
    void listenForLoads();
    void stopListeningForLoads();
    void onPreloadCompleteHandler(engine::Event& event);
    void onPreloaderContinueHandler(engine::Event& event);
    void onLockScreenHandler(engine::Event& event);
    void onUnlockScreenHandler(engine::Event& event);
    // finishedGroup: the group whose load ended; nullptr for the direct call a change makes.
    void preloadComplete(const std::string* finishedGroup);
    void startLoads(const std::string& sceneName, const engine::Value& data);
    bool isLoading() const;
    bool canInitMainScene() const;
    void initMainScene();
    void initScene(const std::string& sceneName, const engine::Value& data);
    void menuTheme(bool on);
    void preparationTheme(bool on);
    void themeOn(std::string_view name, const std::string& location);
    void themeOff(std::string_view name);
    void cancelHoldDelay();
    engine::Value sceneData(const std::string& sceneName) const;

    std::shared_ptr<GameView> _gameView;
    std::shared_ptr<ISceneAssetLoader> _assetLoader;
    BattleAssetIds _battleSounds;
    BattleAssetIds _battleAvatars;
    AnalyticsEvent _analytics;

    std::string _currentSceneId;
    std::string _currentOverlaySceneId;
    std::string _mainSceneInQueue;
    std::vector<std::string> _requieredAssetsForScene;
    std::map<std::string, engine::Value, std::less<>> _sceneData;
    // When each shown scene was initialised, in milliseconds of the program's clock.
    std::map<std::string, double, std::less<>> _sceneTimestamps;
    std::int32_t _screenLock = 0;

    bool _waitForPreloaderContinue = false;
    bool _waitForPreloaderDelay = false;
    bool _waitForPreloaderContinueOrDelayMode = false;
    engine::DelayedCallHandle _delayPreloaderCall;
    // Lets the hold's delayed call tell that this controller is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
