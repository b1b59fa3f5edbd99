/*
 * Runs the singleton asset manager through reading its list, loading groups, loading single
 * pictures and switching to HD. Tests take either the baked assets or a small list written into
 * the fixture's folder, then initialise and ask for loads. Loads finish while the fixture is
 * pumped, so a test starts one and pumps until a condition holds. Results are judged by lookups,
 * by the log and by what the listeners in the test class record. The paths have to be set before
 * initialisation, because the expected file names are built from them.
 */
#include "utils/assets/GameAssetManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SoundData.h"
#include "engine/assets/TextureFactory.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureUploader.h"
#include "engine/render/SdlRenderer.h"
#include "engine/text/FontRegistry.h"
#include "support/AssetTesting.h"
#include "support/ScreenAssets.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/EmbeddedTextures.h"

using testing::ElementsAre;
using vortalis::AppConstants;
using vortalis::CustomAssetManager;
using vortalis::GameAssetManager;

namespace {

class GameAssetManagerTest : public testing::Test {
protected:
    // Declared before the manager reference, so it is constructed first: members are initialised
    // in the order of declaration.
    vortalis::test::AssetFixture fixture;
    GameAssetManager& assets = GameAssetManager::instance();
    // Scene names in the order their completions arrive, repeats included: loading the main and
    // then the optional files of "common" leaves it here twice.
    std::vector<std::string> completedScenes;
    // Counts ends, not successes: a failed load and a repeat request answered at once both raise
    // it.
    int rawCompletions = 0;

    GameAssetManagerTest() {
        // Sounds decode only with an audio driver; the dummy one plays nothing.
        engine::Audio::setLogSink([](std::string_view) {});
        engine::Audio::start("dummy");
        assets.addEventListener(GameAssetManager::PRELOAD_COMPLETE, [this](engine::Event& e) {
            completedScenes.push_back(e.data().get("sceneName").toText());
        });
        assets.addEventListener(GameAssetManager::LOAD_RAW_ASSET_COMPLETE, [this] { ++rawCompletions; });
    }

    ~GameAssetManagerTest() override { engine::Audio::shutdown(); }

    // The asset lists and asset folder of this build.
    bool useBakedAssets() {
        // An empty folder name means there are no baked assets; the tests assert the result, so
        // they stop here instead of failing later on missing files.
        const std::string baked = vortalis::test::bakedAssetFolder();
        if (baked.empty()) return false;
        AppConstants::assetListPath = baked;
        // The trailing slash matters, because relative names such as "hud/hudMobile.json" are
        // appended directly.
        AppConstants::assetPath = baked + "content/";
        return true;
    }
    // Starts the main files of one group and pumps until the manager is idle. The condition covers
    // the whole manager, so another load still under way would hold it up too. False means
    // pumpUntil gave up before that.
    bool loadGroup(std::string_view key) {
        assets.preloadMainAssetsForScene(key);
        return fixture.pumpUntil([&] { return !assets.isLoading(); });
    }
    // Writes the SD list that the next initialisation reads. For tests that do not call
    // useBakedAssets, which points the list path elsewhere.
    void writeList(const std::string& text) { fixture.write("asset_list_sd.json", text); }
};

TEST_F(GameAssetManagerTest, TheBakedListFillsTheSixGroupsInOrder) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    std::vector<std::string> keys;
    for (const auto& [key, group] : assets.assetManagersDictionary()) {
        keys.push_back(key);
        EXPECT_EQ(group->textureScale(), 1) << key;  // SD
    }
    // This order is not alphabetical, so the dictionary must keep its own order; a container
    // sorted by key would fail here. The keys are compared letter for letter, the last one
    // included.
    EXPECT_THAT(keys, ElementsAre("common", "mainMenuScene", "battleScene", "heroSpineScene", "notCached", "additinalAssets"));
    const auto common = assets.assetManager(GameAssetManager::COMMON);
    EXPECT_EQ(common->sceneName(), "common");
    EXPECT_THAT(common->mainAssetList(), testing::Contains(AppConstants::assetPath + "hud/hudMobile.json"));
    // Optional files can be looked up by short name, which is how a caller asks for a single one
    // later.
    EXPECT_EQ(common->optionalAssetName().at("ButtonSound"), AppConstants::assetPath + "sounds/ButtonSound.wav");
    EXPECT_FALSE(assets.assetManager(GameAssetManager::BATTLE_SCENE)->optionalAssetList().empty());
    // With nothing requested yet progress is already 1, so an idle manager reads as finished, not
    // as 0.
    EXPECT_EQ(assets.progress(), 1);
}

