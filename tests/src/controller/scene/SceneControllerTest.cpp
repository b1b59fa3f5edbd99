/*
 * Sends scene changes over the bus and checks what the scene controller does by the order of lines
 * in a shared journal. Scene groups load at once unless a test names them in slowGroups; then the
 * scene waits until finish() completes them by hand. The clocks are moved by step(), so delays,
 * fades and shown times can be checked against exact numbers. mark() empties the journal, so a
 * check after it sees just what the following calls caused.
 */
#include "controller/scene/SceneController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/SceneFlowFixture.h"
#include "engine/display/Mesh.h"
#include "utils/sounds/ISoundAssetSource.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The preparation theme is taken from the loaded menu group.
class LoadedThemes : public ISoundAssetSource {
public:
    // Serves a single id in a single group and returns nullptr for the rest. The menu theme is not
    // among them: the music test sees that one arrive as a "stream" line in the journal.
    std::shared_ptr<engine::SoundData> getSound(std::string_view id, std::string_view group) const override {
        if (group == "mainMenuScene" && id == "VRT-music-03") return engine::SoundData::silence(600000);
        return nullptr;
    }
};

class SceneControllerTest : public test::SceneFlowFixture {
protected:
    // Goes through the bus instead of calling the controller directly, so the command's routing is
    // tested as well.
    void change(std::string_view scene, engine::Value data = {}) { bus().executeChangeSceneCommand(scene, data); }

    // One frame of the program: the clocks move and the sound manager samples its fades.
    void frame(double seconds) {
        // The clocks must move first, because the sound manager then samples its fades at the new
        // time. frame(0) takes a sample without moving time, which gives a fade its starting point
        // right after a scene change.
        step(seconds);
        SoundManager::instance().advanceFrame();
    }

    // The journal from here on.
    void mark() { journal->clear(); }
};

}  // namespace

TEST_F(SceneControllerTest, AChangeWithEverythingLoadedRemovesThePreviousSceneAndInitialisesTheNewOneInsideTheCall) {
    // A scene must already be up, or there would be no previous controller to clean. No group is
    // slow, so the change below is complete when the command returns and no step() is needed
    // before the checks.
    change("startScene");
    ASSERT_EQ(scenes->currentSceneId(), "startScene");
    mark();

    change("playScene", engine::Value::object({{"tab", 2}}));

    EXPECT_THAT(journalOf({"startSceneController", "playViewController", "SCENE_INIT"}),
                ElementsAre("startSceneController clean", "playViewController new", "playViewController init",
                                      "playViewController setSceneAsset", "SCENE_INIT playScene",
                                      "playViewController transitionComplete"));
    EXPECT_EQ(scenes->currentSceneId(), "playScene");
    EXPECT_TRUE(layerHolds("mainMenuLayer", viewOf("playViewController")));
    // The scene's controller gets its caller's keys; the bus's routing keys name the init command.
    auto play = std::dynamic_pointer_cast<test::RecordingController>(controllers->getControllerByName("playViewController"));
    EXPECT_EQ(play->lastInitData.get("tab").toInt32(), 2);
    EXPECT_EQ(play->lastInitData.get("controllerName").toText(), "playViewController");
}

TEST_F(SceneControllerTest, TheRecordedSideBarComesUpJustBeforeTheNextMainSceneAndIsThenForgotten) {
    change("mainMenuScene");
    mark();

    // This command only stores the overlay's name. The next main scene change that is shown uses
    // it up, which is why the id is empty again after shopView.
    bus().executeChangeOverlaySceneCommand("mainHudScene", engine::Value::object({{"overlayScene", true}}));
    EXPECT_THAT(*journal, IsEmpty()) << "recording the overlay shows nothing yet";
    EXPECT_EQ(scenes->currentOverlaySceneId(), "mainHudScene");

    change("shopView");
    // The filter also names "MainHudController transitionComplete", which is missing from the
    // expected lines on purpose: the side bar gets no such call here, and one would make the
    // comparison fail.
    EXPECT_THAT(journalOf({"initMainHudCommand", "MainHudController init", "SCENE_INIT", "shopViewController init",
                           "shopViewController transitionComplete", "MainHudController transitionComplete",
                           "MainMenuController clean"}),
                ElementsAre("MainMenuController clean", "initMainHudCommand", "MainHudController init",
                            "SCENE_INIT mainHudScene", "shopViewController init", "SCENE_INIT shopView",
                            "shopViewController transitionComplete"));
    EXPECT_TRUE(scenes->currentOverlaySceneId().empty());
    EXPECT_TRUE(layerHolds("hudLayer", viewOf("MainHudController")));

    // The next main scene comes without a side bar of its own.
    mark();
    change("questLog");
    EXPECT_THAT(journalOf({"initMainHudCommand", "SCENE_INIT"}), ElementsAre("SCENE_INIT questLog"));
}

