/*
 * Parses level XML, the shipped 7x7 file as well as small inline boards, and checks the resulting
 * board or the message of the refusal. A parse has two steps: loadDocument() turns the text into a
 * document, then createLevel() fills the settings held by the host engine, so the settings must be
 * installed before it. Parsed wraps both steps and lets a LevelError leave its constructor, which
 * the refusal tests catch. checkPlayable() is a later step that works on an already parsed board.
 */
#include "minigames/match3/data/LevelParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/Path.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/matchingRules/Default.h"
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"
#include "support/Match3BoardFixture.h"
#include "support/RepositoryRoot.h"

namespace vortalis {
namespace {

// A file that cannot be opened gives an empty string here, not an error.
std::string shippedLevel() {
    std::ifstream file(test::repositoryRoot() + "content/levels/level_7x7.xml");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A parsed level on a host engine with fresh battle settings.
struct Parsed {
    test::SettingsHostEngine engine;
    std::shared_ptr<Match3Settings> settings = std::make_shared<Match3Settings>();
    MinigameSettings minigameSettings;

    // A refused level throws out of this constructor, so no half-built Parsed exists. The document
    // is local and gone afterwards: whatever the tests read later must be held by the settings or
    // minigameSettings.
    explicit Parsed(const std::string& xml) {
        engine.setEngineSettings(settings);
        const auto document = LevelParser::loadDocument(xml, "test level");
        LevelParser().createLevel(document.get(), engine, minigameSettings);
    }
    // Searches the whole list for the id and returns nullptr when no cell has it. The settings own
    // the node, so the pointer is good only while this Parsed lives.
    Node* cell(std::uint32_t id) const {
        for (const auto& node : settings->nodesList())
            if (node->id() == id) return node.get();
        return nullptr;
    }
};

TEST(LevelParser, TheShippedLevelParsesToTheDocumentedBoard) {
    Parsed level(shippedLevel());
    Match3Settings& settings = *level.settings;
    EXPECT_EQ(settings.blockWidth(), 64);
    EXPECT_EQ(settings.blockHeight(), 64);
    // The board size is the distance between the first and last cell positions: seven cells 64
    // apart span 6 * 64 = 384, not 448.
    EXPECT_EQ(settings.boardWidth(), 384);
    EXPECT_EQ(settings.boardHeight(), 384);
    EXPECT_EQ(level.minigameSettings.BLOCK_WIDTH, 64);
    EXPECT_TRUE(settings.FLAG_gridMode());
    EXPECT_NE(std::dynamic_pointer_cast<VerticalAndHorizontalStrict>(settings.matchingRules()), nullptr);

    ASSERT_EQ(settings.nodesList().size(), 49u);
    // A set drops repeats, so its size of 49 at the end shows that no two cells share an id.
    std::set<std::uint32_t> ids;
    for (const auto& node : settings.nodesList()) {
        ids.insert(node->id());
        EXPECT_GE(node->id(), 100u);
        EXPECT_LE(node->id(), 999u);
        EXPECT_EQ(std::fmod(node->position().x, 64), 0);
        EXPECT_EQ(std::fmod(node->position().y, 64), 0);
        EXPECT_LE(node->position().x, 384);
    }
    EXPECT_EQ(ids.size(), 49u);
    EXPECT_EQ(settings.gridHelper().gridCellSize(), 64);
    EXPECT_EQ(settings.gridHelper().gridWidth(), 7);
    EXPECT_EQ(settings.gridHelper().gridHeight(), 7);

    // Board order: from the top-right cell down the rightmost column, then the next column.
    const std::vector<std::uint32_t> firstColumns = {140, 105, 119, 133, 147, 112, 126, 117, 131};
    // The nine ids cover the whole rightmost column (i = 0 to 6, x = 384) and the top two cells of
    // the next one: i = 8 gives x = 320 and y = 64 * (8 % 7) = 64.
    for (std::size_t i = 0; i < firstColumns.size(); ++i) {
        EXPECT_EQ(settings.nodesList()[i]->id(), firstColumns[i]) << i;
        EXPECT_EQ(settings.nodesList()[i]->position(), (engine::Point{i < 7 ? 384.0 : 320.0, 64.0 * (i % 7)}));
    }

    // The seven top-row cells generate, right to left.
    ASSERT_EQ(settings.generatorsList().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(settings.generatorsList()[i]->position(), (engine::Point{384.0 - 64 * i, 0}));

    // Each of seven rows and seven columns has six joins between neighbours: 2 * 7 * 6 = 84.
    EXPECT_EQ(settings.pathsList().size(), 84u);
    for (const auto& edge : settings.pathsList()) {
        EXPECT_TRUE(edge->swapAndMatch());
        EXPECT_FALSE(edge->isActivated());
        // Whichever way the file lists an edge, its node1 is never the lower end.
        EXPECT_LE(edge->node1()->position().y, edge->node2()->position().y);
    }
    // Neighbours in board order: on the grid right, above, below, left.
    Node* middle = settings.gridHelper().grid()[3][3].get();
    ASSERT_EQ(middle->neighbours().size(), 4u);
    const std::vector<engine::Point> expected = {{256, 192}, {192, 128}, {192, 256}, {128, 192}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(middle->neighbours()[i]->position(), expected[i]);
}

// A square with cells 1 and 2 above 3 and 4, joined all round by edges 11 to 14. Coordinates run
// from 0 to 5 and are stretched to the size, so the control point at 2.5 lies in the middle. The
// area lists four edges and then one cell for each of them. The marks between percent signs are
// filled in by twoByTwo().
const char* kTwoByTwo = R"(<map matchingRule="%RULE%"><size width="59" height="59"/><nodes>
  <node id="1" x="0" y="0"/><node id="2" x="5" y="0"/><node id="3" x="0" y="5" %GEN%/><node id="4" x="5" y="5"/>
</nodes><controlPoints><cp id="7" x="2.5" y="2.5"/></controlPoints><edges>
  <edge id="11" nodeA="1" nodeB="2" %ENABLED%/><edge id="12" nodeA="3" nodeB="1" %ENABLED% controlPoint="7"/>
  <edge id="13" nodeA="2" nodeB="4" %ENABLED%/><edge id="14" nodeA="3" nodeB="4" %ENABLED%/>
</edges><areas><area id="5"><e id="11"/><e id="13"/><e id="14"/><e id="12"/><c id="1"/><c id="2"/><c id="4"/><c id="1"/></area></areas></map>)";

// By default the edges allow swaps without being activated. An empty second argument removes the
// attribute altogether, which is a different case: then no swap is possible.
std::string twoByTwo(std::string rule, std::string enabled = "enabled=\"false\"", std::string generator = "") {
    std::string xml = kTwoByTwo;
    auto replace = [&](const std::string& key, const std::string& value) {
        // Searches from the start until the key is gone, since a mark may occur several times, as
        // the one for enabled does. A value must not contain its own key, or the loop would never
        // end.
        for (auto at = xml.find(key); at != std::string::npos; at = xml.find(key)) xml.replace(at, key.size(), value);
    };
    replace("%RULE%", rule);
    replace("%ENABLED%", enabled);
    replace("%GEN%", generator);
    return xml;
}

TEST(LevelParser, TheRuleChoosesTheModeTheScaleAndTheMatchingRule) {
    struct Case {
        const char* rule;
        bool gridMode;
        // The expected block width for the template's size of 59: the strict rule brings it to 64,
        // the other rows leave it at 59.
        double cell;
        bool strictRule;
    };
    // No rule named: the rule the set-up installed stays (here the strict one), at scale 1.
    const Case cases[] = {{"Strict Match 3", true, 64, true}, {"Quenlith", false, 59, false}, {"", false, 59, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        test::SettingsHostEngine engine;
        auto settings = std::make_shared<Match3Settings>();
        engine.setEngineSettings(settings);
        // Installed before parsing so that two cases can be told apart: a level naming another
        // rule replaces it, and a level naming none keeps it.
        settings->setMatchingRules(std::make_shared<VerticalAndHorizontalStrict>());
        MinigameSettings board;
        const auto document = LevelParser::loadDocument(twoByTwo(c.rule), "test level");
        LevelParser().createLevel(document.get(), engine, board);
        EXPECT_EQ(settings->FLAG_gridMode(), c.gridMode);
        EXPECT_EQ(settings->blockWidth(), c.cell);
        EXPECT_EQ(std::dynamic_pointer_cast<VerticalAndHorizontalStrict>(settings->matchingRules()) != nullptr,
                  c.strictRule);
    }
}

// A misspelt rule would leave the level on a rule and a scale its author never meant.
TEST(LevelParser, ARuleTheGameDoesNotHaveIsRefusedByName) {
    // The name must match exactly: wrong case and even a trailing blank are refused, and the
    // message quotes the name so that the blank can be seen.
    for (const char* rule : {"Other", "strict match 3", "Strict Match 3 "}) {
        SCOPED_TRACE(rule);
        try {
            Parsed level(twoByTwo(rule));
            ADD_FAILURE() << "accepted";
        } catch (const LevelError& error) {
            EXPECT_NE(std::string(error.what()).find("matchingRule \"" + std::string(rule) + "\" is no rule of the game"),
                      std::string::npos)
                << error.what();
        }
    }
}

TEST(LevelParser, EdgesWithoutEnabledJoinCellsThatCannotSwap) {
    // With the attribute missing, an edge still makes its cells neighbours, which is why cell 3
    // keeps two, but gems cannot swap across it. The value "false" allows the swap, and "true"
    // also activates the edge.
    Parsed level(twoByTwo("Strict Match 3", ""));
    for (const auto& edge : level.settings->pathsList()) {
        EXPECT_FALSE(edge->swapAndMatch());
        EXPECT_FALSE(edge->isActivated());
    }
    EXPECT_EQ(level.cell(3)->neighbours().size(), 2u);
    Parsed activated(twoByTwo("Quenlith", "enabled=\"true\""));
    EXPECT_TRUE(activated.settings->pathsList()[0]->isActivated());
}

TEST(LevelParser, AnEdgeListedFromItsLowerCellEndsWithTheUpperCellFirst) {
    Parsed level(twoByTwo("Strict Match 3"));
    // The list follows the order of the file, so index 1 is edge 12. It is written from the lower
    // cell 3 to the upper cell 1 and must come out turned round.
    const Path& edge = *level.settings->pathsList()[1];  // nodeA="3" (lower) nodeB="1"
    EXPECT_EQ(edge.node1(), level.cell(1));
    EXPECT_EQ(edge.node2(), level.cell(3));
    ASSERT_TRUE(edge.controlPoint().has_value());
    // The control point is scaled with the cells: 2.5 / 5 * 64 = 32.
    EXPECT_EQ(*edge.controlPoint(), (engine::Point{32, 32}));  // halfway, not rounded to a cell
    EXPECT_FALSE(level.settings->pathsList()[0]->controlPoint().has_value());
}

TEST(LevelParser, AFlaggedCellGeneratesBesideTheTopRow) {
    Parsed plain(twoByTwo("Strict Match 3"));
    // The top row supplies two generators without any flag; the flagged lower-left cell is added
    // to them and replaces neither.
    EXPECT_EQ(plain.settings->generatorsList().size(), 2u);
    Parsed flagged(twoByTwo("Strict Match 3", "enabled=\"false\"", "generator=\"true\""));
    ASSERT_EQ(flagged.settings->generatorsList().size(), 3u);
    EXPECT_TRUE(flagged.cell(3)->isGenerator());
}

TEST(LevelParser, AreasTakeHalfTheirChildrenAsEdgesAndTurnThemToTheNamedCells) {
    // The area has eight children: the first four name edges 11, 13, 14 and 12, the last four name
    // cells 1, 2, 4 and 1. The cell at a given place says which end of the edge at the same place
    // becomes node1.
    Parsed level(twoByTwo("Quenlith"));
    ASSERT_EQ(level.settings->areasList().size(), 1u);
    const Area& area = *level.settings->areasList()[0];
    ASSERT_EQ(area.descriptionPaths().size(), 4u);
    // Edge 14 joins 3 and 4; its cell reference is 4, its node2, so the ends are exchanged.
    EXPECT_EQ(area.descriptionPaths()[2]->node1(), level.cell(4));
    // Edge 11 joins 1 and 2 with the reference 1, already node1: unchanged.
    EXPECT_EQ(area.descriptionPaths()[0]->node1(), level.cell(1));
}

TEST(LevelParser, CellAttributesAreReadExactly) {
    Parsed level(R"(<map><size width="10" height="10"/><nodes>
      <node id="-1" x="0" y="0" visible="false" flyThrough="true" predefinedBlock="block-fire"/>
      <node id="2" x="10px" y="10" visible="FALSE" generator="yes"/></nodes></map>)");
    Node* first = level.cell(4294967295u);  // a negative id is stored unsigned
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->visible());
    // The file's flyThrough attribute is what dontFill() reports.
    EXPECT_TRUE(first->dontFill());
    EXPECT_EQ(first->predefinedType(), "block-fire");
    Node* second = level.cell(2);
    EXPECT_TRUE(second->visible());  // only the exact text "false" counts
    // The x is written as "10px": the leading number is used and the rest ignored.
    EXPECT_EQ(second->position(), (engine::Point{10, 10}));
    EXPECT_EQ(second->predefinedType(), "");
}

TEST(LevelParser, NoDocumentIsLevelNotLoaded) {
    test::SettingsHostEngine engine;
    engine.setEngineSettings(std::make_shared<Match3Settings>());
    MinigameSettings minigameSettings;
    try {
        // A parser built without a file name reports the bare text; one that has a name puts it in
        // front, as ARefusalNamesTheFile shows.
        LevelParser().createLevel(nullptr, engine, minigameSettings);
        FAIL() << "no error";
    } catch (const LevelError& error) {
        EXPECT_STREQ(error.what(), "Level not loaded!");
    }
}

// The message is a fragment that must occur somewhere in the error text, so a row can name just
// the part that tells its fault from the others.
struct FaultCase {
    const char* name;
    const char* xml;
    const char* message;
};
// Cells, edges and areas are tagged n, e and a here but node, edge and area in the template: the
// parser goes by the enclosing element, and its messages repeat the tag found. The number after #
// counts from 1. Messages give scaled places: with coordinates from 0 to 9 and a size of 5, a cell
// at (9, 9) lands on (5, 5). In the last row two cells are one unit apart and a third is 2000
// away, so a grid of that spacing would need about 2000 by 2000 entries.
const FaultCase kFaultCases[] = {
    {"malformed XML", "<map><size width=\"1\"", "is not well-formed XML"},
    {"no map element", "<level/>", "no root element <map>"},
    {"no size", "<map><nodes><n id=\"1\" x=\"0\" y=\"0\"/></nodes></map>", "<map> has no <size>"},
    {"a size without numbers", "<map><size width=\"wide\" height=\"5\"/></map>", "numeric width and height"},
    {"a zero size", "<map><size width=\"0\" height=\"5\"/></map>", "each side must be above 0"},
    {"a cell without x", "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" y=\"0\"/></nodes></map>",
     "<n> #1 (id 1) needs an integer x"},
    {"no cells", "<map><size width=\"5\" height=\"5\"/><nodes/></map>", "lists no cell"},
    {"a single column", "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"3\" y=\"0\"/><n id=\"2\" x=\"3\" y=\"9\"/></nodes></map>",
     "do not spread out along x"},
    {"a single row", "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"4\"/><n id=\"2\" x=\"9\" y=\"4\"/></nodes></map>",
     "do not spread out along y"},
    {"an edge naming an unknown cell",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/></nodes>"
     "<edges><e id=\"8\" nodeA=\"1\" nodeB=\"99\"/></edges></map>",
     "<e> #1 (id 8) names unknown cell 99 as nodeB"},
    {"an edge without an end",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/></nodes>"
     "<edges><e id=\"8\" nodeB=\"2\"/></edges></map>",
     "has no nodeA"},
    {"an area naming an unknown edge",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/></nodes>"
     "<edges><e id=\"8\" nodeA=\"1\" nodeB=\"2\"/></edges><areas><a id=\"3\"><r id=\"9\"/><r id=\"1\"/></a></areas></map>",
     "names unknown edge 9"},
    {"an area naming an unknown cell",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/></nodes>"
     "<edges><e id=\"8\" nodeA=\"1\" nodeB=\"2\"/></edges><areas><a id=\"3\"><r id=\"8\"/><r id=\"5\"/></a></areas></map>",
     "names unknown cell 5"},
    {"a repeated cell id",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"0\"/>"
     "<n id=\"1\" x=\"9\" y=\"9\"/></nodes></map>",
     "<n> #3 (id 1) repeats the cell id of <n> #1"},
    {"two cells in one place",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/>"
     "<n id=\"3\" x=\"9\" y=\"9\"/></nodes></map>",
     "<n> #3 (id 3) lands on the place of <n> #2 (id 2), (5, 5)"},
    {"an edge from a cell to itself",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"9\"/></nodes>"
     "<edges><e id=\"8\" nodeA=\"2\" nodeB=\"2\"/></edges></map>",
     "<e> #1 (id 8) joins cell 2 to itself"},
    {"a repeated edge id",
     "<map><size width=\"5\" height=\"5\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/><n id=\"2\" x=\"9\" y=\"0\"/>"
     "<n id=\"3\" x=\"9\" y=\"9\"/></nodes><edges><e id=\"8\" nodeA=\"1\" nodeB=\"2\"/><e id=\"8\" nodeA=\"2\" nodeB=\"3\"/></edges></map>",
     "<e> #2 (id 8) repeats the edge id of <e> #1"},
    {"a grid too large to hold",
     "<map matchingRule=\"Strict Match 3\"><size width=\"900000\" height=\"900000\"/><nodes><n id=\"1\" x=\"0\" y=\"0\"/>"
     "<n id=\"2\" x=\"1\" y=\"1\"/><n id=\"3\" x=\"2000\" y=\"2000\"/></nodes></map>",
     "too large"},
};

TEST(LevelParser, LevelsThatCannotMakeABoardAreRefusedWithAClearError) {
    for (const auto& c : kFaultCases) {
        SCOPED_TRACE(c.name);
        try {
            // The constructor is expected to throw, so the next line is reached only when a faulty
            // level was accepted.
            Parsed level(c.xml);
            ADD_FAILURE() << "parsed";
        } catch (const LevelError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(LevelParser, ARefusalNamesTheFile) {
    test::SettingsHostEngine engine;
    engine.setEngineSettings(std::make_shared<Match3Settings>());
    MinigameSettings minigameSettings;
    const auto document = LevelParser::loadDocument("<map><size width=\"5\" height=\"5\"/><nodes/></map>", "x");
    try {
        // The name in the message comes from the parser's constructor; the "x" given to
        // loadDocument() does not appear. The text is compared whole, to fix its form as well as
        // its content.
        LevelParser("content/levels/broken.xml").createLevel(document.get(), engine, minigameSettings);
        FAIL() << "no error";
    } catch (const LevelError& error) {
        EXPECT_STREQ(error.what(), "Level file content/levels/broken.xml refused: <nodes> lists no cell");
    }
}

// A board that parses may still be one no swap can ever make a group on: the board set-up asks
// this of it before the fill, so the no-moves shuffle cannot follow the no-moves text for ever.
struct PlayableCase {
    const char* name;
    // Held as a std::string because some rows build their XML at run time.
    std::string xml;
    const char* refusal;  // nullptr: playable
};

TEST(LevelParser, ABoardNoSwapCanEverMakeAGroupOnIsRefused) {
    // In a drawing a dot is a cell, while a blank or # leaves a hole. A swap needs a gem from
    // outside the line to complete a group: the cell under a row of three can supply one, but
    // within a lone row a swap only reorders the same three gems. A square of four has no line of
    // three cells at all.
    const PlayableCase cases[] = {
        {"the shipped level", shippedLevel(), nullptr},
        {"a row of three and a cell under its middle", test::gridLevelXml("...\n ."), nullptr},
        {"a row and a cell under its end", test::gridLevelXml("...\n  ."), nullptr},
        {"no edges", R"(<map><size width="10" height="10"/><nodes><n id="1" x="0" y="0"/><n id="2" x="10" y="10"/>
            </nodes></map>)", "<edges> lists no edge"},
        {"edges that let no gem swap", twoByTwo("Strict Match 3", ""), "no swap across an edge"},
        {"a square of four", twoByTwo("Strict Match 3"), "can line up 3 gems"},
        {"a row of three over holes", test::gridLevelXml("...\n###"), "no swap across an edge"},
        {"the graph rule, which never makes a group", twoByTwo("Quenlith", "enabled=\"true\""), "never makes a group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside the try on purpose: every board here has to parse, and only the check that
        // follows may refuse it.
        Parsed level(c.xml);
        try {
            LevelParser("level.xml").checkPlayable(*level.settings);
            // Reached only when the board was accepted, which is right just for rows without a
            // refusal text.
            EXPECT_EQ(c.refusal, nullptr) << "accepted";
        } catch (const LevelError& error) {
            // Stops before the search below, which must not be given a null text.
            ASSERT_NE(c.refusal, nullptr) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            // rfind() with position 0 can match only at the very start, so this checks that the
            // message begins with the file name.
            EXPECT_EQ(std::string(error.what()).rfind("Level file level.xml refused: ", 0), 0u) << error.what();
        }
    }
}

}  // namespace
}  // namespace vortalis
