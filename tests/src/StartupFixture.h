/*
 * Builds the whole game program without a window and lets a test decide when each outside step of
 * the startup ends. start() puts in-memory storage and a scripted HTTP client in place, registers
 * command and controller doubles, and creates the program. The doubles record what the program
 * asked for and keep its callbacks; the test then lets the startup go on with answerStrings(),
 * answerDescriptions(), releaseLogin() and finishCommonAssets(), which also advance a frame. Much
 * of the program's state lives in singletons, so it is reset before and after each test and by
 * restart().
 */
#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProgram.h"
#include "MainClass.h"
#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "controller/BaseController.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "engine/app/App.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/storage/ICredentialStore.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryCredentialStore.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "engine/ui/controls/UiClock.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "events/CustomEventDispatcher.h"
#include "events/ICommand.h"
#include "manager/CommandFactory.h"
#include "manager/LocalNotificationManager.h"
#include "manager/NotificationManager.h"
#include "manager/payments/PaymentsManager.h"
#include "platform/PlatformServices.h"
#include "manager/ToastManager.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "support/LogCapture.h"
#include "support/RepositoryRoot.h"
#include "utils/FlashCookies.h"
#include "utils/GameAssetManager.h"
#include "utils/LightLoader.h"
#include "utils/sounds/SoundManager.h"
#include "view/GameView.h"
#include "view/popup/PopUpManager.h"

namespace vortalis::test {

// A command double: records each execution and runs what the test gives it.
class RecordingCommand : public ICommand {
public:
    explicit RecordingCommand(std::function<void(const engine::Value&)> onExecute = {}) : _onExecute(std::move(onExecute)) {}
    void initControllerFactory(std::shared_ptr<ControllerFactory> factory) override { controllerFactory = std::move(factory); }
    void execute(const engine::Value& args) override {
        // Recorded before the callback runs, so a callback that looks at executions finds its own
        // call there.
        executions.push_back(args);
        // The callback may be left out; calling an empty std::function would throw.
        if (_onExecute) _onExecute(args);
    }
    void clean() override {}