TEST_F(SceneControllerTest, AChangeDuringLoadingReplacesTheWaitingSceneAndOnlyTheNewestIsInitialisedOnce) {
    change("mainMenuScene");
    // Set after the first change, so mainMenuScene comes up at once and the changes that follow
    // have to wait.
    assets->slowGroups = {"battleScene", "heroSpineScene", "mainMenuScene"};
    bus().executeChangeOverlaySceneCommand("mainHudScene", engine::Value::object({{"overlayScene", true}}));
    mark();

    change("battleScene", engine::Value::object({{"gameConfig", engine::Value::object()}}));
    EXPECT_EQ(scenes->mainSceneInQueue(), "battleScene");
    EXPECT_THAT(journalOf({"SCENE_INIT", "initBattleSceneCommand"}), IsEmpty());

    step(4);
    change("mainMenuScene");
    EXPECT_EQ(scenes->mainSceneInQueue(), "mainMenuScene");
    // The waiting battle never had a controller made; nothing was shown, nothing initialised.
    EXPECT_THAT(journalOf({"BattleSceneController", "SCENE_INIT"}), IsEmpty());

    // These groups belong to the battle that has been replaced. Their completion must not bring
    // the battle up, nor the menu, which waits for a group of its own.
    assets->finish("battleScene");
    assets->finish("heroSpineScene");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty()) << "the menu's own group is still loading";

    assets->finish("mainMenuScene");
    EXPECT_THAT(journalOf({"SCENE_INIT", "initBattleSceneCommand", "MainMenuController transitionComplete",
                           "MainHudController init"}),
                ElementsAre("MainHudController init", "SCENE_INIT mainHudScene", "SCENE_INIT mainMenuScene",
                            "MainMenuController transitionComplete"))
        << "the overlay recorded before stays for whichever main scene comes next";
    EXPECT_TRUE(scenes->mainSceneInQueue().empty());

    // A later completion of a group does not bring anything up again.
    mark();
    // Puts the group back among the loading ones by hand, so that finish() has something to
    // complete while no scene is waiting.
    assets->loading.insert("mainMenuScene");
    assets->finish("mainMenuScene");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty());
}

TEST_F(SceneControllerTest, RemovedScenesReportHowLongTheyWereShown) {
    std::vector<std::string> reports;
    scenes->setAnalytics([&](std::string_view name, const engine::Value& parameters, double value) {
        // Each report becomes one line: event name, scene left, scene that follows, and time.
        // Turning the number into a Value first prints 3 as "3", where std::to_string would print
        // "3.000000".
        reports.push_back(std::string(name) + " " + parameters.get("scene").toText() + " " +
                          parameters.get("newscene").toText() + " " + engine::Value(value).toText());
    });
    assets->slowGroups = {"battleScene"};
    change("mainMenuScene");
    step(3.7);
    change("battleScene");  // waits for its group
    step(5);
    change("playScene");  // the waiting battle was never shown
    bus().executeRemoveSceneCommand("playScene");

    // Times are cut to whole seconds, so 3.7 is reported as 3. The battle waited through the 5
    // second step but was never on screen, so it reports 0. playScene is removed with no
    // successor, which makes its newscene undefined, and no time passes while it is up.
    EXPECT_THAT(reports, ElementsAre("changescreen mainMenuScene battleScene 3", "changescreen battleScene playScene 0",
                                     "changescreen playScene undefined 0"));
    EXPECT_NE(std::find(logLines.begin(), logLines.end(), "Scene: mainMenuScene, time: 3s"), logLines.end());
}

TEST_F(SceneControllerTest, ScenesWithoutAPreloadRowAreAcceptedAndNeverShown) {
    change("mainMenuScene");
    mark();
    // Each of these becomes the current scene id although nothing is shown for it. The first
    // change already cleans the menu, so the later two find nothing to remove and a single clean
    // line is expected for all three.
    for (std::string_view scene : {"helpScene", "mainHudScene", "noSuchScene"}) {
        SCOPED_TRACE(scene);
        change(scene);
        EXPECT_EQ(scenes->currentSceneId(), scene);
    }
    EXPECT_THAT(journalOf({"SCENE_INIT", "initMainHudCommand"}), IsEmpty());
    EXPECT_THAT(journalOf({"MainMenuController clean", "MainHudController"}), ElementsAre("MainMenuController clean"));
}

