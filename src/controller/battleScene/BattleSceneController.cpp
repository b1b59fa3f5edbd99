/*
 * Hosts one battle from the loading of its scene to its removal: it builds the board, players and
 * HUD, joins them to the event bus and the game server, and ends the battle when a link or the
 * opponent is lost. init reads the configuration, setSceneAsset starts listening and draws the
 * view, and initBattle then starts the battle and applies what the server said meanwhile. Between
 * two people, local actions leave through sendRecord and the peer's arrive through onRemoteRecord,
 * so both devices need the same seed and turn order. Replayed battles write their actions into the
 * configuration instead. clean undoes it all.
 */
#include "controller/battleScene/BattleSceneController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/HeadlessBattleHud.h"
#include "controller/battleScene/HeadlessBattleSceneView.h"
#include "controller/battleScene/IBattleHud.h"
#include "controller/battleScene/IBattleSceneView.h"
#include "engine/animation/Juggler.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/SkillSetup.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "manager/TutorialManager.h"
#include "socialTemplate/resources/DevelopmentBuild.h"
#include "minigames/common/observer/SetupCommands.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/data/GameData.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/interfaces/ISpellView.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "engine/core/Json.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "manager/TrialReplayLog.h"
#include "utils/Random.h"
#include "minigames/ui/EmotePanel.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/CastSpellCommand.h"
#include "server/commands/DoEmoteCommand.h"
#include "server/commands/GameReadyToStartCommand.h"
#include "server/commands/MakeMoveCommand.h"
#include "tracking/Tracking.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/sounds/SoundManager.h"
#include "view/base/BaseView.h"

namespace vortalis {

namespace {

std::vector<std::string> textsOf(const engine::Value& list) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.size(); ++i) texts.push_back(list.at(i).toText());
    return texts;
}

std::string textOf(const engine::Value& record, std::string_view key) {
    return DataUtils::safeValue(record, key).toTextOrNull().value_or(std::string());
}

std::shared_ptr<ResourceDescription> descriptionOf(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    if (!store || typeId.empty()) return nullptr;
    return store->getResourceDescriptionByTypeId(typeId);
}

// Null also when the id describes something other than a hero. The two multiplayer starts give up
// on a null hero, while the level start falls back to the level's own data.
std::shared_ptr<HeroBehavior> heroOf(std::string_view typeId) {
    auto description = descriptionOf(typeId);
    return description ? description->heroBehavior() : nullptr;
}

// The gem type a level's predefined colour names; empty for a colour outside the table.
std::string_view gemTypeOfColour(std::string_view colour) {
    if (colour == "blue") return "block-water";
    if (colour == "green") return "block-earth";
    if (colour == "red") return "block-fire";
    if (colour == "yellow") return "block-air";
    if (colour == "purple") return "block-void";
    if (colour == "black") return "block-swords";
    return {};
}

// An entry with a use type finds its spell by that type and ignores the slot. An entry with an
// empty type takes the spell by position instead, so key code 84 picks index 4, the player's fifth
// spell.
constexpr struct {
    std::int32_t keyCode;
    std::string_view useType;
    std::size_t slot;
} SPELL_KEYS[] = {
    {81, "offensive", 0}, {87, "defensive", 0}, {69, "control", 0}, {82, "ultimate", 0}, {84, {}, 4}, {89, {}, 5},
};

}  // namespace

// Fills in the services that the battle calls without a test. rootClock and levelLayout get no
// default here and are tested where they are used: without a clock pause and resume do nothing,
// and without a layout reader initMinigame fails.
BattleSceneController::BattleSceneController(Services services) : _services(std::move(services)) {
    if (!_services.makeView)
        _services.makeView = [](const std::string& background) {
            return std::make_shared<HeadlessBattleSceneView>(background);
        };
    if (!_services.makeHud)
        _services.makeHud = [](const std::shared_ptr<GameConfig>&, const std::shared_ptr<IBattleSceneView>&) {
            return std::make_shared<HeadlessBattleHud>();
        };
    if (!_services.boardSetup) _services.boardSetup = SetupCommands::factory();
    if (!_services.showPopup)
        _services.showPopup = [](std::string_view typeId, std::string_view layer) -> std::shared_ptr<engine::EventDispatcher> {
            // The popup is returned so that the caller can wait for its "close" event. An unknown
            // type gives null, and onOpponentLeftHandler then ends the battle without waiting.
            auto popup = PopupFactory::createPopupByTypeId(typeId);
            if (!popup) return nullptr;
            PopUpManager::addPopUp(popup, layer, false);
            return popup;
        };
}

// Does nothing if the owner has already called clean. In a destructor weak_from_this no longer
// yields a live pointer, so clean must not depend on it.
BattleSceneController::~BattleSceneController() { clean(); }

// Looked up afresh on each call, and null when the configuration names no described level.
// initBattle tests it before a battle is built, which is why the start methods use the result
// without a test.
std::shared_ptr<LevelBehavior> BattleSceneController::level() const {
    if (!_gameConfig) return nullptr;
    auto description = descriptionOf(textOf(_gameConfig->gameData(), GameConfig::LEVEL_TYPE_ID));
    return description ? description->levelBehavior() : nullptr;
}

// The number is drawn on this device alone. It therefore suits battles that no peer has to build
// alike; where a server replays the battle, recordTrial writes the seed down.
std::int32_t BattleSceneController::randomSeed() const {
    return static_cast<std::int32_t>(std::round(engine::UnseededRandom::next() * RANDOM_SEED_RANGE));
}

// ---- IController ----------------------------------------------------------------------------

void BattleSceneController::init(const engine::Value& data) {
    _gameConfig = GameConfig::fromSceneData(data);
    if (!_gameConfig) {
        Debug::error("BattleSceneController: the scene data holds no game configuration");
        // An empty configuration stands in, so later code can read _gameConfig without a null
        // test. level() then finds nothing, and initBattle builds no battle.
        _gameConfig = std::make_shared<GameConfig>();
    }
    const auto levelBehavior = level();
    if (!levelBehavior)
        Debug::error("BattleSceneController: no level description for levelTypeId '" +
                     textOf(_gameConfig->gameData(), GameConfig::LEVEL_TYPE_ID) + "'");
    // Must come before the view is made, since the next line asks the environment for the texture
    // that follows from this background.
    _environment.init(levelBehavior ? levelBehavior->background() : std::nullopt);
    _view = _services.makeView(std::string(_environment.getBackgroundTexture()));
    _handOver = MatchHandOver::fromSceneData(data);
    if (_services.rootClock) JugglerController::instance().attachBattleClocks(*_services.rootClock);
}

void BattleSceneController::setSceneAsset(std::shared_ptr<engine::Image> image) {
    (void)image;
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    listenOnBus(PAUSE, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->pause();
    });
    listenOnBus(RESUME, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->resume();
    });
#if VORTALIS_DEVELOPMENT_BUILD
    listenToConsole();
#endif
    // "onOpponentLeft" is the game server telling of the peer's leaving; "GSclose" is this
    // device's own game-server link closing, which the server counts as this player leaving.
    // Each is heard only from the match's own game-server connection (a no contest also from
    // the master), as the hand-over kept them.
    _gameServer = _handOver ? _handOver->gameServer() : MatchGameServer::held();
    // listenToMatch filters through _gameServer when a word arrives, so that member is set before
    // these three lines. The start of the match is not heard yet; handShakeAndStart adds it once
    // the players exist.
    listenToMatch(ON_OPPONENT_LEFT, [](BattleSceneController& self, const engine::Value&) { self.onOpponentLeftHandler(); });
    listenToMatch(GAME_SERVER_CLOSE, [](BattleSceneController& self, const engine::Value&) { self.onGameServerClosedHandler(); });
    listenToMatch(ON_GAME_END, [](BattleSceneController& self, const engine::Value& data) { self.onGameEndHandler(data); });
    // From here this host hears the server link itself; what came while the assets loaded waits
    // for the battle to be built.
    if (auto handOver = std::exchange(_handOver, nullptr)) _wordsBeforeListening = handOver->take();
    if (!_view) return;
    _view->createView();
    auto base = _view->baseView();
    // Has to stay the first listener added to _viewListeners: its handler removes the front entry
    // of that list and means itself. A listener registered ahead of it would be taken off in its
    // place.
    _viewListeners.push_back(base->addEventListener(IBattleSceneView::BACK_TO_MENU, [weak](engine::Event&) {
        auto self = weak.lock();
        if (!self) return;
        // Once only: the scene is on its way out.
        if (self->_view && !self->_viewListeners.empty()) {
            self->_view->baseView()->removeEventListener(self->_viewListeners.front());
        }
        CustomEventDispatcher::instance().executeChangeSceneCommand("mainMenuScene",
                                                                     engine::Value::object({{"transition", false}}));
    }));
    _viewListeners.push_back(base->addEventListener(IBattleSceneView::POPUP_HIDDEN, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->resume();
    }));
    _viewListeners.push_back(base->addEventListener(IBattleSceneView::TRIGGER_ABILITY, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->triggerAbilityByKey(event.data().toInt32());
    }));
}

// Also reached from applyWordsBeforeListening, when the link was lost and came back while the
// assets were still loading.
void BattleSceneController::reconnect() {
    // The link came back after a loss: the battle cannot be trusted any more and counts as lost.
    resume();
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND,
                                                     engine::Value::object({{"byDisconnect", true}, {"won", false}}));
}

// Takes off the server listeners alone. The bus listeners, the relay commands and the battle
// itself stay until clean.
void BattleSceneController::cleanBeforeTransition() {
    // After the end of the battle a closing game-server connection is no opponent leaving.
    stopListeningOnServer(GAME_SERVER_CLOSE);
    stopListeningOnServer(ON_OPPONENT_LEFT);
    stopListeningOnServer(ON_GAME_START);
    stopListeningOnServer(ON_GAME_END);
}