TEST_F(GameAssetManagerTest, TheCommonGroupLoadsWhatEveryScreenReads) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    ASSERT_TRUE(loadGroup(GameAssetManager::COMMON));
    EXPECT_THAT(completedScenes, ElementsAre("common"));
    EXPECT_EQ(assets.progress(), 1);
    EXPECT_TRUE(assets.hasTexture("buttonClose"));                       // an atlas region
    EXPECT_TRUE(assets.hasTexture("splash", GameAssetManager::COMMON));  // a single picture
    EXPECT_TRUE(assets.getJson("hudMobile").isObject());                 // a layout
    EXPECT_TRUE(assets.getJson("defaultToast", GameAssetManager::COMMON).isObject());
    EXPECT_TRUE(engine::FontRegistry::hasFont("OpenSans-Light"));
    EXPECT_TRUE(assets.getSound("TutorialSpotlight1", GameAssetManager::COMMON));
    EXPECT_FALSE(assets.getSound("TutorialSpotlight1", ""));  // sounds only by group
    EXPECT_FALSE(assets.getSound("ButtonSound", GameAssetManager::COMMON));  // optional: not loaded yet
    // The return value lists the paths that were started, so a caller can tell from an empty list
    // that there is nothing to wait for.
    EXPECT_THAT(assets.preloadOptionalAssetsForScene(GameAssetManager::COMMON, std::vector<std::string>{"ButtonSound"}),
                ElementsAre(AppConstants::assetPath + "sounds/ButtonSound.wav"));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !assets.isLoading(); }));
    EXPECT_TRUE(assets.getSound("ButtonSound", GameAssetManager::COMMON));
    // An optional load announces itself with the same event and scene name as the main one, so a
    // listener cannot tell the two apart by name.
    EXPECT_THAT(completedScenes, ElementsAre("common", "common"));
    EXPECT_TRUE(fixture.log.console().wholeLog().find("Cannot load") == std::string::npos)
        << fixture.log.console().wholeLog();
}

TEST_F(GameAssetManagerTest, LookupsFollowTheirKeyAndLogMissingTextures) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    ASSERT_TRUE(loadGroup(GameAssetManager::COMMON));
    // Clears what loading has logged, so that the counts below belong to the lookups alone.
    fixture.log.clear();
    EXPECT_TRUE(assets.getTexture("buttonClose"));
    EXPECT_FALSE(assets.getTexture("buttonClose", GameAssetManager::BATTLE_SCENE));
    EXPECT_FALSE(assets.getTexture("buttonClose", "noSuchGroup"));
    EXPECT_FALSE(assets.getTexture("nothingHasThis"));
    // Two misses for this name: the battle group, which lacks it, and the unknown group. The first
    // lookup, without a key, found it in the common group and logged nothing.
    EXPECT_EQ(fixture.log.count("Texture is null. buttonClose"), 2u);
    EXPECT_EQ(fixture.log.count("Texture is null. nothingHasThis"), 1u);

    fixture.log.clear();
    // hasTexture and getTextures are the quiet questions: a miss leaves the log empty, unlike
    // getTexture above.
    EXPECT_FALSE(assets.hasTexture("nothingHasThis"));
    EXPECT_TRUE(assets.getTextures("noSuchPrefix").empty());
    EXPECT_TRUE(fixture.log.output().empty());
    const auto frames = assets.getTextures("buttonGreen");
    EXPECT_EQ(frames.size(), 4u);  // Disabled, Down, Hover, Up

    auto picture = engine::Texture::fromColor(4, 4, 0xFF00FF00);
    assets.addTexture(picture, "friendPicture", GameAssetManager::ADDITIONAL_ASSETS);
    // Without a key the search reaches the additional group as well, and hands back the very
    // object that was added.
    EXPECT_EQ(assets.getTexture("friendPicture"), picture);
    assets.addTexture(picture, "lost", "additionalAssets");  // the key has its own spelling
    EXPECT_EQ(fixture.log.count("No dictionary for scene additionalAssets"), 1u);
    EXPECT_FALSE(assets.hasTexture("lost"));
}

