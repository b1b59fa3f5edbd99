// Levels and gem tables that the board set-up accepts must also play: a bounded, seeded search
// (the open-ended one is the LevelFile fuzz target) plays every level it manages to parse.
#include "minigames/headless/LevelTrial.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "minigames/data/GameData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "support/LogCapture.h"
#include "support/Match3BoardFixture.h"
#include "support/RandomLevels.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis {
namespace {

using test::GameplayClockFixture;
using test::GemSetFixture;

class LevelTrialTest : public ::testing::Test {
protected:
    // The level, named as a file would be, with the given gem types (weight 1 unless given).
    LevelTrial::Result play(const std::string& xml, const std::vector<std::pair<std::string, double>>& gems,
                            std::int32_t seed = 11) {
        GameData data;
        data.seed = seed;
        data.currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(xml, "levels/trial.xml"));
        data.currentLevelName = "levels/trial.xml";
        for (const auto& [type, weight] : gems) data.blockList.push_back(BlockDataFactory::buildBlockData(type, weight));
        return LevelTrial::run(data);
    }
    static std::vector<std::pair<std::string, double>> elements() {
        std::vector<std::pair<std::string, double>> gems;
        for (const std::string& type : test::elementTypes()) gems.emplace_back(type, 1);
        return gems;
    }
    static std::string shipped() { return test::EngineFixture::repositoryFile("content/levels/level_7x7.xml"); }

    GameplayClockFixture clock;
    GemSetFixture gemSet;
    test::LogCapture quiet;
};

TEST_F(LevelTrialTest, TheShippedLevelPlaysOnEverySeedTried) {
    for (std::int32_t seed : {1, 7, 40033, 61736397}) {
        SCOPED_TRACE(seed);
        const auto result = play(shipped(), elements(), seed);
        EXPECT_EQ(result.outcome, LevelTrial::Outcome::Playable) << result.message;
    }
}

struct RefusalCase {
    const char* name;
    std::string level;
    std::vector<std::pair<std::string, double>> gems;
    const char* message;
};