std::shared_ptr<BaseView> BattleSceneController::currentView() const { return _view ? _view->baseView() : nullptr; }

// ---- Building the battle ----------------------------------------------------------------------

void BattleSceneController::initBattle() {
    // A battle needs a configuration, a view and a level. createBattle can still stop early, and
    // then there is no battle manager and nothing is started.
    if (_gameConfig && _view && level()) {
        createBattle();
        if (_battleManager) startBattle();
    }
    // Comes last so that a lost link or a verdict among the waiting words finds the battle manager
    // and the session it acts on. It also runs when no battle could be built.
    applyWordsBeforeListening();
}

// Chooses among three starts. A multiplayer battle with a computer hero id is played against the
// computer, one without it against a person, and a battle of another type starts only with the
// tutorial flag.
void BattleSceneController::startBattle() {
    const engine::Value& gameData = _gameConfig->gameData();
    if (textOf(gameData, GameConfig::GAME_TYPE) == GameConfig::MULTI_PLAYER) {
        if (!textOf(gameData, GameConfig::AI_TYPE_ID).empty())
            startAIMultiPlayer();
        else
            startMultiplayer();
    } else if (DataUtils::booleanValue(gameData, GameConfig::TUTORIAL, false)) {
        startSinglePlayer();
    }
}

void BattleSceneController::createBattle() {
    _hud = _services.makeHud(_gameConfig, _view);
    // setupBattleConfig must succeed before the manager is made, because what follows reads the
    // limits it writes. On failure _battleManager stays null, which tells initBattle not to start.
    if (!setupBattleConfig()) return;
    _battleManager = std::make_unique<BattleManager>(_view->boardContainer());
    listenOnBus(BattleManager::TURN_CHANGE, [](engine::Event&) {
        const auto& transform = AccountCache::instance().soundsTransform();
        SoundManager::instance().playSound(engine::Value::object({{"name", TURN_CHANGE_SOUND},
                                                                  {"sceneName", SoundProxy::SCENE_NAME},
                                                                  {"transform", transform ? transform->volume : 1.0}}));
    });
    // MODE_MOVES_BASED is a static member that setupBattleConfig has just set for this level.
    // Called earlier, the HUD would be laid out with the mode of a previous battle or the default.
    _hud->initView(_view->dynamicTopContainer(), _view->dynamicBottomContainer(), BattleManager::MODE_MOVES_BASED,
                   textOf(_gameConfig->gameData(), GameConfig::GAME_TYPE));
    _hud->registerBattleManager(_battleManager.get());
    _battleManager->registerHud(_hud->rulesHud());
    _environment.initMusic();
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    listenOnBus(UPDATE_BATTLE_SCENE_CONTROLLER, [weak](engine::Event& event) {
        auto self = weak.lock();
        // The view gets the reverse of the flag: opponentFlag true is passed on as false, and a
        // missing flag as true.
        if (self && self->_view) self->_view->hideAvatar(!DataUtils::booleanValue(event.data(), "opponentFlag", false));
    });
    listenOnBus(END_GAME_HIDE_UI, [weak](engine::Event&) {
        auto self = weak.lock();
        if (self && self->_view) self->_view->switchToEndGameView();
    });
}

// Copies the level's rules into the static members of BattleManager and into the game data. The
// statics are shared by the whole program, so this must run for each battle before the HUD, timer
// or skills read them.
bool BattleSceneController::setupBattleConfig() {
    const auto levelBehavior = level();
    if (!levelBehavior) return false;
    BattleManager::MOVES = levelBehavior->movesLimit();
    // A level with a limit of 0 moves is played against time. With a limit of 3 the mode is move
    // based, and MOVES is 3.
    BattleManager::MODE_MOVES_BASED = BattleManager::MOVES != 0;
    // Zero and negative limits both mean that the level sets no time, and DEFAULT_TURN_TIME is
    // used.
    BattleManager::TIME = levelBehavior->timeLimit() > 0 ? levelBehavior->timeLimit() : DEFAULT_TURN_TIME;
    const engine::Value& gameData = _gameConfig->gameData();
    // The start methods pass the blocks and skills on from the game data, not from the level, so
    // they have to be written here first.
    gameData.set(std::string(GameConfig::BLOCKS), levelBehavior->blocksList());
    gameData.set(std::string(GameConfig::SKILLS), levelBehavior->skillsList());
    _gameData = std::make_shared<GameData>();
    const std::string gameplayType =
        levelBehavior->gameplayType().empty() ? std::string(GameplayTypeNames::TYPE_ABILITY) : levelBehavior->gameplayType();
    _gameData->gameplayType = gameplayType;
    BattleManager::WIN_CONDITION = std::string(GameplayTypeNames::getWinConditionByType(gameplayType));
    BattleManager::LOSE_CONDITION = std::string(GameplayTypeNames::getLoseConditionByType(gameplayType));
    _solo = GameplayTypeNames::getSoloModeByType(gameplayType);
    Debug::log("setupBattleConfig:\nlevel typeId: " + textOf(gameData, GameConfig::LEVEL_TYPE_ID) +
                   "\ngame type: " + textOf(gameData, GameConfig::GAME_TYPE) + "\ngameplay type: " + gameplayType +
                   "\nwinCondition: " + BattleManager::WIN_CONDITION + "\nloseCondition: " + BattleManager::LOSE_CONDITION,
               LOG_CHANNEL);
    return true;
}

// Builds the board that players and skills are attached to. Callers run it before createPlayer and
// stop when it returns false; _minigame is then null again, and what was built earlier waits for
// clean. It relies on the HUD, battle manager and game data made by createBattle.
bool BattleSceneController::initMinigame(std::int32_t seed, const std::string& layoutName, const engine::Value& blocks,
                                         const engine::Value& skills, const engine::Value& boardCover,
                                         const engine::Value& predefinedBlocks,
                                         const std::optional<std::string>& tutorialSteps) {
    const engine::Point position = LayoutHelper::getBoardPosition(_solo);
    // The view places the board by position.x alone, while the game data gets the same position
    // moved by the offset on both axes. With a position of (100, 40) and an offset of 8,
    // boardOffset is (108, 48).
    _gameData->minigameSettings->boardOffset =
        engine::Point{position.x + LayoutHelper::getBoardOffset(), position.y + LayoutHelper::getBoardOffset()};
    _view->createBoard(position.x, 0, _gameData->minigameSettings->BOARD_WIDTH, LayoutHelper::getStageHeight());
    Debug::log("initMinigame | seed: " + std::to_string(seed), LOG_CHANNEL);

    MinigameManager::Services services = _view->boardServices();
    services.boardSetup = _services.boardSetup;
    _minigame = std::make_shared<MinigameManager>(_battleManager->gameplayContainer(), _battleManager->playerManager(),
                                                  _hud->rulesHud(), std::move(services));
    _gameData->seed = seed;
    _gameData->boardCover = boardCover.isArray() ? boardCover : engine::Value::array();
    const std::string layout = layoutName.empty() ? std::string(DEFAULT_LAYOUT) : layoutName;
    // A missing reader and an unreadable layout look the same from here on: no text, an error in
    // the log and no board.
    const std::optional<std::string> layoutText = _services.levelLayout ? _services.levelLayout(layout) : std::nullopt;
    if (!layoutText) {
        Debug::error("initMinigame: the board layout '" + layout + "' cannot be read");
        _minigame.reset();
        return false;
    }
    _gameData->currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(*layoutText, layout));
    _gameData->currentLevelName = layout;
    _gameData->blockList = BlockDataFactory::buildBlockDataList(blocks);
    _gameData->skillList = textsOf(skills);
    try {
        const auto hints = TutorialManager::instance().getSituationalStepIds(tutorialSteps);
        // A controller is made when the level has a main list of steps or situational hints.
        // Otherwise _tutorial stays null, and the places that use it test for that.
        if (tutorialSteps || !hints.empty()) _tutorial = std::make_shared<TutorialController>(tutorialSteps, hints);
        _minigame->init(_gameData, _tutorial);
    } catch (const std::exception& failure) {
        Debug::error("initMinigame: the board '" + layout + "' is refused: " + failure.what());
        // init may have thrown halfway, so the manager is cleaned before it is dropped. With
        // _minigame null, later handlers see that there is no board.
        _minigame->clean();
        _minigame.reset();
        return false;
    }
    // Runs after init, when the engine and its cells can be asked for, and before the board is
    // shown.
    applyPredefinedBlocks(predefinedBlocks);
    _minigame->showBoard();
    return true;
}

// The keys are cell ids written as text and the values are colour names. {"12": "red"} turns into
// cell 12 with the type "block-fire". An id without a cell changes nothing, and a colour outside
// the table is skipped.
void BattleSceneController::applyPredefinedBlocks(const engine::Value& predefinedBlocks) {
    if (!predefinedBlocks.isObject() || !_minigame->engine()) return;
    NodeList& cells = _minigame->engine()->engineSettings()->nodesList();
    for (const auto& [key, colour] : predefinedBlocks.asObject()) {
        const std::int32_t cellId = engine::Value(key).toInt32();
        const std::string_view gemType = gemTypeOfColour(colour.toText());
        if (gemType.empty()) continue;
        for (const NodePtr& cell : cells)
            if (cell && static_cast<std::int32_t>(cell->id()) == cellId) cell->setPredefinedType(std::string(gemType));
    }
}

