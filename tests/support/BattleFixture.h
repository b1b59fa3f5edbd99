#pragma once

// A whole battle without a window, built in the battle scene's order: the HUD stand-in with its
// turn timer, the battle manager, the board instance on a drawn board (or the shipped 7x7 level
// filled by the engine), two players (or one) with skills from inline descriptions, and the
// "endGameCommand" heard on the bus as the battle scene hears it. Time moves only when a test
// steps the gameplay clock. Header-only; only test binaries that link the battle module use it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/SkillSetup.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/headless/HeadlessHud.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/DrawnBoard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/Match3EngineFixture.h"
#include "tests/support/ResourceStoreFixture.h"
#include "tests/support/SkillActionTesting.h"
#include "utils/sounds/ISoundAssetSource.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::test {

// Records every sound the battle asks for by its asset name; plays nothing.
class RecordingSoundSource : public ISoundAssetSource {
public:
    std::shared_ptr<engine::SoundData> getSound(std::string_view assetId, std::string_view) const override {
        requested.emplace_back(assetId);
        return nullptr;
    }
    int count(std::string_view name) const {
        int n = 0;
        for (const auto& requestedName : requested) n += requestedName == name;
        return n;
    }
    mutable std::vector<std::string> requested;
};

struct BattleOptions {
    // Rows of gem symbols (see typeForSymbol); empty: the shipped 7x7 level, filled by the engine.
    std::string board;
    std::int32_t seed = 7;
    std::string gameplayType = "ability";
    std::int32_t moves = 0;
    std::int32_t time = 30;
    bool onePlayer = false;
    bool pvp = false;
    // The descriptions of the store and each player's skill texts.
    std::string descriptions = "[]";
    std::vector<std::string> skillsA;
    std::vector<std::string> skillsB;
    // Potion type ids both players carry, in slot order.
    std::vector<std::string> potions;
    std::int32_t healthA = 100;
    std::int32_t healthB = 100;
    // Observers of destroyed groups (the gem observers of the game are not built yet).
    HeadlessBoardSetup::ObserverFactory observers;
    // The board's effects; none: the headless stand-in.
    std::function<std::shared_ptr<IEffectsController>()> effectsController;
    // Where the board is drawn; none: no display.
    engine::DisplayObjectContainer* boardContainer = nullptr;
    // The board's set-up; none: the headless one with the observers above.
    BoardSetupFactory boardSetup;
};

class BattleFixture {
public:
    explicit BattleFixture(BattleOptions options = {}) : store(options.descriptions), _options(std::move(options)) {
        CustomEventDispatcher::resetInstance();
        SoundManager::resetInstance();
        SoundManager::instance().setAssetSource(sounds);
        BattleManager::resetStatics();
        BattleManager::MOVES = _options.moves;
        BattleManager::TIME = _options.time;
        BattleManager::MODE_MOVES_BASED = _options.moves != 0;
        BattleManager::WIN_CONDITION = std::string(GameplayTypeNames::getWinConditionByType(_options.gameplayType));
        BattleManager::LOSE_CONDITION = std::string(GameplayTypeNames::getLoseConditionByType(_options.gameplayType));
        // The gem set knows no "ShuffleBoard": the board's own shuffle answers a board without moves.
        actions->unknownNames.insert("ShuffleBoard");

        CustomEventDispatcher::instance().addEventListener(
            CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) { onCommand(event.data()); });

        hud = std::make_shared<HeadlessHud>();
        battle = std::make_unique<BattleManager>();
        battle->registerHud(hud.get());
        if (_options.pvp)
            battle->playerManager()->setMultiplayer();
        else
            battle->playerManager()->setSinglePlayer();

