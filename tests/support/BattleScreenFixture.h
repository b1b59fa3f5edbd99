#pragma once

// The battle screen with the baked art and fonts: a 1024 x 576 stage, the asset groups "common"
// and "battleScene" in the asset facade, a battle of two players whose heroes carry one spell of
// each use type (the ultimate with three mana types), and a software renderer that writes what
// it draws beside the test (battleScreens/). Header-only; for test binaries that link the
// battle module and the views.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Stage.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/RenderTesting.h"
#include "tests/support/ScreenAssets.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::test {

// One spell of every use type: the ultimate costs three mana types, the others one each.
constexpr std::string_view BATTLE_SCREEN_SKILLS = R"([
  {"typeId": "skill-strike", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 6}],
    "outcome": [{"actions": [{"actionName": "Strike"}]}]}}},
  {"typeId": "skill-ward", "behavior_list": {"Skill": {"useType": "defensive", "cost": [{"type": "water", "value": 6}],
    "outcome": [{"actions": [{"actionName": "Ward"}]}]}}},
  {"typeId": "skill-bind", "behavior_list": {"Skill": {"useType": "control", "cost": [{"type": "earth", "value": 6}],
    "outcome": [{"actions": [{"actionName": "Bind"}]}]}}},
  {"typeId": "skill-storm", "behavior_list": {"Skill": {"useType": "ultimate",
    "cost": [{"type": "fire", "value": 6}, {"type": "air", "value": 6}, {"type": "void", "value": 6}],
    "outcome": [{"actions": [{"actionName": "Storm"}]}]}}}
])";

inline BattleOptions battleScreenOptions() {
    BattleOptions options;
    options.descriptions = std::string(BATTLE_SCREEN_SKILLS);
    options.skillsA = {"skill-strike:1", "skill-ward:1", "skill-bind:1", "skill-storm:1"};
    options.skillsB = options.skillsA;
    return options;
}

class BattleScreenFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 576;

    void SetUp() override {
        LayoutHelper::setStageSize(WIDTH, HEIGHT);
        ASSERT_EQ(loadBakedGroup(GameAssetManager::COMMON), "");
        ASSERT_EQ(loadBakedGroup(GameAssetManager::BATTLE_SCENE), "");
        stage = engine::Stage::create(WIDTH, HEIGHT);
        folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "battleScreens";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        stage.reset();
        engine::Theme::resetForTests();
        engine::ValidationQueue::resetForTests();
        GameAssetManager::resetInstance();
    }

    // The stage as it stands, also written as `name`.png.
    engine::PixelBuffer draw(const std::string& name) {
        return drawStageToPng(*stage, WIDTH, HEIGHT, (folder / (name + ".png")).string());
    }

    std::shared_ptr<engine::Stage> stage;
    std::filesystem::path folder;
};

}  // namespace vortalis::test
