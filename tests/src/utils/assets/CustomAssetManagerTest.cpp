/*
 * Runs an asset group against real files in a test folder and checks what it loads, announces and
 * forgets. initAssetList() only records paths; the preload calls queue those not queued before and
 * return them, and the test then pumps the loop until the group is idle. Loaded objects are looked
 * up by an id derived from the file name. The tests also pin how clean() and purge() differ in
 * what they keep.
 */
#include "utils/assets/CustomAssetManager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/AssetTesting.h"

using testing::ElementsAre;
using vortalis::CustomAssetManager;
using vortalis::CustomEventDispatcher;

namespace {

// Thirty-two lower-case hex digits, the form that is cut from a file name as its version hash.
const std::string HASH = "0123456789abcdef0123456789abcdef";

engine::Value json(const std::string& text) { return engine::Json::parse(text).value; }

// A group over files of the application folder, with what it announced.
class CustomAssetManagerTest : public testing::Test {
protected:
    // Completion is heard on the group itself, but progress comes over the shared dispatcher, so
    // the two need separate listeners.
    CustomAssetManagerTest() {
        group->addEventListener(CustomAssetManager::PRELOAD_COMPLETE, [this] { ++completions; });
        CustomEventDispatcher::instance().addEventListener(CustomAssetManager::PRELOAD_PROGRESS, [this](engine::Event& e) {
            progress.push_back(e.data().get("progress").number());
        });
    }
    // Listed paths are relative to the assets folder and the group adds that prefix itself, so
    // test files must be written below it.
    void writeJson(const std::string& path, const std::string& content = "{}") { fixture.write("assets/" + path, content); }
    // Pumping gives up after a while even if the condition stays false, so a false result means
    // the load never finished.
    bool settle() { return fixture.pumpUntil([this] { return !group->isLoading(); }); }

    // Declared before the group, so the fixture exists when the group is created and outlives it
    // on teardown.
    vortalis::test::AssetFixture fixture;
    std::shared_ptr<CustomAssetManager> group = CustomAssetManager::create();
    int completions = 0;
    std::vector<double> progress;
};

struct IdCase { const char* name; std::string path; std::string id; };

TEST_F(CustomAssetManagerTest, FilesAreKeptUnderTheirIdWithoutFolderExtensionOrVersionHash) {
    const IdCase cases[] = {
        {"folders and extension", "common/popups/commonPopup.json", "commonPopup"},
        {"version hash cut", "battleScene/GemSwap_" + HASH + ".json", "GemSwap"},
        {"a hash inside the name drops the rest", "a_" + HASH + "_b.json", "a"},
        {"a hyphenated name stays whole", "Hero_Vaskos-settings.json", "Hero_Vaskos-settings"},
        {"upper-case digits are no hash", "Up_0123456789ABCDEF0123456789ABCDEF.json",
         "Up_0123456789ABCDEF0123456789ABCDEF"},
    };
    engine::Value list = engine::Value::array();
    for (const auto& c : cases) {
        // Each file contains its own path, so the lookup below proves which file ended up under
        // the id, not merely that one did.
        writeJson(c.path, "{\"file\":\"" + c.path + "\"}");
        list.push(c.path);
    }
    group->initAssetList("common", list);
    group->preloadMainAssets();
    ASSERT_TRUE(settle());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(group->getObject(c.id).get("file").toText(), c.path);
    }
}