// Every start calls this twice per player with the same skill texts. The active call gets the
// potions, if the player has any, and the passive call gets the aura. The board must exist, since
// the skills are given a pointer to it.
std::vector<std::shared_ptr<Skill>> BattleSceneController::createSkillsForPlayer(bool active,
                                                                                 const std::vector<std::string>& skills,
                                                                                 const std::string& auraId,
                                                                                 const std::vector<std::string>& potionIds) const {
    return SkillSetup::createSkillsForPlayer(active, skills, _minigame.get(), BattleManager::MODE_MOVES_BASED, auraId,
                                             potionIds);
}

// Starts from the hero's own look and lets the skin replace parts of it. A described skin replaces
// the avatar in any case, but emotes and voice lines only when it has some. An unknown skin id
// leaves the hero's look as it is.
BattleSceneController::HeroLook BattleSceneController::lookBySkin(const HeroBehavior& hero, const engine::Value& skinTypeId) {
    HeroLook look{hero.avatar(), hero.emotions(), hero.soundsData()};
    const std::string skinId = skinTypeId.toTextOrNull().value_or(std::string());
    if (skinId.empty()) return look;
    auto description = descriptionOf(skinId);
    const SkinBehavior* skin = description ? description->skinBehavior().get() : nullptr;
    if (!skin) return look;
    look.avatarId = skin->avatar();
    if (!skin->emotions().isNullish() && skin->emotions().size() > 0) look.emotes = skin->emotions();
    if (!skin->soundData().isNullish() && skin->soundData().size() > 0) look.sounds = skin->soundData();
    return look;
}

// ---- Starts -----------------------------------------------------------------------------------

void BattleSceneController::startSinglePlayer() {
    Debug::log("Start Single.", LOG_CHANNEL);
    _battleManager->playerManager()->setSinglePlayer();
    const auto levelBehavior = level();
    const engine::Value& gameData = _gameConfig->gameData();
    // A predefined seed of -1 means that the level has none. A level with seed 42 gives the same
    // seed in each battle, one with -1 a new one each time.
    const std::int32_t seed = levelBehavior->predefinedSeed() != -1 ? levelBehavior->predefinedSeed() : randomSeed();
    if (!initMinigame(seed, levelBehavior->levelXML(), gameData.get(GameConfig::BLOCKS), gameData.get(GameConfig::SKILLS),
                      levelBehavior->boardCoverData(), levelBehavior->predefinedBlocks(), levelBehavior->tutorialSteps()))
        return;

    // A solo level has one player, no AI and no second avatar. The second half of this method
    // therefore works with a player2 that may be null.
    const bool duel = !_solo;
    const auto heroId1 = levelBehavior->getHeroIdByPlayerId(LevelBehavior::PLAYER_1);
    const auto heroId2 = levelBehavior->getHeroIdByPlayerId(LevelBehavior::PLAYER_2);
    // The level decides who plays, so its hero replaces the one stored in the game data. A level
    // without a hero writes null there.
    gameData.set(std::string(GameConfig::PLAYER), heroId1 ? engine::Value(*heroId1) : engine::Value(nullptr));
    const auto hero1 = heroId1 ? heroOf(*heroId1) : nullptr;
    const auto hero2 = heroId2 ? heroOf(*heroId2) : nullptr;

    // The level's health wins unless it is 0, then comes the hero's, then 0. A level value of 0
    // with a hero of 80 gives 80; a level value of 50 gives 50 whatever the hero has.
    auto healthOf = [&](std::string_view slot, const std::shared_ptr<HeroBehavior>& hero) {
        const std::int32_t levelHealth = levelBehavior->getHealthByPlayerId(slot);
        if (levelHealth != 0) return levelHealth;
        return hero ? hero->health() : 0;
    };
    const std::string signedIn = RemoteUserData::userLogin.value_or(std::string());
    const std::string login1 = signedIn.empty() ? levelBehavior->getNameByPlayerId(LevelBehavior::PLAYER_1) : signedIn;
    // In solo mode the level's skills are used even if the slot has a hero. The hero's elements,
    // type and look still apply.
    const engine::Value skills1 =
        duel && hero1 ? hero1->skills() : levelBehavior->getSkillsByPlayerId(LevelBehavior::PLAYER_1);
    std::string aura1 = textOf(gameData, GameConfig::AURA);
    // The aura that the player chose goes first; the level's is the fallback when nothing was
    // chosen.
    if (aura1.empty()) aura1 = levelBehavior->getAuraByPlayerId(LevelBehavior::PLAYER_1).value_or(std::string());
    const std::vector<std::string> potions1 = textsOf(DataUtils::safeValue(gameData, GameConfig::POTIONS, engine::Value::array()));
    const engine::Value elements1 = hero1 ? hero1->elements() : levelBehavior->getElementsByPlayerId(LevelBehavior::PLAYER_1);
    HeroLook look1;
    if (hero1) {
        look1 = lookBySkin(*hero1, gameData.get(GameConfig::SKIN));
    } else {
        look1.avatarId = levelBehavior->getAvatarIdByPlayerId(LevelBehavior::PLAYER_1).value_or(std::string());
        look1.sounds = levelBehavior->getSoundsDataByPlayerId(LevelBehavior::PLAYER_1);
    }
    const std::string heroType1 = hero1 ? hero1->heroType()
                                        : levelBehavior->getHeroTypePlayerId(LevelBehavior::PLAYER_1).value_or(std::string());
    const std::vector<std::string> skillTexts1 = textsOf(skills1);
    auto player1 = _battleManager->createPlayer(
        _minigame.get(), std::string(LevelBehavior::PLAYER_1), login1, healthOf(LevelBehavior::PLAYER_1, hero1), false,
        look1.sounds, createSkillsForPlayer(true, skillTexts1, {}, potions1), createSkillsForPlayer(false, skillTexts1, aura1),
        textsOf(elements1), textOf(gameData, GameConfig::BADGE_ID), heroType1, gameData);

    std::shared_ptr<Player> player2;
    engine::Value aiData;
    if (duel) {
        const std::string login2 = hero2 ? hero2->heroTitle() : levelBehavior->getNameByPlayerId(LevelBehavior::PLAYER_2);
        const engine::Value skills2 = hero2 ? hero2->skills() : levelBehavior->getSkillsByPlayerId(LevelBehavior::PLAYER_2);
        const std::string aura2 = levelBehavior->getAuraByPlayerId(LevelBehavior::PLAYER_2).value_or(std::string());
        const engine::Value elements2 =
            hero2 ? hero2->elements() : levelBehavior->getElementsByPlayerId(LevelBehavior::PLAYER_2);
        const engine::Value sounds2 = hero2 ? hero2->soundsData() : levelBehavior->getSoundsDataByPlayerId(LevelBehavior::PLAYER_2);
        const std::string heroType2 =
            hero2 ? hero2->heroType() : levelBehavior->getHeroTypePlayerId(LevelBehavior::PLAYER_2).value_or(std::string());
        // Tested with isObject, so a hero without usable AI data plays by the level's data.
        aiData = hero2 && hero2->aiData().isObject() ? hero2->aiData() : levelBehavior->aiData();
        const std::vector<std::string> skillTexts2 = textsOf(skills2);
        player2 = _battleManager->createPlayer(
            _minigame.get(), std::string(LevelBehavior::PLAYER_2), login2, healthOf(LevelBehavior::PLAYER_2, hero2), true,
            sounds2, createSkillsForPlayer(true, skillTexts2), createSkillsForPlayer(false, skillTexts2, aura2),
            textsOf(elements2), "", heroType2, gameData);
    }

    _view->createAvatar(player1, true, _solo, look1.avatarId);
    if (player2) {
        const std::string avatar2 =
            hero2 ? hero2->avatar() : levelBehavior->getAvatarIdByPlayerId(LevelBehavior::PLAYER_2).value_or(std::string());
        _view->createAvatar(player2, false, false, avatar2);
        _battleManager->setAI(player2, aiData);
        _hud->setPlayers(player1, player2);
    } else {
        _hud->setPlayerSoloMode(player1);
    }
    _hud->initTimer(_view->createTimer(BattleManager::MOVES, BattleManager::TIME, _solo), BattleManager::MOVES,
                    BattleManager::TIME);
    _hud->initSettings(_view->createSettings());
    _view->addEffectLayers(_minigame.get());
    // Hooked up after the effect layers are added and before the battle starts, so the tutorial is
    // already in place when the first turn begins.
    if (_tutorial) _tutorial->init(_minigame->engine(), _view->tutorialContainer(), _minigame.get(), true);
    // In a tutorial battle the user always moves first.
    _battleManager->start(player1, player2);
    playOpeningLines(std::string(LevelBehavior::PLAYER_1) + "|" + std::string(LevelBehavior::PLAYER_2));
    startGameplay();
}