TEST_F(GameAssetManagerTest, SingleLoadsAnnounceEveryEndAndRepeatChecksAnswerAtOnce) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    // Zeroed after initialisation, so the totals below are this test's own: 1 for the repeat
    // answered at once, 2 for the first load, 3 for the reload after the purge, 4 for the failure.
    rawCompletions = 0;
    const std::string location = AppConstants::assetPath + "art/sd/splashArtGroupShot.png";

    assets.loadRawAsset("background", "", "", true);  // no location: nothing at all
    EXPECT_EQ(rawCompletions, 0);
    EXPECT_FALSE(assets.isLoading());

    assets.loadRawAsset("background", location, "", true);
    EXPECT_TRUE(assets.isLoading());
    EXPECT_FALSE(assets.isLoadingForScenes({"common", "notCached"}));  // single pictures hold up no scene
    assets.loadRawAsset("background", location, "", true);  // still running: answered at once
    EXPECT_EQ(rawCompletions, 1);
    // The event raised by the repeat request says nothing about the picture: it has come, yet the
    // texture is still missing. A listener has to check before using it.
    EXPECT_FALSE(assets.hasTexture("background"));
    ASSERT_TRUE(fixture.pumpUntil([&] { return rawCompletions == 2; }));
    // The group argument was left empty, and the picture ends up in the notCached group.
    EXPECT_TRUE(assets.hasTexture("background", GameAssetManager::NOT_CACHED));
    EXPECT_EQ(assets.progress(), 1);  // single loads leave the groups' progress alone

    // Purging must also forget that the picture was loaded; otherwise the repeat check would
    // answer the next request at once and the texture would stay missing.
    assets.assetManager(GameAssetManager::NOT_CACHED)->purge();
    EXPECT_FALSE(assets.hasTexture("background"));
    assets.loadRawAsset("background", location, "", true);  // forgotten: loaded again
    ASSERT_TRUE(fixture.pumpUntil([&] { return rawCompletions == 3; }));
    EXPECT_TRUE(assets.hasTexture("background"));

    assets.loadRawAsset("gone", AppConstants::assetPath + "art/sd/noSuchPicture.png");
    ASSERT_TRUE(fixture.pumpUntil([&] { return rawCompletions == 4; }));  // a failure ends too
    EXPECT_FALSE(assets.hasTexture("gone"));
}

TEST_F(GameAssetManagerTest, OnlySceneGroupsHoldUpAScene) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    assets.preloadMainAssetsForScene(GameAssetManager::MAIN_MENU_SCENE);
    // One loading group among those named is enough for true, even though notCached is idle here.
    EXPECT_TRUE(assets.isLoadingForScenes({"notCached", "mainMenuScene"}));
    EXPECT_FALSE(assets.isLoadingForScenes({"common", "battleScene"}));
    // An unknown group gives an empty list and starts nothing, so completedScenes holds just the
    // menu scene below.
    EXPECT_TRUE(assets.preloadMainAssetsForScene("noSuchGroup").empty());
    ASSERT_TRUE(fixture.pumpUntil([&] { return !assets.isLoading(); }));
    EXPECT_THAT(completedScenes, ElementsAre("mainMenuScene"));
    EXPECT_TRUE(assets.getSound("VRT-music-01", GameAssetManager::MAIN_MENU_SCENE));
    assets.disposeSceneAssets(GameAssetManager::MAIN_MENU_SCENE);
    EXPECT_FALSE(assets.getSound("VRT-music-01", GameAssetManager::MAIN_MENU_SCENE));
    // A non-empty list shows that the files are requested afresh: disposing clears the memory of
    // the earlier load along with the sounds.
    EXPECT_FALSE(assets.preloadMainAssetsForScene(GameAssetManager::MAIN_MENU_SCENE).empty());  // cleaned: again
}

