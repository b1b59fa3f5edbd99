/*
 * Runs the turns of a match-3 battle: it binds players, board, hud and turn timer, decides when a
 * turn passes and detects how the battle ends. start() binds the listeners and locks the board,
 * and the end of the hud's turn signal opens each turn. Moves, spells and time-ups then feed the
 * counters that shouldChangePlayer() and canChangePlayer() read, and requestSwitchPlayer() hands
 * the turn on once the board is still. In multiplayer, the user's actions leave as SEND_ events
 * while the peer's records go through RemoteReplay. Dispatched events can lead to clean(), so
 * handlers test _cleaned again after raising them.
 */
#include "minigames/BattleManager.h"

#include <algorithm>

#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/IPlayerController.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/BoardChecksum.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Stats.h"

namespace vortalis {

// These rules are shared by all battles of the process and outlive a single one. A setting added
// here also belongs in resetStatics(), in Statics and in exchangeStatics(), or it would leak from
// one battle into the next.
std::int32_t BattleManager::MOVES = 0;
std::int32_t BattleManager::TIME = 0;
bool BattleManager::MODE_MOVES_BASED = false;
std::string BattleManager::WIN_CONDITION;
std::string BattleManager::LOSE_CONDITION;
bool BattleManager::MODE_PAUSE_SPELL_TIME = true;
bool BattleManager::MODE_PAUSE_BLOCKS_TIME = false;
double BattleManager::PEER_TURN_GRACE = RemoteRecordGuard::DEFAULT_PEER_TURN_GRACE;
bool BattleManager::MODE_FREE_MOVES = false;
bool BattleManager::MODE_NO_AI = false;
// The value -1 means no override: setAI() then keeps the difficulty it was given. Any other value
// replaces the caller's.
std::int32_t BattleManager::MODE_AI_LEVEL = -1;
bool BattleManager::MODE_SPELL_READY = false;
bool BattleManager::MODE_AI_KOZAK = false;

namespace {

constexpr std::string_view MULTIPLAYER_CHANNEL = "multiplayer";
// These fallbacks stand in for keys absent from the AI data handed to setAI().
constexpr double DEFAULT_MIN_DELAY = 0.5;
constexpr double DEFAULT_DELAY_SPREAD = 1;
constexpr std::int32_t DEFAULT_DIFFICULTY = 3;

// The default factory. It has the AIFactory signature, so setAIFactory() can replace it without a
// change to setAI().
std::shared_ptr<IPlayerController> makeAdvancedAI(const std::shared_ptr<IGameEngine>& engine, BattleManager* battle,
                                                  double minDelay, double delaySpread, const engine::Value& priorities,
                                                  std::int32_t difficulty) {
    // An absent rule list and an empty one are different things to the constructor: priorities
    // that are not an array leave the optional unset, while an empty array passes a list with no
    // rules.
    std::optional<std::vector<std::string>> rules;
    if (priorities.isArray()) {
        rules.emplace();
        for (std::size_t i = 0; i < priorities.size(); ++i) rules->push_back(priorities.at(i).toText());
    }
    return std::make_shared<AdvancedAI>(engine, battle, minDelay, delaySpread, rules, difficulty);
}

// A static inside a function is built at the first call, so the factory is ready even for code
// that runs during the static initialisation of another source file. The reference lets callers
// replace or swap it in place.
BattleManager::AIFactory& aiFactory() {
    static BattleManager::AIFactory factory = makeAdvancedAI;
    return factory;
}

std::string runTime() {
    return engine::NumberText::format(static_cast<double>(static_cast<std::int64_t>(engine::Clock::source().msSinceStart())));
}

// Marks the end of a turn on the player manager while it lives (`turnEnding`). A turn end run
// inside another (a hit of the turn's end beats a player, and the end check raises its own
// "turnChange") gives back the outer mark.
class TurnEndRun {
public:
    // The outer mark is read in the initialiser list, before the body overwrites it. With two
    // nested runs the inner one therefore saves true and puts true back, and just the outermost
    // returns the mark to false.
    explicit TurnEndRun(PlayerManager& players) : _players(players), _outer(players.turnEnding()) {
        _players.setTurnEnding(true);
    }
    // Working from the destructor, this also covers the early returns inside the scope. clean()
    // leaves the player manager object in place, so the reference still holds when an event raised
    // in the scope has cleaned the battle.
    ~TurnEndRun() { _players.setTurnEnding(_outer); }
    TurnEndRun(const TurnEndRun&) = delete;
    TurnEndRun& operator=(const TurnEndRun&) = delete;

private:
    PlayerManager& _players;
    bool _outer;
};

}  // namespace

// Returns the rules to the values they start the program with. The AI factory is not among them:
// one installed through setAIFactory() stays until it is replaced or swapped out.
void BattleManager::resetStatics() {
    MOVES = 0;
    TIME = 0;
    MODE_MOVES_BASED = false;
    WIN_CONDITION.clear();
    LOSE_CONDITION.clear();
    MODE_PAUSE_SPELL_TIME = true;
    MODE_PAUSE_BLOCKS_TIME = false;
    PEER_TURN_GRACE = RemoteRecordGuard::DEFAULT_PEER_TURN_GRACE;
    MODE_FREE_MOVES = false;
    MODE_NO_AI = false;
    MODE_AI_LEVEL = -1;
    MODE_SPELL_READY = false;
    MODE_AI_KOZAK = false;
}

BattleManager::Statics::Statics() : peerTurnGrace(RemoteRecordGuard::DEFAULT_PEER_TURN_GRACE) {}

// Swaps rather than copies, so a second call with the same object puts the earlier rules back, and
// neither side's values are lost in between.
void BattleManager::exchangeStatics(Statics& other) {
    std::swap(MOVES, other.moves);
    std::swap(TIME, other.time);
    std::swap(MODE_MOVES_BASED, other.movesBased);
    std::swap(WIN_CONDITION, other.winCondition);
    std::swap(LOSE_CONDITION, other.loseCondition);
    std::swap(MODE_PAUSE_SPELL_TIME, other.pauseSpellTime);
    std::swap(MODE_PAUSE_BLOCKS_TIME, other.pauseBlocksTime);
    std::swap(PEER_TURN_GRACE, other.peerTurnGrace);
    std::swap(MODE_FREE_MOVES, other.freeMoves);
    std::swap(MODE_NO_AI, other.noAi);
    std::swap(MODE_AI_LEVEL, other.aiLevel);
    std::swap(MODE_SPELL_READY, other.spellReady);
    std::swap(MODE_AI_KOZAK, other.aiKozak);
    aiFactory().swap(other.aiFactory);
    // A Statics object may carry an empty factory. The default takes its place, because setAI()
    // calls the factory without testing it, and calling an empty std::function throws.
    if (!aiFactory()) aiFactory() = makeAdvancedAI;
}

// An empty factory is the way to return to the default AI.
void BattleManager::setAIFactory(AIFactory factory) { aiFactory() = factory ? std::move(factory) : AIFactory(makeAdvancedAI); }

// The player manager is made first because the listeners and the replay registered below work on
// it. No board is known yet: _currentInstance is set in start(), which is why handlers that need
// the board test it.
BattleManager::BattleManager(engine::DisplayObjectContainer* gameplayContainer)
    : _playerManager(std::make_unique<PlayerManager>()), _gameplayContainer(gameplayContainer) {
    _playerManager->init();
    _playerManager->addEventListener(PlayerManager::PLAYER_CHANGED, this, &BattleManager::playerChangedHandler);
    // The bus is a singleton that outlives this battle, and the lambdas capture this. Their ids
    // are kept so that clean() can take them off; a listener left behind would be called on a
    // destroyed object.
    auto& bus = CustomEventDispatcher::instance();
    _busListeners.push_back(bus.addEventListener(GameplayEvent::NODE_POINTED, [this](engine::Event& e) { nodePointedHandler(e); }));
    _busListeners.push_back(
        bus.addEventListener(GameplayEvent::NOTIFY_DAMAGE, [this](engine::Event& e) { notifyDamageHandler(e.data()); }));
    _busListeners.push_back(bus.addEventListener(ITurnTimer::LIMIT_TIME_UPDATE, [this] { limitTimeUpdateHandler(); }));
    _replay = std::make_unique<RemoteReplay>(*this);
}

// Covers a battle dropped without an explicit clean(); after an earlier clean() the call does
// nothing.
BattleManager::~BattleManager() { clean(); }

// The hud is held as a plain pointer and not owned, so it has to stay alive until clean() lets go
// of it. Register it before start(), which shows the start sequence through it; the end of that
// sequence is what opens the first turn.
void BattleManager::registerHud(IHud* hud) {
    _hud = hud;
    if (_hud && _hud->timer())
        _timerListener = _hud->timer()->addEventListener(GameplayEvent::TIME_UP, [this] { timeUpHandler(); });
}

bool BattleManager::isMultiplayer() const { return _playerManager && _playerManager->isMultiplayer(); }

// Decides whose actions go out as records. In multiplayer it is the local user's player, as the
// peer sends its own; otherwise just the players listed in _recordedPlayerIds, so with an empty
// list a solo battle sends no swap or cast.
bool BattleManager::sendsRecordsOf(const Player* player) const {
    if (!player) return false;
    if (isMultiplayer()) return player->userControlled();
    return std::find(_recordedPlayerIds.begin(), _recordedPlayerIds.end(), player->id()) != _recordedPlayerIds.end();
}

std::shared_ptr<Player> BattleManager::createPlayer(MinigameManager* minigame, const std::string& playerId,
                                                    const std::string& login, std::int32_t health, bool rightSide,
                                                    const engine::Value& soundData,
                                                    const std::vector<std::shared_ptr<Skill>>& activeSkills,
                                                    const std::vector<std::shared_ptr<Skill>>& passiveSkills,
                                                    const std::vector<std::string>& elements, const std::string& badgeId,
                                                    const std::string& heroType, const engine::Value& gameConfig) {
    // Creates the player, hands it to the player manager and the abilities controller, and listens
    // to its health checks. The manager and the caller share ownership of the result.
    auto player = std::make_shared<Player>(playerId, heroType, health, soundData);
    player->setMinigame(minigame);
    player->setLogin(login);
    player->setRightSidePlayer(rightSide);
    player->initActiveSkills(activeSkills);
    player->setElements(elements);
    player->initPassiveSkills(passiveSkills);
    player->setBadgeID(badgeId);
    player->setGameconfig(gameConfig);
    _playerManager->addPlayer(player);
    player->setHpBarStartPoint(LayoutHelper::getHpBarStartPoint(rightSide));
    player->setHeadPoint(LayoutHelper::getHeroHeadPosition(heroType, rightSide));
    // In multiplayer the second player added becomes the remote one, so the local user's player
    // must be created first. The count already includes this player, as addPlayer() has run above.
    if (isMultiplayer() && _playerManager->playerCount() == 2) player->setUserControlled(false);
    if (minigame && minigame->abilitiesController()) minigame->abilitiesController()->addPlayer(player);
    // Health changes reach checkEndOfGame() through this event, so a defeat is noticed even in the
    // middle of a cascade.
    player->addEventListener(Player::HP_CHECK, this, &BattleManager::hpCheckHandler);
    return player;
}

void BattleManager::setAI(const std::shared_ptr<Player>& player, const engine::Value& aiData, std::int32_t difficulty) {
    // With the computer switched off the player simply gets no controller.
    if (MODE_NO_AI || !player) return;
    // The forced level wins over the caller's, and a caller's -1 asks for the default. With
    // MODE_AI_LEVEL at -1, a difficulty of 5 stays 5 and -1 becomes 3; with MODE_AI_LEVEL at 2
    // both become 2.
    if (MODE_AI_LEVEL != -1) difficulty = MODE_AI_LEVEL;
    if (difficulty == -1) difficulty = DEFAULT_DIFFICULTY;
    const double minDelay = DataUtils::safeValue(aiData, "minDelay", DEFAULT_MIN_DELAY).toNumber();
    const double delaySpread = DataUtils::safeValue(aiData, "delaySpread", DEFAULT_DELAY_SPREAD).toNumber();
    const engine::Value priorities = DataUtils::safeValue(aiData, "priorities", engine::Value());
    MinigameManager* minigame = player->minigame();
    const std::shared_ptr<IGameEngine> engine = minigame ? minigame->engineShared() : nullptr;
    auto controller = aiFactory()(engine, this, minDelay, delaySpread, priorities, difficulty);
    // A custom factory may return nothing, and the player then stays without an AI controller.
    if (!controller) return;
    player->setAIController(controller);
    controller->setPlayer(player);
    // The opponent is looked up in the manager's list at this moment, so both players must have
    // been created before setAI() is called; with one player in the list the opponent passed on is
    // null.
    std::shared_ptr<Player> opponent;
    const auto& players = _playerManager->playerList();
    for (std::size_t i = 0; i < players.size() && i < 2; ++i)
        if (players[i] != player) opponent = players[i];
    controller->setOpponent(opponent);
}

// ---- Start ----------------------------------------------------------------------------------

void BattleManager::start(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    // A battle needs its first player, since the board is taken from it below. The second may be
    // null, which makes a solo battle.
    if (!first) return;
    Debug::logHtml("Start With Players, first:   " + first->toString() + " health: " + engine::NumberText::format(first->health()) +
                       "/" + std::to_string(first->maxHealth()),
                   MULTIPLAYER_CHANNEL, MULTIPLAYER_CHANNEL);
    if (second)
        Debug::logHtml("Start With Players, seccond: " + second->toString() + " health: " +
                           engine::NumberText::format(second->health()) + "/" + std::to_string(second->maxHealth()),
                       MULTIPLAYER_CHANNEL, MULTIPLAYER_CHANNEL);
    _playedTurns = 0;
    // Without a board the start stops here, before any listener is bound or player put on turn.
    _currentInstance = first->minigame();
    if (!_currentInstance) return;
    _currentInstance->initStats();
    registerPassiveAbilities(first, second);
    // Fills the allowance of the first turn; later turns get theirs in playerChangedHandler().
    setMoveUsed(MOVES);
    bindListeners();
    _playerManager->setFirstAndSecondPlayer(first, second);
    // The board stays locked while the start sequence plays. turnSignalAnimationEndHandler()
    // unlocks it, and just for a user-controlled player.
    lockBoard();
    if (_hud) {
        // Registered before the sequence is shown, so that its end is heard even if it comes at
        // once.
        _turnSignalListener = _hud->addEventListener(GameplayEvent::TURN_SIGNAL_ANIMATION_END,
                                                     [this](engine::Event& e) { turnSignalAnimationEndHandler(e); });
        _hud->showStartSequence(!first->userControlled(), START_SEQUENCE_DELAY);
    }
    // The delayed call captures this, so its handle is kept for clean() to cancel.
    if (const auto& clock = JugglerController::instance().gameplay())
        _gameInitCall = clock->delayCall([this] { tutorialEvent(std::string(GAME_INIT)); }, GAME_INIT_DELAY);
    if (LOSE_CONDITION == GameplayTypeNames::LOSE_NO_MORE_MOVES) {
        // For this lose condition each board cell is taken off the generators list and made
        // regular. The list is a reference to the settings' own, so the change is lasting.
        // checkEndOfGame() then ends the battle when blocks remain but no move is available.
        IEngineSettings* settings = _currentInstance->engine()->engineSettings();
        NodeList& generators = settings->generatorsList();
        for (const auto& cell : settings->nodesList()) {
            generators.erase(std::remove(generators.begin(), generators.end(), cell), generators.end());
            cell->makeRegular();
        }
    }
}

void BattleManager::registerPassiveAbilities(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) {
    AbilitiesController* abilities = _currentInstance ? _currentInstance->abilitiesController() : nullptr;
    if (!abilities) return;
    // Each ability is filed under the player it acts on, not the one who owns it. A passive of the
    // first player goes to the first when its outcome target is "player", and to the second for
    // any other target; the second call mirrors this.
    auto registerOf = [abilities](const std::shared_ptr<Player>& owner, const std::shared_ptr<Player>& other) {
        if (!owner) return;
        // Iterates over a copy, so that a change to the owner's list during registration cannot
        // disturb the loop.
        const AbilityList passives = owner->passives();
        for (const auto& ability : passives) {
            if (!ability) continue;
            const auto& holder = ability->outcomeTarget() == "player" ? owner : other;
            // A solo battle has nobody to aim the other side's passives at.
            if (holder) abilities->addPassiveAbility(ability, holder);
        }
    };
    registerOf(first, second);
    registerOf(second, first);
}

void BattleManager::bindListeners() {
    IGameEngine* engine = _currentInstance->engine();
    const std::shared_ptr<engine::EventDispatcher> events = engine->eventDispatcher();
    // Remembers each listener together with its dispatcher, so that unbindListeners() can undo
    // them all, whatever object they sit on.
    auto bind = [this](const std::shared_ptr<engine::EventDispatcher>& target, engine::ListenerId id) {
        _boundListeners.emplace_back(target, id);
    };
    bind(events, events->addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY,
                                          [this](Match3LogicEvent& e) { blocksToDestroyHandler(e); }));
    bind(events, events->addEventListener(Match3LogicEvent::SWAP_BLOCKS, [this](Match3LogicEvent& e) { swapBlocksHandler(e); }));
    // One match after a swap has two listeners: this one locks the board, the next takes one move
    // off the allowance.
    bind(events, events->addEventListener(Match3LogicEvent::BLOCKS_MATCH_AFTER_SWAP, [this] { blocksMatchAfterSwapLockHandler(); }));
    bind(events, events->addEventListener(Match3LogicEvent::BLOCKS_MATCH_AFTER_SWAP, [this] { moveUsedHandler(); }));
    // This event costs a move just as a matching swap does.
    bind(events, events->addEventListener(Match3LogicEvent::OBSERVERS_UPDATE, [this] { moveUsedHandler(); }));
    bind(events, events->addEventListener(Match3LogicEvent::NO_SOLUTION, [this] { noSolutionHandler(); }));
    if (const auto& abilities = _currentInstance->abilitiesControllerShared())
        bind(abilities, abilities->addEventListener(GameplayEvent::END_OFF_TURN_LOCK_OFF, [this] { endOfTurnLockOffHandler(); }));
    // The lock gives null when no shared_ptr owns the board. The battle then hears nothing of
    // settled actions, casts or added time, hence the error logged below.
    const std::shared_ptr<MinigameManager> board = _currentInstance->weak_from_this().lock();
    if (board) {
        bind(board, board->addEventListener(MinigameEvent::ALL_ACTIONS_COMPLETE, [this] { allActionsCompleteHandler(); }));
        bind(board, board->addEventListener(MinigameEvent::BOARD_STUCK, [this] { boardStuckHandler(); }));
        bind(board, board->addEventListener(GameplayEvent::ADD_TIME, [this](engine::Event& e) { addTimeHandler(e); }));
        bind(board, board->addEventListener(GameplayEvent::CAST_SPELL, [this](engine::Event& e) { castSpellHandler(e); }));
        bind(board, board->addEventListener(GameplayEvent::CHARGE_SPELL, [this](engine::Event& e) { chargeSpellHandler(e); }));
        bind(board, board->addEventListener(GameplayEvent::REMOTE_CHARGE_COMPUTED,
                                            [this](engine::Event& e) { remoteChargeComputedHandler(e); }));
    } else {
        Debug::error("BattleManager: the board instance must be owned by a std::shared_ptr.");
    }
    _currentInstance->addMatch3Listeners();
}