TEST_F(SceneControllerTest, AWaitingSceneReplacedByOneThatIsNeverShownStaysDown) {
    assets->slowGroups = {"mainMenuScene"};
    change("shopView");
    change("helpScene");
    // shopView was waiting for this group. By now helpScene has taken its place, so the completion
    // must neither show shopView nor fall back to the menu, and the layer stays empty.
    assets->finish("mainMenuScene");
    EXPECT_THAT(journalOf({"SCENE_INIT", "shopViewController init", "MainMenuController"}), IsEmpty());
    EXPECT_EQ(scenes->currentSceneId(), "helpScene");
    EXPECT_EQ(gameView->getLayerByName("mainMenuLayer")->numChildren(), 0);

    // The common group's end is still announced when no scene waits for it.
    assets->slowGroups.clear();
    assets->loading.insert("common");
    // helpScene replaces questLog at once, which leaves no scene waiting when "common" finishes.
    // SCENE_INIT then carries the name of the group instead of a scene's.
    scenes->changeScene("questLog");
    scenes->changeScene("helpScene");
    mark();
    assets->finish("common");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT common"));
}

TEST_F(SceneControllerTest, APreparationSceneShowsTheSpinningLoaderWhileItsGroupsLoad) {
    assets->slowGroups = {"mainMenuScene"};
    change("preparationScene");
    // The image object may exist without being shown. Having a parent is what counts as visible,
    // so both checks test the pointer first and the parent second.
    EXPECT_TRUE(gameView->loaderImage() && gameView->loaderImage()->parent()) << "the loader spins while loading";
    assets->finish("mainMenuScene");
    EXPECT_FALSE(gameView->loaderImage() && gameView->loaderImage()->parent());
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT preparationScene"));
}

TEST_F(SceneControllerTest, ABattleLoadsItsGroupsAndOnlyTheOptionalAssetsItsGameNeeds) {
    assets->journalLoads = true;
    // Both sources build their ids from the configuration's hero, so "Ki" gives Ki-spell and
    // GemSwap from the first, and Ki-texture and Ki-json from the second. The first list must end
    // up with battleScene and the second with heroSpineScene.
    scenes->setBattleAssetSources(
        [](const engine::Value& config) {
            return std::vector<std::string>{config.get("hero").toText() + "-spell", "GemSwap"};
        },
        [](const engine::Value& config) {
            return std::vector<std::string>{config.get("hero").toText() + "-texture", config.get("hero").toText() + "-json"};
        });
    change("battleScene", engine::Value::object({{"gameConfig", engine::Value::object({{"hero", "Ki"}})}}));
    EXPECT_THAT(journalOf({"main", "optional"}),
                ElementsAre("main battleScene", "main common", "optional battleScene [Ki-spell,GemSwap]",
                            "optional heroSpineScene [Ki-texture,Ki-json]"));

    // Without a game configuration a battle loads no optional assets of its own.
    mark();
    // The two sources are still installed and would return two ids each whatever the hero is, so
    // the empty brackets show that their lists were not used.
    change("battleScene");
    EXPECT_THAT(journalOf({"optional"}), ElementsAre("optional battleScene []", "optional heroSpineScene []"));

    mark();
    // A menu screen's optional lines carry no id list, and "common" appears with its optional
    // assets but without a "main common" line, unlike in the battle above.
    change("shopView");
    EXPECT_THAT(journalOf({"main", "optional"}),
                ElementsAre("main mainMenuScene", "optional mainMenuScene", "optional common"));
}

// Which scenes release the battle's groups on the phone edition, and where.
struct ReleaseCase {
    const char* name;
    // Written to AppConstants::platform before the case's scenes run.
    const char* platform;
    std::vector<std::string> scenes;  // shown one after another
    // The complete filtered journal of the case, in order, so a missing dispose line and an extra
    // one both fail.
    std::vector<std::string> expected;
};

