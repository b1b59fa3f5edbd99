/*
 * Checks two commands by the order of what they put on the event bus. A recorder turns bus
 * requests into lines of a journal, and the recording controllers and the theme callback write to
 * the same journal, so one list shows how requests, clean-ups and callbacks interleave. Nothing
 * here carries out the recorded scene changes, which is why the HD tests announce the start scene
 * themselves. Time is moved by hand through a juggler, while loads progress by pumping the asset
 * fixture.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/PromoteCommand.h"
#include "command/SwitchToHDCommand.h"
#include "controller/ControllerFactory.h"
#include "engine/animation/Juggler.h"
#include "events/CustomEventDispatcher.h"
#include "support/AssetTesting.h"
#include "support/SceneFlowFixture.h"

namespace vortalis {
namespace {

using engine::Value;
using testing::ElementsAre;

// Every request on the bus as "command target", and the plain events the test names.
class BusRecorder {
public:
    // A request with a commandName is written as that name followed by its controller and scene,
    // if present, for example "changeSceneCommand startScene". Without one, the line is "action "
    // and the action name.
    explicit BusRecorder(std::shared_ptr<test::Journal> journal) : _journal(std::move(journal)) {
        _listener = CustomEventDispatcher::instance().addEventListener("updateGameManager", [this](engine::Event& event) {
            const Value& data = event.data();
            std::string line = data.has("commandName") ? data.get("commandName").toText()
                                                       : "action " + data.get("actionName").toText();
            for (const char* key : {"controllerName", "sceneName"})
                if (data.has(key)) line += " " + data.get(key).toText();
            _journal->push_back(line);
            last = data;
        });
    }
    // The listener captures this, so it must not stay on the shared dispatcher after the recorder
    // is gone.
    ~BusRecorder() { CustomEventDispatcher::instance().removeEventListener(_listener); }
    Value last;

private:
    std::shared_ptr<test::Journal> _journal;
    engine::ListenerId _listener = 0;
};

TEST(PromoteCommand, CleansEveryScreenAndHandsOverTheCallersObject) {
    CustomEventDispatcher::resetInstance();
    auto journal = std::make_shared<test::Journal>();
    auto factory = std::make_shared<ControllerFactory>();
    // Registering creates nothing; a controller is built when first asked for by name.
    // MainHudController is never asked for, so the journal has a request to clean it but no "new"
    // or "clean" line of its own.
    for (const char* name : {"SceneController", "MainHudController", "playController"})
        factory->registerController(name, [name, journal] { return std::make_shared<test::RecordingController>(name, journal); });
    factory->getControllerByName("SceneController");
    factory->getControllerByName("playController");
    BusRecorder bus(journal);

    PromoteCommand command;
    command.initControllerFactory(factory);
    const Value args = Value::object({{"foo", 1}});
    command.execute(args);
    // The two bus requests come before the controllers are cleaned, and the promote action comes
    // last, when no screen is active any more.
    EXPECT_THAT(*journal, ElementsAre("SceneController new", "playController new", "cleanControllerCommand MainHudController",
                                      "changeSceneCommand startScene", "SceneController clean", "playController clean",
                                      "action promote"));
    EXPECT_EQ(args.get("actionName").toText(), "promote") << "the caller's own object travels";
    EXPECT_EQ(bus.last.get("foo").toInt32(), 1);
    EXPECT_TRUE(factory->getActiveControllers().empty());

    journal->clear();
    // Without arguments the command still has to build an object to carry the action name.
    command.execute();
    EXPECT_EQ(journal->back(), "action promote");
    CustomEventDispatcher::resetInstance();
}

class SwitchToHDCommandTest : public testing::Test {
protected:
    void SetUp() override {
        // The HD list has a group for the main menu and the SD list does not, so the menu assets
        // can be found only after the HD list is in use.
        fixture.write("asset_list_hd.json", R"({"scenes": [
            {"sceneName": "common", "assets": ["common.json"]},
            {"sceneName": "mainMenuScene", "assets": ["menu.json"]}]})");
        fixture.write("asset_list_sd.json", R"({"scenes": [{"sceneName": "common", "assets": []}]})");
        fixture.write("assets/common.json", "{}");
        fixture.write("assets/menu.json", "{}");
    }
    std::shared_ptr<SwitchToHDCommand> command() {
        return std::make_shared<SwitchToHDCommand>(clock, [this] { journal->push_back("theme"); });
    }
    // Plays the part of the scene flow, which would announce the start scene once it is up.
    void sceneInit() { CustomEventDispatcher::instance().dispatchEventWith("SCENE_INIT", false, Value("startScene")); }

    test::AssetFixture fixture;
    std::shared_ptr<engine::Juggler> clock = std::make_shared<engine::Juggler>();
    std::shared_ptr<test::Journal> journal = std::make_shared<test::Journal>();
    // Must stay below journal: members are initialised in order of declaration, and the recorder
    // copies that pointer.
    BusRecorder bus{journal};
};

TEST_F(SwitchToHDCommandTest, ReloadsInHdThroughTheStartSceneToTheMainMenu) {
    auto hd = command();
    hd->execute();
    // Only the clean request is made at once; the change to the start scene needs the fixture to
    // be pumped first.
    EXPECT_THAT(*journal, ElementsAre("cleanControllerCommand MainHudController"));
    ASSERT_TRUE(fixture.pumpUntil([&] { return journal->size() == 2; }));
    EXPECT_EQ(journal->back(), "changeSceneCommand startScene");
    EXPECT_EQ(fixture.assets().textureScale(), 2);
    sceneInit();
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.assets().isLoading(); }));
    // 0.9 s is short of the one-second delay; the further 0.2 s brings it to 1.1 s and fires it.
    // The theme is applied before the main menu is requested.
    clock->advanceTime(0.9);
    EXPECT_EQ(journal->size(), 2u) << "the theme waits a second";
    clock->advanceTime(0.2);
    EXPECT_THAT(*journal, ElementsAre("cleanControllerCommand MainHudController", "changeSceneCommand startScene",
                                      "theme", "changeSceneCommand mainMenuScene"));
    // Every listener is gone: a later scene or load changes nothing.
    sceneInit();
    fixture.assets().preloadMainAssetsForScene("common");
    fixture.pumpUntil([&] { return !fixture.assets().isLoading(); });
    clock->advanceTime(2);
    EXPECT_EQ(journal->size(), 4u);
    EXPECT_FALSE(hd->running());
}

TEST_F(SwitchToHDCommandTest, GroupsLoadedAlreadyDoNotWaitForALoad) {
    auto hd = command();
    hd->execute();
    ASSERT_TRUE(fixture.pumpUntil([&] { return journal->size() == 2; }));
    // Both groups are loaded before the scene is announced, so no load is left to finish. There is
    // no pumping after sceneInit: a command that waited for a load to end would never reach the
    // main menu here.
    fixture.assets().preloadMainAssetsForScene("common");
    fixture.assets().preloadMainAssetsForScene("mainMenuScene");
    ASSERT_TRUE(fixture.pumpUntil([&] { return !fixture.assets().isLoading(); }));
    sceneInit();
    clock->advanceTime(1.1);
    EXPECT_EQ(journal->back(), "changeSceneCommand mainMenuScene");
}

}  // namespace
}  // namespace vortalis