void BattleManager::unbindListeners() {
    // The dispatchers are held weakly: one that has already gone took its listeners with it and is
    // skipped.
    for (auto& [target, id] : _boundListeners)
        if (auto dispatcher = target.lock()) dispatcher->removeEventListener(id);
    _boundListeners.clear();
}

// ---- Turn start -----------------------------------------------------------------------------

void BattleManager::turnSignalAnimationEndHandler(engine::Event& event) {
    // Opens a turn in a fixed order: timer, board lock, board, player, announcements, turn-start
    // modifiers. Only then does the turn count as under way and are waiting records applied, so
    // that they meet a turn that is fully set up.
    if (_cleaned || !_currentInstance) return;
    const bool startSequence = event.data().toBoolean();
    if (_hud && _hud->timer()) _hud->timer()->startTimer();
    // The listener serves one signal. start() and playerChangedHandler() register a fresh one for
    // the next.
    if (_hud && _turnSignalListener) _hud->removeEventListener(_turnSignalListener);
    _turnSignalListener = 0;
    const auto current = _playerManager->currentPlayer();
    // The board stays locked during a turn the user does not control.
    if (current && current->userControlled()) unlockBoard();
    _currentInstance->newTurnStart();
    if (_cleaned) return;
    _playerManager->initCurrentPlayer();
    if (_cleaned) return;
    if (startSequence) {
        tutorialEvent(std::string(GAME_START));
        CustomEventDispatcher::instance().dispatchEventWith(BATTLE_START);
    } else {
        tutorialEvent(std::string(SWITCH_PLAYERS));
    }
    // The numbered event lets a tutorial step wait for one particular turn: with the counter at 3,
    // the name ends in "3".
    tutorialEvent(std::string(SWITCH_PLAYERS) + std::to_string(_playersChangeCounter));
    tutorialEvent(std::string(ACTIONS_COMPLETE));
    if (_cleaned || !_currentInstance) return;
    // Turn-start modifiers get the number of turns finished so far, which is 0 in the first turn
    // and 1 in the second.
    if (AbilitiesController* abilities = _currentInstance->abilitiesController(); abilities && _playerManager->currentPlayer())
        abilities->updateModifiers(_playerManager->currentPlayer(), ModifierTypes::CONDITION_TURN_START, _playedTurns);
    if (_cleaned || !_currentInstance) return;
    // From here secondsIntoTurn() measures from _turnUnderWayAt; until now it returned 0. The
    // times sent to the peer thus leave out the turn signal and the set-up above.
    _playerManager->setTurnUnderWay(true);
    if (const auto& clock = JugglerController::instance().gameplay()) _turnUnderWayAt = clock->elapsedTime();
    if (!isMultiplayer()) return;
    // What waited for the turn start: the user's device deals the over-time ticks armed in
    // the meantime, the peer's device the records that came in.
    if (const auto player = _playerManager->currentPlayer(); player && player->userControlled()) {
        player->checkSpellsAndCastIfNeeded();
        if (_cleaned) return;
    }
    applyRemoteData();
}

