/*
 * Runs the real scene controller, scene commands and root view against recording doubles, so a
 * test can check the order in which a scene change happens. A command request on the bus is looked
 * up by name, given the shared controller factory and executed, and its effects reach the
 * controllers and the asset loader, which write to one shared journal. Time moves through step(),
 * and a load marked slow ends through finish(). Several parts are process-wide singletons, so
 * SetUp remakes them before anything subscribes to them and TearDown resets them for the next
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "command/SceneCommands.h"
#include "config/AppConstants.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/LayerNames.h"
#include "controller/BaseController.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/scene/ISceneAssetLoader.h"
#include "controller/scene/SceneController.h"
#include "engine/animation/Juggler.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Texture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/events/EventDispatcher.h"
#include "events/ActionConfig.h"
#include "events/CustomEventDispatcher.h"
#include "events/IBackNavigable.h"
#include "manager/CommandFactory.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/GameView.h"
#include "view/base/BaseView.h"

namespace vortalis::test {

// One journal that every recording part writes to, so a test reads the order of everything.
using Journal = std::vector<std::string>;

// A screen controller that writes each call to the journal as "<name> <call>" and builds a
// plain view in setSceneAsset.
class RecordingController : public IController {
public:
    RecordingController(std::string name, std::shared_ptr<Journal> journal)
        : _name(std::move(name)), _journal(std::move(journal)) {
        // Creation is journaled too, so a "<name> new" line shows that the factory's builder ran
        // and did not hand back a live controller.
        note("new");
        // The cover between scenes has its view from the start, as it is shown without init.
        if (_name == ControllerConfig::PRELOADER_CONTROLLER) _view = std::make_shared<BaseView>();
    }
    void init(const engine::Value& data) override {
        lastInitData = data;
        note("init");
    }
    void setSceneAsset(std::shared_ptr<engine::Image>) override {
        note("setSceneAsset");
        // The image is ignored. A second call keeps the view it already has, so its place in a
        // layer is not lost; after clean() a new view is made.
        if (!_view) _view = std::make_shared<BaseView>();
    }
    void transitionComplete() override { note("transitionComplete"); }
    void reconnect() override { note("reconnect"); }
    void cleanBeforeTransition() override { note("cleanBeforeTransition"); }
    std::shared_ptr<BaseView> currentView() const override { return _view; }
    void clean() override {
        note("clean");
        // The view is detached before the pointer is dropped, because afterwards this controller
        // has nothing left to detach it with. A second clean() only adds another journal line.
        if (_view) _view->removeFromParent();
        _view.reset();
    }
    // Both transition calls give 0 and, unlike init or clean, leave no journal line.
    double transintonIn() override { return 0; }
    double transintonOut() override { return 0; }

    engine::Value lastInitData;

private:
    void note(std::string_view call) { _journal->push_back(_name + " " + std::string(call)); }
    std::string _name;
    std::shared_ptr<Journal> _journal;
    std::shared_ptr<BaseView> _view;
};

// The shop's controller, which may take a back step itself.
class RecordingShopController : public RecordingController, public IBackNavigable {
public:
    using RecordingController::RecordingController;
    // Clears lastInitData, so a test can tell an init that follows the back step from one that
    // came before it. The call is counted, not journaled.
    bool goBack() override {
        lastInitData = engine::Value();
        ++goBackCalls;
        return takesStep;
    }
    bool takesStep = false;
    int goBackCalls = 0;
};

// Asset groups whose loads end when the test says so. A group named in `slowGroups` stays
// loading from the request until finish(group); any other load completes at once.
class FakeSceneAssetLoader : public ISceneAssetLoader {
public:
    explicit FakeSceneAssetLoader(std::shared_ptr<Journal> journal) : _journal(std::move(journal)) {}

    // Main and optional requests share one entry per group in `loading`, so a single finish(group)
    // ends both.
    void preloadMainAssetsForScene(std::string_view group) override { start("main " + std::string(group), group); }
    void preloadOptionalAssetsForScene(std::string_view group,
                                       const std::optional<std::vector<std::string>>& ids) override {
        std::string line = "optional " + std::string(group);
        // No list and an empty list read differently: group "g" without ids gives "optional g",
        // with an empty list "optional g []", and with a and b "optional g [a,b]".
        if (ids) {
            line += " [";
            for (std::size_t i = 0; i < ids->size(); ++i) line += (i ? "," : "") + (*ids)[i];
            line += "]";
        }
        start(line, group);
    }
    bool isLoadingForScenes(const std::vector<std::string>& groups) override {
        return std::any_of(groups.begin(), groups.end(), [&](const std::string& g) {
            // These two names never count as loading, even if a test lists them in `slowGroups`.
            // An empty list of groups gives false.
            return g != "notCached" && g != "additinalAssets" && loading.count(g);
        });
    }
    void startLazyLoad() override {}
    void disposeSceneAssets(std::string_view group) override { _journal->push_back("dispose " + std::string(group)); }
    // One pair of group and id has a location; any other pair gives an empty text.
    std::string optionalAssetLocation(std::string_view group, std::string_view id) const override {
        return group == "mainMenuScene" && id == "VRT-music-02" ? musicLocation : std::string();
    }
    engine::EventDispatcher& dispatcher() override { return _events; }

    // Ends the group's load and announces it.
    void finish(const std::string& group) {
        // The group leaves `loading` before the event goes out, so a listener that asks
        // isLoadingForScenes sees it as done, and may request it again from inside the event. The
        // event is sent even if the group was not loading.
        loading.erase(group);
        _events.dispatchEventWith(PRELOAD_COMPLETE, false, engine::Value::object({{"sceneName", engine::Value(group)}}));
    }

    // Read at the moment of the request: a name added later does not slow a load already asked
    // for. finish() leaves the name here, so the next request for that group waits again.
    std::set<std::string> slowGroups;
    std::set<std::string> loading;
    std::string musicLocation = "assets/mainMenu/VRT-music-02.mp3";
    // Off by default, which keeps "main" and "optional" lines out of the journal; "dispose" lines
    // are written either way.
    bool journalLoads = false;

private:
    void start(const std::string& line, std::string_view group) {
        if (journalLoads) _journal->push_back(line);
        // A group that is not slow is never entered in `loading` and sends no PRELOAD_COMPLETE;
        // the caller learns that it is ready from isLoadingForScenes.
        if (slowGroups.count(std::string(group))) loading.insert(std::string(group));
    }
    std::shared_ptr<Journal> _journal;
    engine::EventDispatcher _events;
};

// A command standing in for one built elsewhere (screen start-ups, presence): writes its name
// and, for the screen start-ups, initialises its controller into its layer as the init-scene
// command does.
class StandInCommand : public ICommand {
public:
    StandInCommand(std::string name, std::string controller, std::string layer, std::shared_ptr<Journal> journal)
        : _name(std::move(name)), _controller(std::move(controller)), _layer(std::move(layer)),
          _journal(std::move(journal)) {}
    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { _factory = std::move(factory); }
    void execute(const engine::Value& args) override {
        std::string line = _name;
        // The status is part of the line, so a test can tell one pushed state from another.
        if (_name == CommandConfig::PUSH_STATE_COMMAND) line += " " + args.get("status").toText();
        _journal->push_back(line);
        if (_controller.empty() || !_factory) return;
        auto controller = _factory->getControllerByName(_controller);
        if (!controller) return;
        controller->init(args);
        // Must come before the view is read below: a recording controller makes its view in this
        // call, and currentView() would otherwise give null on a first start. The null image is
        // fine for it, as it ignores the argument.
        controller->setSceneAsset(nullptr);
        auto scenes = std::dynamic_pointer_cast<SceneController>(
            _factory->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
        if (scenes) scenes->addViewToLayer(_layer, controller->currentView());
    }
    void clean() override { _factory.reset(); }

private:
    std::string _name, _controller, _layer;
    std::shared_ptr<Journal> _journal;
    std::shared_ptr<ControllerFactory> _factory;
};

// The scene flow as the game runs it: the bus routes command requests to the command factory
// (as the game manager does), every screen controller records its calls, the asset groups load
// on the test's word, and the scene controller holds a real root view. Bus events that matter
// to the flow ("SCENE_INIT", "GO_BACK", "quickFightCancel") are journaled as "<event> <data>".
class SceneFlowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The manual clock goes in first, so whatever reads the time during the rest of the set-up
        // already gets the test's time.
        engine::Clock::setSource(clock);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        Debug::reset();
        // The hook captures this fixture, so it must not be called once the test object is gone.
        Debug::setOutput([this](std::string_view line) { logLines.emplace_back(line); });
        CustomEventDispatcher::resetInstance();
        JugglerController::resetInstance();
        // Stored before the sound manager is remade, so a mute left by an earlier test does not
        // carry over into the new instance.
        SoundManager::saveMuteToCookies(false);
        SoundManager::resetInstance();
        // No music file is opened: each request leaves a "stream <url>" line and gets silence.
        SoundManager::instance().setStreamOpener(
            [this](const std::string& url, int) {
                journal->push_back("stream " + url);
                return engine::SoundData::silence(600000);
            });
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);

        SceneCommands::registerCommands(commands);
        standIn(CommandConfig::INIT_MAIN_MENU_COMMAND, ControllerConfig::MAIN_MENU_CONTROLLER, LayerNames::MAIN_MENU_LAYER);
        standIn(CommandConfig::INIT_MAIN_HUD_COMMAND, ControllerConfig::MAIN_HUD_CONTROLLER, LayerNames::HUD_LAYER);
        standIn(CommandConfig::INIT_BATTLE_SCENE_COMMAND, ControllerConfig::BATTLE_SCENE_CONTROLLER,
                LayerNames::MINI_GAME_LAYER);
        standIn(CommandConfig::PUSH_STATE_COMMAND, "", "");

        for (std::string_view name :
             {ControllerConfig::MAIN_HUD_CONTROLLER, ControllerConfig::BATTLE_SCENE_CONTROLLER,
              ControllerConfig::MAIN_MENU_CONTROLLER, ControllerConfig::PRELOADER_CONTROLLER,
              ControllerConfig::MAIN_LOADER_CONTROLLER, ControllerConfig::QUEST_SCENE_CONTROLLER,
              ControllerConfig::PREPARATION_CONTROLLER, ControllerConfig::START_SCENE_CONTROLLER,
              ControllerConfig::HEROES_SHOP_CONTROLLER, ControllerConfig::PLAY_VIEW_CONTROLLER,
              ControllerConfig::PRACTICE_VIEW_CONTROLLER, ControllerConfig::TUTORIAL_VIEW_CONTROLLER,
              ControllerConfig::FRIENDS_VIEW_CONTROLLER, ControllerConfig::AURA_VIEW_CONTROLLER,
              ControllerConfig::CONFIRMATION_VIEW_CONTROLLER, ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER,
              ControllerConfig::CHAT_SCENE_CONTROLLER, ControllerConfig::LEADERBOARDS_SCENE_CONTROLLER,
              ControllerConfig::IAP_VIEW_CONTROLLER}) {
            // The builder runs after this loop has moved on, so it keeps its own copy of the name.
            std::string controllerName(name);
            controllers->registerController(name, [this, controllerName]() -> std::shared_ptr<IController> {
                return std::make_shared<RecordingController>(controllerName, journal);
            });
        }
        controllers->registerController(ControllerConfig::SHOP_VIEW_CONTROLLER, [this]() -> std::shared_ptr<IController> {
            auto shopController = std::make_shared<RecordingShopController>(
                std::string(ControllerConfig::SHOP_VIEW_CONTROLLER), journal);
            // Copied once, when the shop controller is built. A test must set shopTakesStep before
            // the shop is first asked for, or change takesStep on `shop` afterwards.
            shopController->takesStep = shopTakesStep;
            shop = shopController;
            return shopController;
        });
        // The one real controller here; the others are recording doubles.
        controllers->registerController<SceneController>(ControllerConfig::SCENE_CONTROLLER);

        bus().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            const engine::Value& data = event.data();
            // Other game manager actions on the same event type are ignored.
            if (data.get(CustomEventDispatcher::ACTION_NAME).toText() != ActionConfig::EXECUTE_COMMAND) return;
            auto command = commands.getCommandByName(data.get(CustomEventDispatcher::COMMAND_NAME).toText());
            command->initControllerFactory(controllers);
            command->execute(data);
        });
        for (std::string_view type : {SceneController::SCENE_INIT, std::string_view("GO_BACK"),
                                      std::string_view("quickFightCancel")}) {
            std::string name(type);
            // Added before the scene controller exists, so events it sends during its own init are
            // journaled as well. An event without data is written as its bare name, with no
            // trailing space.
            bus().addEventListener(type, [this, name](engine::Event& event) {
                journal->push_back(name + (event.data().isUndefined() ? "" : " " + event.data().toText()));
            });
        }

        auto common = CustomAssetManager::create();
        common->addTexture("loader_0001", engine::Texture::fromColor(64, 64, 0xFFFFFFFF));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        gameView = std::make_shared<GameView>();
        gameView->setRootClock(rootClock);
        gameView->initLayers();
        JugglerController::instance().init();
        // Hangs the menu clock on the root clock, which is why step() needs to advance only the
        // root.
        JugglerController::instance().attachMenu(*rootClock);

        scenes = std::dynamic_pointer_cast<SceneController>(
            controllers->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
        assets = std::make_shared<FakeSceneAssetLoader>(journal);
        // The loader double is in place before init, so the scene controller has it from its first
        // request.
        scenes->setAssetLoader(assets);
        scenes->init(engine::Value::object({{"gameView", engine::Value::native(gameView)}}));
        // The go-back command listens to the scene queue from start-up, as the game manager makes it.
        commands.getCommandByName(CommandConfig::GO_BACK_COMMAND);
    }

    void TearDown() override {
        scenes.reset();
        shop.reset();
        controllers = std::make_shared<ControllerFactory>();
        // Commands that ran were given the old controller factory and may still hold it, so
        // replacing `controllers` alone would not be enough to let it go.
        commands = CommandFactory();
        gameView.reset();
        // The listeners added in SetUp capture this fixture, so the bus must not keep them past
        // the test.
        CustomEventDispatcher::resetInstance();
        SoundManager::resetInstance();
        JugglerController::resetInstance();
        AccountCache::resetInstance();
        GameAssetManager::resetInstance();
        // Removed after the sound manager, so that the manager still has a backend while it is
        // being taken down.
        engine::Audio::setBackend(nullptr);
        engine::Clock::setSource(nullptr);
        // A global that SetUp changed; left alone, it would make the next test in the same binary
        // start as standalone.
        AppConstants::platform = std::string(AppConstants::PLATFORM_WEB);
        Debug::reset();
    }

    static CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

    void standIn(std::string_view name, std::string_view controller, std::string_view layer) {
        // The builder may run long after the caller's views are gone, so it captures owned
        // strings.
        std::string n(name), c(controller), l(layer);
        commands.registerCommand(name, [this, n, c, l]() -> std::shared_ptr<ICommand> {
            return std::make_shared<StandInCommand>(n, c, l, journal);
        });
    }

    // Advances the root clock (and so the menu clock) and the program's clock together.
    void step(double seconds) {
        // The program's clock counts milliseconds and the juggler seconds: step(0.5) advances them
        // by 500 and 0.5. The clock moves first, so callbacks run by the juggler read the new
        // time.
        clock->advance(seconds * 1000);
        rootClock->advanceTime(seconds);
    }

    // The view of the named controller (made if it was not live).
    std::shared_ptr<BaseView> viewOf(std::string_view controllerName) {
        // Asking can build the controller, which adds a "<name> new" line to the journal; take the
        // journal first if its exact content matters. The result is null while the controller has
        // no view.
        auto found = controllers->getControllerByName(controllerName);
        return found ? found->currentView() : nullptr;
    }
    bool layerHolds(std::string_view layerName, const std::shared_ptr<BaseView>& view) const {
        auto layer = gameView->getLayerByName(layerName);
        // Only a direct child counts: a view nested deeper in the layer gives false, as do a null
        // view and an unknown layer.
        return view && layer && view->parent() == layer.get();
    }

    // The journal lines that start with one of the prefixes, in order.
    std::vector<std::string> journalOf(std::initializer_list<std::string_view> prefixes) const {
        std::vector<std::string> lines;
        for (const auto& line : *journal) {
            for (auto prefix : prefixes) {
                // Searching backwards from position 0 can match only at the start of the line. The
                // break keeps a line that fits two prefixes from being listed twice.
                if (line.rfind(prefix, 0) == 0) {
                    lines.push_back(line);
                    break;
                }
            }
        }
        return lines;
    }

    // The doubles hold this same journal, so a test that wants a fresh start should clear it in
    // place; a new one would not receive lines from controllers already built.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::vector<std::string> logLines;
    std::shared_ptr<engine::ManualClockSource> clock = std::make_shared<engine::ManualClockSource>();
    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    CommandFactory commands;
    std::shared_ptr<ControllerFactory> controllers = std::make_shared<ControllerFactory>();
    std::shared_ptr<GameView> gameView;
    std::shared_ptr<SceneController> scenes;
    std::shared_ptr<FakeSceneAssetLoader> assets;
    // Null until the shop controller is first built, then the latest one.
    std::shared_ptr<RecordingShopController> shop;
    bool shopTakesStep = false;
};

}  // namespace vortalis::test
