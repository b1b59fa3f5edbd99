/*
 * Follows one GameData record from its defaults through filled-in fields to clean(), and checks
 * what each stage leaves behind.
 */
#include <gtest/gtest.h>

#include "minigames/data/GameData.h"

namespace vortalis {
namespace {

TEST(GameData, FreshRecordAndClean) {
    GameData data;
    EXPECT_EQ(data.seed, 0);
    ASSERT_TRUE(data.minigameSettings);
    EXPECT_EQ(data.minigameSettings->BOARD_WIDTH, 457);
    EXPECT_TRUE(data.boardCover.isArray()) << "an empty cover list, never none";
    EXPECT_FALSE(data.gameplayType);

    data.seed = 42;
    data.skillList = {"skill-env"};
    data.gameplayType = "ability";
    data.boardCover.push(engine::Value::array({1, 2, 3, 4, 5}));
    data.currentLevel = std::make_shared<pugi::xml_document>();
    // A cleaned record is not a fresh one: minigameSettings turns from set to null, and boardCover
    // from an empty array to undefined, so code must not rely on either afterwards.
    data.clean();
    EXPECT_EQ(data.seed, 42) << "the seed survives";
    EXPECT_TRUE(data.skillList.empty());
    EXPECT_TRUE(data.blockList.empty());
    EXPECT_FALSE(data.currentLevel);
    EXPECT_FALSE(data.minigameSettings);
    EXPECT_FALSE(data.gameplayType);
    EXPECT_TRUE(data.boardCover.isUndefined());
}

}  // namespace
}  // namespace vortalis
