#include "minigames/headless/ShuffleOdds.h"

#include <memory>
#include <string>
#include <utility>

#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

// A board of the level's own, filled from one fixed seed.
struct ProbeBoard {
    std::shared_ptr<Match3Engine> engine = std::make_shared<Match3Engine>();
    std::shared_ptr<Match3Settings> settings = std::make_shared<Match3Settings>();
    GameData data;

    ProbeBoard(const GameData& level, const MinigameSettings& boardSettings, std::int32_t seed) {
        engine->setEngineSettings(settings);
        data.seed = seed;
        data.currentLevel = level.currentLevel;
        data.currentLevelName = level.currentLevelName;
        data.blockList = level.blockList;
        // The parse rewrites these: a copy keeps the battle's as they are.
        data.minigameSettings = std::make_shared<MinigameSettings>(boardSettings);
        HeadlessBoardSetup setup(*engine, *data.minigameSettings);
        setup.setupServices(data);
        setup.createLevel(*engine, data);
        setup.initalizeBlockPool();
        setup.clean();
        // The fill alone, without its drop: nothing here runs on a clock.
        settings->refillLogic()->initFill();
    }
    ~ProbeBoard() { engine->clean(); }
    ProbeBoard(const ProbeBoard&) = delete;
    ProbeBoard& operator=(const ProbeBoard&) = delete;

    bool hasGroup() {
        return !settings->logicManager()->retrieveGroups(settings->minimumGroupSize(), true).empty();
    }
    bool offersMove() {
        return !settings->refillLogic()->validate(settings->logicManager()->blockList(), settings->minimumGroupSize()).empty();
    }
    // Every gem that a shuffle may move goes to a cell drawn at random among theirs.
    void rearrange() {
        NodeList cells;
        BlockList gems;
        for (const NodePtr& cell : settings->nodesList()) {
            const BlockPtr& gem = cell->block();
            if (!gem || gem->hasProperty(BlockProperties::STATIC)) continue;
            cells.push_back(cell);
            gems.push_back(gem);
        }
        Random& generator = *settings->randomGenerator();
        for (std::size_t i = gems.size(); i > 1; --i)
            std::swap(gems[i - 1], gems[static_cast<std::size_t>(generator.nextMax(static_cast<std::int32_t>(i)))]);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i]->setBlock(gems[i]);
            gems[i]->setParentNode(cells[i].get());
        }
    }
};

}  // namespace

ShuffleOdds::Result ShuffleOdds::measure(const GameData& data, const MinigameSettings& boardSettings) {
    Result result;
    for (std::int32_t seed : SEEDS) {
        ProbeBoard board(data, boardSettings, seed);
        int arrangements = 0;
        // The fill itself is the first arrangement: it has its groups broken.
        for (int tries = 0; tries < TRIES_PER_SEED && arrangements < ARRANGEMENTS_PER_SEED; ++tries) {
            if (tries > 0) board.rearrange();
            // A board with a group is no settled board: its cascade, not a swap, comes next.
            if (board.hasGroup()) continue;
            ++arrangements;
            ++result.arrangements;
            result.withMove += board.offersMove() ? 1 : 0;
            if (result.enough()) return result;
        }
    }
    return result;
}

void ShuffleOdds::check(const GameData& data, const MinigameSettings& boardSettings) {
    const Result result = measure(data, boardSettings);
    if (result.enough()) return;
    throw LevelParser::refusal(data.currentLevelName,
                               "only " + std::to_string(result.withMove) + " of " + std::to_string(result.arrangements) +
                                   " fills and shuffles of its board without a group offer a move (at least " +
                                   std::to_string(ARRANGEMENTS_WITH_A_MOVE) +
                                   " must), so a battle would show the no-moves text and shuffle on and on");
}

}  // namespace vortalis
