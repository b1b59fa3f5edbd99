// Random and mutated level files: the parser either builds a board or refuses the file with a
// LevelError; it never crashes and throws nothing else. Bounded and seeded, so it runs the same
// few hundred files every time (the open-ended search is the LevelFile fuzz target; the levels
// that get through are also played, in LevelTrialTest).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "support/LogCapture.h"
#include "support/RepositoryRoot.h"
#include "support/Match3BoardFixture.h"
#include "support/RandomLevels.h"

namespace vortalis {
namespace {

constexpr int kFiles = 500;

// True when the file made a board; a LevelError is an accepted outcome.
bool parse(const std::string& text) {
    test::SettingsHostEngine engine;
    auto settings = std::make_shared<Match3Settings>();
    engine.setEngineSettings(settings);
    MinigameSettings minigameSettings;
    try {
        const auto document = LevelParser::loadDocument(text, "fuzz");
        LevelParser().createLevel(document.get(), engine, minigameSettings);
    } catch (const LevelError&) {
        return false;
    }
    const GridHelper& grid = settings->gridHelper();
    EXPECT_LE(static_cast<long long>(grid.gridWidth()) * grid.gridHeight(), GridHelper::MAX_GRID_ENTRIES);
    (void)grid.findBestNode(-1, 1);
    for (const auto& node : settings->nodesList()) (void)node->feedingNeighbour();
    return true;
}

std::string shippedLevel() {
    std::ifstream file(test::repositoryRoot() + "content/levels/level_7x7.xml");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(LevelParserFuzz, RandomLevelFilesEitherParseOrAreRefusedCleanly) {
    test::LogCapture quiet;
    std::mt19937 random(20240611);
    int parsed = 0;
    for (int i = 0; i < kFiles; ++i) parsed += parse(test::randomLevel(random)) ? 1 : 0;
    // The generator must also reach the successful path, or the test proves little.
    EXPECT_GT(parsed, 0);
    EXPECT_LT(parsed, kFiles);
}

TEST(LevelParserFuzz, MutatedShippedLevelsEitherParseOrAreRefusedCleanly) {
    test::LogCapture quiet;
    const std::string level = shippedLevel();
    ASSERT_TRUE(parse(level));
    std::mt19937 random(7);
    int parsed = 0;
    for (int i = 0; i < kFiles; ++i) parsed += parse(test::mutatedLevel(level, random)) ? 1 : 0;
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace vortalis
