#pragma once

// Boards for the match-3 tests, drawn as text. Header-only: only the match-3 test binaries
// include it, and they link the board module.

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/events/EngineEventDispatcher.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/BlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis::test {

// The gem behaviours of the tests: the six element types and the special gems the properties
// need. Keyed by gem type id; values are the game data's "Block" behaviour records.
inline constexpr std::string_view GEM_SET_JSON = R"({
  "block-water":     {"blockMatchType": "water", "view": ["gemBlue", 32, 32],
                      "blockProperties": ["ADD_MANA"], "blockPropertyParams": {"ADD_MANA": {"value": 1, "type": "water"}}},
  "block-earth":     {"blockMatchType": "earth", "view": ["gemGreen", 32, 32],
                      "blockProperties": ["ADD_MANA"], "blockPropertyParams": {"ADD_MANA": {"value": 1, "type": "earth"}}},
  "block-fire":      {"blockMatchType": "fire", "view": ["gemRed", 32, 32],
                      "blockProperties": ["ADD_MANA"], "blockPropertyParams": {"ADD_MANA": {"value": 1, "type": "fire"}}},
  "block-air":       {"blockMatchType": "air", "view": ["gemYellow", 32, 32],
                      "blockProperties": ["ADD_MANA"], "blockPropertyParams": {"ADD_MANA": {"value": 1, "type": "air"}}},
  "block-void":      {"blockMatchType": "void", "view": ["gemPurple", 32, 32],
                      "blockProperties": ["ADD_MANA"], "blockPropertyParams": {"ADD_MANA": {"value": 1, "type": "void"}}},
  "block-swords":    {"blockMatchType": "swords", "view": ["gemSwords", 32, 32],
                      "blockProperties": ["ADD_DAMAGE"], "blockPropertyParams": {"ADD_DAMAGE": {"value": 2}}},
  "block-amplifier": {"blockMatchType": "amplifier", "view": ["gemAmplifier", 32, 32],
                      "blockProperties": ["SWAP_ACTION", "DESTROY_ACTION", "ADD_DAMAGE"],
                      "blockPropertyParams": {"SWAP_ACTION": "amplifier", "DESTROY_ACTION": "amplifier",
                                              "ADD_DAMAGE": {"value": 3}}},
  "block-firePower": {"blockMatchType": "fire", "view": ["gemRedPower", 32, 32],
                      "blockProperties": ["SWAP_ACTION", "DESTROY_ACTION", "ADD_MANA"],
                      "blockPropertyParams": {"SWAP_ACTION": "powerBlock", "DESTROY_ACTION": "powerBlock",
                                              "ADD_MANA": {"value": 1, "type": "fire"}}},
  "block-bomb":      {"blockMatchType": "bomb", "view": ["gemBomb", 32, 32],
                      "blockProperties": ["DESTROY_ACTION"], "blockPropertyParams": {"DESTROY_ACTION": "bomb"}},
  "block-wild":      {"blockMatchType": "wild", "view": ["gemWild", 32, 32], "blockProperties": ["MATCH_ALL"]},
  "block-static":    {"blockMatchType": "stone", "view": ["gemStone", 32, 32], "blockProperties": ["STATIC"]},
  "block-ghost":     {"blockMatchType": "ghost", "view": ["gemGhost", 32, 32], "blockProperties": ["GHOST"]},
  "block-inert":     {"blockMatchType": "inert", "view": ["gemInert", 32, 32], "blockProperties": ["MATCH_NONE"]},
  "block-skull":     {"blockMatchType": "skull", "view": ["gemSkull", 32, 32], "blockProperties": ["AUTO_DESTROY"]},
  "block-nearby":    {"blockMatchType": "vine", "view": ["gemVine", 32, 32],
                      "blockProperties": ["NEARBY_MATCH"], "blockPropertyParams": {"NEARBY_MATCH": "destroy"}}
})";

// The six element types in the order the battle's gem list names them (Part of the game data's
// predefined colours: blue, green, red, yellow, purple, black).
inline const std::vector<std::string>& elementTypes() {
    static const std::vector<std::string> types = {"block-water", "block-earth", "block-fire",
                                                   "block-air",   "block-void",  "block-swords"};
    return types;
}