// ---- Moves ----------------------------------------------------------------------------------

void BattleManager::swapBlocksHandler(Match3LogicEvent& event) {
    // actionsComplete() resumes the timer once the board has settled.
    if (MODE_PAUSE_BLOCKS_TIME && _hud && _hud->timer()) _hud->timer()->pause();
    const auto& current = _playerManager->currentPlayer();
    if (!sendsRecordsOf(current.get())) return;
    const auto blocks = event.getBlockList(ParameterNames::BLOCKS_TO_SWAP);
    auto cellOf = [](const BlockPtr& gem) -> engine::Value {
        // A missing gem, cell or block data is written as null, so the record keeps the same keys
        // in each case.
        return gem && gem->parentNode() ? engine::Value(gem->parentNode()->id()) : engine::Value(nullptr);
    };
    auto typeOf = [](const BlockPtr& gem) -> engine::Value {
        return gem && gem->blockData() ? engine::Value(gem->blockData()->typeId) : engine::Value(nullptr);
    };
    const BlockPtr a = blocks && !blocks->empty() ? (*blocks)[0] : nullptr;
    const BlockPtr b = blocks && blocks->size() > 1 ? (*blocks)[1] : nullptr;
    const double time = event.getNumber(ParameterNames::BLOCKS_TO_SWAP_TIME);
    // The swap time becomes null when the event carries none, because NaN is no usable number in a
    // record.
    engine::Value record = engine::Value::object({{"nodeA", cellOf(a)},
                                                  {"typeA", typeOf(a)},
                                                  {"nodeB", cellOf(b)},
                                                  {"typeB", typeOf(b)},
                                                  {"swapTime", std::isnan(time) ? engine::Value(nullptr) : engine::Value(time)},
                                                  {std::string(RemoteDataType::KEY_TIME_INTO_TURN), secondsIntoTurn()}});
    Debug::log("SEND_MOVE_COORDINATES");
    dispatchEventWith(SEND_MOVE_COORDINATES, false, record);
}

