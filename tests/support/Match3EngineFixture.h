#pragma once

// A whole board engine for the match-3 tests and benchmarks: the engine with its real logic
// manager, refill logic and animation controller, gems from the test gem set, the battle rules'
// two load-bearing links, and a journal of every event in the order the dispatches begin.
// Header-only, on top of Match3BoardFixture.h; only code that links the board module includes it.

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/crypto/Md5.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/headless/HeadlessInputController.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/logic/Match3LogicManager.h"
#include "minigames/match3/managers/logic/Match3RefillLogic.h"
#include "minigames/match3/utils/GridHelper.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/RepositoryRoot.h"

namespace vortalis::test {

// ---- Reading a board back ------------------------------------------------------------------

// "(column,row)" of a cell; "(?)" for a cell outside the grid or none.
inline std::string cellText(const IEngineSettings& settings, const Node* cell) {
    if (!cell) return "(?)";
    const auto point = settings.gridHelper().gridPointOf(cell);
    if (!point) return "(?)";
    return "(" + std::to_string(point->x) + "," + std::to_string(point->y) + ")";
}

// The cells of gems, blank-separated; a missing gem is "null".
inline std::string gemsText(const IEngineSettings& settings, const BlockList& blocks) {
    std::string text;
    for (const auto& block : blocks) {
        if (!text.empty()) text += ' ';
        text += block ? cellText(settings, block->parentNode()) : "null";
    }
    return text;
}

inline std::string cellsText(const IEngineSettings& settings, const NodeList& cells) {
    std::string text;
    for (const auto& cell : cells) {
        if (!text.empty()) text += ' ';
        text += cellText(settings, cell.get());
    }
    return text;
}

// "[(2,0) (2,1) (2,2)] [(0,0) ...]".
inline std::string groupsText(const IEngineSettings& settings, const GroupList& groups) {
    std::string text;
    for (const auto& group : groups) {
        if (!text.empty()) text += ' ';
        text += "[" + gemsText(settings, group) + "]";
    }
    return text;
}

// The board checksum: for every cell in board order "n:", its id, ":", the match type of its gem
// or "null", and "|"; the MD5 digest of that text in lowercase hexadecimal.
inline std::string boardChecksum(IEngineSettings& settings) {
    std::string text;
    for (const auto& cell : settings.nodesList())
        text += "n:" + std::to_string(cell->id()) + ":" + (cell->block() ? cell->block()->type() : "null") + "|";
    return engine::Md5::hexDigest(text);
}

// How many draws a generator has made since it was seeded: the fresh generator that, stepped
// that often, gives the same next draws.
inline int drawsTaken(const Random& used, std::int32_t seed, int limit = 100000) {
    Random probe(seed);
    for (int count = 0; count <= limit; ++count) {
        Random a = used;
        Random b = probe;
        bool same = true;
        for (int k = 0; k < 6 && same; ++k) same = a.nextInt() == b.nextInt();
        if (same) return count;
        probe.nextInt();
    }
    return -1;
}

// The drawing symbol of a gem's type id; '?' for a type the drawings have no symbol for.
inline char symbolOf(const IBlock& gem) {
    for (char symbol : std::string_view("BGRYPKAFOWSHNDV"))
        if (gem.blockData() && typeForSymbol(symbol) == gem.blockData()->typeId) return symbol;
    return '?';
}

// The four board animations with the timings the board set-up gives them.
inline void registerBoardAnimations(AnimationFactory& prototypes) {
    prototypes.registerAnimation(AnimationID::INITIAL_DROP_ANIMATION,
                                 Animation::create(AnimationID::INITIAL_DROP_ANIMATION, 1, 0, "easeOut"));
    prototypes.registerAnimation(AnimationID::DROP_ANIMATION,
                                 Animation::create(AnimationID::DROP_ANIMATION, 0.18, 0, "easeAccel"));
    prototypes.registerAnimation(AnimationID::SHUFFLE_ANIMATION,
                                 Animation::create(AnimationID::SHUFFLE_ANIMATION, 1.5, 0, "linear"));
    prototypes.registerAnimation(AnimationID::SWAP_ANIMATION,
                                 Animation::create(AnimationID::SWAP_ANIMATION, 0.2, 0, "easeInOut"));
}

// ---- Stand-ins for the display and the input ------------------------------------------------

// Shows a gem at its coordinates, as the board's display manager does; keeps no layers.
class PlainDisplayManager : public IDisplayManager {
public:
    void addBlockToLayer(const BlockPtr&) override {}
    void displayBlock(const BlockPtr& block) override {
        block->setPosition(block->coordinates().x, block->coordinates().y);
        block->setVisible(true);
    }
    void setTopLayer(const BlockPtr&) override {}
    void removeBlock(const BlockPtr& block) override { ++removed; (void)block; }
    void disableDisplay() override { touchable = false; }
    void dimDisplay(double) override {}
    const std::shared_ptr<engine::DisplayObjectContainer>& layer() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerBottom() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerTop() const override { return _layer; }
    void setEngine(IGameEngine*) override {}
    void enableDisplay() override { touchable = true; }
    void undimDisplay() override {}
    void clean() override {}
    void init() override {}