// One character per gem in board drawings. Upper case: a gem; the same letter in lower case:
// that gem in a locked cell. '.' an empty cell, '#' a hole, ' ' or '-' no cell at all.
inline std::string typeForSymbol(char symbol) {
    static const std::map<char, std::string> types = {
        {'B', "block-water"},  {'G', "block-earth"},     {'R', "block-fire"},      {'Y', "block-air"},
        {'P', "block-void"},   {'K', "block-swords"},    {'A', "block-amplifier"}, {'F', "block-firePower"},
        {'O', "block-bomb"},   {'W', "block-wild"},      {'S', "block-static"},    {'H', "block-ghost"},
        {'N', "block-inert"},  {'D', "block-skull"},     {'V', "block-nearby"},
    };
    auto it = types.find(static_cast<char>(std::toupper(static_cast<unsigned char>(symbol))));
    return it == types.end() ? std::string() : it->second;
}

// Installs the gem set as the game data's gem behaviours while it lives.
class GemSetFixture {
public:
    explicit GemSetFixture(std::string_view json = GEM_SET_JSON) : _behaviors(parseOrThrow(json)) {
        engine::Value behaviors = _behaviors;
        BlockDataFactory::setBehaviorSource([behaviors](std::string_view typeId) { return behaviors.get(typeId); });
    }
    ~GemSetFixture() { BlockDataFactory::setBehaviorSource({}); }
    GemSetFixture(const GemSetFixture&) = delete;
    GemSetFixture& operator=(const GemSetFixture&) = delete;

    const engine::Value& behaviors() const { return _behaviors; }

private:
    static engine::Value parseOrThrow(std::string_view json) {
        engine::JsonParseResult result = engine::Json::parse(json);
        if (!result.ok()) throw std::invalid_argument("gem set fixture: " + result.error);
        return result.value;
    }

    engine::Value _behaviors;
};

// A fresh gameplay clock (and the other named clocks) while it lives; tests step it.
class GameplayClockFixture {
public:
    GameplayClockFixture() {
        JugglerController::resetInstance();
        JugglerController::instance().init();
    }
    ~GameplayClockFixture() { JugglerController::resetInstance(); }
    GameplayClockFixture(const GameplayClockFixture&) = delete;
    GameplayClockFixture& operator=(const GameplayClockFixture&) = delete;

    engine::Juggler& clock() const { return *JugglerController::instance().gameplay(); }
    // Advances in frames of 1/60 s, as the running game does.
    void advance(double seconds) const {
        const double frame = 1.0 / 60.0;
        for (double done = 0; done + 1e-9 < seconds; done += frame) clock().advanceTime(std::min(frame, seconds - done));
    }
};

// An engine that only hosts a settings record and a dispatcher: for testing the parts that
// live in the record without the engine's own rules.
class SettingsHostEngine : public IGameEngine {
public:
    void init() override {}
    void fillBoard() override {}
    void destroyBlocks(GroupList&, bool) override {}
    void clean() override {
        if (_settings) _settings->clean();
        _dispatcher.reset();
    }
    void swapBlocks(const BlockList&, bool, bool, double) override {}
    BlockPtr replaceBlock(const BlockPtr&, const std::string&, const std::vector<std::string>*, bool, bool) override {
        return nullptr;
    }
    IEngineSettings* engineSettings() const override { return _settings.get(); }
    void setEngineSettings(std::shared_ptr<IEngineSettings> settings) override {
        _settings = std::move(settings);
        if (_settings) _settings->setEngine(this);
    }
    engine::DisplayObjectContainer* layer() const override { return nullptr; }
    const std::shared_ptr<engine::EventDispatcher>& eventDispatcher() const override { return _dispatcher; }
    bool validateAfterLastAnimation() override { return false; }
    bool hasAvailableMoves() override { return false; }
    BlockPtr findLatesMoved(const BlockList&) const override { return nullptr; }
    bool boardFullNoGroups() override { return false; }

private:
    std::shared_ptr<IEngineSettings> _settings;
    std::shared_ptr<engine::EventDispatcher> _dispatcher = std::make_shared<EngineEventDispatcher>();
};