// Plays a multiplayer battle against a computer hero on this device. For replayed battles the seed
// decides more than the board, so the order matters: the seed first, then the opponent's aura, the
// board, the players, the AI, the recording, and the start last.
void BattleSceneController::startAIMultiPlayer() {
    const engine::Value& gameData = _gameConfig->gameData();
    const engine::Value& opponentData = _gameConfig->remotePlayerGameData();
    const std::string heroId = textOf(gameData, GameConfig::PLAYER);
    const std::string aiHeroId = textOf(gameData, GameConfig::AI_TYPE_ID);
    const auto hero = heroOf(heroId);
    const auto aiHero = heroOf(aiHeroId);
    // Both heroes must be described. The message names the player's hero if that one is unknown,
    // otherwise the computer's.
    if (!hero || !aiHero) {
        Debug::error("startAIMultiPlayer: no hero description for '" + (hero ? aiHeroId : heroId) +
                     "'; the battle does not start");
        return;
    }
    _battleManager->playerManager()->setSinglePlayer();
    const auto levelBehavior = level();
    // A trial's result is the server's replay of it: the level's own seed, or one the trial and
    // its level give, the computer's aura and its decisions from that seed, as the replay has them.
    const bool trial = DataUtils::booleanValue(gameData, GameConfig::TRIAL, false);
    // A practice battle is replayed by the server too, on the board of its own random seed; a
    // server bot's on the board of the game server's seed.
    const bool bot = DataUtils::booleanValue(opponentData, GameConfig::IS_BOT, false);
    const bool replayed = trial || bot || DataUtils::booleanValue(gameData, GameConfig::PRACTICE, false);
    const std::int32_t seed = trial ? TrialReplayLog::battleSeed(levelBehavior->predefinedSeed(), textOf(gameData, GameConfig::TRIAL_ID),
                                                                 textOf(gameData, GameConfig::LEVEL_ID))
                              : bot ? boardSeedOf(gameData.get(GameConfig::SEED))
                                    : randomSeed();
    if (trial) {
        const std::vector<std::string> auras = textsOf(aiHero->auras());
        // The aura is written into the opponent's record because two later steps read it there:
        // the creation of player2 and the replay data of recordTrial. The same seed and list
        // length give the same index; a hero without auras gets null.
        opponentData.set(std::string(GameConfig::AURA), auras.empty() ? engine::Value(nullptr)
                                                                     : engine::Value(auras[TrialReplayLog::opponentAuraIndex(seed, auras.size())]));
    }
    if (!initMinigame(seed, levelBehavior->levelXML(), gameData.get(GameConfig::BLOCKS), gameData.get(GameConfig::SKILLS)))
        return;

    const auto config = ResourceManager::config();
    // Both sides get the same health. Without a resource configuration it is that of the player's
    // hero, for the computer too.
    const std::int32_t health = config ? config->pvpMaxHP() : hero->health();
    const HeroLook look1 = lookBySkin(*hero, gameData.get(GameConfig::SKIN));
    const HeroLook look2 = lookBySkin(*aiHero, opponentData.get(GameConfig::SKIN));
    const std::vector<std::string> skills1 = textsOf(hero->skills());
    const std::vector<std::string> skills2 = textsOf(aiHero->skills());
    const std::vector<std::string> potions = textsOf(DataUtils::safeValue(gameData, GameConfig::POTIONS, engine::Value::array()));
    std::string opponentName = textOf(gameData, GameConfig::OPPONENT_NAME);
    if (opponentName.empty()) opponentName = aiHero->heroTitle();

    auto player1 = _battleManager->createPlayer(
        _minigame.get(), std::string(LevelBehavior::PLAYER_1), RemoteUserData::userLogin.value_or(std::string()), health, false,
        look1.sounds, createSkillsForPlayer(true, skills1, {}, potions),
        createSkillsForPlayer(false, skills1, textOf(gameData, GameConfig::AURA)), textsOf(hero->elements()),
        textOf(gameData, GameConfig::BADGE_ID), hero->heroType(), gameData);
    auto player2 = _battleManager->createPlayer(
        _minigame.get(), std::string(LevelBehavior::PLAYER_2), opponentName, health, true, look2.sounds,
        createSkillsForPlayer(true, skills2), createSkillsForPlayer(false, skills2, textOf(opponentData, GameConfig::AURA)),
        textsOf(aiHero->elements()), "", aiHero->heroType(), gameData);

    _view->createAvatar(player1, true, false, look1.avatarId);
    _view->createAvatar(player2, false, false, look2.avatarId);
    _battleManager->setAI(player2, aiHero->aiData().isObject() ? aiHero->aiData() : levelBehavior->aiData());
    // Must follow setAI, since recordTrial replaces the random source of the AI that call has set
    // up. It must also come before start, or the first actions would be lost to the log.
    if (replayed) recordTrial(seed, heroId, aiHeroId, potions);
    _hud->setPlayers(player1, player2);
    _hud->initTimer(_view->createTimer(BattleManager::MOVES, BattleManager::TIME, false), BattleManager::MOVES,
                    BattleManager::TIME);
    _hud->initSettings(_view->createSettings());
    _hud->initEmotePanel(player1, look1.emotes, look2.emotes, true);
    _view->addEffectLayers(_minigame.get());

    // A replay has to know who moved first, so there the seed tells it. Other battles toss a coin.
    const bool userFirst = replayed ? TrialReplayLog::userMovesFirst(seed) : engine::UnseededRandom::next() < 0.5;
    _battleManager->start(userFirst ? player1 : player2, userFirst ? player2 : player1);
    _environment.registerPassives(_minigame.get());
    playOpeningLines(hero->heroType() + "|" + aiHero->heroType());
    startGameplay();
}

// Makes a battle repeatable from its seed. The computer's random choices are tied to the seed, the
// starting data go into the game data, and listeners add each action to one of two lists while the
// battle runs. Players and AI must already exist.
void BattleSceneController::recordTrial(std::int32_t seed, const std::string& heroId, const std::string& aiHeroId,
                                        const std::vector<std::string>& potions) {
    const engine::Value& gameData = _gameConfig->gameData();
    // startAIMultiPlayer creates the computer second, so it sits at index 1 of the player list.
    const auto& player2 = _battleManager->playerManager()->playerList().size() > 1
                              ? _battleManager->playerManager()->playerList()[1]
                              : nullptr;
    if (auto ai = player2 ? std::dynamic_pointer_cast<AdvancedAI>(player2->AIController()) : nullptr) {
        auto decisions = std::make_shared<TrialReplayLog::ComputerDecisions>(seed);
        // A plain pointer is captured because the battle manager owns the players and, through
        // them, the AI. The decisions object is shared with the callback and lives as long as it
        // does.
        BattleManager* battle = _battleManager.get();
        // The battle manager outlives the computer, whose clean it runs.
        ai->setRandomSource([decisions, battle] { return decisions->next(battle->playedTurns()); });
    }
    engine::Value potionList = engine::Value::array();
    for (const auto& potion : potions) potionList.push(potion);
    // These two lists are put into the configuration below and also captured by the listeners.
    // Copies of an array value refer to the same elements, so a record pushed during the battle
    // appears in the stored replay data as well.
    engine::Value records = engine::Value::array();
    engine::Value computerRecords = engine::Value::array();
    // Held by the game configuration, which the end of the battle reads for its report.
    gameData.set(std::string(GameConfig::TRIAL_REPLAY),
                 engine::Value::object({{std::string(TrialReplayLog::SEED), seed},
                                        {std::string(TrialReplayLog::LEVEL), textOf(gameData, GameConfig::LEVEL_TYPE_ID)},
                                        {std::string(TrialReplayLog::HERO), heroId},
                                        {std::string(TrialReplayLog::AURA), DataUtils::safeValue(gameData, GameConfig::AURA)},
                                        {std::string(TrialReplayLog::POTIONS), potionList},
                                        {std::string(TrialReplayLog::OPPONENT), aiHeroId},
                                        {std::string(TrialReplayLog::OPPONENT_AURA),
                                         DataUtils::safeValue(_gameConfig->remotePlayerGameData(), GameConfig::AURA)},
                                        {std::string(TrialReplayLog::RECORDS), records},
                                        {std::string(TrialReplayLog::COMPUTER_RECORDS), computerRecords}}));
    // The computer's records too, with their moments: its moves come when this device's frames
    // let its delays run out, and the replay must make them at those moments to play this battle.
    _battleManager->setRecordedPlayers({std::string(TrialReplayLog::USER_PLAYER), std::string(TrialReplayLog::COMPUTER_PLAYER)});
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    // Adds a listener that turns one kind of event into a replay record. dataType is captured as a
    // string_view, so it must be a constant that outlives the battle and not a temporary string.
    auto keep = [&](std::string_view event, std::string_view dataType, bool withMoveState) {
        _battleListeners.push_back(_battleManager->addEventListener(event, [weak, records, computerRecords, dataType,
                                                                            withMoveState](engine::Event& raised) {
            auto self = weak.lock();
            if (!self || !self->_battleManager) return;
            // Raised while its player is the current one (a turn's end before the switch).
            const auto current = self->_battleManager->playerManager()->currentPlayer();
            engine::Value list = current && current->id() == TrialReplayLog::COMPUTER_PLAYER ? computerRecords : records;
            // The record is a shallow copy, since fields are added to it. Writing into the event's
            // own data would show them to the other listeners of the same event.
            engine::Value record = raised.data().isObject() ? raised.data().shallowCopy() : engine::Value::object();
            record.set(std::string(RemoteDataType::KEY_DATA_TYPE), dataType);
            if (withMoveState) {
                record.set(std::string(RemoteDataType::KEY_TURNS_LEFT), self->_battleManager->moveUsed());
                record.set(std::string(RemoteDataType::KEY_CHECKSUM), self->_battleManager->boardCheckSum());
            }
            // Each list counts for itself from 0: after two user records and one of the computer,
            // the next user record gets 2 and the next computer record gets 1.
            record.set(std::string(RemoteDataType::KEY_ORDER), static_cast<double>(list.size()));
            list.push(record);
        }));
    };
    keep(BattleManager::SEND_MOVE_COORDINATES, RemoteDataType::MOVE_COORDINATES, true);
    keep(BattleManager::SEND_SKILL_USE, RemoteDataType::SKILL_USE_PARAMETERS, false);
    keep(BattleManager::SEND_NODE_POINTED, RemoteDataType::POINTED_NODE, false);
    // The replay ends where the user gave up: the computer's records up to here are in the log,
    // and none it would have made after.
    listenOnBus(SEND_CONCEDE, [weak, records](engine::Event&) {
        auto self = weak.lock();
        // Giving up counts only while the battle runs. After the end the log must not grow any
        // more.
        if (!self || !self->_battleManager || self->_battleManager->gameEnded()) return;
        // Always goes to the user's list, whoever is on turn. The turn number and the seconds into
        // the turn place it between the records of both players.
        records.push(engine::Value::object({{std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::CONCEDE},
                                            {std::string(RemoteDataType::KEY_ORDER), static_cast<double>(records.size())},
                                            {std::string(RemoteDataType::KEY_TIME_INTO_TURN), self->_battleManager->secondsIntoTurn()},
                                            {std::string(TrialReplayLog::TURN), self->_battleManager->playedTurns()}}));
    });
}