// Stays in force until the cascade has settled and actionsComplete() unlocks the board, or the
// turn passes.
void BattleManager::blocksMatchAfterSwapLockHandler() { lockBoard(); }

void BattleManager::moveUsedHandler() {
    // The allowance cannot fall below 0. With MOVES at 2, two moves bring it to 0, and in a
    // moves-based battle shouldChangePlayer() is then true; a further move in the same cascade
    // leaves it at 0.
    setMoveUsed(_moveUsed - 1);
    const auto current = _playerManager->currentPlayer();
    if (current && _currentInstance && _currentInstance->stats()) {
        _currentInstance->stats()->addStatValue("gameMoves", 1, current->id());
        _currentInstance->stats()->addStatValue("turnMoves", 1, current->id());
    }
    updateLimitsForBoth(AbilityNames::LIMIT_MOVES, true);
}

void BattleManager::blocksToDestroyHandler(Match3LogicEvent& event) {
    const auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
    // A copy is kept because the engine works on the event's own list below, and the match count
    // afterwards still needs to know whether there were groups.
    _blocksToDestroy = groups ? *groups : GroupList{};
    lockBoard();
    const bool byMatch = event.getFlag(ParameterNames::DESTROYED_BY_MATCH);
    // Kept before the engine changes the list it is handed.
    std::optional<std::string> firstType;
    if (!_blocksToDestroy.empty() && !_blocksToDestroy.front().empty() && _blocksToDestroy.front().front())
        firstType = _blocksToDestroy.front().front()->type();
    if (_currentInstance && _currentInstance->engine()) {
        // destroyBlocks() is given a list even when the event carries none.
        GroupList none;
        _currentInstance->engine()->destroyBlocks(groups ? *groups : none, byMatch);
    }
    // One event counts as one match under the type of its first group: groups of red, blue and
    // blue count as a single red match. If that type is unknown, the subtype list passed is empty.
    // The enemy's limits are updated before the current player's.
    if (byMatch && !_blocksToDestroy.empty())
        updateLimitsForBoth(AbilityNames::LIMIT_MATCH, false, 1,
                            firstType ? SubTypes(std::vector<std::string>{*firstType}) : SubTypes(std::vector<std::string>{}));
}

// Passes the battle as still in progress, so a health defeat found here is noted but not yet
// declared.
void BattleManager::noSolutionHandler() { checkEndOfGame(false, true); }

void BattleManager::endOfTurnLockOffHandler() {
    // The turn may have been held back by an ability's lock alone. With the board at rest no
    // further completion event is due, so the turn is taken up again here.
    if (_currentInstance && !_currentInstance->anyActionsInProgress()) actionsComplete();
}

void BattleManager::allActionsCompleteHandler() {
    // Several actions can overlap, so the event is acted on just when nothing else is still
    // moving.
    if (!_currentInstance || _currentInstance->anyActionsInProgress()) return;
    actionsComplete();
    if (_cleaned) return;
    // Counted after actionsComplete(), which may already have passed the turn. Both players
    // receive the count either way.
    updateLimitsForBoth(AbilityNames::LIMIT_REFILL, true);
}

