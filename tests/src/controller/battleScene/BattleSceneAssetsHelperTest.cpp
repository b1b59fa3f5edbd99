#include "controller/battleScene/BattleSceneAssetsHelper.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "engine/core/Json.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/MatchFlowFixture.h"

namespace vortalis::test {
namespace {

class BattleSceneAssetsHelperTest : public MatchFlowFixture {
protected:
    static bool contains(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Every sound the recipes bake, by name.
    std::vector<std::string> bakedSounds() {
        const auto recipes = engine::Json::parse(*readFile(repositoryRoot() + "/content/sounds/sounds.json"));
        std::vector<std::string> names;
        for (const char* section : {"effects", "music"})
            for (const auto& [name, recipe] : recipes.value.get(section).asObject()) names.push_back(name);
        return names;
    }
    // The optional sounds the asset-list source gives the battle scene.
    std::vector<std::string> battleOptionalSounds() {
        const auto lists = engine::Json::parse(*readFile(repositoryRoot() + "/content/art/asset_lists.json"));
        const engine::Value scenes = lists.value.get("scenes");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            if (scenes.at(i).get("sceneName").toText() != "battleScene") continue;
            const engine::Value optional = scenes.at(i).get("optionalSounds");
            for (std::size_t n = 0; n < optional.size(); ++n) names.push_back(optional.at(n).toText());
        }
        return names;
    }
};

TEST_F(BattleSceneAssetsHelperTest, ABattleOfTwoHeroesListsBothSidesOnceEach) {
    auto config = practiceConfig("emily", "bot-ember");
    const auto sounds = BattleSceneAssetsHelper::getDynamicSoundAssets(config);
    // Side 1 before side 2; spells, voice lines and emotes of each.
    for (const char* id : {"spell-emily-offensive", "emily-hello", "emily-emote-greeting", "bot-ember-hello"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(contains(sounds, id));
    }
    EXPECT_LT(std::find(sounds.begin(), sounds.end(), "emily-hello"), std::find(sounds.begin(), sounds.end(), "bot-ember-hello"));
    auto sorted = sounds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a sound is listed twice";

    // A mirror match: the same four animation ids twice.
    auto mirror = practiceConfig("emily", "emily");
    const auto avatars = BattleSceneAssetsHelper::getDynamicAvatarAssets(mirror);
    EXPECT_EQ(avatars, (std::vector<std::string>{"anim-emily-texture", "anim-emily-json", "anim-emily-atlas", "anim-emily-settings",
                                                 "anim-emily-texture", "anim-emily-json", "anim-emily-atlas",
                                                 "anim-emily-settings"}));
    EXPECT_TRUE(BattleSceneAssetsHelper::getDynamicSoundAssets(nullptr).empty());
}

TEST_F(BattleSceneAssetsHelperTest, EverySoundABattleCanNameIsInTheBattlesOptionalAssets) {
    const auto listed = battleOptionalSounds();
    const auto baked = bakedSounds();
    std::vector<std::string> heroes;
    for (const auto& description : ResourceManager::instance()->getAllDescriptions())
        if (description->heroBehavior()) heroes.push_back(description->typeId());
    ASSERT_FALSE(heroes.empty());
    for (const std::string& hero : heroes) {
        for (const char* aura : {"aura-ConcentrationAura", "aura-FuryAura", "aura-WardAura"}) {
            auto config = practiceConfig(hero, heroes.front());
            config->gameData().set("aura", aura);
            for (const std::string& sound : BattleSceneAssetsHelper::getDynamicSoundAssets(config)) {
                SCOPED_TRACE(hero + " " + sound);
                EXPECT_TRUE(contains(baked, sound)) << "no recipe bakes it";
                EXPECT_TRUE(contains(listed, sound)) << "the battle's asset list lacks it";
            }
        }
    }
}

}  // namespace
}  // namespace vortalis::test