std::int32_t BattleSceneController::boardSeedOf(const engine::Value& seed) {
    const double number = seed.isNumber() ? seed.number() : engine::Value(seed.toText()).toNumber();
    if (!std::isfinite(number)) return 0;
    // The integer part, wrapping at 32 bits as both devices must.
    const double whole = std::trunc(number);
    const double wrapped = std::fmod(whole, 4294967296.0);
    // fmod keeps the sign, so a negative rest is moved up by 2 to the power of 32 first: -1 turns
    // into 4294967295, whose bits read as -1 again. Converting an out-of-range double straight to
    // a 32-bit integer would be undefined.
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped));
    return static_cast<std::int32_t>(bits);
}

// Prepares a battle against a person but does not begin it. Receiving is set up first, then the
// session, the board, the players and the sending side. The battle itself starts in
// onOpponentReadyHandler, after the handshake at the end.
void BattleSceneController::startMultiplayer() {
    const engine::Value& gameData = _gameConfig->gameData();
    const engine::Value& opponentData = _gameConfig->remotePlayerGameData();
    const std::string heroId = textOf(gameData, GameConfig::PLAYER);
    const std::string opponentHeroId = textOf(opponentData, GameConfig::PLAYER);
    const auto hero = heroOf(heroId);
    const auto opponentHero = heroOf(opponentHeroId);
    if (!hero || !opponentHero) {
        // A hero this device does not describe cannot be played alike on both devices.
        Debug::error("startMultiplayer: no hero description for '" + (hero ? opponentHeroId : heroId) +
                     "'; the battle does not start");
        return;
    }

    const double enterTime = Tracking::getTimestamp(Tracking::BATTLE_ENTER_TIME);
    // A time stamp that is not finite or is 0 means that none was set. Otherwise the difference is
    // divided by 1000 and cut, so 12900 is reported as 12, and the stamp is deleted so that the
    // next battle does not count from it.
    if (std::isfinite(enterTime) && enterTime != 0) {
        Tracking::trackEvent(Tracking::BATTLE_ENTER_TIME, {}, {}, {},
                             engine::Value(std::trunc((Tracking::getTimestamp() - enterTime) / 1000)));
        Tracking::deleteTimestamp(Tracking::BATTLE_ENTER_TIME);
    }
    const std::int32_t battleMode = DataUtils::safeValue(gameData, GameConfig::BATTLE_MODE, 0).toInt32();
    const std::int32_t battleType = DataUtils::safeValue(gameData, GameConfig::BATTLE_TYPE, 0).toInt32();
    Tracking::trackEvent(Tracking::BATTLE_BEGIN, {"player", gameData.get(GameConfig::PLAYER)},
                         {"aura", gameData.get(GameConfig::AURA)});
    const auto modeName = GameConfig::modeName(battleMode);
    Tracking::trackEvent(Tracking::BATTLE_TYPE_BEGIN,
                         {modeName ? std::optional<std::string>("mode") : std::nullopt,
                          modeName ? engine::Value(std::string(*modeName)) : engine::Value()},
                         {"type", std::string(GameConfig::typeName(battleType))}, {"player", gameData.get(GameConfig::PLAYER)});

    // From here on the opponent's records are received.
    auto order = std::make_shared<BattleOrderCounter>();
    // The three commands share one counter, so moves, spells and emotes are numbered in a single
    // sequence and not each from its own start.
    _makeMoveCommand = std::make_shared<MakeMoveCommand>(order);
    _castSpellCommand = std::make_shared<CastSpellCommand>(order);
    _doEmoteCommand = std::make_shared<DoEmoteCommand>(order);
    // Only the match's game server relays the opponent's records: one of another connection
    // (an earlier room's, queued behind a pause) would drive this board with another game.
    for (BattleCommand* command :
         std::initializer_list<BattleCommand*>{_makeMoveCommand.get(), _castSpellCommand.get(), _doEmoteCommand.get()})
        command->hearOnly([gameServer = _gameServer](const std::shared_ptr<const void>& connection) {
            return gameServer.speaksFor(connection);
        });
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    _makeMoveCommand->registerCommand([weak](const engine::Value& args) {
        if (auto self = weak.lock()) self->onRemoteRecord(args, "move");
    });
    _castSpellCommand->registerCommand([weak](const engine::Value& args) {
        if (auto self = weak.lock()) self->onRemoteRecord(args, "spell");
    });
    _doEmoteCommand->registerCommand([weak](const engine::Value& args) {
        if (auto self = weak.lock()) self->onRemoteEmote(args);
    });

    // From here againstPerson answers true whatever the configuration says, and clean closes the
    // game-server connection. opponentReady in the session tells whether the battle has really
    // begun.
    _remoteSession = std::make_unique<RemoteSessionSettings>();
    const bool host = DataUtils::booleanValue(gameData, GameConfig::IS_HOST, false);
    _remoteSession->host = host;
    _remoteSession->boardCreationSeed1 = boardSeedOf(gameData.get(GameConfig::SEED));
    Debug::log("Start Mulitplayer. " + std::string(host ? "true" : "false") + " " +
                   std::to_string(_remoteSession->boardCreationSeed1),
               LOG_CHANNEL);
    _battleManager->playerManager()->setMultiplayer();
    _battleManager->playerManager()->setHost(host);
    if (RemoteReplay* replay = _battleManager->remoteReplay()) {
        RemoteReplay::ServerLink link;
        link.hasMasterConnection = [] { return RemotingManager::instance().hasServer(RemotingManager::MASTER_SERVER); };
        link.showOpponentLeftPopup = [weak] {
            if (auto self = weak.lock()) self->_services.showPopup(OPPONENT_LEFT_POPUP, LayerNames::TOP_POPUP_LAYER);
        };
        replay->setServerLink(std::move(link));
    }

    const auto levelBehavior = level();
    // A level with its own seed overrules the one from the server. Both devices hold the same
    // level and the same server seed, so they arrive at the same board.
    const std::int32_t seed =
        levelBehavior->predefinedSeed() != -1 ? levelBehavior->predefinedSeed() : _remoteSession->boardCreationSeed1;
    if (!initMinigame(seed, levelBehavior->levelXML(), gameData.get(GameConfig::BLOCKS), gameData.get(GameConfig::SKILLS)))
        return;

    const auto config = ResourceManager::config();
    const std::int32_t health = config ? config->pvpMaxHP() : hero->health();
    const HeroLook look1 = lookBySkin(*hero, gameData.get(GameConfig::SKIN));
    const HeroLook look2 = lookBySkin(*opponentHero, opponentData.get(GameConfig::SKIN));
    const std::vector<std::string> skills1 = textsOf(hero->skills());
    const std::vector<std::string> skills2 = textsOf(opponentHero->skills());
    auto potionsOf = [](const engine::Value& record) {
        return textsOf(DataUtils::safeValue(record, GameConfig::POTIONS, engine::Value::array()));
    };
    // The ids follow the role, not the side of the screen: the host is player 1 on both devices.
    // The guest's local player therefore has the id of player 2, and records that name a player
    // mean the same one on each device.
    const std::string localId(host ? PLAYER_1_BATTLE_ID : PLAYER_2_BATTLE_ID);
    const std::string remoteId(host ? PLAYER_2_BATTLE_ID : PLAYER_1_BATTLE_ID);
    // Made second, the remote player is the one the peer's records drive.
    auto local = _battleManager->createPlayer(
        _minigame.get(), localId, RemoteUserData::userLogin.value_or(std::string()), health, false, look1.sounds,
        createSkillsForPlayer(true, skills1, {}, potionsOf(gameData)),
        createSkillsForPlayer(false, skills1, textOf(gameData, GameConfig::AURA)), textsOf(hero->elements()),
        textOf(gameData, GameConfig::BADGE_ID), hero->heroType(), gameData);
    auto remote = _battleManager->createPlayer(
        _minigame.get(), remoteId, textOf(gameData, GameConfig::OPPONENT_NAME), health, true, look2.sounds,
        createSkillsForPlayer(true, skills2, {}, potionsOf(opponentData)),
        createSkillsForPlayer(false, skills2, textOf(opponentData, GameConfig::AURA)), textsOf(opponentHero->elements()),
        textOf(opponentData, GameConfig::BADGE_ID), opponentHero->heroType(), gameData);
    _view->createAvatar(local, true, false, look1.avatarId);
    _view->createAvatar(remote, false, false, look2.avatarId);
    // On both devices: the guest's hero type, then the host's; the host's hero speaks first.
    _openingLines = host ? opponentHero->heroType() + "|" + hero->heroType()
                                        : hero->heroType() + "|" + opponentHero->heroType();

    _hud->setPlayers(local, remote);
    _hud->initTimer(_view->createTimer(BattleManager::MOVES, BattleManager::TIME, false), BattleManager::MOVES,
                    BattleManager::TIME);
    _hud->initSettings(_view->createSettings());
    _hud->initEmotePanel(local, look1.emotes, look2.emotes, false);
    // The controller keeps the panel and the listener id apart from the other listeners, because
    // cleanRelay has to remove this one from the panel itself.
    if (const auto panel = _hud->emotes()) {
        _emotePanel = panel;
        _emoteListener = panel->addEventListener(EmotePanel::SEND_EMOTION, [weak](engine::Event& event) {
            auto self = weak.lock();
            if (!self || !self->_doEmoteCommand) return;
            engine::Value record = event.data().isObject() ? event.data().shallowCopy() : engine::Value::object();
            record.set("dataType", "emo");
            Debug::log(" Send EMO. Data: " + engine::Json::stringify(record), LOG_CHANNEL);
            self->_doEmoteCommand->doEmote(record);
        });
    }
    _view->addEffectLayers(_minigame.get());
    // The sending side must be in place before the handshake, or the first action after the start
    // would not reach the peer.
    addRelayListeners();
    Debug::log("maxHealth: " + std::to_string(health), LOG_CHANNEL);
    // On both devices the host's player goes first, so the guest passes its own player second. The
    // boards would drift apart if each device put its own player first.
    if (host)
        handShakeAndStart(local, remote);
    else
        handShakeAndStart(remote, local);
}