        MinigameManager::Services services;
        services.boardSetup = _options.boardSetup ? _options.boardSetup : HeadlessBoardSetup::factory(_options.observers);
        services.showInfoText = [this](std::string_view text, std::uint32_t) { infoTexts.emplace_back(text); };
        services.effectsController = _options.effectsController;
        minigame = std::make_shared<MinigameManager>(_options.boardContainer, battle->playerManager(), hud.get(), std::move(services));
        auto data = std::make_shared<GameData>();
        data->seed = _options.seed;
        data->gameplayType = _options.gameplayType;
        const std::string level = _options.board.empty()
                                      ? EngineFixture::repositoryFile("content/levels/level_7x7.xml")
                                      : gridLevelXml(_options.board);
        data->currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(level, "battle level"));
        for (const std::string& type : elementTypes()) data->blockList.push_back(BlockDataFactory::buildBlockData(type));
        for (char symbol : std::string_view("AFOWSHNDV"))
            data->blockList.push_back(BlockDataFactory::buildBlockData(typeForSymbol(symbol), 0));
        minigame->init(data);
        if (_options.board.empty())
            minigame->showBoard();
        else
            placeDrawnGems(settings(), _options.board);

        engine().eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [this](TutorialEvent& event) {
            tutorial.push_back(event.gameplayEventName());
        });

        const bool movesBased = BattleManager::MODE_MOVES_BASED;
        a = battle->createPlayer(minigame.get(), _options.pvp ? "player-1-battleId" : "player-1", "A", _options.healthA, false,
                                 {}, SkillSetup::createSkillsForPlayer(true, _options.skillsA, minigame.get(), movesBased, {},
                                                                   _options.potions),
                                 SkillSetup::createSkillsForPlayer(false, _options.skillsA, minigame.get(), movesBased),
                                 {"block-fire", "block-water"}, "", "hero-a", {});
        if (!_options.onePlayer)
            b = battle->createPlayer(minigame.get(), _options.pvp ? "player-2-battleId" : "player-2", "B",
                                     _options.healthB, true, {},
                                     SkillSetup::createSkillsForPlayer(true, _options.skillsB, minigame.get(), movesBased, {},
                                                                       _options.potions),
                                     SkillSetup::createSkillsForPlayer(false, _options.skillsB, minigame.get(), movesBased),
                                     {"block-earth", "block-air"}, "", "hero-b", {});
    }

    ~BattleFixture() {
        minigame->clean();
        hud->clean();
        battle->clean();
        BattleManager::resetStatics();
        SoundManager::resetInstance();
        CustomEventDispatcher::resetInstance();
    }
    BattleFixture(const BattleFixture&) = delete;
    BattleFixture& operator=(const BattleFixture&) = delete;

    // The battle scene's start; the first mover is A.
    void start() {
        battle->start(a, b);
        minigame->startGameplay();
    }
    // Starts and steps the clock until the first turn has begun.
    void startAndPlay() {
        start();
        runUntil([this] { return turnStarted(); });
    }
    // The first turn has begun ("GAME_START" is raised in the turn start, after the board's
    // turn-start pass and the player's enabling).
    bool turnStarted() const { return count(tutorial, "GAME_START") > 0; }
    // Turn starts so far (the first one included).
    int turnStarts() const { return count(tutorial, "GAME_START") + count(tutorial, "SWITCH_PLAYERS"); }

    IGameEngine& engine() const { return *minigame->engine(); }
    IEngineSettings& settings() const { return *minigame->engine()->engineSettings(); }
    ITurnTimer& timer() const { return *hud->timer(); }
    HeadlessEffectsController& effects() const {
        return *static_cast<HeadlessEffectsController*>(minigame->effectsController());
    }
    PlayerManager& players() const { return *battle->playerManager(); }

    // Steps the gameplay clock in 1/60 s frames.
    void advance(double seconds) const { clocks.advance(seconds); }
    // Steps until the condition holds; false when `limit` seconds pass first.
    bool runUntil(const std::function<bool()>& condition, double limit = 30) const {
        const double frame = 1.0 / 60;
        for (double time = 0; time < limit; time += frame) {
            if (condition()) return true;
            clocks.clock().advanceTime(frame);
        }
        return condition();
    }
    // Steps until the board is idle (nothing moving, no lock, no action).
    bool runUntilIdle(double limit = 30) const {
        return runUntil([this] { return !minigame->anyActionsInProgress(); }, limit);
    }

    NodePtr node(int column, int row) const {
        const GridHelper& grid = settings().gridHelper();
        if (!grid.validateGridXY(column, row)) return nullptr;
        return grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    BlockPtr block(int column, int row) const {
        const NodePtr cell = node(column, row);
        return cell ? cell->block() : nullptr;
    }
    // A swap request as the swap input raises it.
    void swap(int column, int row, int otherColumn, int otherRow) const {
        Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
        request.addParameter(ParameterNames::BLOCKS_TO_SWAP,
                             std::make_shared<BlockList>(BlockList{block(column, row), block(otherColumn, otherRow)}));
        engine().eventDispatcher()->dispatchEvent(request);
    }
    // The board drawn back in the symbols of typeForSymbol ('.' an empty cell).
    std::string boardText() const {
        const GridHelper& grid = settings().gridHelper();
        std::string text;
        for (int row = 0; row < grid.gridHeight(); ++row) {
            if (row) text += '\n';
            for (int column = 0; column < grid.gridWidth(); ++column) {
                const BlockPtr gem = block(column, row);
                text += gem ? symbolOf(*gem) : '.';
            }
        }
        return text;
    }
    int count(const std::vector<std::string>& names, std::string_view name) const {
        int n = 0;
        for (const auto& entry : names) n += entry == name;
        return n;
    }

    LogCapture log;
    GemSetFixture gems;
    GameplayClockFixture clocks;
    ScopedSkillActionFactory actions;
    StoreFixture store;
    std::shared_ptr<RecordingSoundSource> sounds = std::make_shared<RecordingSoundSource>();
    std::shared_ptr<HeadlessHud> hud;
    std::unique_ptr<BattleManager> battle;
    std::shared_ptr<MinigameManager> minigame;
    PlayerPtr a;
    PlayerPtr b;
    // Every "endGameCommand" argument, in order; the first ends the battle as the scene does.
    std::vector<engine::Value> endGames;
    std::vector<std::string> tutorial;
    std::vector<std::string> infoTexts;

private:
    void onCommand(const engine::Value& request) {
        if (request.get(CustomEventDispatcher::COMMAND_NAME).toText() != BattleManager::END_GAME_COMMAND) return;
        endGames.push_back(request);
        if (battle->gameEnded()) return;
        battle->setGameEnded(true);
        minigame->removeMatch3Listeners();
        if (hud->timer()) hud->timer()->stopTimer();
    }

    BattleOptions _options;
};

}  // namespace vortalis::test
