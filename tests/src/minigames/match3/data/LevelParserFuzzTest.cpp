// Random and mutated level files: the parser either builds a board or refuses the file with a
// LevelError; it never crashes and throws nothing else. Bounded and seeded, so it runs the same
// few hundred files every time (the open-ended search is the LevelFile fuzz target).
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

std::string pick(std::mt19937& random, std::initializer_list<const char*> options) {
    std::uniform_int_distribution<std::size_t> index(0, options.size() - 1);
    return *(options.begin() + index(random));
}

// Mostly plausible values, sometimes hostile ones: a generator of only hostile values would
// never get past the first check.
std::string number(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 9)(random) < 8) return std::to_string(std::uniform_int_distribution<int>(0, 40)(random));
    return pick(random, {"-5", "1000", "2000000000", "3.5", "1e3", "x", "", "7abc", "-0", "99999999999999999999", "nan"});
}

std::string randomLevel(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, 12), id(0, 14), percent(0, 99);
    std::vector<std::string> cells;
    auto knownCell = [&] {
        if (cells.empty() || percent(random) < 10) return std::to_string(id(random));
        return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(random)];
    };
    std::string xml = "<map matchingRule=\"" + pick(random, {"Strict Match 3", "Quenlith", "", "other"}) + "\">";
    if (percent(random) < 90) xml += "<size width=\"" + number(random) + "\" height=\"" + number(random) + "\"/>";
    xml += "<nodes>";
    for (int n = count(random); n > 0; --n) {
        cells.push_back(std::to_string(id(random)));
        xml += "<node id=\"" + cells.back() + "\" x=\"" + number(random) + "\" y=\"" + number(random) +
               "\" generator=\"" + pick(random, {"true", "false"}) + "\" flyThrough=\"" +
               pick(random, {"true", "false", "false"}) + "\"/>";
    }
    xml += "</nodes><controlPoints><p id=\"1\" x=\"" + number(random) + "\" y=\"" + number(random) + "\"/></controlPoints><edges>";
    std::vector<std::string> edges;
    for (int n = count(random); n > 0; --n) {
        edges.push_back(std::to_string(id(random)));
        xml += "<edge id=\"" + edges.back() + "\" nodeA=\"" + knownCell() + "\" nodeB=\"" + knownCell() +
               "\" enabled=\"" + pick(random, {"true", "false", ""}) + "\" controlPoint=\"1\"/>";
    }
    xml += "</edges><areas>";
    for (int n = count(random) / 6; n > 0; --n) {
        xml += "<area id=\"" + std::to_string(id(random)) + "\">";
        const int half = count(random) / 3;
        for (int k = 0; k < half; ++k)
            xml += "<r id=\"" + (edges.empty() || percent(random) < 10 ? std::to_string(id(random)) : edges[k % edges.size()]) + "\"/>";
        for (int k = 0; k < half; ++k) xml += "<r id=\"" + knownCell() + "\"/>";
        xml += "</area>";
    }
    return xml + "</areas></map>";
}

std::string mutated(std::string text, std::mt19937& random) {
    std::uniform_int_distribution<int> edits(1, 8), kind(0, 3);
    const std::string alphabet = "<>/=\" 0123456789-.exyidnoabfalsetru";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int n = edits(random); n > 0 && !text.empty(); --n) {
        std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
        const std::size_t where = at(random);
        switch (kind(random)) {
            case 0: text[where] = alphabet[letter(random)]; break;
            case 1: text.erase(where, std::min<std::size_t>(text.size() - where, 1 + where % 40)); break;
            case 2: text.insert(where, 1, alphabet[letter(random)]); break;
            default: text.resize(where); break;
        }
    }
    return text;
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
    for (int i = 0; i < kFiles; ++i) parsed += parse(randomLevel(random)) ? 1 : 0;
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
    for (int i = 0; i < kFiles; ++i) parsed += parse(mutated(level, random)) ? 1 : 0;
    EXPECT_GT(parsed, 0);
}

}  // namespace
}  // namespace vortalis