    bool touchable = true;
    int removed = 0;

private:
    std::shared_ptr<engine::DisplayObjectContainer> _layer;
};

// ---- The engine fixture ---------------------------------------------------------------------

// Needs a GameplayClockFixture and a GemSetFixture alive around it.
//
//   auto board = EngineFixture::fromText("RGR\nGRG\nBRB");
//   board->swap(1, 1, 1, 2);
//   board->runUntilSettled();
class EngineFixture {
public:
    // What a test may put in place of the stand-ins: the real display manager and input
    // controller, and the gems' image source. Empty entries keep the stand-ins.
    struct Components {
        std::shared_ptr<IDisplayManager> display;
        std::shared_ptr<IUserActionController> input;
        AtlasBlockFactory::ImageSource images;
    };

    // The board's gems from a drawing (see typeForSymbol); '.' leaves a cell empty.
    static std::unique_ptr<EngineFixture> fromText(std::string_view drawing, std::int32_t seed = 7,
                                                   Components components = {}) {
        auto board =
            std::unique_ptr<EngineFixture>(new EngineFixture(gridLevelXml(drawing), seed, std::move(components)));
        board->placeGems(drawing);
        return board;
    }
    // A board of a level file's cells, filled by the engine's own initial fill and drop, the
    // clock stepped in frames of the given length.
    static std::unique_ptr<EngineFixture> filledLevel(const std::string& levelXml, std::int32_t seed = 7,
                                                      double frame = 1.0 / 60, Components components = {}) {
        auto board = std::unique_ptr<EngineFixture>(new EngineFixture(levelXml, seed, std::move(components)));
        board->_engine->fillBoard();
        board->_refill->validateInitFill();
        board->_bus.dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
        board->runUntilSettled(60, frame);
        board->_journal.clear();
        return board;
    }
    // The text of a file of the repository, by its path from the repository's root.
    static std::string repositoryFile(std::string_view path) {
        std::ifstream file(test::repositoryRoot() + std::string(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // A 7 by 7 board, every cell empty.
    static std::string grid7x7() {
        std::string rows;
        for (int row = 0; row < 7; ++row) rows += std::string(row ? "\n" : "") + ".......";
        return rows;
    }

    ~EngineFixture() {
        if (_engine) _engine->clean();
    }
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    Match3Engine& engine() const { return *_engine; }
    Match3Settings& settings() const { return *_settings; }
    Match3LogicManager& logic() const { return *_logic; }
    Match3RefillLogic& refill() const { return *_refill; }
    AnimationController& animations() const { return *_animations; }
    AtlasBlockFactory& factory() const { return *_factory; }
    Random& random() const { return *_random; }
    std::int32_t seed() const { return _seed; }
    // The stand-in display manager; only when the test put no real one in its place.
    PlainDisplayManager& display() const { return *_display; }
    IDisplayManager& displayManager() const { return *_settings->displayManager(); }
    engine::EventDispatcher& bus() { return _bus; }
    engine::Juggler& clock() const { return *JugglerController::instance().gameplay(); }

    // Every event since the last clear, in the order the dispatches began.
    const std::vector<std::string>& journal() const { return _journal; }
    void clearJournal() { _journal.clear(); }
    // Benchmarks switch the journal off: it is the tests' instrument, not the engine's work.
    void setRecording(bool recording) { _recording = recording; }
    // Whether the last move ended: settled with a move ("validated"), without one
    // ("noSolution"), or a swap that went back ("swapCompleteNoMatch").
    bool settled() const { return _settled; }

    // The cell at (column, row) of the grid and its gem, or nullptr.
    NodePtr node(int column, int row) const {
        const GridHelper& grid = _settings->gridHelper();
        if (!grid.validateGridXY(column, row)) return nullptr;
        return grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    BlockPtr block(int column, int row) const {
        const NodePtr cell = node(column, row);
        return cell ? cell->block() : BlockPtr();
    }

    // Asks the engine to swap the gems of two cells, as the board instance does on "swapBlocks".
    void swap(int column, int row, int otherColumn, int otherRow) {
        swapBlocks({block(column, row), block(otherColumn, otherRow)});
    }
    void swapBlocks(const BlockList& pair) {
        _settled = false;
        _engine->swapBlocks(pair, false, true);
    }

    // Steps the gameplay clock in frames until the move has ended and nothing moves; false
    // after `limit` seconds without that.
    bool runUntilSettled(double limit = 60, double frame = 1.0 / 60) {
        for (double time = 0; time < limit; time += frame) {
            if (_settled && idle()) return true;
            clock().advanceTime(frame);
        }
        return _settled && idle();
    }
    bool runUntilIdle(double limit = 60, double frame = 1.0 / 60) {
        for (double time = 0; time < limit; time += frame) {
            if (idle()) return true;
            clock().advanceTime(frame);
        }
        return idle();
    }
    bool idle() const { return !_animations->anyAnimationInProgress() && _engine->destroySet().empty(); }

    // The board drawn back as text, as BoardFixture draws it: a gem's symbol, '.' an empty cell,
    // '#' a hole, lower case in a locked cell.
    std::string toText() const {
        const auto& helper = _settings->gridHelper();
        std::vector<std::string> rows(static_cast<std::size_t>(helper.gridHeight()),
                                      std::string(static_cast<std::size_t>(helper.gridWidth()), ' '));
        for (const auto& cell : _settings->nodesList()) {
            const auto point = helper.gridPointOf(cell.get());
            if (!point) continue;
            char symbol = cell->dontFill() ? '#' : '.';
            if (const BlockPtr& gem = cell->block()) symbol = symbolOf(*gem);
            if (cell->locked()) symbol = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol)));
            rows[static_cast<std::size_t>(point->y)][static_cast<std::size_t>(point->x)] = symbol;
        }
        std::string text;
        for (const auto& row : rows) text += (text.empty() ? "" : "\n") + row;
        return text;
    }
    std::string checksum() const { return boardChecksum(*_settings); }
    int draws() const { return drawsTaken(*_random, _seed); }

private:
    EngineFixture(const std::string& levelXml, std::int32_t seed, Components components = {}) : _seed(seed) {
        _engine = std::make_shared<Match3Engine>(nullptr, &_bus);
        _settings = std::make_shared<Match3Settings>();
        _engine->setEngineSettings(_settings);

        _animations = std::make_shared<AnimationController>(_settings.get(), "leftToRight", "topToBottom", nullptr, &_bus);
        registerBoardAnimations(_animations->animationFactory());
        _settings->setAnimationController(_animations);

        _random = std::make_shared<Random>(seed);
        _settings->setRandomGenerator(_random);
        _factory = std::make_shared<AtlasBlockFactory>();
        _factory->setEngineSettings(_settings.get());
        _factory->setRandomGenerator(_random);
        if (components.images) _factory->setImageSource(std::move(components.images));
        for (const std::string& type : elementTypes()) _factory->registerTypeByData(BlockDataFactory::buildBlockData(type));
        for (char symbol : std::string_view("AFOWSHNDV"))
            _factory->registerTypeByData(BlockDataFactory::buildBlockData(typeForSymbol(symbol), 0));
        _factory->normalizeProbTable();
        _settings->setBlockFactory(_factory);

        _logic = std::make_shared<Match3LogicManager>();
        _settings->setLogicManager(_logic);
        _refill = std::make_shared<Match3RefillLogic>(&_bus);
        _settings->setRefillLogic(_refill);
        if (components.input) {
            _settings->setUserActionController(std::move(components.input));
        } else {
            _input = std::make_shared<HeadlessInputController>();
            _settings->setUserActionController(_input);
        }
        if (components.display) {
            _settings->setDisplayManager(std::move(components.display));
        } else {
            _display = std::make_shared<PlainDisplayManager>();
            _settings->setDisplayManager(_display);
        }
        _engine->init();

        const auto document = LevelParser::loadDocument(levelXml, "board level");
        LevelParser().createLevel(document.get(), *_engine, _minigameSettings);
        listen();
    }

    void placeGems(std::string_view drawing) {
        int line = 0, column = 0;
        for (char symbol : drawing) {
            if (symbol == '\n') {
                ++line;
                column = 0;
                continue;
            }
            NodePtr cell = node(column++, line);
            const std::string type = typeForSymbol(symbol);
            if (!cell || type.empty()) continue;
            BlockPtr gem = _factory->generateBlock(type);
            cell->setBlock(gem);
            gem->setParentNode(cell.get());
            gem->setPosition(cell->position().x, cell->position().y);
            if (std::islower(static_cast<unsigned char>(symbol))) cell->setLocked(true);
        }
        BlockList gems;
        for (const auto& cell : _settings->nodesList())
            if (cell->block()) gems.push_back(cell->block());
        _logic->resetBoard(gems);
    }

    // Takes the line by view, so that nothing is built while recording is off (benchmarks).
    void record(std::string_view line) {
        if (_recording) _journal.emplace_back(line);
    }

    void listen() {
        auto& events = *_engine->eventDispatcher();
        // The journal first, so it shows each event when its dispatch begins.
        for (std::string_view type :
             {Match3LogicEvent::BLOCKS_MATCH_AFTER_SWAP, Match3LogicEvent::OBSERVERS_UPDATE,
              Match3LogicEvent::NO_MATCH_AFTER_SWAP, Match3LogicEvent::SWAP_RETURNING_NO_MATCH,
              Match3LogicEvent::SWAP_COMPLETE_NO_MATCH, Match3LogicEvent::BLOCKS_TO_DESTROY,
              Match3LogicEvent::DESTROYING_BLOCKS, Match3LogicEvent::BLOCK_GROUPS_DESTROYED,
              Match3LogicEvent::REFILL_ANIMATION_COMPLETE, Match3LogicEvent::BOARD_FILL_COMPLETE,
              Match3LogicEvent::NO_GROUPS_AND_REFILLS, Match3LogicEvent::NO_SOLUTION,
              AnimationEvent::ALL_ANIMATIONS_COMPLETE}) {
            events.addEventListener(type, [this, name = std::string(type)] { record(name); });
        }
        events.addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, [this](AnimationEvent& event) {
            const auto& done = event.animations();
            if (_recording)
                record(std::string(AnimationEvent::ANIMATION_BATCH_COMPLETE) + ":" + (done.empty() ? "" : done.front()->id()));
        });
        events.addEventListener(TutorialEvent::TUTORIAL_EVENT,
                                [this](TutorialEvent& event) {
                                    if (_recording) record("tutorial:" + event.gameplayEventName());
                                });
        for (std::string_view type : {Match3LogicEvent::RESET_HINT, std::string_view("BLOCKS_CREATED")})
            _bus.addEventListener(type, [this, name = "bus:" + std::string(type)] { record(name); });

        // The battle rules' links: the turn loop forwards every destruction request, and the
        // board instance asks for a refill after each destruction and for a validation after
        // each refill.
        events.addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& event) {
            auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
            GroupList none;
            _engine->destroyBlocks(groups ? *groups : none, event.getFlag(ParameterNames::DESTROYED_BY_MATCH));
        });
        events.addEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED, [this] { _refill->propagateAndRefill(); });
        events.addEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE, [this] {
            if (_engine->validateAfterLastAnimation()) {
                record("validated");
                _settled = true;
            }
        });
        events.addEventListener(Match3LogicEvent::NO_SOLUTION, [this] { _settled = true; });
        events.addEventListener(Match3LogicEvent::SWAP_COMPLETE_NO_MATCH, [this] {
            if (_engine->boardFullNoGroups()) _settled = true;
        });
        events.addEventListener(Match3LogicEvent::NO_GROUPS_AND_REFILLS, [this] { _settled = true; });
    }

    std::int32_t _seed;
    engine::EventDispatcher _bus;
    std::shared_ptr<Match3Engine> _engine;
    std::shared_ptr<Match3Settings> _settings;
    std::shared_ptr<AnimationController> _animations;
    std::shared_ptr<Random> _random;
    std::shared_ptr<AtlasBlockFactory> _factory;
    std::shared_ptr<Match3LogicManager> _logic;
    std::shared_ptr<Match3RefillLogic> _refill;
    std::shared_ptr<HeadlessInputController> _input;
    std::shared_ptr<PlainDisplayManager> _display;
    MinigameSettings _minigameSettings;
    std::vector<std::string> _journal;
    bool _recording = true;
    bool _settled = false;
};

}  // namespace vortalis::test