TEST_F(CustomAssetManagerTest, APathIsQueuedOnceUntilTheGroupIsCleaned) {
    for (const char* path : {"a.json", "b.json", "c.json"}) writeJson(path);
    group->initAssetList("battleScene", json(R"(["a.json", "b.json"])"), json(R"(["b.json", "c.json"])"));
    // b.json stands in both lists; whichever preload comes first takes it, and the second list
    // then loads only c.json.
    EXPECT_EQ(group->mainAssetList(), (std::vector<std::string>{"assets/a.json", "assets/b.json"}));
    EXPECT_EQ(group->optionalAssetName().at("c"), "assets/c.json");

    EXPECT_THAT(group->preloadMainAssets(), ElementsAre("assets/a.json", "assets/b.json"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(group->preloadMainAssets().empty());  // no load, no completion
    EXPECT_THAT(group->preloadOptionalAssets(), ElementsAre("assets/c.json"));  // b is in already
    ASSERT_TRUE(settle());
    EXPECT_EQ(completions, 2);
    // Ids missing from the optional map are skipped, and a request made up only of such ids starts
    // no load.
    EXPECT_TRUE(group->preloadOptionalAssets(std::vector<std::string>{"unknown", "also-unknown"}).empty());
    EXPECT_FALSE(group->isLoading());

    // The recorded lists survive clean(), so the same files can be loaded again without another
    // initAssetList().
    group->clean();
    EXPECT_TRUE(group->getObject("a").isUndefined());
    EXPECT_THAT(group->preloadMainAssets(), ElementsAre("assets/a.json", "assets/b.json"));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(group->getObject("a").isUndefined());
    EXPECT_EQ(completions, 3);
}

TEST_F(CustomAssetManagerTest, OverlappingLoadsCompleteOnceWhenTheLastEnds) {
    for (const char* path : {"a.json", "b.json", "c.json"}) writeJson(path);
    group->initAssetList("mainMenuScene", json(R"(["a.json", "b.json"])"), json(R"(["c.json"])"));
    group->preloadMainAssets();
    // This starts while the main load is still running; completion has to wait for both and must
    // not fire once for each.
    group->preloadOptionalAssets(std::vector<std::string>{"c"});
    ASSERT_TRUE(settle());
    // The condition never holds, so this pumps for the full wait and would catch a late second
    // completion.
    fixture.pumpUntil([] { return false; });  // nothing more comes
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(progress.empty());
    // The event reports percent, while progress() on the group is a fraction from 0 to 1.
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(group->progress(), 1);
    for (const char* id : {"a", "b", "c"}) EXPECT_FALSE(group->getObject(id).isUndefined()) << id;
}

TEST_F(CustomAssetManagerTest, AFailedFileIsLoggedAndTheLoadStillCompletes) {
    writeJson("here.json");
    group->initAssetList("common", json(R"(["missing.json", "here.json", "broken.json"])"));
    // Writing the file after initAssetList() works because files are not read until the preload.
    // It exists but does not parse, whereas missing.json has no file at all; both failures must
    // count as finished, or the group would stay loading.
    fixture.write("assets/broken.json", "{ not json");
    group->preloadMainAssets();
    ASSERT_TRUE(settle());
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(group->getObject("here").isUndefined());
    EXPECT_TRUE(group->getObject("missing").isUndefined());
    EXPECT_TRUE(group->getObject("broken").isUndefined());
    const std::string assetsChannel = fixture.log.console().wholeLog();
    EXPECT_NE(assetsChannel.find("missing.json"), std::string::npos);
    EXPECT_NE(assetsChannel.find("broken.json"), std::string::npos);
}

TEST_F(CustomAssetManagerTest, LazyEntriesLoadOneAtATimePairsTogether) {
    for (const char* path : {"one.json", "pairA.json", "pairB.json"}) writeJson(path);
    // A lazy entry is either one path or an array of paths that load as one step, so three files
    // make two entries.
    group->initAssetList("battleScene", json("[]"), {}, json(R"(["one.json", ["pairA.json", "pairB.json"]])"));
    ASSERT_EQ(group->lazyAssets().size(), 2u);
    EXPECT_EQ(group->lazyAssets()[1], (std::vector<std::string>{"assets/pairA.json", "assets/pairB.json"}));
    group->preloadMainAssets();
    EXPECT_TRUE(group->preloadLazyAsset());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(group->preloadLazyAsset());
    ASSERT_TRUE(settle());
    // False means that no entry is left, which lets a caller use the return value to end its loop.
    EXPECT_FALSE(group->preloadLazyAsset());
    // The empty main list started no load and announced nothing, so both completions come from the
    // lazy steps.
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(progress.empty());  // lazy loads stay off the bus
    for (const char* id : {"one", "pairA", "pairB"}) EXPECT_FALSE(group->getObject(id).isUndefined()) << id;
}

TEST_F(CustomAssetManagerTest, CleanKeepsRawNamesAndPurgeKeepsTheQueue) {
    writeJson("a.json");
    group->initAssetList("common", json(R"(["a.json"])"), {}, {}, json(R"(["backgrounds/hd/Hero_Ki.jpg", "backgrounds/hd/Hero_Kira.jpg"])"));
    // Hero_Ki is the beginning of Hero_Kira, so the lookup must compare whole names; a search for
    // a part could return the wrong picture.
    EXPECT_EQ(group->findRawAssetPath("Hero_Kira"), "assets/backgrounds/hd/Hero_Kira.jpg");
    EXPECT_EQ(group->findRawAssetPath("Hero_Ki"), "assets/backgrounds/hd/Hero_Ki.jpg");
    EXPECT_FALSE(group->findRawAssetPath("Ki").has_value());  // a part of a name is not the picture
    group->preloadMainAssets();
    ASSERT_TRUE(settle());

    group->purge();
    EXPECT_TRUE(group->rawAssets().empty());
    EXPECT_FALSE(group->findRawAssetPath("Hero_Ki").has_value());
    EXPECT_TRUE(group->getObject("a").isUndefined());
    // purge() drops the loaded objects and raw names but still counts a.json as queued, so nothing
    // is loaded again.
    EXPECT_TRUE(group->preloadMainAssets().empty());

    group->rawAssets().push_back("assets/x/Store_Card.jpg");
    group->clean();
    EXPECT_EQ(group->findRawAssetPath("Store_Card"), "assets/x/Store_Card.jpg");
    // clean() works the other way round: the raw name added above is kept, while the queue is
    // emptied and a.json loads once more.
    EXPECT_EQ(group->preloadMainAssets().size(), 1u);
}

TEST_F(CustomAssetManagerTest, RewrittenPathsKeepTheOptionalMapCurrent) {
    group->initAssetList("mainMenuScene", json(R"(["m.json"])"), json(R"(["sounds/VRT-music-01.wav"])"),
                         json(R"([["l1.json", "l2.json"]])"), json(R"(["r.jpg"])"));
    // The rewrite reaches all four lists. Ids must not take in the added query, so the optional
    // map keeps its keys and the raw lookup still finds "r".
    group->rewritePaths([](const std::string& path) { return path + "?v=6830"; });
    EXPECT_EQ(group->mainAssetList().front(), "assets/m.json?v=6830");
    EXPECT_EQ(group->lazyAssets().front().back(), "assets/l2.json?v=6830");
    EXPECT_EQ(group->rawAssets().front(), "assets/r.jpg?v=6830");
    EXPECT_EQ(group->optionalAssetName().at("VRT-music-01"), "assets/sounds/VRT-music-01.wav?v=6830");
    EXPECT_EQ(group->findRawAssetPath("r"), "assets/r.jpg?v=6830");
}

// A group dropped while its load runs hears nothing more of it.
TEST_F(CustomAssetManagerTest, ADroppedGroupStopsItsLoads) {
    writeJson("a.json");
    group->initAssetList("common", json(R"(["a.json"])"));
    group->preloadMainAssets();
    // This drops the only reference the test holds. A running load must not own the group, or it
    // would stay alive and still announce its completion.
    group.reset();
    fixture.pumpUntil([] { return false; });
    EXPECT_EQ(completions, 0);
    // No request may stay active either: dropping the group has to cancel its transfers, not just
    // silence their results.
    EXPECT_EQ(fixture.client->activeCount(), 0u);
}

}  // namespace