    std::shared_ptr<ControllerFactory> controllerFactory;
    std::vector<engine::Value> executions;

private:
    std::function<void(const engine::Value&)> _onExecute;
};

// The scene controller as pre-initialisation sees it: init announces "initComplete".
class SceneControllerDouble : public BaseController {
public:
    void init(const engine::Value& data) override {
        // Stored before the announcement, so that a listener to "initComplete" already finds the
        // view here.
        gameView = data.get("gameView").native<GameView>();
        CustomEventDispatcher::instance().dispatchEventWith("initComplete");
    }
    void setSceneAsset(std::shared_ptr<engine::Image>) override {}
    std::shared_ptr<BaseView> currentView() const override { return nullptr; }
    void clean() override {}
    std::shared_ptr<GameView> gameView;
};

// Reads the bytes unchanged, without line end conversion. A file that cannot be opened gives an
// empty string, not an error.
inline std::string readRepositoryFile(const std::string& relativePath) {
    std::ifstream file(repositoryRoot() + relativePath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A headless program whose neighbours are doubles the test drives: the assets step, the scene
// controller, the view and scene commands, the login and the common assets; the strings and
// game data are the real commands over a scripted HTTP client, with the repository's files.
// Local storage and the sign-in vault are in memory.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }

    // Back to a fresh fixture for the next run inside one test: no program, no records.
    void restart() {
        // The program goes before the singletons are reset, so that its destruction still meets
        // the ones it ran with. The disk and the vault are not cleared here: what one run stored
        // is there for the next start(), as after a real relaunch.
        program.reset();
        resetProgramState();
        sceneController.reset();
        doubles.clear();
        shownViews.clear();
        scenes.clear();
        failureBoxes.clear();
        appliedReplies.clear();
        descriptionsLoadedAtApply.clear();
        // A callback kept from the old run would lead back into a program that is gone.
        commonAssetsDone = nullptr;
        loginCallback = engine::Value();
        // With loginFinished left set, finishLogin() would return at once in the next run.
        loginReleased = loginFinished = false;
        commonAssetLoads = themesCreated = nextSteps = 0;
    }
    void TearDown() override {
        // Same order as in restart(): first the program, then the state it uses.
        program.reset();
        resetProgramState();
    }

    static void resetProgramState() {
        // These objects belong to the process, not to the fixture, so anything left in them would
        // reach the next test run in the same process. A new singleton that the program uses needs
        // its reset here too.
        engine::ErrorBoundary::setHandler(nullptr);
        CustomEventDispatcher::resetInstance();
        AccountCache::resetInstance();
        JugglerController::resetInstance();
        StateMachineManager::resetInstance();
        ToastManager::resetInstance();
        SoundManager::resetInstance();
        GameAssetManager::resetInstance();
        Text::reset();
        FlashCookies::reset();
        LightLoader::reset();
        AppSettings::reset();
        AppConstants::reset();
        engine::NativeOverlay::resetForTests();
        engine::UiClock::resetForTests();
        engine::Theme::resetForTests();
        engine::Http::setClient(nullptr);
        PopUpManager::reset();
        PaymentsManager::resetInstance();
        NotificationManager::resetInstance();
        LocalNotificationManager::resetInstance();
        PlatformServices::reset();
    }

    // Every double registered; `extra` adds or replaces registrations.
    // sceneDoubles off: the game's own scene controller and scene and view commands run.
    void start(std::function<void(ControllerFactory&, CommandFactory&)> extra = {}, bool sceneDoubles = true) {
        // Storage and HTTP client are in place before the program is created, so that its first
        // reads and requests already meet them. New storage objects are made over the same disk
        // and vault.
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        engine::CredentialStorage::setProvider(std::make_shared<engine::MemoryCredentialStore>(vault));
        http = std::make_shared<engine::ScriptedHttpClient>();
        engine::Http::setClient(http);

        auto options = std::make_shared<GameManager::Options>();
        options->services.loadCommonAssets = [this](std::function<void()> done) {
            commonAssetLoads++;
            // Only kept, not called: the load stays pending until finishCommonAssets().
            commonAssetsDone = std::move(done);
        };
        options->services.applyLoginReply = [this](const engine::Value& reply) {
            appliedReplies.push_back(reply);
            // Notes whether the game data was there at the moment the reply was applied; a missing
            // ResourceManager counts as not loaded. Entry i belongs to appliedReplies[i].
            descriptionsLoadedAtApply.push_back(ResourceManager::instance() &&
                                                ResourceManager::instance()->getAllTypeIds().size() > 0);
        };
        options->services.showFailureBox = [this](std::string_view title, std::string_view text) {
            failureBoxes.push_back(std::string(title) + " " + std::string(text));
        };
        options->services.createTheme = [this] { themesCreated++; };
        // extra and sceneDoubles are captured by value, because the options hold this function and
        // may outlive the parameters of start().
        options->registrations = [this, extra, sceneDoubles](ControllerFactory& controllers, CommandFactory& commands) {
            // The assets step ends at once, inside the command, by handing the callback its own
            // parameter.
            register_(commands, "initAssetsCommand", [](const engine::Value& args) {
                args.get("callback").call({args.get("callbackParam")});
            });
            register_(commands, "initRemotingManagerCommand", [this](const engine::Value& args) {
                loginCallback = args.get("callback");
                // The login may be released before or after the program asks for it. If the
                // release came first, it is finished here; otherwise releaseLogin() does it.
                if (loginReleased) finishLogin();
            });
            // Runs after the two doubles above but before the scene doubles. A test with its own
            // showViewCommand or changeSceneCommand passes sceneDoubles as false, or the
            // registrations below follow its own.
            if (extra) extra(controllers, commands);
            if (!sceneDoubles) return;
            controllers.registerController("SceneController", [this] {
                sceneController = std::make_shared<SceneControllerDouble>();
                return sceneController;
            });
            register_(commands, "showViewCommand", [this](const engine::Value& args) {
                // Recorded before the controller is looked up, so a name without a controller
                // leaves its entry too.
                shownViews.push_back(args.get("controllerName").toText() + " on " + args.get("layerName").toText());
                // What the show-view command does: the controller's view, built, on its layer.
                auto controller = factory()->getControllerByName(args.get("controllerName").toText());
                if (!controller) return;
                // The view is asked for last, after init and the scene asset, since a controller
                // may build it in those steps.
                controller->init(args.get("viewData"));
                controller->setSceneAsset(nullptr);
                if (auto root = program->mainClass().gameManager()->gameView())
                    root->addViewToLayer(args.get("layerName").toText(), controller->currentView());
            });
            register_(commands, "changeSceneCommand", [this](const engine::Value& args) {
                scenes.push_back(args.get("sceneName").toText());
                // Announces the scene as ready at once, so that whatever waits for SCENE_INIT goes
                // on without a real scene.
                CustomEventDispatcher::instance().dispatchEventWith("SCENE_INIT", false, args.get("sceneName"));
            });
        };
        GameProgram::Config config;
        config.headless = true;
        config.width = 1024;
        config.height = 576;
        config.options = options;
        // Leaves the scripted client set above in use, so that requests wait for the test's
        // answers.
        config.installHttpClient = false;
        std::string error;
        program = GameProgram::create(config, &error);
        ASSERT_TRUE(program) << error;
        // Counting starts here: the listener is added only once the program exists, so steps
        // announced during its creation are not included.
        nextSteps = 0;
        CustomEventDispatcher::instance().addEventListener("NEXT_STEP", [this](engine::Event& event) {
            // A numeric payload counts as that many steps, anything else as one: events carrying 3
            // and no number make 4.
            nextSteps += event.data().isNumber() ? static_cast<int>(event.data().toNumber()) : 1;
        });
    }

    // The underscore is there because register is a reserved word in C++. An entry in doubles
    // appears only when the factory first makes the command. Each further creation replaces it, so
    // the entry holds just the executions of the latest instance.
    void register_(CommandFactory& commands, const std::string& name, std::function<void(const engine::Value&)> run) {
        commands.registerCommand(name, [this, name, run] {
            auto command = std::make_shared<RecordingCommand>(run);
            doubles[name] = command;
            return command;
        });
    }

    std::shared_ptr<ControllerFactory> factory() { return program->mainClass().gameManager()->controllerFactory(); }

    void frames(int count = 1) {
        // Simulated time, not waiting: frames(60) advances the program by about one second,
        // however long it takes to run.
        for (int i = 0; i < count; ++i) program->app().advanceFrame(1.0 / 60);
    }

    // The open request for the address, 0 when there is none.
    engine::HttpRequestId requestFor(const std::string& url) const {
        for (const auto& sent : http->requests()) {
            // Requests already answered are passed over, so a second request for the same address
            // can be answered in its turn; with several open, the first in the list is taken.
            if (sent.request.url == url && http->isOpen(sent.id)) return sent.id;
        }
        return 0;
    }
    void answer(const std::string& url, const std::string& body) {
        const auto id = requestFor(url);
        // ASSERT macros return without a value, so the helpers that use them must stay void.
        ASSERT_NE(id, 0u) << "no request for " << url;
        http->complete(id, engine::ScriptedHttpClient::Reply::ok(body));
        // One frame, so that work the reply left for the next frame is done before the test looks.
        frames();
    }
    void answerStrings() { answer(AppConstants::stringsFilePath, readRepositoryFile("content/strings/lang_en-US.json")); }
    void answerDescriptions() { answer(AppConstants::descriptionFilePath, readRepositoryFile("content/descriptions.json")); }
    // The master server's reply, then the chat login's end, once the login has been asked for.
    void releaseLogin() {
        // Set first, so that a login asked for later, even during the frame below, finishes by
        // itself.
        loginReleased = true;
        if (loginCallback.isFunction()) finishLogin();
        frames();
    }
    void finishLogin() {
        if (loginFinished) return;
        // Set before the event goes out, so that a listener that leads back here cannot finish the
        // login twice.
        loginFinished = true;
        // The reply goes out before the callback ends the login step, so its data has reached the
        // listeners by then.
        CustomEventDispatcher::instance().dispatchEventWith("DATA_LOADED", false,
                                                            engine::Value::object({{"login", "reply"}}));
        loginCallback.call({engine::Value("")});
    }
    void finishCommonAssets() {
        // Fails with a message where calling the empty function would throw.
        ASSERT_TRUE(commonAssetsDone) << "the common assets were not asked for";
        commonAssetsDone();
        frames();
    }

    // Made once for each fixture object and shared with the storage of each start(), which is why
    // stored data outlasts restart(). A test can also fill it before start().
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
    std::shared_ptr<engine::MemoryCredentialStore::Vault> vault = std::make_shared<engine::MemoryCredentialStore::Vault>();
    std::shared_ptr<engine::ScriptedHttpClient> http;
    std::unique_ptr<GameProgram> program;
    std::shared_ptr<SceneControllerDouble> sceneController;
    // By command name; see register_ for when an entry appears.
    std::map<std::string, std::shared_ptr<RecordingCommand>> doubles;
    std::vector<std::string> shownViews, scenes, failureBoxes;
    std::vector<engine::Value> appliedReplies;
    std::vector<bool> descriptionsLoadedAtApply;
    // Empty until the program asks for the common assets.
    std::function<void()> commonAssetsDone;
    engine::Value loginCallback;
    // loginReleased means the test allows the login to end, loginFinished that it has ended;
    // between the two the program may not have asked yet.
    bool loginReleased = false, loginFinished = false;
    int commonAssetLoads = 0, themesCreated = 0, nextSteps = 0;
};

}  // namespace vortalis::test