void BattleManager::actionsComplete() {
    // The central step after each settled board. An ended battle goes no further; otherwise the
    // seconds held back are counted, the timer resumes, and the turn passes or the same player
    // goes on.
    if (checkEndOfGame(false)) return;
    countPendingLimitSeconds();
    if (_cleaned) return;
    if (_hud && _hud->timer()) _hud->timer()->resume();
    bool switchRequested = false;
    if (shouldChangePlayer()) {
        if (!MODE_MOVES_BASED) {
            // In a timed battle, waiting spells get their chance before the turn passes. If a cast
            // sets the board moving, canChangePlayer() is false and the switch is left to a later
            // completion.
            if (const auto current = _playerManager->currentPlayer()) current->checkSpellsAndCastIfNeeded();
            if (_cleaned) return;
        }
        if (canChangePlayer()) {
            switchRequested = true;
            requestSwitchPlayer();
            if (_cleaned) return;
        }
    } else if (const auto current = _playerManager->currentPlayer(); current && current->enabled()) {
        // The same player goes on: a user gets the board back, and the player is initialised again
        // for its next move.
        if (current->userControlled()) unlockBoard();
        _playerManager->initCurrentPlayer();
        if (_cleaned) return;
    }
    // The peer's records are applied on a settled board, so this is a regular moment to go on with
    // those that wait.
    applyRemoteData();
    if (_cleaned) return;
    // After a switch these steps belong to the next turn, whose signal end sends its own.
    if (!switchRequested) {
        tutorialEvent(std::string(TURNS_LEFT) + std::to_string(_moveUsed));
        tutorialEvent(std::string(ACTIONS_COMPLETE));
    }
}

// ---- Time, spells and bonuses ---------------------------------------------------------------

void BattleManager::timeUpHandler() {
    // The flag makes a repeated time-up within one turn harmless.
    if (_turnTimeOver || _cleaned || !_currentInstance) return;
    lockBoard();
    _playerManager->disableCurrentPlayer();
    if (_hud && _hud->timer()) _hud->timer()->resetSounds();
    const auto current = _playerManager->currentPlayer();
    // The peer's turn ends only with its own time-up record, or with the peer counted as gone
    // once it has overrun this device's deadline by the grace. What the time-up stops (an
    // over-time effect's next tick) stops here as it stops on the peer: at the end of the
    // turn's time, not at the record, which comes once the peer's board has settled.
    if (isMultiplayer() && current && !current->userControlled()) {
        // The event goes out once per expiry, although the timer may report the overrun several
        // times. The replay hears of each report, as it has to judge how long the peer is overdue.
        if (!_peerTimeUpRaised) {
            _peerTimeUpRaised = true;
            CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
        }
        if (_replay && !_cleaned) _replay->peerTurnOverdue();
        return;
    }
    _turnTimeOver = true;
    Debug::log("ts: " + runTime() + " TIME UP");
    CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    if (_cleaned) return;
    // If the board is still moving the switch waits: _turnTimeOver stays set, and
    // actionsComplete() passes the turn once it has settled.
    if (canChangePlayer()) requestSwitchPlayer();
}

void BattleManager::remoteTimeUp() {
    // This flag is what allows a peer's turn to pass, because the moves branch of
    // canChangePlayer() does not hold for a remote player.
    _turnTimeOver = true;
    // Once more at the record: a tick the peer dealt after this device's timer ran out timed
    // the next one anew here, and the peer's time-up has stopped that one too. A turn that ended
    // with its moves used up sends the same record, but no time ran out on the peer, and what
    // goes on ticking there (into this device's turn, as on one device) goes on here.
    if (!(MODE_MOVES_BASED && _moveUsed == 0)) CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::TIME_UP);
    if (_cleaned) return;
    if (shouldChangePlayer() && canChangePlayer()) requestSwitchPlayer();
}

void BattleManager::addTimeHandler(engine::Event& event) {
    const double time = DataUtils::safeValue(event.data(), "time", 0).toNumber();
    const double moves = DataUtils::safeValue(event.data(), "moves", 0).toNumber();
    // Zero, an absent key and NaN all mean that no time is added.
    if (time != 0 && !std::isnan(time)) {
        Debug::log("ts: " + runTime() + " ADD TIME");
        // The peer's turn has time again, so a second expiry must be able to raise TIME_UP anew.
        _peerTimeUpRaised = false;
        // Time can arrive after the turn ran out but before it passed, for instance from a cascade
        // still running. The turn then goes on, and its player, disabled by the time-up, is
        // initialised again.
        if (_turnTimeOver) {
            _turnTimeOver = false;
            _playerManager->initCurrentPlayer();
        }
        if (_hud && _hud->timer()) _hud->timer()->addTime(time);
        if (_replay) _replay->restartDeadline();
    }
    // Adds to what is left: 1 move left and 2 added give 3. A negative amount takes moves away,
    // down to 0.
    if (moves != 0 && !std::isnan(moves)) setMoveUsed(_moveUsed + engine::NumberText::toInt32(moves));
}

void BattleManager::castSpellHandler(engine::Event& event) {
    if (_cleaned || !_currentInstance) return;
    // The timer rests during the cast. It resumes below when nothing is moving, or else in
    // actionsComplete().
    if (MODE_PAUSE_SPELL_TIME && _hud && _hud->timer()) _hud->timer()->pause();
    const auto current = _playerManager->currentPlayer();
    if (isMultiplayer()) {
        // A cast by the remote player came from its record, so it is reported to the replay
        // instead of being sent back. The records behind it may then follow.
        if (current && !current->userControlled()) {
            if (_replay) _replay->castApplied();
            applyRemoteData();
        } else {
            dispatchEventWith(SEND_SKILL_USE, false,
                              engine::Value::object({{"type", event.data()},
                                                     {std::string(RemoteDataType::KEY_TIME_INTO_TURN), secondsIntoTurn()}}));
            // Released after the cast record has gone out, so a charge record that results reaches
            // the peer behind the cast it belongs to.
            if (current) current->releaseHeldCharges();
        }
        if (_cleaned) return;
    } else {
        if (sendsRecordsOf(current.get())) {
            dispatchEventWith(SEND_SKILL_USE, false,
                              engine::Value::object({{"type", event.data()},
                                                     {std::string(RemoteDataType::KEY_TIME_INTO_TURN), secondsIntoTurn()}}));
            if (_cleaned) return;
        }
        // As in PvP, the cast's own charges land before the player is asked for its next move.
        if (current) current->releaseHeldCharges();
        if (_cleaned) return;
    }
    if (shouldChangePlayer()) {
        // Same order as in actionsComplete(): waiting spells first, then the switch if the board
        // is still.
        if (!MODE_MOVES_BASED) {
            if (const auto player = _playerManager->currentPlayer()) player->checkSpellsAndCastIfNeeded();
            if (_cleaned) return;
        }
        if (canChangePlayer()) requestSwitchPlayer();
        return;
    }
    // Read again, because the records and charges handled above can have changed who is on turn.
    // checkEndOfGame() stands last in the condition since it can end the battle, and so runs just
    // for an enabled player on a settled board.
    const auto player = _playerManager->currentPlayer();
    if (player && player->enabled() && !_currentInstance->anyActionsInProgress() && !checkEndOfGame(false)) {
        if (_hud && _hud->timer()) _hud->timer()->resume();
        if (player->userControlled()) unlockBoard();
        _playerManager->initCurrentPlayer();
    }
}