TEST_F(GameAssetManagerTest, HdReadsTheHdListAtTwiceThePixels) {
    ASSERT_TRUE(useBakedAssets());
    ASSERT_TRUE(fixture.initAssets());
    ASSERT_TRUE(loadGroup(GameAssetManager::COMMON));
    const auto sd = assets.getTexture("splash");
    ASSERT_TRUE(sd);
    // nativeWidth counts pixels while width is the size on the stage. At scale 1 a picture of 1024
    // pixels is 1024 wide; at scale 2 one of 2048 pixels is 1024 wide as well, so layouts stay put
    // in HD.
    const int sdPixels = sd->nativeWidth();
    const double sdWidth = sd->width();

    int inits = 0;
    assets.addEventListener(GameAssetManager::INIT_COMPLETE, [&] { ++inits; });
    assets.switchToHD();
    // Checked before any pumping: the purge happens inside switchToHD itself, so old textures are
    // gone before the new list has been read.
    EXPECT_FALSE(assets.hasTexture("splash"));  // purged
    ASSERT_TRUE(fixture.pumpUntil([&] { return inits == 1; }));
    EXPECT_TRUE(assets.isHD());
    // The hero group keeps scale 1 even in HD, so the scale has to be asked of the group and not
    // derived from isHD.
    EXPECT_EQ(assets.assetManager(GameAssetManager::HERO_SPINE_SCENE)->textureScale(), 1);
    EXPECT_THAT(assets.assetManager(GameAssetManager::COMMON)->mainAssetList(),
                testing::Contains(AppConstants::assetPath + "art/hd/splash.png"));
    // The switch reads the list but does not reload the groups, so the caller has to request them
    // again.
    ASSERT_TRUE(loadGroup(GameAssetManager::COMMON));
    const auto hd = assets.getTexture("splash");
    ASSERT_TRUE(hd);
    EXPECT_EQ(hd->nativeWidth(), 2 * sdPixels);
    EXPECT_DOUBLE_EQ(hd->width(), sdWidth);
}

// The loader's pictures are there from "INIT_COMPLETE" on, before any group has loaded.
TEST_F(GameAssetManagerTest, BuiltInPicturesAreThereBeforeAnyGroupLoads) {
    // An empty "scenes" array is a valid list: initialisation completes although no group receives
    // files.
    writeList(R"({"scenes": []})");
    ASSERT_TRUE(fixture.initAssets());
    for (const char* id : {"splash", "progressBarBG", "progressBarBGBottom", "progressBarBar", "preloaderLogo",
                           "facebookLogo", "twitchLogo", "loginFrame", "loader"}) {
        SCOPED_TRACE(id);
        const auto texture = assets.getTexture(id, GameAssetManager::COMMON);
        ASSERT_TRUE(texture);
        const auto picture = assets.getBitmapDataByTextureName(id);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, texture->nativeWidth());
        EXPECT_EQ(texture->scale(), 1);
    }
    // This name belongs to an atlas of the common group, which has not been loaded here.
    EXPECT_FALSE(assets.getBitmapDataByTextureName("buttonClose"));
    EXPECT_EQ(assets.getTexture("splash")->width(), 1024);

    // The bar is drawn over itself: where it is translucent it covers more than its picture.
    const auto bar = assets.getBitmapDataByTextureName("progressBarBar");
    // Index 3 of the pixel is its alpha. The limit 0xA0 lies between one layer, about 0x80, and
    // two, about 0xC0, so a bar drawn once would fail.
    const std::uint8_t* lowerEdge = bar->pixel(bar->width / 2, bar->height - 2);
    EXPECT_GT(lowerEdge[3], 0xA0);  // the picture covers about half there: 0x80 over itself is 0xC0

    // HD: twice the pixels of the splash, the same size on the stage; the others unchanged.
    const int sdPixels = assets.getTexture("splash")->nativeWidth();
    fixture.write("asset_list_hd.json", R"({"scenes": []})");
    assets.switchToHD();
    // The switch has purged the splash, so its return shows that the HD list has been read and the
    // pictures made again.
    ASSERT_TRUE(fixture.pumpUntil([&] { return assets.hasTexture("splash"); }));
    const auto hd = assets.getTexture("splash");
    EXPECT_EQ(hd->nativeWidth(), 2 * sdPixels);
    EXPECT_EQ(hd->width(), 1024);
    EXPECT_EQ(assets.getTexture("loader")->scale(), 1);
}

