#include "GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "StartupFixture.h"
#include "command/startup/InitResourceManagerCommand.h"
#include "command/startup/InitStringsCommand.h"
#include "config/HttpSettings.h"
#include "controller/mainMenu/MainMenuController.h"
#include "controller/preloader/MainLoaderController.h"
#include "manager/ChallengeManager.h"
#include "manager/TutorialManager.h"
#include "minigames/LayoutHelper.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "view/mainMenu/MainMenuView.h"
#include "engine/net/CurlHttpClient.h"
#include "server/RemotingManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedFrameServer.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/preloader/MainLoaderView.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "support/DescriptionTesting.h"
#include "support/ScreenAssets.h"
#include "engine/ui/console/DebugConsolePanel.h"
#include "engine/ui/overlay/NativeOverlay.h"

namespace vortalis::test {
namespace {

const std::vector<std::string> kAllSteps = {"initAssets", "checkInternetConnection", "preInit", "SHOW_FIRST_SCENE",
                                            "SHOW_SECOND_SCENE"};

class GameManagerStartup : public StartupFixture {
protected:
    std::shared_ptr<MainLoaderView> loaderView() {
        auto loader = std::dynamic_pointer_cast<MainLoaderController>(factory()->getControllerByName("MainLoaderController"));
        return loader ? loader->view() : nullptr;
    }
    // Every piece of pre-initialisation answers, in one order.
    void answerEverything() {
        frames(2);
        answerStrings();
        answerDescriptions();
        releaseLogin();
        finishCommonAssets();
        frames(2);
    }
    void returningPlayer() {
        // The tutorial flag as a previous run stored it.
        disk->files["Vrt_Account"] = R"({"TUTORIAL_SHOWN":true,"NEW_USER":"false"})";
    }
};

// S: the strings file arrives, D: the descriptions file, L: the login (the master server's reply
// and then the end of the chat login), C: the common assets finish loading.
TEST_F(GameManagerStartup, EveryCompletionOrderReachesTheMainMenuWithTheReplyAppliedOnceAfterTheDescriptions) {
    std::string order = "CDLS";
    do {
        SCOPED_TRACE(order);
        restart();
        returningPlayer();
        start();
        frames(2);
        EXPECT_EQ(program->mainClass().gameManager()->stepsRun(),
                  (std::vector<std::string>{"initAssets", "checkInternetConnection", "preInit"}));
        for (char piece : order) {
            EXPECT_TRUE(scenes.empty()) << "the main menu came before " << piece;
            if (piece == 'S') answerStrings();
            if (piece == 'D') answerDescriptions();
            if (piece == 'L') releaseLogin();
            if (piece == 'C') finishCommonAssets();
        }
        frames(2);
        EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenuScene"}));
        EXPECT_EQ(program->scenesShown(), (std::vector<std::string>{"mainMenuScene"}));
        EXPECT_EQ(program->mainClass().gameManager()->stepsRun(), kAllSteps);
        ASSERT_EQ(appliedReplies.size(), 1u);
        EXPECT_EQ(appliedReplies[0].get("login").toText(), "reply");
        EXPECT_TRUE(descriptionsLoadedAtApply[0]);
        EXPECT_EQ(commonAssetLoads, 1);
        EXPECT_EQ(themesCreated, 1);
        EXPECT_EQ(shownViews, (std::vector<std::string>{"MainLoaderController on toastLayer"}));
        EXPECT_EQ(Text::byKey("BUTTON-OK").find("KEY#"), std::string::npos);
        // The loader bar saw every step once it was shown: pre-initialisation's four, then one
        // for the first scene and one for the second.
        EXPECT_EQ(nextSteps, 6);
        auto loader = loaderView();
        ASSERT_TRUE(loader);
        EXPECT_EQ(loader->steps(), 6);
        EXPECT_EQ(loader->stepsDone(), 6);
        EXPECT_TRUE(failureBoxes.empty());
        program.reset();
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(GameManagerStartup, AFirstRunGoesToTheTutorialWithTheFlagStoredBeforeTheBattle) {
    bool flagStoredWhenTheBattleStarts = false;
    start([&](ControllerFactory&, CommandFactory& commands) {
        register_(commands, "TUTORIAL_COMMAND", [&](const engine::Value&) {
            // The battle itself starts from later events; by then the flag is on disk.
            program->app().juggler()->delayCall(
                [&] { flagStoredWhenTheBattleStarts = disk->files["Vrt_Account"].find("\"TUTORIAL_SHOWN\":true") != std::string::npos; },
                0);
        });
    });
    answerEverything();
    ASSERT_TRUE(doubles.count("TUTORIAL_COMMAND"));
    ASSERT_EQ(doubles["TUTORIAL_COMMAND"]->executions.size(), 1u);
    EXPECT_EQ(doubles["TUTORIAL_COMMAND"]->executions[0].get("tutorialLevelId").toText(), "level-tutorial-07");
    EXPECT_TRUE(flagStoredWhenTheBattleStarts);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(shownViews, (std::vector<std::string>{"MainLoaderController on toastLayer",
                                                    "PreloaderController on preloaderLayer"}));
    EXPECT_EQ(nextSteps, 4 + 1 + 3);

    // The next start is a returning one: straight to the main menu.
    restart();
    start([&](ControllerFactory&, CommandFactory& commands) { register_(commands, "TUTORIAL_COMMAND", {}); });
    answerEverything();
    EXPECT_FALSE(doubles.count("TUTORIAL_COMMAND") && !doubles["TUTORIAL_COMMAND"]->executions.empty());
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenuScene"}));
}

TEST_F(GameManagerStartup, TheFirstSceneRestoresTheTutorialProgressSavedOnTheDevice) {
    TutorialManager::resetInstance();
    disk->files["Vrt_Account"] =
        R"({"TUTORIAL_SHOWN":true,"NEW_USER":"false","ACCUONT_DATA":{"tutorial":{"currentLevelIndex":3,"skip":false}}})";
    start();
    answerEverything();
    EXPECT_EQ(TutorialManager::instance().getCurrentLevelId(), "level-tutorial-03");
    TutorialManager::resetInstance();
}

TEST_F(GameManagerStartup, NoStepRunsTwiceAndABadActionEndsOnlyItsOwnEvent) {
    LogCapture log;
    returningPlayer();
    start();
    frames(2);
    auto& bus = CustomEventDispatcher::instance();
    // A network change, and a direct request of the step, while pre-initialisation runs.
    bus.dispatchEventWith("checkInternetConnection");
    bus.dispatchEventWith("updateGameManager", false,
                          engine::Value::object({{"actionName", "updateInitSteps"}, {"stepName", "preInit"}}));
    answerStrings();
    answerDescriptions();
    releaseLogin();
    finishCommonAssets();
    frames(2);
    std::size_t stringsRequests = 0;
    for (const auto& sent : http->requests()) stringsRequests += sent.request.url == AppConstants::stringsFilePath;
    EXPECT_EQ(stringsRequests, 1u);
    EXPECT_EQ(doubles["initRemotingManagerCommand"]->executions.size(), 1u);

    // A later "proceedToMainScene" asks for nothing more.
    bus.dispatchEventWith("updateGameManager", false, engine::Value::object({{"actionName", "proceedToMainScene"}}));
    EXPECT_EQ(scenes, (std::vector<std::string>{"mainMenuScene"}));

    // An action nobody knows is an error of that event only: the frame loop goes on.
    program->app().addEventListener(engine::App::ENTER_FRAME, [fired = false]() mutable {
        if (fired) return;
        fired = true;
        CustomEventDispatcher::instance().dispatchEventWith("updateGameManager", false,
                                                            engine::Value::object({{"actionName", "promote"}}));
    });
    int later = 0;
    program->app().juggler()->delayCall([&] { ++later; }, 0.05);
    frames(6);
    EXPECT_EQ(later, 1);
    const auto& lines = log.output();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Occur uncaught error: std::logic_error / Invalid action."),
              lines.end());
}

// The start-up gives the player cache its link to the master server: once a login reply is
// applied, a change the player makes (the music turned down in the settings, which save as they
// close) reaches the master; a save before any reply stays on the device.
TEST_F(GameManagerStartup, ThePlayerStateReachesTheMasterServerThroughTheLinkTheStartUpGivesTheCache) {
    RemotingManager::resetInstance();
    returningPlayer();
    start();
    answerEverything();
    ScriptedFrameServer master;
    ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", master.port()));
    auto& cache = AccountCache::instance();
    cache.musicTransform()->volume = 0.5;
    cache.forceFlushData();
    cache.onLoginReplyApplied();
    cache.musicTransform()->volume = 0.25;
    cache.forceFlushData();
    const bool sent = pumpUntil([&] { return master.countOf("SetUserState") > 0; }, [&] { frames(); RemotingManager::instance().poll(); }, {&master}, 10);
    pumpUntil([] { return false; }, [&] { frames(); RemotingManager::instance().poll(); }, {&master}, 0.1);
    RemotingManager::resetInstance();
    ASSERT_TRUE(sent);
    EXPECT_EQ(master.countOf("SetUserState"), 1u);
    EXPECT_EQ(master.first("SetUserState")->args.get("state").get("volume").get("music").toNumber(), 0.25);
    EXPECT_NE(disk->files["Vrt_Account"].find(R"("music":0.25)"), std::string::npos) << "and kept on the device";
}

// With the game's own scene controller, scene commands and main menu: the menu screen is shown in
// its layer, the presence becomes "inMenu" and the first-load screen, its bar full, goes.
TEST_F(GameManagerStartup, TheGamesOwnScenesBringUpTheMainMenuScene) {
    returningPlayer();
    start({}, false);
    answerEverything();
    EXPECT_EQ(program->scenesShown(), (std::vector<std::string>{"mainMenuScene"}));
    auto root = program->mainClass().gameManager()->gameView();
    ASSERT_TRUE(root);
    auto menuLayer = root->getLayerByName("mainMenuLayer");
    ASSERT_TRUE(menuLayer);
    EXPECT_EQ(menuLayer->numChildren(), 1u);
    auto menu = std::dynamic_pointer_cast<MainMenuController>(factory()->getControllerByName("MainMenuController"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuLayer->getChildAt(0).get(), static_cast<engine::DisplayObject*>(menu->currentView().get()));
    // The bar was full when the menu came; the menu then takes the first-load screen down.
    EXPECT_EQ(nextSteps, 6);
    EXPECT_EQ(ChallengeManager::status, "inMenu");
    frames(150);
    EXPECT_EQ(root->getLayerByName("toastLayer")->numChildren(), 0u);
}

// The screens lay out on the window's real shape: the layout helper reads the program's own
// stage, and every resize recomputes its aspect before the views hear "resize", so the main
// menu built again at 4:3 fills the taller screen and keeps its logo at full size.
TEST_F(GameManagerStartup, TheLayoutFollowsTheWindowShapeThroughEveryResize) {
    returningPlayer();
    // This start-up loads no layouts of its own: the game's are loaded as its assets would be.
    ASSERT_EQ(test::loadScreenAssets(), "");
    auto& assets = GameAssetManager::instance();
    assets.setAssetManager(std::string(MainMenuView::SCENE_GROUP), assets.assetManager(GameAssetManager::COMMON));
    start({}, false);
    answerEverything();
    const auto& stage = program->app().stage();
    EXPECT_EQ(LayoutHelper::stage(), stage.get());
    auto menu = std::dynamic_pointer_cast<MainMenuController>(factory()->getControllerByName("MainMenuController"));
    ASSERT_TRUE(menu);
    struct Case {
        double width, height;  // window pixels
        std::string_view aspect;
        int stageHeight;
        bool logoShrunk;  // the wide screens' smaller logo
    };
    const Case cases[] = {
        {1024, 768, LayoutHelper::RATIO_4_3, 768, false},
        {1280, 720, LayoutHelper::RATIO_16_9, 576, true},
        // Between the two: laid out as neither, the logo shrunk by how wide it is.
        {1200, 800, LayoutHelper::RATIO_OTHER, 682, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        stage->resize(c.width, c.height);
        frames(2);
        EXPECT_EQ(LayoutHelper::getAspectRatio(), c.aspect);
        EXPECT_EQ(LayoutHelper::getStageHeight(), c.stageHeight);
        auto view = std::dynamic_pointer_cast<MainMenuView>(menu->currentView());
        ASSERT_TRUE(view && view->tree() && view->logo());
        EXPECT_EQ(view->tree()->height(), c.stageHeight);
        EXPECT_EQ(view->logo()->scaleX() < 0.999, c.logoShrunk);
    }
    program.reset();
    EXPECT_EQ(LayoutHelper::stage(), nullptr) << "no stage outlives its program here";
}

// The network popup's only button waits for the network; it closes itself once the device has
// one again, by a check on the program's own root clock.
TEST_F(GameManagerStartup, TheNetworkPopupOverTheMenuClosesItselfOnceTheNetworkIsBack) {
    returningPlayer();
    start({}, false);
    answerEverything();
    std::string network = "none";
    InternetConnectionPopup::setNetworkTypeSource([&network] { return network; });
    // Made directly: this start-up loads no layouts, and the popup works without its skin.
    auto popup = BasePopup::create<InternetConnectionPopup>(
        test::describe(R"({"typeId": "popup-internetConnection", "behavior_list": {"Popup": {
            "popupType": "internetConnection", "okBtnText": "INTERNET-CONNECTION-POPUP-WAITING"}}})")
            ->popupBehavior(),
        engine::Value::object());
    ASSERT_TRUE(popup);
    PopUpManager::addPopUp(popup);
    frames(150);
    EXPECT_TRUE(PopUpManager::isPopUp(popup.get())) << "no network yet";
    network = "wifi";
    frames(90);
    EXPECT_FALSE(PopUpManager::isPopUp(popup.get())) << "closed once the network is back";
    InternetConnectionPopup::setNetworkTypeSource({});
}

struct DataFailureCase {
    const char* name;
    bool strings;  // which file fails
    engine::ScriptedHttpClient::Reply reply;
    const char* box;
};

TEST_F(GameManagerStartup, ADataFileThatFailsOrDoesNotParseShowsTheFailureBox) {
    using Reply = engine::ScriptedHttpClient::Reply;
    const std::string strings = "Ooops! We have a problem with Language file download.";
    const std::string descriptions = "Ooops! We have a problem with Descriptions file download.";
    const DataFailureCase cases[] = {
        {"strings download error", true, Reply::networkFailure("connection refused"), strings.c_str()},
        {"strings file that is no JSON", true, Reply::ok("<html>maintenance</html>"), strings.c_str()},
        {"empty descriptions", false, Reply::ok(""), descriptions.c_str()},
        {"descriptions cut short", false, Reply::ok(readRepositoryFile("content/descriptions.json").substr(0, 4000)),
         descriptions.c_str()},
        {"descriptions server error", false, Reply::withStatus(503, "busy"), descriptions.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        returningPlayer();
        start();
        frames(2);
        if (c.strings) {
            answerDescriptions();
        } else {
            answerStrings();
        }
        const auto url = c.strings ? AppConstants::stringsFilePath : AppConstants::descriptionFilePath;
        http->complete(requestFor(url), c.reply);
        releaseLogin();
        finishCommonAssets();
        frames(3);
        EXPECT_EQ(failureBoxes, (std::vector<std::string>{c.box}));
        EXPECT_TRUE(scenes.empty());
        program.reset();
    }
}

// A server that takes the connection and never answers: the stall limit ends the download and
// the start-up shows its failure box, instead of waiting behind the loader for ever.
TEST_F(GameManagerStartup, AServerThatNeverAnswersShowsTheFailureBoxWithinTheTimeout) {
    LoopbackHttpServer server;
    server.route("/vrt-dev/data/descriptions.json.gz", LoopbackHttpServer::Route::stalled());
    server.route("/vrt-dev/data/lang_en-US.json.gz", LoopbackHttpServer::Route::stalled());
    returningPlayer();
    start();
    AppSettings::setOverride(AppSettings::ENVIRONMENT, "dev");
    AppSettings::setOverride(AppSettings::DEV_WEB_HOST, "127.0.0.1:" + std::to_string(server.port()));
    AppSettings::setOverride(AppSettings::HTTP_STALL_TIMEOUT_MS, "400");
    AppConstants::setupConstants("app:/");
    engine::Http::setClient(std::make_shared<engine::CurlHttpClient>(".", HttpSettings::limits()));

    const auto begin = std::chrono::steady_clock::now();
    const bool shown = server.runUntil([this] { frames(); }, [this] { return failureBoxes.size() == 2; }, 5000);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    EXPECT_TRUE(shown);
    EXPECT_LT(waited.count(), 3000);
    EXPECT_EQ(server.received().size(), 2u);
    std::sort(failureBoxes.begin(), failureBoxes.end());
    EXPECT_EQ(failureBoxes, (std::vector<std::string>{"Ooops! We have a problem with Descriptions file download.",
                                                      "Ooops! We have a problem with Language file download."}));
    EXPECT_TRUE(scenes.empty());
}


TEST_F(GameManagerStartup, TheGameSetsUpItsConsoleOnTheNativeLayerAndItsKeyOpensIt) {
    returningPlayer();
    start();
    frames(2);
    const auto& panel = engine::DebugConsolePanel::instance();
    ASSERT_TRUE(panel->isStarted());
    EXPECT_EQ(panel->view()->parent(), engine::NativeOverlay::instance().nativeStage().get());
    EXPECT_FALSE(panel->visible());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKQUOTE;
    program->app().handleEvent(key);
    EXPECT_TRUE(panel->visible());
    panel->submit("vexor");
    EXPECT_TRUE(panel->hasSlashCommand("setRes"));
}

}  // namespace
}  // namespace vortalis::test