// Stores the turn order and tells the server that this device is ready. The players wait in the
// session until onOpponentReadyHandler starts the battle with them.
void BattleSceneController::handShakeAndStart(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    Debug::log("handShakeAndStart " + first->id() + " " + second->id(), LOG_CHANNEL);
    Debug::log(std::string("opponentReady: ") + (_remoteSession->opponentReady ? "true" : "false"), LOG_CHANNEL);
    _remoteSession->first = first;
    _remoteSession->second = second;
    // The listener first: the push cannot come before it. The match's own start only: an
    // earlier room's, released after a pause, would start this battle with nobody on the other side.
    listenToMatch(ON_GAME_START, [](BattleSceneController& self, const engine::Value&) { self.onOpponentReadyHandler(); });
    std::make_shared<GameReadyToStartCommand>()->registerCommand();
}

void BattleSceneController::onOpponentReadyHandler() {
    // Once per battle.
    stopListeningOnServer(ON_GAME_START);
    // Covers a second start word and one that comes after the battle was taken down. In either
    // case the battle must not be started again.
    if (!_remoteSession || _remoteSession->opponentReady || !_battleManager) return;
    _remoteSession->opponentReady = true;
    Debug::log("onOpponentReadyHandler ", LOG_CHANNEL);
    // No environment effects here: each device would draw its own, and both boards must stay one.
    _battleManager->start(_remoteSession->first, _remoteSession->second);
    playOpeningLines(_openingLines);
    startGameplay();
}

// Sends this player's actions to the peer. Listeners on the battle manager go into
// _battleListeners and are removed by cleanRelay, while the time limit and giving up come over the
// bus and are removed with the bus listeners.
void BattleSceneController::addRelayListeners() {
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    auto relay = [&](std::string_view event, std::string_view dataType, bool withMoveState, std::string_view logText) {
        _battleListeners.push_back(
            _battleManager->addEventListener(event, [weak, dataType, withMoveState, logText](engine::Event& raised) {
                auto self = weak.lock();
                if (!self) return;
                engine::Value record = raised.data().isObject() ? raised.data().shallowCopy() : engine::Value::object();
                self->sendRecord(std::move(record), dataType, withMoveState, logText);
            }));
    };
    relay(BattleManager::SEND_MOVE_COORDINATES, RemoteDataType::MOVE_COORDINATES, true, " Send Move. Data: ");
    relay(BattleManager::SEND_SKILL_USE, RemoteDataType::SKILL_USE_PARAMETERS, false, " Send Skill. Data: ");
    relay(BattleManager::SEND_SKILL_CHARGE, RemoteDataType::SKILL_CHARGE_PARAMETERS, false, " Send Charge. Data: ");
    relay(BattleManager::SEND_NODE_POINTED, RemoteDataType::POINTED_NODE, false, " Send Pointed Node. Data: ");
    _battleListeners.push_back(_battleManager->addEventListener(BattleManager::SEND_DAMAGE_OVER_TIME, [weak](engine::Event& raised) {
        auto self = weak.lock();
        if (!self) return;
        // The tick's identity, its dodge roll and its moment in the turn go along: the peer's
        // checker matches the tick it works out itself against them.
        engine::Value record = engine::Value::object();
        // Fields that the event lacks are left out of the record instead of being sent as
        // undefined, so the peer can tell a missing value from a real one.
        for (const std::string_view key :
             {RemoteDataType::KEY_OVER_TIME_ID, RemoteDataType::KEY_DODGE_ROLL, RemoteDataType::KEY_TIME_INTO_TURN}) {
            const engine::Value value = DataUtils::safeValue(raised.data(), key);
            if (!value.isUndefined()) record.set(std::string(key), value);
        }
        self->sendRecord(std::move(record), RemoteDataType::DAMAGE_OVER_TIME, false, " Send Damage Over TIme ");
    }));
    listenOnBus(SEND_TIME_LIMIT, [weak](engine::Event& event) {
        auto self = weak.lock();
        if (!self || !self->_battleManager) return;
        // Only the player on turn tells the peer; the peer's own limit comes in its records.
        const auto current = self->_battleManager->playerManager()->currentPlayer();
        // Passes only when the current player exists, is not on the right side and is controlled
        // by the user, which is this device's own player.
        if (!current || current->rightSidePlayer() || !current->userControlled()) return;
        engine::Value record = engine::Value::object({{std::string(RemoteDataType::KEY_VALUE), event.data().get("value")}});
        for (const std::string_view key :
             {RemoteDataType::KEY_PLAYER_ID, RemoteDataType::KEY_ABILITY_ID, RemoteDataType::KEY_ABILITY_INDEX}) {
            const engine::Value value = DataUtils::safeValue(event.data(), key);
            if (!value.isUndefined()) record.set(std::string(key), value);
        }
        self->sendRecord(std::move(record), RemoteDataType::SEND_TIME_LIMIT, false, " Send Time Limit.");
    });
    listenOnBus(SEND_CONCEDE, [weak](engine::Event&) {
        if (auto self = weak.lock())
            self->sendRecord(engine::Value::object(), RemoteDataType::CONCEDE, false, " Send Concede.");
    });
}

// Takes the record by value because it adds fields to it. Skill uses go out through the spell
// command, everything else through the move command, and both draw on the shared counter.
void BattleSceneController::sendRecord(engine::Value record, std::string_view dataType, bool withMoveState,
                                       std::string_view logText) {
    // After cleanRelay the commands are gone, and a late event is dropped here. The spell command
    // is made and released together with the move command, so this test covers both.
    if (!_makeMoveCommand || !_battleManager) return;
    record.set(std::string(RemoteDataType::KEY_DATA_TYPE), dataType);
    if (withMoveState) {
        // Taken as the event comes: for a swap, before the board carries it out.
        record.set(std::string(RemoteDataType::KEY_TURNS_LEFT), _battleManager->moveUsed());
        record.set(std::string(RemoteDataType::KEY_CHECKSUM), _battleManager->boardCheckSum());
    }
    // The log text itself decides whether the record is printed: " Send Move. Data: " is followed
    // by the JSON, " Send Concede." stands alone. Changing the word "Data" in a caller's text
    // changes the log.
    const bool withData = std::string_view(logText).find("Data") != std::string_view::npos;
    Debug::log(std::to_string(_makeMoveCommand->messageCounter()) + std::string(logText) +
                   (withData ? engine::Json::stringify(record) : std::string()),
               LOG_CHANNEL);
    if (dataType == RemoteDataType::SKILL_USE_PARAMETERS)
        _castSpellCommand->castSpell(record);
    else
        _makeMoveCommand->makeMove(record);
}

// The record arrives as JSON text in the argument named by key, "move" or "spell". A missing
// argument or one that is no string is parsed as empty text, fails and is dropped like a broken
// record.
void BattleSceneController::onRemoteRecord(const engine::Value& args, std::string_view key) {
    if (!_battleManager) return;
    const engine::Value text = DataUtils::safeValue(args, key);
    const auto parsed = engine::Json::parse(text.isString() ? text.string() : std::string());
    if (!parsed.ok() || !parsed.value.isObject()) {
        // Nothing an honest peer sends: dropped, and the battle goes on.
        Debug::warning("The opponent's record under \"" + std::string(key) + "\" is no JSON object; it is dropped: " +
                       text.toText().substr(0, 200));
        return;
    }
    _battleManager->addRemoteData(parsed.value);
}

// Emotes skip the battle manager's remote data and go straight to the HUD. They have no part in
// the board, so they need not wait for the peer's moves.
void BattleSceneController::onRemoteEmote(const engine::Value& args) {
    if (!_hud) return;
    const engine::Value text = DataUtils::safeValue(args, "emote");
    const auto parsed = engine::Json::parse(text.isString() ? text.string() : std::string());
    if (!parsed.ok() || !parsed.value.isObject()) {
        Debug::warning("The opponent's emote is no JSON object; it is dropped.");
        return;
    }
    _hud->remoteEmotion(parsed.value);
}

