// A change to the battle preloads the optional sounds and animation files its own fighters need.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "controller/battleScene/BattleSceneAssetsHelper.h"
#include "controller/scene/SceneController.h"
#include "support/MatchFlowFixture.h"
#include "support/SceneFlowFixture.h"

using namespace vortalis;

namespace {

class SceneBattleAssets : public test::MatchFlowFixture {};

// Joins the ids the way the journal prints them, without the brackets: "a" and "b" give "a,b", and
// no ids give an empty string.
std::string listed(const std::vector<std::string>& ids) {
    std::string line;
    for (std::size_t i = 0; i < ids.size(); ++i) line += (i ? "," : "") + ids[i];
    return line;
}

}  // namespace

TEST_F(SceneBattleAssets, TheBattlesOwnFightersDecideItsOptionalLoads) {
    auto journal = std::make_shared<test::Journal>();
    auto loader = std::make_shared<test::FakeSceneAssetLoader>(journal);
    loader->journalLoads = true;
    auto scenes = std::make_shared<SceneController>();
    scenes->setAssetLoader(loader);

    auto config = practiceConfig("emily", "bot-ember");
    scenes->changeScene("battleScene", false, engine::Value::object({{"gameConfig", engine::Value::native(config)}}));
    // The expected ids come from the same helper, called directly, so this checks that the
    // controller hands the right lists to the right groups, not what the lists hold. The emptiness
    // checks keep the test from passing on two empty lists.
    const auto sounds = BattleSceneAssetsHelper::getDynamicSoundAssets(config);
    const auto avatars = BattleSceneAssetsHelper::getDynamicAvatarAssets(config);
    ASSERT_FALSE(sounds.empty());
    ASSERT_FALSE(avatars.empty());
    EXPECT_THAT(*journal, testing::Contains("optional battleScene [" + listed(sounds) + "]"));
    EXPECT_THAT(*journal, testing::Contains("optional heroSpineScene [" + listed(avatars) + "]"));

    // Anything that is not a game configuration loads none of them.
    journal->clear();
    // The key is present here, but it holds a plain object instead of a wrapped native
    // configuration.
    scenes->changeScene("battleScene", false, engine::Value::object({{"gameConfig", engine::Value::object()}}));
    EXPECT_THAT(*journal, testing::Contains("optional battleScene []"));
    EXPECT_THAT(*journal, testing::Contains("optional heroSpineScene []"));
}
