// The scene controller on the program's own asset manager: a scene waits for its groups' real
// loads from the asset list, and the menu theme streams from the file the list names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/AssetTesting.h"
#include "support/SceneFlowFixture.h"

using namespace vortalis;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class SceneAssetsFlow : public test::SceneFlowFixture {
protected:
    // Made before the flow's set-up, which it would otherwise undo (it starts from a fresh bus).
    test::AssetFixture files;
};

}  // namespace

TEST_F(SceneAssetsFlow, AFreshSceneControllerWaitsForTheAssetManagersLoadsBeforeItShowsTheScene) {
    files.write("asset_list_sd.json", R"({"scenes": [
        {"sceneName": "common", "assets": ["common/popup.json"]},
        {"sceneName": "mainMenuScene", "assets": ["menu/shop.json"], "optional": ["sounds/VRT-music-02.wav"]}]})");
    files.write("assets/common/popup.json", R"({"kind": "popup"})");
    files.write("assets/menu/shop.json", R"({"kind": "shop"})");
    ASSERT_TRUE(files.initAssets());

    // The scene controller as the game makes it: no loader put in.
    controllers->cleanControllerByName("SceneController");
    scenes = std::dynamic_pointer_cast<SceneController>(controllers->getControllerByName("SceneController"));
    scenes->init(engine::Value::object({{"gameView", engine::Value::native(gameView)}}));
    journal->clear();

    bus().executeChangeSceneCommand("shopView");
    EXPECT_THAT(journalOf({"SCENE_INIT", "shopViewController"}), IsEmpty()) << "its groups are loading";
    EXPECT_TRUE(GameAssetManager::instance().isLoadingForScenes({"mainMenuScene"}));

    ASSERT_TRUE(files.pumpUntil([&] { return !journalOf({"SCENE_INIT"}).empty(); }));
    EXPECT_THAT(journalOf({"SCENE_INIT", "shopViewController init", "shopViewController transitionComplete"}),
                ElementsAre("shopViewController init", "SCENE_INIT shopView", "shopViewController transitionComplete"));
    EXPECT_TRUE(GameAssetManager::instance().getJson("shop", "mainMenuScene").isObject());
    EXPECT_TRUE(GameAssetManager::instance().getJson("popup", "common").isUndefined())
        << "a menu screen loads only the common group's optional list";

    // The menu's own screen: the theme streams from the file the list names for it.
    journal->clear();
    bus().executeChangeSceneCommand("mainMenuScene");
    files.pumpUntil([&] { return !journalOf({"SCENE_INIT"}).empty(); });
    EXPECT_THAT(journalOf({"stream", "SCENE_INIT"}),
                ElementsAre("stream assets/sounds/VRT-music-02.wav", "SCENE_INIT mainMenuScene"));
}