TEST_F(SceneControllerTest, OnThePhoneTheBattleGroupsGoOnceNoBattleOrResultNeedsThem) {
    // In the first case the dispose lines must come before "main battleScene": the other way
    // round, the controller would throw away the groups it had just requested. A change from
    // battle to result has no dispose lines, and the release follows when the result is left for
    // the menu.
    const ReleaseCase cases[] = {
        {"preparation to battle empties them before the battle's loads start", "mobile",
         {"preparationScene", "battleScene"},
         {"PreparationController clean", "dispose battleScene", "dispose heroSpineScene", "main battleScene"}},
        {"battle to result keeps them", "mobile", {"battleScene", "battleResultScene"},
         {"main battleScene", "BattleSceneController clean"}},
        {"leaving the result shows the cover first", "mobile", {"battleResultScene", "mainMenuScene"},
         {"battleResultSceneController clean", "PreloaderController new", "dispose battleScene",
          "dispose heroSpineScene"}},
        {"battle to menu empties them", "mobile", {"battleScene", "mainMenuScene"},
         {"main battleScene", "BattleSceneController clean", "dispose battleScene", "dispose heroSpineScene"}},
        {"other editions keep them", "standalone", {"preparationScene", "battleScene", "battleResultScene", "playScene"},
         {"PreparationController clean", "main battleScene", "BattleSceneController clean",
          "battleResultSceneController clean"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppConstants::platform = c.platform;
        // Returns to a common starting scene, so a case does not depend on where the one before it
        // ended. Removing the PreloaderController lets a later use make it again and write the
        // "new" line that one case expects. mark() comes last, so none of this preparation is in
        // the compared lines.
        change("startScene");
        controllers->cleanControllerByName("PreloaderController");
        assets->journalLoads = true;
        mark();
        for (const auto& scene : c.scenes) change(scene);
        EXPECT_EQ(journalOf({"dispose", "main battleScene", "PreloaderController new", "PreparationController clean",
                             "BattleSceneController clean", "battleResultSceneController clean"}),
                  c.expected);
        // The journal shows that the cover's controller was made; this also checks that its view
        // sits on the preloader layer.
        if (std::find(c.expected.begin(), c.expected.end(), "PreloaderController new") != c.expected.end()) {
            EXPECT_TRUE(layerHolds("preloaderLayer", viewOf("PreloaderController")));
        }
        assets->journalLoads = false;
    }
}

TEST_F(SceneControllerTest, MusicThemesSwitchWithoutRestartingOneThatPlays) {
    SoundManager::instance().setAssetSource(std::make_shared<LoadedThemes>());
    auto& sounds = SoundManager::instance();
    AccountCache::instance().musicTransform()->volume = 0.5;

    change("mainMenuScene");
    ASSERT_TRUE(sounds.isPlaying("VRT-music-02"));
    // The sound object is kept so that later checks can tell this very sound from a restarted one
    // with the same name.
    auto menuTheme = sounds.getSoundsByName("VRT-music-02").front();
    EXPECT_EQ(menuTheme->group(), "music");
    // The first sample fixes the start of the fade. Half a second later the one second fade is
    // halfway to the player's volume of 0.5, hence 0.25.
    frame(0);
    frame(0.5);
    EXPECT_NEAR(menuTheme->volume(), 0.25, 0.01) << "fades in over a second to the player's music volume";

    for (std::string_view scene : {"playScene", "shopView", "mainMenuScene", "questLog"}) {
        SCOPED_TRACE(scene);
        change(scene);
        EXPECT_EQ(sounds.getSoundsByName("VRT-music-02").front(), menuTheme);
        EXPECT_TRUE(sounds.isPlaying("VRT-music-02"));
    }
    EXPECT_THAT(journalOf({"stream"}), ElementsAre("stream assets/mainMenu/VRT-music-02.mp3"))
        << "opened once: never restarted";

    // Lets the fade-in finish, so the fade-out starts from the full 0.5 and again reads 0.25 at
    // its halfway point.
    frame(1);
    change("preparationScene");
    EXPECT_TRUE(sounds.isPlaying("VRT-music-03"));
    frame(0);
    frame(0.5);
    EXPECT_NEAR(menuTheme->volume(), 0.25, 0.01) << "the menu theme fades out over a second";
    // Together with the 0.5 before it this makes 1.1 seconds, past the end of the fade, when the
    // theme must have stopped and not merely be silent.
    frame(0.6);
    EXPECT_FALSE(sounds.isPlaying("VRT-music-02"));

    // The battle plays neither theme: the preparation theme fades out and nothing takes its place
    // until the result scene starts it again.
    change("battleScene");
    frame(0);
    frame(1.1);
    EXPECT_FALSE(sounds.isPlaying("VRT-music-03"));
    EXPECT_FALSE(sounds.isPlaying("VRT-music-02"));

    change("battleResultScene");
    EXPECT_TRUE(sounds.isPlaying("VRT-music-03"));
    EXPECT_FALSE(sounds.isPlaying("VRT-music-02"));
}

TEST_F(SceneControllerTest, TheScreenLockCountsAndIsNotClamped) {
    struct Step {
        const char* request;
        bool touchable;
        int counter;
    };
    // Touch is off while the counter is above zero. The fifth step unlocks once too often and
    // leaves -1, so the next lock only gets back to 0 and the screen stays touchable; one more
    // lock is needed to block it.
    const Step steps[] = {
        {"lock", false, 1}, {"lock", false, 2}, {"unlock", false, 1}, {"unlock", true, 0},
        {"unlock", true, -1}, {"lock", true, 0}, {"lock", false, 1},
    };
    for (const auto& s : steps) {
        if (std::string_view(s.request) == "lock") bus().lockScreen();
        else bus().unlockScreen();
        EXPECT_EQ(gameView->touchable(), s.touchable) << s.request << " to " << s.counter;
        EXPECT_EQ(scenes->screenLock(), s.counter);
    }
}

TEST_F(SceneControllerTest, TheHoldKeepsALoadedSceneWaitingForItsSignalOrDelay) {
    change("startScene");

    // Delay alone: the scene comes up when the delay has passed on the menu clock.
    mark();
    // The arguments are the delay in seconds, whether the continue signal is waited for, and
    // whether either of the two is enough. The hold is set before the change it applies to.
    scenes->waitForOnPreloader(2, false, false);
    change("playScene");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty());
    // 1.9 seconds falls short of the delay of 2, and the next 0.2 makes 2.1, so the scene must
    // appear between these two steps.
    step(1.9);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty());
    step(0.2);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT playScene"));

    // Signal and delay both required.
    mark();
    scenes->waitForOnPreloader(1, true, false);
    change("shopView");
    // The one second delay is over by now, yet the scene still waits for the signal. The signal
    // then brings it up within the dispatch, with no further step.
    step(1.5);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty());
    bus().dispatchEventWith(SceneController::PRELOADER_CONTINUE_TRIGGERED);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT shopView"));

    // Either one: the signal before the delay is enough, and the delay's call then does nothing.
    mark();
    scenes->waitForOnPreloader(5, true, true);
    change("questLog");
    EXPECT_THAT(journalOf({"SCENE_INIT"}), IsEmpty());
    bus().dispatchEventWith(SceneController::PRELOADER_CONTINUE_TRIGGERED);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT questLog"));
    // Passes the 5 second delay that was still running when the signal came. The journal has not
    // been cleared since, so a second start of the scene would show up as a second line.
    step(6);
    EXPECT_THAT(journalOf({"SCENE_INIT"}), ElementsAre("SCENE_INIT questLog"));
    EXPECT_FALSE(scenes->waitForPreloaderContinue());
    EXPECT_FALSE(scenes->waitForPreloaderDelay());
}