void BattleManager::chargeSpellHandler(engine::Event& event) {
    Debug::log("SEND_SKILL_CHARGE");
    // The charge data goes out unchanged, with no time into the turn added.
    dispatchEventWith(SEND_SKILL_CHARGE, false, event.data());
}

void BattleManager::remoteChargeComputedHandler(engine::Event& event) {
    // Hands the charge computed on this device to the replay as one to expect.
    if (_replay) _replay->expectCharge(event.data());
}

void BattleManager::nodePointedHandler(engine::Event& event) {
    const auto& current = _playerManager->currentPlayer();
    // The remote player's pointing came from the peer and is not sent back.
    if (!current || !current->userControlled()) return;
    // Against the computer both players count as user-controlled: only the recorded one's cells go out.
    if (!isMultiplayer() && !_recordedPlayerIds.empty() && !sendsRecordsOf(current.get())) return;
    Debug::log("SEND_NODE_POINTED");
    // The time goes into a copy, so the event's own data stays as other listeners know it. Data
    // that is not an object gives a record holding the time alone.
    engine::Value record = event.data().isObject() ? event.data().shallowCopy() : engine::Value::object();
    record.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), secondsIntoTurn());
    dispatchEventWith(SEND_NODE_POINTED, false, record);
}

double BattleManager::secondsIntoTurn() const {
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock || !_playerManager || !_playerManager->turnUnderWay()) return 0;
    // Measured on the gameplay clock: a turn under way since 12.0 gives 3.5 at 15.5. The lower
    // bound keeps a clock that reads less than the stored start from giving a negative time.
    return std::max(0.0, clock->elapsedTime() - _turnUnderWayAt);
}

void BattleManager::notifyDamageHandler(const engine::Value& data) {
    // The tick's moment in the turn goes along: the peer holds the set-up's next tick to its
    // delay on this device's clock, not on the moments the records reach it.
    engine::Value tick = data.isObject() ? data.shallowCopy() : engine::Value::object();
    tick.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), secondsIntoTurn());
    dispatchEventWith(SEND_DAMAGE_OVER_TIME, false, tick);
}

void BattleManager::limitTimeUpdateHandler() {
    const auto& current = _playerManager->currentPlayer();
    if (!current) return;
    // Time limits count on the device whose user plays; the peer learns of expiry by record.
    if ((!current->rightSidePlayer() && current->userControlled()) || !isMultiplayer()) {
        // A second that passes while the board moves is counted once it has settled: an ability
        // ended then (a changed refill direction, covered rows) would change the cascade here,
        // while the peer applies the expiry record only on a settled board.
        ++_pendingLimitSeconds;
        // Counts at once if the board is still; otherwise the second stays pending.
        countPendingLimitSeconds();
    }
}

void BattleManager::countPendingLimitSeconds() {
    // Seconds that cannot be counted yet are kept, not dropped. actionsComplete() and
    // requestSwitchPlayer() call again, and three seconds passed during a cascade then give three
    // separate updates.
    if (_pendingLimitSeconds == 0 || _cleaned || !_currentInstance || _currentInstance->anyActionsInProgress()) return;
    // One second at a time, as they passed: a limit ends at its own length, which is all the
    // peer accepts in the expiry record.
    for (; _pendingLimitSeconds > 0; --_pendingLimitSeconds) {
        updateLimitsForBoth(AbilityNames::LIMIT_TIME, true);
        if (_cleaned) return;
    }
}

// ---- Whether and how the turn passes --------------------------------------------------------

bool BattleManager::shouldChangePlayer() const { return _turnTimeOver || (MODE_MOVES_BASED && _moveUsed == 0); }

// shouldChangePlayer() tells whether the turn is over, this whether it may pass right now, which
// also needs a board at rest.
bool BattleManager::canChangePlayer() const {
    const auto& current = _playerManager->currentPlayer();
    // In multiplayer, used-up moves pass the turn just on the device whose user is playing. The
    // other device sees the same count reach 0, but waits until remoteTimeUp() sets _turnTimeOver,
    // so both switch at the same point in the sequence of records.
    const bool movesUsedUp =
        MODE_MOVES_BASED && _moveUsed == 0 && ((current && current->userControlled()) || !isMultiplayer());
    return (_turnTimeOver || movesUsedUp) && _currentInstance && !_currentInstance->anyActionsInProgress();
}

void BattleManager::requestSwitchPlayer() {
    // Ends the current turn. The steps run from final checks through turn-end effects to the
    // time-up record and the switch, and their order is part of what the peer relies on.
    if (_cleaned || !_currentInstance) return;
    Debug::log("request SwitchPlayer ");
    ITurnTimer* timer = _hud ? _hud->timer() : nullptr;
    // Passing true for the pending switch lets the conditions that lose with the turn end the
    // battle here instead of starting another turn.
    if (checkEndOfGame(true)) {
        if (timer) timer->stopTimer();
        return;
    }
    // The turn's last seconds count before it ends, and their expiry records go before its
    // time-up record.
    countPendingLimitSeconds();
    if (_cleaned) return;
    Debug::log("ts: " + runTime() + " SwitchPlayer");
    const auto ending = _playerManager->currentPlayer();
    // The board as the turn left it travels only on the ending player's time-up record: a turn
    // nobody sends (the computer's, the remote player's) does not digest the board.
    const bool sendsTimeUp = sendsRecordsOf(ending.get());
    // Taken before TURN_CHANGE and the turn-end modifiers, which may alter the board. The peer is
    // to compare the board as the last action left it.
    const std::string idleBoard = sendsTimeUp ? boardCheckSum() : std::string();
    const double turnEndedAt = secondsIntoTurn();
    // Raised before the modifiers run, so the end of the first turn is reported as turn 1.
    ++_playedTurns;
    if (ending && _currentInstance->stats()) _currentInstance->stats()->addStatValue("gameTurns", 1, ending->id());
    if (timer) timer->resetSounds();
    {
        // The mark covers just the events and modifiers in this block and is given back before the
        // player is disabled.
        const TurnEndRun turnEnd(*_playerManager);
        CustomEventDispatcher::instance().dispatchEventWith(TURN_CHANGE);
        CustomEventDispatcher::instance().dispatchEventWith(RESET_HINT);
        if (_cleaned) return;
        if (AbilitiesController* abilities = _currentInstance->abilitiesController(); abilities && ending)
            abilities->updateModifiers(ending, ModifierTypes::CONDITION_TURN_END, _playedTurns);
        if (_cleaned) return;
    }
    _playerManager->disableCurrentPlayer();
    lockBoard();
    if (timer) timer->stopTimer();
    if (sendsTimeUp) {
        // While the record is being dispatched, boardCheckSum() answers with the stored digest. A
        // listener that asks for it thus gets the board from before the turn-end effects.
        _timeUpBoard = idleBoard;
        // When the turn ended on this device's clock, which the peer checks against its own
        // view of the turn.
        dispatchEventWith(SEND_MOVE_COORDINATES, false,
                          engine::Value::object({{"type", "timeUp"}, {std::string(RemoteDataType::KEY_TIME_INTO_TURN), turnEndedAt}}));
        // From here on the digest is computed from the live board again.
        _timeUpBoard.reset();
    }
    if (_cleaned) return;
    // Raises PLAYER_CHANGED, so playerChangedHandler() sets up the next turn within this call.
    _playerManager->switchPlayer();
    if (_cleaned) return;
    // Casts still queued from the finished turn must not fire in the new one, for either player.
    if (const auto& current = _playerManager->currentPlayer()) current->clearCastQueue();
    if (const auto& enemy = _playerManager->currentEnemy()) enemy->clearCastQueue();
}

