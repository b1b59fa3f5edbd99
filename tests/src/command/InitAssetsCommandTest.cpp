/*
 * Drives the asset start-up command through its three endings: success, an unreadable asset list,
 * and being dropped halfway. Each test puts the files it needs into the fixture, executes the
 * command and pumps until a callback has recorded something. The success and failure callbacks
 * fill separate lists, so a test can tell which ending happened. After a success the checks go on
 * to the asset groups and the layout builder that draws from them.
 */
#include "command/InitAssetsCommand.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/display/Texture.h"
#include "support/AssetTesting.h"
#include "utils/assets/CustomAssetManager.h"

using testing::ElementsAre;
using vortalis::AppConstants;
using vortalis::GameAssetManager;
using vortalis::InitAssetsCommand;
using vortalis::UiBuilder;

namespace {

// The start-up step as the game manager runs it: a callback with the next step's name.
class InitAssetsCommandTest : public testing::Test {
protected:
    void run() {
        command->execute(engine::Value::object({
            {"callback", engine::Value::function([this](const std::vector<engine::Value>& args) {
                 // A call without arguments is recorded as an empty string, so it still counts as
                 // a call and still ends the wait in run().
                 nextSteps.push_back(args.empty() ? "" : args[0].toText());
                 return engine::Value();
             })},
            {"callbackParam", "checkInternetConnection"},
            {"failCallback", engine::Value::function([this](const std::vector<engine::Value>& args) {
                 failures.push_back(args.empty() ? "" : args[0].toText());
                 return engine::Value();
             })},
        }));
        // Either outcome ends the wait, so a failing step shows up at once in the checks instead
        // of using up the pump's time.
        fixture.pumpUntil([this] { return !nextSteps.empty() || !failures.empty(); });
    }

    vortalis::test::AssetFixture fixture;
    std::shared_ptr<InitAssetsCommand> command = std::make_shared<InitAssetsCommand>();
    std::vector<std::string> nextSteps;
    std::vector<std::string> failures;
};

TEST_F(InitAssetsCommandTest, OffMobileEveryListedPathCarriesTheVersionTag) {
    AppConstants::platform = std::string(AppConstants::PLATFORM_TABLET);  // not the mobile edition
    fixture.write("asset_list_sd.json", R"({"scenes": [
        {"sceneName": "common", "assets": ["art/sd/common0-sd.png"], "optional": ["sounds/ButtonSound.wav"],
         "lazy": [["a.png", "a.xml"]], "raw": ["backgrounds/sd/Hero_Ki.jpg"]},
        {"sceneName": "notCached", "assets": ["kept.json"]}]})");
    // The map file and its path are both set up, so the later check that no map was requested
    // cannot pass merely because there was none to load.
    fixture.write("version_map.xml", "<list/>");
    AppConstants::assetVersionMapPath = "version_map.xml";
    run();
    EXPECT_THAT(nextSteps, ElementsAre("checkInternetConnection"));
    EXPECT_TRUE(failures.empty());
    const auto common = fixture.assets().assetManager(GameAssetManager::COMMON);
    EXPECT_THAT(common->mainAssetList(), ElementsAre("assets/art/sd/common0-sd.png?v=6830"));
    // Optional assets are keyed by bare file name: "sounds/ButtonSound.wav" is found as
    // "ButtonSound", without folder or extension.
    EXPECT_EQ(common->optionalAssetName().at("ButtonSound"), "assets/sounds/ButtonSound.wav?v=6830");
    EXPECT_THAT(common->lazyAssets().front(), ElementsAre("assets/a.png?v=6830", "assets/a.xml?v=6830"));
    EXPECT_EQ(common->findRawAssetPath("Hero_Ki"), "assets/backgrounds/sd/Hero_Ki.jpg?v=6830");
    // The exception to the tagging: paths in this group get the "assets/" prefix but no "?v="
    // suffix.
    EXPECT_THAT(fixture.assets().assetManager(GameAssetManager::NOT_CACHED)->mainAssetList(),
                ElementsAre("assets/kept.json"));
    EXPECT_TRUE(fixture.assets().dynamicAssetsReady());
    EXPECT_FALSE(fixture.log.anywhereContains("VERSION MAP URL"));  // no version map off mobile

    // The layout builder now draws from the asset groups, with the two override fonts.
    auto picture = engine::Texture::fromColor(2, 2, 0xFFFFFFFF);
    fixture.assets().addTexture(picture, "fromTheGroups", GameAssetManager::COMMON);
    // The requested font is replaced at both sizes; only the size, 12 or 30, decides which
    // override is used.
    EXPECT_EQ(UiBuilder::chooseFont(12, "Lora-Regular"), "OpenSans-Small");
    EXPECT_EQ(UiBuilder::chooseFont(30, "Lora-Regular"), "OpenSans-Light");
    fixture.log.clear();
    ASSERT_TRUE(UiBuilder::buildUI(engine::Value::object({{"type", "bitmap"}, {"texture", "fromTheGroups"}})));
    // A missing texture does not fail the build: the result is still true and only the log names
    // the texture.
    ASSERT_TRUE(UiBuilder::buildUI(engine::Value::object({{"type", "bitmap"}, {"texture", "inNoGroup"}})));
    EXPECT_FALSE(fixture.log.anywhereContains("fromTheGroups"));  // found: no missing-texture report
    EXPECT_TRUE(fixture.log.anywhereContains("Texture is null. inNoGroup"));
}

TEST_F(InitAssetsCommandTest, AnUnreadableListEndsTheStepWithItsFailure) {
    // No list was written beforehand, so reading it fails.
    run();
    EXPECT_TRUE(nextSteps.empty());
    // Must be an ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("asset_list_sd.json cannot be read"), std::string::npos) << failures[0];
}

}  // namespace

namespace {

// Dropped in the middle of its step after the asset manager went (as at exit): nothing of the
// asset manager is touched (the sanitizer build checks), and nothing is called back.
TEST_F(InitAssetsCommandTest, ACommandOutlivingTheAssetManagerLetsGo) {
    fixture.write("asset_list_sd.json", R"({"scenes": []})");
    command->execute(engine::Value::object({{"callback", engine::Value::function([this](const auto&) {
                                                 nextSteps.push_back("called");
                                                 return engine::Value();
                                             })}}));
    // The manager has to go first, while the command is still alive in mid-step; the other order
    // would not test a command that outlives it.
    GameAssetManager::resetInstance();
    command.reset();
    // The condition is never true, so the pump runs its full wait and gives any late callback time
    // to arrive.
    fixture.pumpUntil([] { return false; });
    EXPECT_TRUE(nextSteps.empty());
}

}  // namespace