// Has three outcomes. Against a server bot it counts as this device's lost link; in a running
// battle the end is handed to the battle manager; before the battle has begun a popup is shown and
// the battle ends as a win.
void BattleSceneController::onOpponentLeftHandler() {
    Debug::log(std::string("Opponent left. gameEnded: ") +
                   (_battleManager && _battleManager->gameEnded() ? "true" : "false"),
               LOG_CHANNEL);
    // The opponent leaves once.
    stopListeningOnServer(GAME_SERVER_CLOSE);
    stopListeningOnServer(ON_OPPONENT_LEFT);
    // A server bot never leaves: an "OpponentLeft" in its battle means the server let this
    // player's room go, which it counts as this player's loss.
    if (againstServerBot()) {
        onOwnGameServerLinkLost();
        return;
    }
    trackDisconnect();
    // Nothing is ended directly here: the end is added behind the peer's records, which may still
    // be waiting to be played. A battle that has already ended needs no second end.
    if (_remoteSession && _remoteSession->opponentReady) {
        // Everything the opponent sent before it left acts first.
        if (_battleManager && !_battleManager->gameEnded()) _battleManager->addRemoteEndGameData();
        return;
    }
    // Captures nothing, so it can run both here and later in the popup's listener. The end goes
    // through the global command in each case.
    auto endAsWin = [] {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND,
                                                         engine::Value::object({{"opponentLeft", true}, {"won", true}}));
    };
    _opponentLeftPopup = _services.showPopup(OPPONENT_LEFT_POPUP, LayerNames::TOP_POPUP_LAYER);
    if (!_opponentLeftPopup) {
        Debug::error("Opponent left: there is no popup \"" + std::string(OPPONENT_LEFT_POPUP) + "\"; the battle ends as a win");
        endAsWin();
        return;
    }
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    _opponentLeftPopupListener = _opponentLeftPopup->addEventListener("close", [weak, endAsWin](engine::Event&) {
        auto self = weak.lock();
        if (!self) return;
        // The listener, its id and the popup are released before the end command runs, so a clean
        // that follows has nothing left to remove.
        if (self->_opponentLeftPopup) self->_opponentLeftPopup->removeEventListener(self->_opponentLeftPopupListener);
        self->_opponentLeftPopupListener = 0;
        self->_opponentLeftPopup.reset();
        endAsWin();
    });
}

void BattleSceneController::applyWordsBeforeListening() {
    // exchange empties the member before the loop begins. The loop then runs over its own list,
    // which stays valid even if a handler leads to clean, and no word is applied twice.
    for (const auto& word : std::exchange(_wordsBeforeListening, {})) {
        Debug::log("Heard while the battle loaded: " + word.type, LOG_CHANNEL);
        // The server link's answer to a lost master or chat link, as the host hears it live.
        if (word.type == PAUSE) pause();
        else if (word.type == MatchHandOver::RECONNECT) reconnect();
        // A word acts only if its listener is still on. With "opponent left" followed by "server
        // closed", the first handler takes both listeners off and the second word is skipped, as
        // it would be live. Pause and reconnect have no server listener here and are handled
        // above.
        if (!listeningOnServer(word.type)) continue;
        if (word.type == ON_OPPONENT_LEFT) onOpponentLeftHandler();
        else if (word.type == GAME_SERVER_CLOSE) onGameServerClosedHandler();
        else if (word.type == ON_GAME_END) onGameEndHandler(word.data);
    }
}

bool BattleSceneController::listeningOnServer(std::string_view type) const {
    return std::any_of(_serverListeners.begin(), _serverListeners.end(),
                       [type](const auto& entry) { return entry.first == type; });
}

void BattleSceneController::onGameServerClosedHandler() {
    // Only a battle played through the game server has a link there to lose; in any other
    // battle a closing game server is the opponent leaving, as it always was.
    if (!againstPerson() && !againstServerBot()) return onOpponentLeftHandler();
    Debug::log(std::string("Game server link lost. gameEnded: ") +
                   (_battleManager && _battleManager->gameEnded() ? "true" : "false"),
               LOG_CHANNEL);
    // One loss can be reported by both words. With both listeners off, it is handled once.
    stopListeningOnServer(GAME_SERVER_CLOSE);
    stopListeningOnServer(ON_OPPONENT_LEFT);
    if (againstPerson()) trackDisconnect();
    onOwnGameServerLinkLost();
}

void BattleSceneController::onGameEndHandler(const engine::Value& data) {
    // Only this match's "GameEnd" reaches here (MatchGameServer). Heard after this device's own
    // end, it is the verdict the end of battle awaits and hears itself. Before it, a no contest
    // (the master's word on a lost game server) or the match's own game server's result (its
    // room decided without this device's claim, e.g. a bot room past its time bound) ends the
    // battle: nothing of the room is left to play for.
    if (!againstPerson() && !againstServerBot()) return;
    // Without a manager there is no battle to end, and after its end the verdict is no longer this
    // handler's business.
    if (!_battleManager || _battleManager->gameEnded()) return;
    const bool noContest = DataUtils::booleanValue(data, NO_CONTEST, false);
    if (noContest) Debug::warning("The master says the match's game server was lost: the battle ends and nobody won it");
    else Debug::warning("The game server has decided the match: the battle ends with its result");
    stopListeningOnServer(GAME_SERVER_CLOSE);
    stopListeningOnServer(ON_OPPONENT_LEFT);
    stopListeningOnServer(ON_GAME_END);
    // A check that still waits after a lost link would end the battle a second time, as a loss,
    // after the verdict has already ended it.
    if (auto pending = _lostLinkCheck.lock()) pending->cancel();
    _lostLinkCheck.reset();
    if (!noContest) {
        // The end of battle reads who won from the verdict itself.
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND,
                                                         engine::Value::object({{std::string(VERDICT), data}}));
        return;
    }
    // A hung server keeps the socket open: nothing of this match may go there or wait on it.
    RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND,
                                                     engine::Value::object({{std::string(NO_CONTEST), true}, {"won", false}}));
}

// While the battle is loading there is no session yet, so the answer comes from the configuration:
// multiplayer without a computer hero. Once startMultiplayer has made the session, that alone is
// enough.
bool BattleSceneController::againstPerson() const {
    if (_remoteSession) return true;
    if (!_gameConfig) return false;
    const engine::Value& gameData = _gameConfig->gameData();
    return textOf(gameData, GameConfig::GAME_TYPE) == GameConfig::MULTI_PLAYER && textOf(gameData, GameConfig::AI_TYPE_ID).empty();
}

void BattleSceneController::trackDisconnect() {
    if (!_gameConfig) return;
    const engine::Value& gameData = _gameConfig->gameData();
    Tracking::trackEvent(Tracking::BATTLE_DISCONNECT, {"player", gameData.get(GameConfig::PLAYER)},
                         {"aura", gameData.get(GameConfig::AURA)},
                         {"type", std::string(GameConfig::typeName(
                                      DataUtils::safeValue(gameData, GameConfig::BATTLE_TYPE, 0).toInt32()))});
}

bool BattleSceneController::againstServerBot() const {
    return _gameConfig && DataUtils::booleanValue(_gameConfig->remotePlayerGameData(), GameConfig::IS_BOT, false);
}

// Decides nothing yet; it only sets a delayed call to lostLinkCheck, and nothing at all when the
// battle is over or was never built.
void BattleSceneController::onOwnGameServerLinkLost() {
    if (!_battleManager || _battleManager->gameEnded()) return;
    Debug::warning("This device's game-server link is lost: the server counts the player as gone, and the battle as lost");
    // The master link is looked at a moment later: a dropped network closes both links, and
    // then the master's reconnect popup is up and reconnect() ends the battle once the player
    // has answered it.
    const auto clock = _services.rootClock ? _services.rootClock : JugglerController::instance().menu();
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    // The clock owns the delayed call and the controller keeps a weak handle to it. After the call
    // has run, lock() gives null and there is nothing to cancel.
    _lostLinkCheck = clock->delayCall(
        [weak] {
            if (auto self = weak.lock()) self->lostLinkCheck();
        },
        RemoteReplay::OPPONENT_LEFT_CHECK_DELAY);
}

// Ends the battle as lost only if the master link still stands. Without it the end is left to
// reconnect(). The battle is tested again because it may have ended during the delay.
void BattleSceneController::lostLinkCheck() {
    _lostLinkCheck.reset();
    if (!_battleManager || _battleManager->gameEnded()) return;
    if (!RemotingManager::instance().hasServer(RemotingManager::MASTER_SERVER)) return;
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND,
                                                     engine::Value::object({{"byDisconnect", true}, {"won", false}}));
}

// Undoes what startMultiplayer, addRelayListeners and recordTrial have hooked up, and does no harm
// when none of them ran. It must be called while the battle manager exists, since the listeners
// are removed from it.
void BattleSceneController::cleanRelay() {
    for (const auto& command : std::initializer_list<std::shared_ptr<BattleCommand>>{_makeMoveCommand, _castSpellCommand,
                                                                                   _doEmoteCommand})
        if (command) command->clean();
    _makeMoveCommand.reset();
    _castSpellCommand.reset();
    _doEmoteCommand.reset();
    if (_battleManager)
        for (const engine::ListenerId id : _battleListeners) _battleManager->removeEventListener(id);
    _battleListeners.clear();
    if (auto panel = _emotePanel.lock()) panel->removeEventListener(_emoteListener);
    _emotePanel.reset();
    _emoteListener = 0;
    if (_opponentLeftPopup && _opponentLeftPopupListener) _opponentLeftPopup->removeEventListener(_opponentLeftPopupListener);
    _opponentLeftPopup.reset();
    _opponentLeftPopupListener = 0;
    // Lets go of the players but keeps the session itself, so againstPerson goes on giving the
    // same answer.
    if (_remoteSession) {
        _remoteSession->first.reset();
        _remoteSession->second.reset();
    }
}

// The keys are two names joined by "|": player ids in a level battle, hero types otherwise.
// Without a board or its sound proxy nothing is played.
void BattleSceneController::playOpeningLines(const std::string& keys) {
    if (_minigame && _minigame->soundProxy())
        _minigame->soundProxy()->playSound(SoundProxy::OPPENING, engine::Value(keys));
}

// The last step of all three starts, after the battle manager's start. The board begins before the
// loader is removed and the view fades, so the player sees a battle that is already set up.
void BattleSceneController::startGameplay() {
    _view->flattenOnStart();
    _minigame->startGameplay();
    auto& bus = CustomEventDispatcher::instance();
    bus.executeCleanControllerCommand(ControllerConfig::MAIN_LOADER_CONTROLLER);
    bus.executeCommand(CommandConfig::FADE_LOADER_COMMAND, engine::Value::object({{"fadeIn", false}}));
    _view->fadeOut();
    _battleStarted = true;
}