void BattleManager::playerChangedHandler(engine::Event& event) {
    Debug::log(" playerChanged ");
    // After the end no new turn is set up; the players are just stopped.
    if (_gameEnded) {
        _playerManager->stopPlayers();
        return;
    }
    if (checkEndOfGame(true)) return;
    // Clears what belonged to the last turn: the expiry flags, the replay's deadline and the move
    // allowance. A _turnTimeOver left set would end the new turn at its first settled board.
    _turnTimeOver = false;
    _peerTimeUpRaised = false;
    if (_replay) _replay->restartDeadline();
    ++_playersChangeCounter;
    setMoveUsed(MOVES);
    // Either player may be missing from the event, so each use below tests its pointer.
    const auto enabled = DataUtils::safeValue(event.data(), PlayerManager::KEY_ENABLED_PLAYER).native<Player>();
    const auto disabled = DataUtils::safeValue(event.data(), PlayerManager::KEY_DISABLED_PLAYER).native<Player>();
    if (enabled && _currentInstance && _currentInstance->stats())
        _currentInstance->stats()->setStatValue("turnMoves", 0, enabled->id());
    if (disabled && disabled->minigame()) disabled->minigame()->lockGameplay();
    if (_hud) {
        // A signal cut short can leave its listener behind. Without the removal, two would answer
        // the next signal and open the turn twice.
        if (_turnSignalListener) _hud->removeEventListener(_turnSignalListener);
        _turnSignalListener = _hud->addEventListener(GameplayEvent::TURN_SIGNAL_ANIMATION_END,
                                                     [this](engine::Event& e) { turnSignalAnimationEndHandler(e); });
        _hud->showTurnSignal(!(enabled && enabled->userControlled()));
    }
}

void BattleManager::hpCheckHandler(engine::Event& event) {
    // An absent key counts as in progress, the cautious reading: the defeat is noted, and declared
    // at a later check on a settled board.
    const bool inProgress = DataUtils::safeValue(event.data(), "inProgress", true).toBoolean();
    checkEndOfGame(false, inProgress);
}

// ---- End of the battle ----------------------------------------------------------------------

bool BattleManager::checkEndOfGame(bool switchPending, bool gameInProgress) {
    if (_cleaned || !_currentInstance) return false;
    const bool busy = _currentInstance->anyActionsInProgress();
    // A defeat already noted while the board is moving needs no second TURN_CHANGE; the final call
    // waits for the board to rest.
    if (busy && _winner) return true;
    ITurnTimer* timer = _hud ? _hud->timer() : nullptr;
    IGameEngine* engine = _currentInstance->engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    ILogicManager* logic = settings ? settings->logicManager().get() : nullptr;

    if (LOSE_CONDITION == GameplayTypeNames::LOSE_HEALTH) {
        // _winner holds the player who has lost, once known. Keeping it means that health restored
        // later in the cascade does not undo the defeat.
        std::shared_ptr<Player> defeated = _winner;
        const auto& enemy = _playerManager->currentEnemy();
        const auto& current = _playerManager->currentPlayer();
        // The enemy is tested first, so when both players are at 0 or below, the enemy of the
        // player on turn loses.
        if (!defeated && enemy && enemy->health() <= 0) defeated = enemy;
        if (!defeated && current && current->health() <= 0) defeated = current;
        if (defeated) {
            {
                const TurnEndRun turnEnd(*_playerManager);
                CustomEventDispatcher::instance().dispatchEventWith(TURN_CHANGE);
            }
            if (_cleaned || !_currentInstance) return true;
            if (!gameInProgress && !_currentInstance->anyActionsInProgress()) {
                declareDefeat(defeated);
            } else {
                // Noted now and declared later. If health reaches 0 in mid-cascade, this check
                // returns true with the loser stored, and the check from actionsComplete() calls
                // declareDefeat() once all is still.
                _winner = defeated;
            }
            return true;
        }
    } else if (LOSE_CONDITION == GameplayTypeNames::LOSE_TURN) {
        if (switchPending) {
            endGame(false);
            if (timer) timer->stopTimer();
            return true;
        }
    } else if (LOSE_CONDITION == GameplayTypeNames::LOSE_NO_MORE_MOVES) {
        AbilitiesController* abilities = _currentInstance->abilitiesController();
        // While an ability holds the end of the turn, the board may yet change, so it is not
        // judged.
        if (!(abilities && abilities->endOfTurnLock())) {
            // An empty board has no moves either, but is not a loss by that alone; it is left to
            // the win conditions below.
            if (switchPending || (engine && !engine->hasAvailableMoves() && logic && !logic->blockList().empty())) {
                endGame(false);
                if (timer) timer->stopTimer();
                return true;
            }
        }
    }

    bool won = false;
    if (WIN_CONDITION == GameplayTypeNames::WIN_GATHERING && settings) {
        const NodeList& cells = settings->nodesList();
        // Won when each cell is activated. std::all_of is also true for an empty list.
        won = std::all_of(cells.begin(), cells.end(), [](const NodePtr& cell) { return cell->isActivated(); });
    } else if (WIN_CONDITION == GameplayTypeNames::WIN_DIGG && logic) {
        const BlockList& gems = logic->blockList();
        // Won when no block with the "DIGG" property is left. Null entries do not stand in the
        // way.
        won = std::none_of(gems.begin(), gems.end(), [](const BlockPtr& gem) { return gem && gem->hasProperty("DIGG"); });
    } else if (WIN_CONDITION == GameplayTypeNames::WIN_CLEAR && logic) {
        won = logic->blockList().empty();
    }
    if (won) {
        endGame(true);
        if (timer) timer->stopTimer();
        return true;
    }
    return false;
}