// The loader's pictures are decoded once however often the list is read, and the splash and
// its logo shown before any list are those very textures. Each is put on the graphics side as
// it is made, so the frame that first draws them uploads nothing.
TEST_F(GameAssetManagerTest, BuiltInPicturesAreDecodedOnceAndUploadedBeforeTheirFirstDraw) {
    const auto renderer = engine::SdlRenderer::createOffscreen(64, 64);
    // Has to be current before the first picture is made, since the upload happens at creation.
    engine::ITextureUploader::setCurrent(renderer);
    // Pictures decoded since the last call.
    auto decodes = [seen = engine::TextureFactory::decodeCount()]() mutable {
        const auto now = engine::TextureFactory::decodeCount();
        return static_cast<int>(now - std::exchange(seen, now));
    };
    writeList(R"({"scenes": []})");

    struct Step {
        const char* name;
        std::function<void()> run;
        int decodes;
    };
    // Held across the steps, so that the textures made before the list can be compared by identity
    // with those the group hands out later.
    std::shared_ptr<engine::Texture> splash, logo;
    // The order of the steps carries the numbers: the first makes two pictures, so reading the
    // list has seven left to make, and from then on each request finds them ready.
    const Step steps[] = {
        {"the splash and its logo before any list", [&] {
             splash = assets.builtInTexture("splash");
             logo = assets.builtInTexture("preloaderLogo");
         }, 2},
        {"the list read: the seven others", [&] { ASSERT_TRUE(fixture.initAssets()); }, 7},
        {"the list read again", [&] { ASSERT_TRUE(fixture.initAssets()); }, 0},
        {"asked for again", [&] { EXPECT_EQ(assets.builtInTexture("loader"), assets.getTexture("loader", "common")); }, 0},
        {"no such picture", [&] { EXPECT_FALSE(assets.builtInTexture("buttonClose")); }, 0},
    };
    // Moves the mark past decodes made before the steps.
    decodes();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(decodes(), step.decodes);
    }
    EXPECT_EQ(assets.getTexture("splash", GameAssetManager::COMMON), splash);
    EXPECT_EQ(assets.getTexture("preloaderLogo", GameAssetManager::COMMON), logo);

    EXPECT_EQ(renderer->statistics().preloads, static_cast<int>(vortalis::EmbeddedTextures::IDS.size()));
    // The preloads have been checked; from here on the statistics describe the one frame below.
    renderer->resetStatistics();
    auto shown = engine::Sprite::create();
    for (std::string_view id : vortalis::EmbeddedTextures::IDS)
        shown->addChild(engine::Image::create(assets.getTexture(id, GameAssetManager::COMMON)));
    renderer->beginFrame(0);
    renderer->drawTree(*shown);
    renderer->endFrame();
    EXPECT_EQ(renderer->statistics().uploads, 0) << "nothing left for the first draw";

    // HD draws the splash again from its larger picture, once.
    fixture.write("asset_list_hd.json", R"({"scenes": []})");
    assets.switchToHD();
    ASSERT_TRUE(fixture.pumpUntil([&] { return assets.hasTexture("splash"); }));
    // The count is that of the whole built-in set, not of the splash alone: the switch makes the
    // other pictures again too, each once.
    EXPECT_EQ(decodes(), static_cast<int>(vortalis::EmbeddedTextures::IDS.size()));
    // The local pointer still holds the SD texture, which makes the comparison possible after the
    // purge.
    EXPECT_EQ(assets.builtInTexture("splash")->nativeWidth(), 2 * splash->nativeWidth());
    // The current uploader is global, so it is cleared to keep later tests from using this
    // renderer.
    engine::ITextureUploader::setCurrent({});
}