// Each of these used to parse and then loop for ever: cascades that never end, or the
// no-moves text and the shuffle taking turns.
TEST_F(LevelTrialTest, TheBoardSetUpRefusesWhatCouldNeverBePlayedNamingTheFile) {
    std::string noEdges = shipped();
    noEdges.replace(noEdges.find("<edges>"), noEdges.find("</edges>") - noEdges.find("<edges>"), "<edges>");
    const auto withRule = [](std::string level, const std::string& rule) {
        const std::string named = "matchingRule=\"Strict Match 3\"";
        return level.replace(level.find(named), named.size(), rule);
    };
    const std::string graphRule = withRule(shipped(), "matchingRule=\"Quenlith\"");
    const std::string garbledRule = withRule(shipped(), "matchingRule=\"Strict Match3\"");
    const RefusalCase cases[] = {
        {"a gem table of one type", shipped(), {{"block-fire", 1}}, "Gem table of levels/trial.xml refused"},
        {"a gem table of one match type", shipped(), {{"block-fire", 1}, {"block-firePower", 1}, {"block-water", 0}},
         "have the one match type \"fire\""},
        {"a gem table that draws nothing", shipped(), {{"block-fire", 0}}, "no gem type is drawn at random"},
        {"a level without edges", noEdges, elements(), "Level file levels/trial.xml refused: <edges> lists no edge"},
        {"a square of four", test::gridLevelXml("..\n.."), elements(), "no swap across an edge"},
        // Nine cells can hold one or two gems of each of six match types and no third of any.
        {"nine cells for six match types", test::gridLevelXml("...\n...\n..."), elements(),
         "9 cells that hold gems are too few for the 6 match types"},
        {"the graph rule", graphRule, elements(), "never makes a group"},
        {"a rule the game does not have", garbledRule, elements(), "is no rule of the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = play(c.level, c.gems);
        EXPECT_EQ(result.outcome, LevelTrial::Outcome::Refused);
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    }
    // A small board that could make a group is accepted and plays.
    const auto result = play(test::gridLevelXml("....\n....\n....\n...."), elements());
    EXPECT_EQ(result.outcome, LevelTrial::Outcome::Playable) << result.message;
}

// A level whose moves are rare but not too rare passes the set-up and plays, though it may
// take dozens of shuffles: the set-up refuses only what a battle's shuffles would seldom mend.
TEST_F(LevelTrialTest, ALevelNeedingManyShufflesIsAcceptedAndPlays) {
    int shuffles = 0;
    for (std::int32_t seed : {2, 5, 40033, 61736397}) {
        SCOPED_TRACE(seed);
        GameData data;
        data.seed = seed;
        data.currentLevel = std::shared_ptr<pugi::xml_document>(
            LevelParser::loadDocument(test::loneCellsAndOneRowXml(4), "levels/trial.xml"));
        for (const auto& [type, weight] : elements()) data.blockList.push_back(BlockDataFactory::buildBlockData(type, weight));
        const auto result = LevelTrial::run(data, 60 * 60, 2000);
        EXPECT_EQ(result.outcome, LevelTrial::Outcome::Playable) << result.message;
        shuffles += result.shuffles;
    }
    // Shuffles were needed: the row is the kind of level the measure must let through.
    EXPECT_GT(shuffles, 4);
}

// Levels the fuzz search found: the set-up took them, and then no move came in a hundred
// shuffles. Played as the fuzz target plays them (its five gem types, the file's size as the
// seed).
TEST_F(LevelTrialTest, TheLevelsTheFuzzSearchFoundAreRefusedAtTheSetUp) {
    for (const char* name : {"rare-moves-1.xml", "rare-moves-2.xml"}) {
        SCOPED_TRACE(name);
        const std::string level = test::EngineFixture::repositoryFile(std::string("tests/fixtures/levels/") + name);
        GameData data;
        data.seed = static_cast<std::int32_t>(level.size());
        data.currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(level, name));
        data.currentLevelName = name;
        for (const char* type : {"block-water", "block-earth", "block-fire", "block-air", "block-void"})
            data.blockList.push_back(BlockDataFactory::buildBlockData(type));
        const auto result = LevelTrial::run(data, 60 * 60, 100);
        EXPECT_EQ(result.outcome, LevelTrial::Outcome::Refused) << result.message;
        EXPECT_NE(result.message.find(std::string("Level file ") + name + " refused: only"), std::string::npos)
            << result.message;
    }
}

// A level that names no rule plays by the strict rule the set-up installs, on its file's scale.
TEST_F(LevelTrialTest, ALevelNamingNoRulePlaysByTheStrictRule) {
    std::string level = shipped();
    const std::string named = "matchingRule=\"Strict Match 3\"";
    level.erase(level.find(named), named.size());
    for (std::int32_t seed : {3, 40033, 918273}) {
        SCOPED_TRACE(seed);
        const auto result = play(level, elements(), seed);
        EXPECT_EQ(result.outcome, LevelTrial::Outcome::Playable) << result.message;
    }
}

TEST_F(LevelTrialTest, EveryRandomOrMutatedLevelThatIsAcceptedAlsoPlays) {
    std::mt19937 random(20240611);
    std::vector<std::string> levels;
    for (int i = 0; i < 300; ++i) levels.push_back(test::randomLevel(random));
    for (int i = 0; i < 150; ++i) levels.push_back(test::mutatedLevel(shipped(), random));
    int played = 0;
    for (const std::string& level : levels) {
        std::unique_ptr<pugi::xml_document> document;
        try {
            document = LevelParser::loadDocument(level, "fuzz");
        } catch (const LevelError&) {
            continue;
        }
        GameData data;
        data.seed = static_cast<std::int32_t>(random() & 0x7fffffff);
        data.currentLevel = std::move(document);
        for (const std::string& type : test::elementTypes()) data.blockList.push_back(BlockDataFactory::buildBlockData(type));
        const auto result = LevelTrial::run(data);
        // Every board the set-up accepts must settle and offer a move.
        EXPECT_TRUE(result.outcome == LevelTrial::Outcome::Refused || result.outcome == LevelTrial::Outcome::Playable)
            << result.message << "\n" << level;
        played += result.outcome == LevelTrial::Outcome::Playable ? 1 : 0;
    }
    // The search must reach the boards that play, or it proves little.
    EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace vortalis