void BattleManager::declareDefeat(const std::shared_ptr<Player>& defeated) {
    ITurnTimer* timer = _hud ? _hud->timer() : nullptr;
    const auto& nowEnemy = _playerManager->currentEnemy();
    // The flag is true when the player on turn has lost and false when its enemy has.
    if (SoundProxy* sounds = _currentInstance->soundProxy()) sounds->playSound(SoundProxy::END, engine::Value(defeated != nowEnemy));
    if (Stats* stats = _currentInstance->stats()) {
        // The stats are written before endGame(), so that whatever the end command reads already
        // includes the game time.
        const double gameTime = timer ? timer->totalGameTime() : 0;
        if (const auto& player = _playerManager->currentPlayer()) stats->setStatValue("gameTime", gameTime, player->id());
        if (nowEnemy) stats->setStatValue("gameTime", gameTime, nowEnemy->id());
    }
    _winner = defeated;
    // Seen from the local user: the battle is won when the loser is not user-controlled.
    endGame(!defeated->userControlled());
}

void BattleManager::boardStuckHandler() {
    // A stuck board cannot be played on, so the battle is decided at once, unless it is already
    // over.
    if (_cleaned || !_currentInstance || _gameEnded) return;
    if (ITurnTimer* timer = _hud ? _hud->timer() : nullptr) timer->stopTimer();
    if (LOSE_CONDITION != GameplayTypeNames::LOSE_HEALTH) {
        endGame(false);
        return;
    }
    // Decided by what both devices hold alike: the lower health loses; at equal health the
    // player on turn, whose moves left the board so.
    std::shared_ptr<Player> defeated = _winner;
    const auto current = _playerManager->currentPlayer();
    const auto enemy = _playerManager->currentEnemy();
    // With the current player at 40 and the enemy at 30, the enemy loses; at 30 each, the current
    // player does. A player noted as defeated earlier stays the loser, and in a solo battle it is
    // the player on turn.
    if (!defeated) defeated = current && enemy && enemy->health() < current->health() ? enemy : current;
    if (!defeated) {
        endGame(false);
        return;
    }
    Debug::log("ts: " + runTime() + " BOARD STUCK, " + defeated->id() + " loses");
    {
        const TurnEndRun turnEnd(*_playerManager);
        CustomEventDispatcher::instance().dispatchEventWith(TURN_CHANGE);
    }
    // Listeners of TURN_CHANGE may have cleaned the battle, and declareDefeat() uses the board
    // without a test.
    if (_cleaned || !_currentInstance) return;
    declareDefeat(defeated);
}

void BattleManager::endGame(bool won) {
    // Just announces the result through the command. _gameEnded is not touched here but set
    // through setGameEnded().
    CustomEventDispatcher::instance().executeCommand(END_GAME_COMMAND, engine::Value::object({{"won", won}}));
}

void BattleManager::setGameEnded(bool ended) {
    _gameEnded = ended;
    // The board carries its own copy of the flag, so the two are changed together.
    if (_currentInstance) _currentInstance->FLAG_gameFinished = ended;
}

void BattleManager::setMoveUsed(std::int32_t moves) {
    // _moveUsed counts the moves left in the turn, not those made. All changes go through here,
    // which keeps it from going negative and the hud in step.
    _moveUsed = std::max(0, moves);
    if (_hud && _hud->timer()) _hud->timer()->setMovesLeft(_moveUsed);
}

// ---- Replay ---------------------------------------------------------------------------------

void BattleManager::addRemoteData(const engine::Value& record) {
    if (_replay) _replay->addRemoteData(record);
}

void BattleManager::addRemoteEndGameData() {
    if (_replay) _replay->addRemoteEndGameData();
}

void BattleManager::applyRemoteData() {
    // Called at the points where the board or the turn has just become ready for records. Outside
    // multiplayer nothing is replayed.
    if (_replay && isMultiplayer()) _replay->applyRemoteData();
}

std::string BattleManager::boardCheckSum() {
    // Set just while requestSwitchPlayer() sends the time-up record.
    if (_timeUpBoard) return *_timeUpBoard;
    IGameEngine* engine = _currentInstance ? _currentInstance->engine() : nullptr;
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    return settings ? BoardChecksum::compute(*settings) : std::string();
}

// ---- Helpers --------------------------------------------------------------------------------

void BattleManager::updateLimitsForBoth(std::string_view limit, bool currentFirst, double value, const SubTypes& subTypes) {
    if (!_currentInstance) return;
    AbilitiesController* abilities = _currentInstance->abilitiesController();
    if (!abilities) return;
    // Read the pair once: both counts go to the players that held the turn when it happened.
    const auto current = _playerManager->currentPlayer();
    const auto enemy = _playerManager->currentEnemy();
    const auto& first = currentFirst ? current : enemy;
    const auto& second = currentFirst ? enemy : current;
    // Passing a limit on can end an ability and set off further events, so the board and its
    // controller are fetched again for the second player.
    if (first) abilities->updateLimits(limit, first, value, subTypes);
    if (second && _currentInstance && _currentInstance->abilitiesController())
        _currentInstance->abilitiesController()->updateLimits(limit, second, value, subTypes);
}

void BattleManager::tutorialEvent(const std::string& name) {
    // Tutorial events travel on the engine's dispatcher; without one they are dropped silently.
    if (!_currentInstance || !_currentInstance->engine() || !_currentInstance->engine()->eventDispatcher()) return;
    TutorialEvent event(name);
    _currentInstance->engine()->eventDispatcher()->dispatchEvent(event);
}

void BattleManager::lockBoard() {
    if (_currentInstance) _currentInstance->lockGameplay();
}

void BattleManager::unlockBoard() {
    if (_currentInstance) _currentInstance->unlockGameplay();
}

void BattleManager::clean() {
    if (_cleaned) return;
    // Set before anything is torn down, so a handler called during the teardown sees it and a
    // nested clean() returns at once.
    _cleaned = true;
    // The handle is weak: a call that has already run and gone needs no cancelling.
    if (auto call = _gameInitCall.lock()) call->cancel();
    _gameInitCall.reset();
    if (_replay) _replay->clean();
    for (engine::ListenerId id : _busListeners) CustomEventDispatcher::instance().removeEventListener(id);
    _busListeners.clear();
    unbindListeners();
    if (_hud) {
        // The hud's listeners go while the pointer is still held; it is cleared further down.
        if (_timerListener && _hud->timer()) _hud->timer()->removeEventListener(_timerListener);
        if (_turnSignalListener) _hud->removeEventListener(_turnSignalListener);
    }
    _timerListener = 0;
    _turnSignalListener = 0;
    // The player manager is emptied but not destroyed, and the same holds for the replay. A
    // handler that was interrupted by this call can still return through them.
    if (_playerManager) {
        _playerManager->removeEventListeners();
        _playerManager->clean();
    }
    _currentInstance = nullptr;
    _blocksToDestroy.clear();
    _winner.reset();
    _hud = nullptr;
    _gameplayContainer = nullptr;
}

}  // namespace vortalis
