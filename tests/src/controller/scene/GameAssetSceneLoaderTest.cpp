/*
 * Runs the scene loader against a real asset manager fed with files the fixture writes, then
 * checks the loader's own end once that manager is gone. Loading is asynchronous: the first test
 * starts a preload, pumps the fixture until the completion event arrives, and only then reads the
 * loaded JSON.
 */
#include "controller/scene/GameAssetSceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/AssetTesting.h"

using vortalis::GameAssetManager;
using vortalis::GameAssetSceneLoader;

namespace {

TEST(GameAssetSceneLoader, TheSceneControllerDrivesTheProgramsAssetGroups) {
    vortalis::test::AssetFixture fixture;
    // The sound is listed but no file is written for it, so its location below comes from the list
    // alone: "sounds/VRT-music-02.wav" is found by its bare name and returned with "assets/" in
    // front.
    fixture.write("asset_list_sd.json", R"({"scenes": [{"sceneName": "mainMenuScene", "assets": ["menu.json"],
                                                         "optional": ["sounds/VRT-music-02.wav"]}]})");
    fixture.write("assets/menu.json", "{}");
    ASSERT_TRUE(fixture.initAssets());
    GameAssetSceneLoader loader;
    std::vector<std::string> completed;
    loader.dispatcher().addEventListener(GameAssetSceneLoader::PRELOAD_COMPLETE, [&](engine::Event& e) {
        completed.push_back(e.data().get(GameAssetSceneLoader::SCENE_NAME).toText());
    });
    loader.preloadMainAssetsForScene("mainMenuScene");
    EXPECT_TRUE(loader.isLoadingForScenes({"mainMenuScene"}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return !completed.empty(); }));
    EXPECT_THAT(completed, testing::ElementsAre("mainMenuScene"));
    EXPECT_TRUE(fixture.assets().getJson("menu", "mainMenuScene").isObject());
    EXPECT_EQ(loader.optionalAssetLocation("mainMenuScene", "VRT-music-02"), "assets/sounds/VRT-music-02.wav");
    EXPECT_EQ(loader.optionalAssetLocation("mainMenuScene", "VRT-music-99"), "");
    EXPECT_EQ(loader.optionalAssetLocation("noSuchGroup", "VRT-music-02"), "");
    loader.disposeSceneAssets("mainMenuScene");
    EXPECT_TRUE(fixture.assets().getJson("menu", "mainMenuScene").isUndefined());
}

}  // namespace

namespace {

// A scene controller (and its loader) may outlive the asset manager: at exit, or across a reset.
TEST(GameAssetSceneLoader, OutlivingTheAssetManagerIsHarmless) {
    vortalis::test::AssetFixture fixture;
    // Held by pointer so that its destructor runs at a chosen point, after the manager's reset.
    auto loader = std::make_unique<GameAssetSceneLoader>();
    GameAssetManager::resetInstance();
    loader.reset();  // touches nothing of the asset manager that went (the sanitizer build checks)
}

}  // namespace
