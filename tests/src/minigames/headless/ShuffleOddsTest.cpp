// How often a level's filled and shuffled board offers a move, measured on a board of its own.
#include "minigames/headless/ShuffleOdds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/data/GameData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "support/LogCapture.h"
#include "support/Match3BoardFixture.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis {
namespace {

GameData levelData(const std::string& xml) {
    GameData data;
    data.seed = 7;
    data.currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(xml, "levels/odds.xml"));
    data.currentLevelName = "levels/odds.xml";
    // The fuzz target's five types.
    for (const char* type : {"block-water", "block-earth", "block-fire", "block-air", "block-void"})
        data.blockList.push_back(BlockDataFactory::buildBlockData(type));
    return data;
}

struct OddsCase {
    const char* name;
    std::string level;
    bool enough;
};

TEST(ShuffleOdds, RefusesOnlyLevelsWhoseShufflesSeldomOfferAMove) {
    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    test::LogCapture quiet;
    const OddsCase cases[] = {
        {"the shipped level", test::EngineFixture::repositoryFile("content/levels/level_7x7.xml"), true},
        {"moves in one row of four alone", test::loneCellsAndOneRowXml(4), true},
        // Found by the fuzz search: their boards' shapes let a swap line up three, and fills
        // and shuffles of their gems hardly ever give one.
        {"a level the fuzz search found",
         test::EngineFixture::repositoryFile("tests/fixtures/levels/rare-moves-1.xml"), false},
        {"another level the fuzz search found",
         test::EngineFixture::repositoryFile("tests/fixtures/levels/rare-moves-2.xml"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameData data = levelData(c.level);
        const auto result = ShuffleOdds::measure(data, MinigameSettings{});
        EXPECT_EQ(result.enough(), c.enough) << result.withMove << " of " << result.arrangements;
        if (c.enough) {
            EXPECT_NO_THROW(ShuffleOdds::check(data, MinigameSettings{}));
        } else {
            try {
                ShuffleOdds::check(data, MinigameSettings{});
                ADD_FAILURE() << "accepted";
            } catch (const LevelError& refusal) {
                EXPECT_NE(std::string(refusal.what()).find("Level file levels/odds.xml refused: only"),
                          std::string::npos)
                    << refusal.what();
            }
        }
    }
}

// The battle's board is built from the same data after the measure: it must find the data as
// the measure found it, and the answer must not depend on what ran before.
TEST(ShuffleOdds, LeavesTheBattleDataAsItWasAndAnswersAlike) {
    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    test::LogCapture quiet;
    GameData data = levelData(test::loneCellsAndOneRowXml(4));
    const auto boardSettings = data.minigameSettings;
    const double width = boardSettings->BOARD_WIDTH;
    const auto first = ShuffleOdds::measure(data, MinigameSettings{});
    const auto second = ShuffleOdds::measure(data, MinigameSettings{});
    EXPECT_EQ(first.arrangements, second.arrangements);
    EXPECT_EQ(first.withMove, second.withMove);
    EXPECT_EQ(data.minigameSettings, boardSettings);
    EXPECT_EQ(data.minigameSettings->BOARD_WIDTH, width);
    EXPECT_EQ(data.seed, 7);
}

}  // namespace
}  // namespace vortalis