// The level text of a grid drawn as rows of symbols: one cell per symbol other than ' ' and
// '-', at level units 5 apart, joined to its orthogonal neighbours by edges across which gems
// may be swapped and matched; top-row cells become generators by having nothing above them.
inline std::string gridLevelXml(std::string_view drawing, std::string_view matchingRule = "Strict Match 3") {
    std::vector<std::string> rows;
    std::string row;
    for (char c : drawing) {
        if (c == '\n') {
            rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    if (!row.empty()) rows.push_back(row);
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    auto hasCell = [&](std::size_t col, std::size_t line) {
        return line < rows.size() && col < rows[line].size() && rows[line][col] != ' ' && rows[line][col] != '-';
    };
    auto id = [&](std::size_t col, std::size_t line) { return std::to_string(100 + line * width + col); };
    // A size of (cells - 1) × 59 level units scales to (cells - 1) × 64 px, so the cells land on
    // whole multiples of 64 (checked for boards up to 16 cells a side).
    std::string xml = "<map matchingRule=\"" + std::string(matchingRule) + "\"><size width=\"" +
                      std::to_string((width - 1) * 59) + "\" height=\"" + std::to_string((rows.size() - 1) * 59) +
                      "\"/><nodes>";
    for (std::size_t line = 0; line < rows.size(); ++line)
        for (std::size_t col = 0; col < width; ++col)
            if (hasCell(col, line))
                xml += "<node id=\"" + id(col, line) + "\" x=\"" + std::to_string(col * 5) + "\" y=\"" +
                       std::to_string(line * 5) + "\"" + (rows[line][col] == '#' ? " flyThrough=\"true\"" : "") + "/>";
    xml += "</nodes><edges>";
    int edge = 1000;
    for (std::size_t line = 0; line < rows.size(); ++line)
        for (std::size_t col = 0; col < width; ++col) {
            if (!hasCell(col, line)) continue;
            if (hasCell(col + 1, line))
                xml += "<edge id=\"" + std::to_string(edge++) + "\" nodeA=\"" + id(col, line) + "\" nodeB=\"" +
                       id(col + 1, line) + "\" enabled=\"false\"/>";
            if (hasCell(col, line + 1))
                xml += "<edge id=\"" + std::to_string(edge++) + "\" nodeA=\"" + id(col, line) + "\" nodeB=\"" +
                       id(col, line + 1) + "\" enabled=\"false\"/>";
        }
    xml += "</edges></map>";
    return xml;
}

// A level whose only swaps are along one row of `rowLength` cells at the bottom, under four
// rows of lone cells (two apart, so that no two of them line up): each cell fills on its own,
// and a shuffle moves every gem, but only that row can ever hold a move. A row of four holds
// one in about one arrangement in fifteen.
inline std::string loneCellsAndOneRowXml(int rowLength) {
    std::string drawing;
    for (int line = 0; line < 4; ++line) drawing += ". . . . . .\n\n";
    drawing += std::string(static_cast<std::size_t>(rowLength), '.');
    return gridLevelXml(drawing);
}

// A board drawn back as text from the gems' type ids, in the symbols of typeForSymbol: '.' an
// empty cell, '#' a hole, '?' a gem of another type, lower case a locked cell, ' ' no cell.
inline std::string boardText(const IEngineSettings& settings) {
    std::map<std::string, char> symbols;
    for (char symbol : std::string_view("BGRYPKAFOWSHNDV")) symbols[typeForSymbol(symbol)] = symbol;
    const GridHelper& helper = settings.gridHelper();
    std::string text;
    for (int row = 0; row < helper.gridHeight(); ++row) {
        if (row) text += '\n';
        for (int column = 0; column < helper.gridWidth(); ++column) {
            const NodePtr& cell = helper.grid()[column][row];
            char symbol = ' ';
            if (cell) {
                symbol = cell->dontFill() ? '#' : '.';
                if (cell->block() && cell->block()->blockData()) {
                    auto it = symbols.find(cell->block()->blockData()->typeId);
                    symbol = it == symbols.end() ? '?' : it->second;
                }
                if (cell->locked()) symbol = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol)));
            }
            text += symbol;
        }
    }
    return text;
}