// A null content means that no file is written; error is a part of the expected message, not the
// whole of it.
struct BrokenListCase { const char* name; const char* content; const char* error; };

// A list that cannot be read ends the initialisation with an error instead of a wait.
TEST_F(GameAssetManagerTest, AnUnreadableListIsAnError) {
    const BrokenListCase cases[] = {
        {"no file", nullptr, "cannot be read"},
        {"not JSON", "{ \"scenes\": [", "cannot be read"},
        {"no scenes", R"({"groups": []})", "holds no \"scenes\" array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the list left by the previous case. For the first case there is none, which
        // remove reports by its return value without throwing.
        std::filesystem::remove(fixture.app.path() / "asset_list_sd.json");
        if (c.content) writeList(c.content);
        std::string error;
        bool complete = false;
        const auto onFailed = assets.addEventListener(GameAssetManager::INIT_FAILED, [&](engine::Event& e) {
            error = e.data().get("error").toText();
        });
        const auto onComplete = assets.addEventListener(GameAssetManager::INIT_COMPLETE, [&] { complete = true; });
        assets.init();
        ASSERT_TRUE(fixture.pumpUntil([&] { return !error.empty(); }));
        // Failure and completion exclude each other: a broken list must not announce INIT_COMPLETE
        // as well.
        EXPECT_FALSE(complete);
        EXPECT_NE(error.find("asset_list_sd.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(fixture.log.anywhereContains("ERROR: " + error));
        // Both listeners capture locals of this pass by reference, so they have to go before the
        // pass ends.
        assets.removeEventListener(onFailed);
        assets.removeEventListener(onComplete);
    }
}

TEST_F(GameAssetManagerTest, EntriesOfUnknownGroupsAreSkipped) {
    // Three entries: a known group, a name that matches no key, and one without a name. Only the
    // first may fill a group.
    writeList(R"({"scenes": [{"sceneName": "common", "assets": ["a.json"], "raw": ["backgrounds/Hero_Ki.jpg"]},
                             {"sceneName": "additionalAssets", "assets": ["b.json"]},
                             {"assets": ["c.json"]}]})");
    ASSERT_TRUE(fixture.initAssets());
    EXPECT_THAT(assets.assetManager(GameAssetManager::COMMON)->mainAssetList(), ElementsAre("assets/a.json"));
    // A group's scene name stays unset until an entry of the list fills it, so an empty optional
    // shows that the second entry was not taken over.
    EXPECT_FALSE(assets.assetManager(GameAssetManager::ADDITIONAL_ASSETS)->sceneName().has_value());
    EXPECT_TRUE(fixture.log.anywhereContains("names no group \"additionalAssets\""));

    // Raw files: present everywhere but on mobile, where the file itself must be there.
    EXPECT_TRUE(assets.rawAssetExists("Hero_Ki"));
    EXPECT_TRUE(assets.rawAssetExists("neverListed"));
    AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
    EXPECT_FALSE(assets.rawAssetExists("Hero_Ki"));
    // The text is not an image, and need not be: the question is whether the file exists, not
    // whether it decodes.
    fixture.write("assets/backgrounds/Hero_Ki.jpg", "picture");
    EXPECT_TRUE(assets.rawAssetExists("Hero_Ki"));
    // On mobile a name that the list does not hold has no path to look for, so it is absent.
    EXPECT_FALSE(assets.rawAssetExists("neverListed"));
    EXPECT_FALSE(assets.rawAssetExists("Hero_Ki", "noSuchGroup"));
}

}  // namespace