// ---- During the battle ------------------------------------------------------------------------

void BattleSceneController::triggerAbilityByKey(std::int32_t keyCode) {
    if (!_minigame || !_battleManager) return;
    const auto& player = _battleManager->playerManager()->currentPlayer();
    // Keys count only on the turn of a player the user controls, and not while the tutorial holds
    // a lock. Otherwise a key could cast for the opponent or run ahead of a tutorial step.
    if (!player || !player->userControlled() || (_tutorial && _tutorial->locked())) return;
    for (const auto& key : SPELL_KEYS) {
        if (key.keyCode != keyCode) continue;
        SpellPtr spell;
        if (!key.useType.empty()) {
            spell = player->getSpellByType(key.useType);
        } else if (player->spells().size() > key.slot) {
            spell = player->spells()[key.slot];
        }
        // A frozen spell swallows the key press. A spell without a view cannot be frozen and is
        // triggered. Either way the loop ends at the entry that matched the key.
        if (spell && (!spell->view() || !spell->view()->frozen())) spell->triggerSpell();
        return;
    }
}

// Stops the battle's clocks and nothing else: words from the server and events on the bus are
// still heard and handled while the battle is paused.
void BattleSceneController::pause() {
    if (_services.rootClock) JugglerController::instance().pauseBattleClocks(*_services.rootClock);
}

void BattleSceneController::resume() {
    if (_services.rootClock) JugglerController::instance().resumeBattleClocks(*_services.rootClock);
}

// Brings the battle to rest but leaves it standing, so that the end can be shown on it; clean
// takes it down later. The ended flag is set first, because the handlers for lost links and
// verdicts read it to tell that the battle is over.
void BattleSceneController::endBattle() {
    if (!_battleManager) return;
    _battleManager->setGameEnded(true);
    if (_minigame) {
        if (_minigame->effectsController()) _minigame->effectsController()->stopAllEffects();
        if (_minigame->abilitiesController()) _minigame->abilitiesController()->removeAllEffects();
        if (_minigame->engine()) {
            IEngineSettings* settings = _minigame->engine()->engineSettings();
            // The blocks are locked only when both the controller for user actions and the logic
            // manager exist, since one needs the other's block list.
            if (settings && settings->userActionController() && settings->logicManager())
                settings->userActionController()->makeUnclickable(settings->logicManager()->blockList());
        }
    }
    PlayerManager* players = _battleManager->playerManager();
    for (const auto& player : {players->currentPlayer(), players->currentEnemy()}) {
        if (player && player->view() && player->view()->getAnim()) player->view()->getAnim()->setMyTurn(true);
    }
    if (_minigame) _minigame->removeMatch3Listeners();
    if (_hud) {
        // The timer can be missing along with the rules HUD, so both are tested. Its sounds are
        // reset before it stops.
        if (ITurnTimer* timer = _hud->rulesHud() ? _hud->rulesHud()->timer() : nullptr) {
            timer->resetSounds();
            timer->stopTimer();
        }
        _hud->closeSettings();
    }
}

// ---- Clean-up ---------------------------------------------------------------------------------

#if VORTALIS_DEVELOPMENT_BUILD
void BattleSceneController::listenToConsole() {
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    // Both values, or nothing: the console checks them, a hand-made event may not.
    auto forceBoth = [weak](const engine::Value& values, void (Player::*force)(double)) {
        auto self = weak.lock();
        if (!self || !self->_battleManager || values.size() < 2) return;
        // The first value goes to the player on turn and the second to the enemy, not to fixed
        // sides. With 50 and 20 during the opponent's turn, the opponent gets 50.
        const double mine = values.at(0).toNumber(), theirs = values.at(1).toNumber();
        if (std::isnan(mine) || std::isnan(theirs)) return;
        auto* players = self->_battleManager->playerManager();
        if (!players || !players->currentPlayer() || !players->currentEnemy()) return;
        ((*players->currentPlayer()).*force)(mine);
        ((*players->currentEnemy()).*force)(theirs);
    };
    listenOnBus(CHEAT_HEALTH, [forceBoth](engine::Event& event) { forceBoth(event.data(), &Player::forceHealth); });
    listenOnBus(CHEAT_SHIELD, [forceBoth](engine::Event& event) { forceBoth(event.data(), &Player::forceShield); });
    listenOnBus(CHEAT_SHUFFLE, [weak](engine::Event&) {
        auto self = weak.lock();
        if (self && self->_minigame) self->_minigame->shuffleBoard();
    });
    listenOnBus(CHEAT_CHANGE_BLOCK, [weak](engine::Event& event) {
        auto self = weak.lock();
        if (!self || !self->_minigame) return;
        // An earlier console action may still be open, so it is cleaned before a new one takes its
        // place.
        if (self->_consoleAction) self->_consoleAction->clean();
        self->_consoleAction = SkillActionFactory::createAction(
            "SelectAndChange", engine::Value::object({{"newBlockType", event.data().toText()}}), self->_minigame.get());
        if (self->_consoleAction) self->_consoleAction->execute([] {}, engine::Value::object());
    });
}
#endif

// The listener id is kept with its type, so removeBusListeners can take off everything that was
// added this way. Bus listeners added through it stay until then.
void BattleSceneController::listenOnBus(std::string_view type, std::function<void(engine::Event&)> handler) {
    _busListeners.emplace_back(std::string(type), CustomEventDispatcher::instance().addEventListener(type, std::move(handler)));
}

// Removes an earlier listener of the same type first, so there is at most one per type. A repeated
// call therefore cannot make one word act twice.
void BattleSceneController::listenOnServer(std::string_view type, std::function<void(engine::Event&)> handler) {
    stopListeningOnServer(type);
    _serverListeners.emplace_back(std::string(type), RemotingManager::instance().addEventListener(type, std::move(handler)));
}

// The connection is checked when a word arrives, against the _gameServer held at that moment. type
// is captured as a string_view and must be a constant that outlives the listener.
void BattleSceneController::listenToMatch(std::string_view type, WordHandler handler) {
    std::weak_ptr<BattleSceneController> weak = weak_from_this();
    listenOnServer(type, [weak, type, handler](engine::Event& event) {
        auto self = weak.lock();
        if (!self) return;
        if (self->_gameServer.takes(type, event, "not this battle's", LOG_CHANNEL)) handler(*self, event.data());
    });
}

void BattleSceneController::stopListeningOnServer(std::string_view type) {
    auto& link = RemotingManager::instance();
    // The predicate does two things: it takes the listener off the server link and tells erase_if
    // to drop the entry. A type without an entry changes nothing.
    std::erase_if(_serverListeners, [&](const auto& entry) {
        if (entry.first != type) return false;
        link.removeEventListener(entry.second);
        return true;
    });
}

void BattleSceneController::removeBusListeners() {
    auto& bus = CustomEventDispatcher::instance();
    for (const auto& [type, id] : _busListeners) bus.removeEventListener(id);
    _busListeners.clear();
}

// Takes the battle down from the outside in: first whatever could still call into it, then the
// parts that use others before the parts they use. The server connection goes last. It runs once;
// later calls return at once.
void BattleSceneController::clean() {
    if (_cleaned) return;
    _cleaned = true;
    _environment.stopMusic();
    removeBusListeners();
    for (const auto& [type, id] : _serverListeners) RemotingManager::instance().removeEventListener(id);
    _serverListeners.clear();
    _handOver.reset();
    _wordsBeforeListening.clear();
    // Read here for the last step of this method, which closes the game-server connection after a
    // battle against a person.
    const bool pvp = _remoteSession != nullptr;
    cleanRelay();
    auto& sounds = SoundManager::instance();
    sounds.stopSound(engine::Value::object({{"group", SoundManager::GROUP_SOUNDS}}));
    sounds.stopSound(engine::Value::object({{"group", SoundProxy::VOICE_GROUP}}));
    if (_view && _view->baseView()) {
        for (const engine::ListenerId id : _viewListeners) _view->baseView()->removeEventListener(id);
    }
    _viewListeners.clear();
    // The console action was built on the board, so it is cleaned while the board still exists.
    if (_consoleAction) _consoleAction->clean();
    _consoleAction.reset();
    // The board works with the battle manager's container and players and with the HUD's rules
    // part, so it has to go before all of them.
    if (_minigame) {
        _minigame->clean();
        _minigame.reset();
    }
    if (_tutorial) {
        _tutorial->clean();
        _tutorial.reset();
    }
    // The HUD is cleaned before the battle manager but released after it, because each has been
    // registered with the other and the manager was given the HUD's rules part.
    if (_hud) _hud->clean();
    if (_battleManager) _battleManager->clean();
    _battleManager.reset();
    _hud.reset();
    if (_view) {
        _view->clean();
        if (auto base = _view->baseView()) base->removeFromParent(true);
    }
    _view.reset();
    _environment.clean();
    // Mirrors init: clocks that were attached to a root clock are cleaned there. Without a root
    // clock the gameplay juggler is purged, if there is one.
    if (_services.rootClock) JugglerController::instance().cleanBattleClocks(*_services.rootClock);
    else if (const auto& gameplay = JugglerController::instance().gameplay()) gameplay->purge();
    if (_gameData) _gameData->clean();
    _gameData.reset();
    // The match's game-server connection lives until its battle is gone (a server bot's too).
    if (auto pending = _lostLinkCheck.lock()) pending->cancel();
    _lostLinkCheck.reset();
    // Asks the configuration about the bot, which clean has left in place. In battles against the
    // computer without a server bot, and in level battles, the connection is not touched.
    if (pvp || againstServerBot()) RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
}

}  // namespace vortalis