// A parsed board with gems placed from a drawing. The engine only hosts the settings record;
// install the components a test needs (logic manager, refill logic, animation controller).
//
//   auto board = BoardFixture::fromText("R..\nR..\nR..");
//   board.block(0, 2)->type() == "fire"
class BoardFixture {
public:
    static BoardFixture fromText(std::string_view drawing, std::int32_t seed = 7) {
        BoardFixture board;
        board._drawing = std::string(drawing);
        board._engine = std::make_shared<SettingsHostEngine>();
        board._settings = std::make_shared<Match3Settings>();
        board._engine->setEngineSettings(board._settings);
        board._random = std::make_shared<Random>(seed);
        board._settings->setRandomGenerator(board._random);
        board._factory = std::make_shared<AtlasBlockFactory>();
        board._factory->setEngineSettings(board._settings.get());
        board._factory->setRandomGenerator(board._random);
        for (const std::string& type : elementTypes()) board._factory->registerTypeByData(BlockDataFactory::buildBlockData(type));
        for (char symbol : std::string_view("AFOWSHNDV"))
            board._factory->registerTypeByData(BlockDataFactory::buildBlockData(typeForSymbol(symbol), 0));
        board._factory->normalizeProbTable();
        board._settings->setBlockFactory(board._factory);

        const auto document = LevelParser::loadDocument(gridLevelXml(drawing), "board drawing");
        LevelParser().createLevel(document.get(), *board._engine, board._minigameSettings);

        std::size_t line = 0, col = 0;
        for (char symbol : drawing) {
            if (symbol == '\n') {
                ++line;
                col = 0;
                continue;
            }
            if (NodePtr cell = board.node(static_cast<int>(col), static_cast<int>(line))) {
                const std::string type = typeForSymbol(symbol);
                if (!type.empty()) {
                    BlockPtr gem = board._factory->generateBlock(type);
                    cell->setBlock(gem);
                    gem->setParentNode(cell.get());
                    gem->setPosition(cell->position().x, cell->position().y);
                }
                if (std::islower(static_cast<unsigned char>(symbol))) cell->setLocked(true);
            }
            ++col;
        }
        return board;
    }

    IGameEngine& engine() const { return *_engine; }
    Match3Settings& settings() const { return *_settings; }
    AtlasBlockFactory& factory() const { return *_factory; }
    Random& random() const { return *_random; }
    MinigameSettings& minigameSettings() { return _minigameSettings; }
    const std::string& drawing() const { return _drawing; }

    // The cell at (column, row) of the drawing, or nullptr.
    NodePtr node(int column, int row) const {
        const auto& grid = _settings->gridHelper().grid();
        if (column < 0 || row < 0 || column >= static_cast<int>(grid.size()) ||
            row >= static_cast<int>(grid[column].size()))
            return nullptr;
        return grid[column][row];
    }
    BlockPtr block(int column, int row) const {
        NodePtr cell = node(column, row);
        return cell ? cell->block() : nullptr;
    }
    // Every gem on the board, in board order (columns right to left, each top to bottom).
    BlockList blocks() const {
        BlockList list;
        for (const NodePtr& cell : _settings->nodesList())
            if (cell->block()) list.push_back(cell->block());
        return list;
    }
    // The board drawn back as text (see boardText).
    std::string toText() const { return boardText(*_settings); }

private:
    std::string _drawing;
    std::shared_ptr<SettingsHostEngine> _engine;
    std::shared_ptr<Match3Settings> _settings;
    std::shared_ptr<Random> _random;
    std::shared_ptr<AtlasBlockFactory> _factory;
    MinigameSettings _minigameSettings;
};

}  // namespace vortalis::test