TEST_F(SceneControllerTest, InitNeedsTheRootViewAndAnnouncesItsCompletion) {
    std::vector<std::string> events;
    // Added before init() runs, because the event is sent during that call and a later listener
    // would miss it.
    bus().addEventListener(SceneController::INIT_COMPLETE, [&] { events.push_back("initComplete"); });
    auto fresh = std::make_shared<SceneController>();
    fresh->init(engine::Value::object({{"gameView", engine::Value::native(gameView)}, {"preloadTables", 1}}));
    EXPECT_EQ(fresh->gameView(), gameView);
    EXPECT_EQ(fresh->currentView(), gameView->mainLayer());
    EXPECT_THAT(events, ElementsAre("initComplete"));

    // Without a root view it says so; adding views then does nothing rather than crash.
    auto blind = std::make_shared<SceneController>();
    blind->init();
    blind->addViewToLayer("mainMenuLayer", std::make_shared<BaseView>());
    // The counter moves even though there is no view whose touch could be switched off.
    blind->lockScreen();
    EXPECT_EQ(blind->screenLock(), 1);
    // Counts the log lines that begin with the prefix. The log covers the whole test, so the
    // controller that did get a root view must not have added any.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("ERROR: SceneController") == 0; }),
              2);
}

TEST_F(SceneControllerTest, ControllerNamesOfScenes) {
    // The names follow no single pattern: questLog gives QuestSceneController, while helpScene has
    // a controller name although it is never shown. "common" and "heroSpineScene" are asset groups
    // without a controller, and they give an empty name just as an empty scene name does.
    const std::pair<const char*, const char*> cases[] = {
        {"startScene", "startSceneController"},   {"mainMenuScene", "MainMenuController"},
        {"questLog", "QuestSceneController"},     {"iapScene", "IAP_VIEW_CONTROLLER"},
        {"battleScene", "BattleSceneController"}, {"mainHudScene", "MainHudController"},
        {"helpScene", "helpSceneController"},     {"common", ""},
        {"heroSpineScene", ""},                   {"", ""},
    };
    for (const auto& [scene, controller] : cases) {
        EXPECT_EQ(SceneController::getControllerNameBySceneName(scene), controller) << scene;
    }
}
