/*
 * Runs one battle's match-3 board: it builds the engine, board setup, abilities and effects, then
 * turns the engine's events into sounds, chain counts, modifier updates and its own
 * MinigameEvents. A caller needs init before showBoard and addMatch3Listeners, since both return
 * at once without an engine. A swap then flows through the handlers for destruction, refill and
 * settling, and a refill may start another round of destruction. FLAG_actionsInProgress is raised
 * along that path and lowered only in initNewTurn, once the board is full and has no groups.
 * Callbacks can end the battle midway, so handlers work on copies and test _engine again before
 * going on. clean undoes the set-up and leaves the members null or empty.
 */
#include "minigames/MinigameManager.h"

#include <algorithm>

#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/consts/ModifierTypes.h"
#include "minigames/data/GameData.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/interfaces/ITutorialController.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Debug.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {
// Sent on the global dispatcher by lockGameplay, whereas its counterpart in unlockGameplay is the
// Match3LogicEvent::RESET_HINT key.
constexpr std::string_view REMOVE_HINT = "removeHint";
}  // namespace

// Container, player manager and HUD are kept as plain pointers and never deleted here. The HUD and
// the container may be null, and the code below then takes its path without text or drawing.
MinigameManager::MinigameManager(engine::DisplayObjectContainer* container, PlayerManager* playerManager, IHud* hud,
                                 Services services)
    : _container(container), _playerManager(playerManager), _hud(hud), _services(std::move(services)) {
    // The proxy gets a raw pointer because weak_from_this is still empty inside a constructor.
    // clean() cleans and drops the proxy.
    _soundProxy = std::make_shared<SoundProxy>(this);
}

// A battle already cleaned has no engine, so clean() does not run a second time here. It has to
// run if init did, because the bus listeners registered there capture this as a raw pointer.
MinigameManager::~MinigameManager() {
    if (_engine) clean();
}

// ---- Set-up ---------------------------------------------------------------------------------

void MinigameManager::init(std::shared_ptr<GameData> gameData, std::shared_ptr<ITutorialController> tutorialController) {
    // Missing game data or settings are replaced by default-built ones, so the dereferences of
    // minigameSettings below always have an object. The replacement settings are written into the
    // caller's GameData, which is shared and not copied.
    _tutorialController = std::move(tutorialController);
    _gameData = std::move(gameData);
    if (!_gameData) _gameData = std::make_shared<GameData>();
    if (!_gameData->minigameSettings) _gameData->minigameSettings = std::make_shared<MinigameSettings>();

    _engine = std::make_shared<Match3Engine>();
    auto settings = std::make_shared<Match3Settings>();
    _engine->setEngineSettings(settings);
    settings->setForceCompleteAnimations(false);
    settings->setBoardHeight(_gameData->minigameSettings->BOARD_HEIGHT);
    settings->setBoardWidth(_gameData->minigameSettings->BOARD_WIDTH);
    settings->setSoundProxy(_soundProxy);
    // No container means that the board is not drawn; the rest of the set-up runs just the same.
    settings->setBoardDrawn(_container != nullptr);

    const BoardSetupFactory& makeSetup = _services.boardSetup ? _services.boardSetup : HeadlessBoardSetup::factory();
    // The setup object lives only for this call. Its steps depend on their order: the factory,
    // managers and logic are put in place before the engine's init, and the level is created after
    // it. Whatever must outlive the setup is handed over, as the destroy observers are.
    std::unique_ptr<IBoardSetup> setup = makeSetup(*_engine, *_gameData->minigameSettings);
    setup->setupAnimations();
    setup->setupBlockFactory(*_gameData);
    setup->setupLogicManager();
    setup->setupRefillLogic();
    setup->setupActionController();
    setup->setupDisplayManager();
    _engine->init();
    setup->setupDisplay(_container);
    setup->createLevel(*_engine, *_gameData);
    _destroyObserverList = setup->setupDestroyObservers(this);
    setup->setupEngineObservers(this);
    setup->initalizeBlockPool();
    setup->addBlocksToLayer();

    _abilitiesController = std::make_shared<AbilitiesController>();
    _abilitiesController->init(this);
    _effectsController = _services.effectsController ? _services.effectsController() : nullptr;
    // Reached when no factory is given and also when the factory returns null, so after init the
    // effects controller is always set.
    if (!_effectsController) _effectsController = std::make_shared<HeadlessEffectsController>();
    _effectsController->init(this);

    setup->setupAbilitiesController(_abilitiesController);
    setup->clean();

    // Registered before any targeted action's own listener, so a cell is queued before the
    // action waiting for it takes it.
    auto& bus = CustomEventDispatcher::instance();
    _peerPointedListener = bus.addEventListener(GameplayEvent::REMOTE_NODE_POINTED, [this](engine::Event& event) {
        const engine::Value& id = event.data();
        // Takes only whole, non-negative numbers. An id of 3.5 casts to 3, compares unequal and is
        // dropped, while 3 passes.
        if (!id.isNumber() || id.number() < 0 || id.number() != static_cast<double>(static_cast<std::uint32_t>(id.number())))
            return;
        // A full queue loses its oldest cell to make room for the newest, so the queue never grows
        // past MAX_PEER_POINTED_CELLS.
        if (_peerPointedCells.size() >= MAX_PEER_POINTED_CELLS) _peerPointedCells.pop_front();
        _peerPointedCells.push_back(static_cast<std::uint32_t>(id.number()));
    });
    // A cell pointed at in one turn must not be taken by an action of the next, so whatever is
    // left in the queue goes when the turn changes.
    _turnChangeListener = bus.addEventListener(BattleManager::TURN_CHANGE, [this] { _peerPointedCells.clear(); });

    // Sent last, so listeners find the engine, the abilities and the effects controller all in
    // place.
    MinigameEvent complete(MinigameEvent::INIT_COMPLETE);
    dispatchEvent(complete);
}

// Fills the board with the display disabled; unlockGameplay is what enables it again. The end of
// the fill comes back through boardFillCompleteHandler, which announces HUDS_READY.
void MinigameManager::showBoard() {
    if (!_engine) return;
    // Registered before fillBoard, so the event is caught even if the fill completes within that
    // call.
    _engine->eventDispatcher()->addEventListener(Match3LogicEvent::BOARD_FILL_COMPLETE, this,
                                                 &MinigameManager::boardFillCompleteHandler);
    IEngineSettings* settings = _engine->engineSettings();
    if (settings->displayManager()) settings->displayManager()->disableDisplay();
    _engine->fillBoard();
    if (settings->refillLogic()) settings->refillLogic()->validateInitFill();
}

// Connects the engine's events to the handlers below. The engine exists only between init and
// clean, so a call outside that span does nothing and leaves _engineListenersAdded as it was.
void MinigameManager::addMatch3Listeners() {
    if (!_engine || !_engine->eventDispatcher()) return;
    engine::EventDispatcher& events = *_engine->eventDispatcher();
    events.addEventListener(Match3LogicEvent::SWAP_BLOCKS, this, &MinigameManager::swapBlocksHandler);
    events.addEventListener(Match3LogicEvent::BLOCKS_MATCH_AFTER_SWAP, this, &MinigameManager::blocksMatchAfterSwapHandler);
    events.addEventListener(Match3LogicEvent::DESTROYING_BLOCKS, this, &MinigameManager::blockGroupsDestroyingHandler);
    events.addEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED, this, &MinigameManager::blockGroupsDestroyedHandler);
    events.addEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE, this,
                            &MinigameManager::refillAnimationCompleteHandler);
    events.addEventListener(Match3LogicEvent::NO_GROUPS_AND_REFILLS, this, &MinigameManager::noGroupsAndRefillsHandler);
    events.addEventListener(Match3LogicEvent::SWAP_COMPLETE_NO_MATCH, this, &MinigameManager::swapCompleteNoMatchHandler);
    events.addEventListener(Match3LogicEvent::NO_MATCH_AFTER_SWAP, this, &MinigameManager::noMatchAfterSwapHandler);
    events.addEventListener(Match3LogicEvent::SWAP_RETURNING_NO_MATCH, this, &MinigameManager::swapBlocksReturningNoMatch);
    events.addEventListener(Match3LogicEvent::USER_INTERACTION, this, &MinigameManager::userInteractionHandler);
    events.addEventListener(Match3LogicEvent::NO_SOLUTION, this, &MinigameManager::noSolutionHandler);
    _engineListenersAdded = true;
}

// Players are taken by their place in the list, and a missing one is recorded as "none".
// currentPlayerId falls back on the same word, so an update made without a current player uses an
// id of the same form.
void MinigameManager::initStats() {
    std::string first = "none";
    std::string second = "none";
    if (_playerManager) {
        const auto& players = _playerManager->playerList();
        if (!players.empty()) first = players[0]->id();
        if (players.size() > 1) second = players[1]->id();
    }
    _stats = std::make_unique<Stats>(first, second);
}

// Hands the effects controller to the gameplay juggler, which then shares it. clean() takes it off
// again.
void MinigameManager::startGameplay() {
    if (_effectsController && JugglerController::instance().gameplay())
        JugglerController::instance().gameplay()->add(_effectsController);
}

// ---- Turn start -----------------------------------------------------------------------------

bool MinigameManager::newTurnStart() {
    if (!_engine || !_abilitiesController || !_playerManager) return false;
    // Every step may run abilities that reach back here; a battle that ends and is cleaned on
    // the way leaves nothing to continue with.
    const auto self = weak_from_this().lock();
    const auto current = _playerManager->currentPlayer();
    const auto enemy = _playerManager->currentEnemy();
    if (_stats && current) _stats->setStatValue("tmpDamageGivenInTurn", 0, current->id());
    auto abilities = _abilitiesController;
    // While this lock is held anyActionsInProgress answers true, so the battle counts as busy even
    // if no animation is running. Each increase needs its decrease further down.
    abilities->increaseEndOfTurnLock();
    IEngineSettings* settings = _engine->engineSettings();
    // Matching and refilling stay locked while the abilities change the board.
    // validateAfterLastAnimation at the end then looks at the finished result and not at each step
    // in between.
    settings->setLockMatching(true);
    settings->setLockRefill(true);
    // The turn limits of both players are brought up to date before the enemy's end-of-turn
    // abilities run, so those abilities meet the new counts. Active abilities are updated for the
    // current player alone.
    if (current) abilities->updateLimits(AbilityNames::LIMIT_TURNS, current);
    if (enemy) abilities->updateLimits(AbilityNames::LIMIT_TURNS, enemy);
    if (current) abilities->updateTriggerLimits(AbilityNames::LIMIT_TURNS, current);
    if (enemy) abilities->updateTriggerLimits(AbilityNames::LIMIT_TURNS, enemy);
    if (current) abilities->updateActiveAbilities(AbilityNames::UPDATE_TURNS, current);
    abilities->suspendEffects();
    if (enemy) abilities->activateAllOnEndOfTurn(enemy);
    // The settings are fetched again because the abilities may have led to clean(), after which
    // the earlier pointer may be dangling. The local copy of the abilities controller stays valid
    // either way, so the lock can still be released.
    if (_engine) {
        settings = _engine->engineSettings();
        settings->setLockMatching(false);
        settings->setLockRefill(false);
    }
    abilities->decreaseEndOfTurnLock();
    if (_engine) _engine->validateAfterLastAnimation();
    return false;
}

// ---- Gameplay lock --------------------------------------------------------------------------

void MinigameManager::setGemsClickable(bool clickable) {
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (!settings || !settings->userActionController() || !settings->logicManager()) return;
    // The list itself, not a copy: neither controller changes it, and the battle locks and
    // unlocks the board a few hundred times a match (a copy is an atomic count change per gem).
    const BlockList& gems = settings->logicManager()->blockList();
    if (clickable)
        settings->userActionController()->makeClickable(gems);
    else
        settings->userActionController()->makeUnclickable(gems);
}

// The event parameter is unused and lets the method serve as a listener as well. Clearing
// FLAG_firstGame, here and in unlockGameplay, is what allows initNewTurn to announce a settled
// board. During a pause the gems' clickability is left as it stands.
void MinigameManager::lockGameplay(engine::Event*) {
    CustomEventDispatcher::instance().dispatchEventWith(REMOVE_HINT);
    FLAG_gameplayLocked = true;
    FLAG_firstGame = false;
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (settings && settings->displayManager()) settings->displayManager()->disableDisplay();
    if (settings && settings->userActionController()) settings->userActionController()->lock();
    if (!FLAG_pauseActive) setGemsClickable(false);
}

void MinigameManager::unlockGameplay(engine::Event*) {
    CustomEventDispatcher::instance().dispatchEventWith(Match3LogicEvent::RESET_HINT);
    FLAG_gameplayLocked = false;
    FLAG_firstGame = false;
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (settings && settings->displayManager()) settings->displayManager()->enableDisplay();
    if (settings && settings->userActionController()) settings->userActionController()->unlock();
    if (!FLAG_pauseActive) setGemsClickable(true);
}

// True for any of four reasons: a move still being played out, the pause for the "no moves" text,
// end-of-turn abilities, or a running animation. The flags are tested first, so they count even
// when there is no engine.
bool MinigameManager::anyActionsInProgress() const {
    if (FLAG_actionsInProgress || _noMovesPause) return true;
    if (_abilitiesController && _abilitiesController->endOfTurnLock()) return true;
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    return settings && settings->animationController() && settings->animationController()->anyAnimationInProgress();
}

// The busy flag goes up before the refill starts, because the refill may reach initNewTurn, which
// lowers it. Raised afterwards, it could stay up on a settled board.
void MinigameManager::validateBoard() {
    FLAG_actionsInProgress = true;
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (settings && settings->refillLogic()) settings->refillLogic()->propagateAndRefill();
}

void MinigameManager::shuffleBoard() {
    if (!_engine) return;
    // The action is used only if a factory is registered and returns one; a null action falls
    // through to the refill logic's shuffle.
    if (ISkillActionFactory* factory = ISkillActionFactory::current()) {
        if (SkillActionPtr shuffle = factory->createAction(ISkillActionFactory::SHUFFLE_BOARD_ACTION, engine::Value::object(), this)) {
            shuffle->execute({}, engine::Value::object());
            return;
        }
    }
    // Until the board actions bring their animated shuffle, the refill logic's own shuffle
    // rearranges the board from the seeded generator and ends with a refill report (or "no
    // solution" once more), so the settle test still follows.
    FLAG_actionsInProgress = true;
    if (IEngineSettings* settings = _engine->engineSettings(); settings && settings->refillLogic())
        settings->refillLogic()->shuffle();
}

// Ends the running chain, so the next destruction counts as the first. swapBlocksHandler calls it
// for each swap.
void MinigameManager::clearChain() {
    _chainCounter = 0;
    _chainCounterToPlay = 0;
    if (_stats && _playerManager && _playerManager->currentPlayer())
        _stats->setStatValue("tmpDamageGivenInChain", 0, _playerManager->currentPlayer()->id());
}

// Spaces the texts out so that they don't overlap, and returns the delay in seconds. _prevFloating
// holds the time slot of the latest text and may lie in the future. With a spacing of 400 ms, for
// example, texts asked for at 1000, 1100 and 1150 get the slots 1000, 1400 and 1800, that is
// delays of 0, 0.3 and 0.65.
double MinigameManager::addInfoText(std::string_view text, std::uint32_t color) {
    const auto now = static_cast<std::int64_t>(engine::Clock::source().msSinceStart());
    double delay = 0;
    // For a slot in the future the difference is negative, so the text joins the queue. A
    // difference equal to the spacing also takes the other branch, but there the delay comes out
    // as 0 and the text is shown at once.
    if (!_prevFloatingSet || now - _prevFloating > INFO_TEXT_SPACING_MS) {
        _prevFloating = now;
        _prevFloatingSet = true;
    } else {
        _prevFloating += INFO_TEXT_SPACING_MS;
        delay = static_cast<double>(_prevFloating - now) / 1000.0;
    }
    if (!_services.showInfoText) return delay;
    if (delay <= 0) {
        _services.showInfoText(text, color);
        return delay;
    }
    if (const auto& clock = JugglerController::instance().gameplay()) {
        std::weak_ptr<MinigameManager> weak = weak_from_this();
        // The text is copied into a string because the caller's view may be gone when the call
        // runs. The weak pointer lets the manager be destroyed while texts are still waiting.
        clock->delayCall(
            [weak, shown = std::string(text), color] {
                auto self = weak.lock();
                if (self && self->_services.showInfoText) self->_services.showInfoText(shown, color);
            },
            delay);
    }
    return delay;
}

bool MinigameManager::isTutorialActive() const { return _tutorialController && _tutorialController->hasCurrentStep(); }

// The pause flag is raised before locking here and lowered after unlocking in resume, so neither
// call changes which gems are clickable.
void MinigameManager::pause() {
    FLAG_pauseActive = true;
    lockGameplay();
    if (_engine && _engine->eventDispatcher()) _engine->eventDispatcher()->dispatchEventWith(Match3LogicEvent::PAUSE_GAMEPLAY);
}

void MinigameManager::resume() {
    // A finished game stays locked: the pause flag is kept and no RESUME_GAMEPLAY is sent.
    if (FLAG_gameFinished) return;
    unlockGameplay();
    FLAG_pauseActive = false;
    if (_engine && _engine->eventDispatcher()) _engine->eventDispatcher()->dispatchEventWith(Match3LogicEvent::RESUME_GAMEPLAY);
}

void MinigameManager::restart() {
    FLAG_pauseActive = false;
    // Called directly and not through lockGameplay, so it takes effect whatever the pause flag
    // says, and the display and the lock state stay untouched.
    setGemsClickable(false);
    if (_engine && _engine->eventDispatcher()) _engine->eventDispatcher()->dispatchEventWith(Match3LogicEvent::RESTART_GAMEPLAY);
}

void MinigameManager::removeMatch3Listeners() {
    // Removes by owner, so the board-fill listener added in showBoard goes together with those of
    // addMatch3Listeners.
    if (_engine && _engine->eventDispatcher()) _engine->eventDispatcher()->removeEventListenersOf(this);
    _engineListenersAdded = false;
}

// ---- Engine handlers ------------------------------------------------------------------------

void MinigameManager::clearHints() {
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (!settings || !settings->logicManager()) return;
    for (const auto& gem : settings->logicManager()->blockList())
        if (gem) gem->removeHint();
}

void MinigameManager::playSound(std::string_view eventKey) {
    if (_soundProxy) _soundProxy->playSound(eventKey);
}

std::string MinigameManager::currentPlayerId() const {
    if (_playerManager && _playerManager->currentPlayer()) return _playerManager->currentPlayer()->id();
    return "none";
}

// A new swap starts a new chain and marks the board as busy before the engine moves anything.
// _gemHeld is reset so that the next touch sounds like picking up a gem, not like letting one go.
void MinigameManager::swapBlocksHandler(Match3LogicEvent& event) {
    clearChain();
    FLAG_actionsInProgress = true;
    clearHints();
    playSound(SoundProxy::GEM_SWAP);
    _gemHeld = false;
    const auto blocks = event.getBlockList(ParameterNames::BLOCKS_TO_SWAP);
    if (!_engine) return;
    // An event without a block list still reaches the engine, as an empty swap.
    _engine->swapBlocks(blocks ? *blocks : BlockList{}, false, true, event.getNumber(ParameterNames::BLOCKS_TO_SWAP_TIME));
}

void MinigameManager::blocksMatchAfterSwapHandler() {
    // Only a matching swap by the player resets this count, so noSolutionHandler can tell shuffles
    // in a row from shuffles spread over a match.
    _shufflesWithoutMatch = 0;
    FLAG_actionsInProgress = true;
    // Read once by refillAnimationCompleteHandler. However many refills a cascade brings, the grid
    // and block modifiers are updated once per matching swap.
    FLAG_moveRegistered = true;
}

void MinigameManager::blockGroupsDestroyingHandler(Match3LogicEvent& event) {
    // Tested before the count goes up: the first two destructions of a chain pass with 0 and 1,
    // and the third is the first to shake, with a strength of 2.
    if (_chainCounter > 1 && _effectsController) _effectsController->addShake(_chainCounter);
    ++_chainCounter;
    ++_chainCounterToPlay;
    if (_stats) _stats->setMaxStatValue("longestChain", _chainCounter, currentPlayerId());

    const auto groupsRef = event.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS);
    if (!groupsRef) return;
    const bool byMatch = event.getFlag(ParameterNames::DESTROYED_BY_MATCH);
    // Snapshots: observers run skill actions, which may change the lists they were handed.
    const GroupList groups = *groupsRef;
    const DestroyedGroupObserverList observers = _destroyObserverList;
    for (const auto& group : groups) {
        if (group.empty()) continue;
        for (const auto& observer : observers) observer->beforeGroupDestroy(group, byMatch);
    }
    if (!_abilitiesController || !_playerManager || !_playerManager->currentPlayer()) return;
    const auto current = _playerManager->currentPlayer();
    auto abilities = _abilitiesController;
    for (const auto& group : groups) {
        if (group.empty()) continue;
        std::vector<std::string> types;
        types.reserve(group.size());
        for (const auto& gem : group)
            if (gem) types.push_back(gem->type());
        // Each group that isn't empty lowers the condition by one, whatever its size; the types
        // carry one entry per gem. A matched group of three red gems gives one step of -1 with
        // three equal entries. A matched group of a single gem passes an empty list to the matched
        // condition but its type to the destroyed one.
        abilities->updateModifiers(current, ModifierTypes::CONDITION_BLOCKS_DESTROYED, -1, types);
        if (byMatch)
            abilities->updateModifiers(current, ModifierTypes::CONDITION_BLOCKS_MATCHED, -1,
                                       group.size() > 1 ? types : std::vector<std::string>{});
    }
}

void MinigameManager::blockGroupsDestroyedHandler(Match3LogicEvent& event) {
    FLAG_actionsInProgress = true;
    IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
    if (!settings) return;

    // The cells are taken before the observers run: an observer may move gems.
    NodeList cells;
    if (const auto destroyed = event.getBlockList(ParameterNames::DESTROYED_BLOCKS)) {
        for (const auto& gem : *destroyed) {
            // Gems with either property don't get their cells activated. A cell shared by several
            // gems is collected once.
            if (!gem || gem->hasProperty(BlockProperties::NEARBY_MATCH) || gem->hasProperty(BlockProperties::SKIP_EFFECT))
                continue;
            Node* cell = gem->parentNode();
            if (!cell) continue;
            if (std::any_of(cells.begin(), cells.end(), [cell](const NodePtr& known) { return known.get() == cell; }))
                continue;
            // The gem knows its cell only as a raw pointer, so the shared pointer is looked up in
            // the settings' node list. It keeps the cell alive while the observers run.
            for (const auto& candidate : settings->nodesList())
                if (candidate.get() == cell) {
                    cells.push_back(candidate);
                    break;
                }
        }
    }
    if (const auto groupsRef = event.getGroupList(ParameterNames::DESTROYED_BLOCK_GROUPS)) {
        const bool byMatch = event.getFlag(ParameterNames::DESTROYED_BY_MATCH);
        const GroupList groups = *groupsRef;
        const DestroyedGroupObserverList observers = _destroyObserverList;
        for (const auto& group : groups) {
            if (group.empty()) continue;
            for (const auto& observer : observers) observer->afterGroupDestroy(group, byMatch);
        }
    }
    // An observer may have ended the battle, so both the engine and its settings are read afresh.
    // Cells are activated before the refill, so that it starts from their new state.
    if (!_engine) return;
    settings = _engine->engineSettings();
    if (settings->logicManager()) settings->logicManager()->activateNodes(cells);
    if (settings->refillLogic()) settings->refillLogic()->propagateAndRefill();
}

void MinigameManager::refillAnimationCompleteHandler() {
    if (FLAG_moveRegistered) {
        FLAG_moveRegistered = false;
        // update() may add or remove modifiers, so the loops run over copies.
        const GridPropertiesModifierList grid = _gridPropertiesModifiers;
        for (const auto& modifier : grid) modifier->update();
        const BlockPropertiesModifierList blocks = _blockPropertiesModifiers;
        for (const auto& modifier : blocks) modifier->update();
    }
    // A true result goes on to the settle test at once, without waiting for a
    // NO_GROUPS_AND_REFILLS event.
    if (_engine && _engine->validateAfterLastAnimation()) noGroupsAndRefillsHandler();
}

void MinigameManager::noGroupsAndRefillsHandler() {
    // The single gate to initNewTurn, shared by the refill, the swap without a match and the
    // engine's own report. A board that isn't full, or still has groups, stays busy.
    if (!FLAG_gameFinished && _engine && _engine->boardFullNoGroups()) initNewTurn();
}

void MinigameManager::swapCompleteNoMatchHandler() { noGroupsAndRefillsHandler(); }

void MinigameManager::initNewTurn() {
    clearHints();
    // Lowered before the event goes out, so a listener that asks anyActionsInProgress is not held
    // up by this flag.
    FLAG_actionsInProgress = false;
    if (!FLAG_firstGame) {
        MinigameEvent settled(MinigameEvent::ALL_ACTIONS_COMPLETE);
        dispatchEvent(settled);
    }
}

// Sounds on every other event: the first plays, the second only resets the flag, the third plays
// again.
void MinigameManager::noMatchAfterSwapHandler() {
    if (!_noMatchCalled) {
        playSound(SoundProxy::NO_MATCH);
        _noMatchCalled = true;
    } else {
        _noMatchCalled = false;
    }
}

void MinigameManager::swapBlocksReturningNoMatch() { playSound(SoundProxy::GEM_SWAP); }

// The same event marks both the start and the end of a touch, so _gemHeld alternates to choose the
// sound.
void MinigameManager::userInteractionHandler() {
    if (!_gemHeld) {
        playSound(SoundProxy::USER_INTERACTION);
        _gemHeld = true;
    } else {
        playSound(SoundProxy::USER_INTERACTION_STOPPED);
        _gemHeld = false;
    }
    clearHints();
}

void MinigameManager::noSolutionHandler() {
    // Where running out of moves loses the battle, the board must stay as it is and not be
    // shuffled.
    if (FLAG_gameFinished || BattleManager::LOSE_CONDITION == GameplayTypeNames::LOSE_NO_MORE_MOVES) return;
    // Stops an endless run of shuffles. With a limit of 3, for example, three reports in a row
    // each bring a shuffle, and the fourth sends BOARD_STUCK instead.
    if (_shufflesWithoutMatch >= SHUFFLES_WITHOUT_MATCH) {
        Debug::warning("The board settled without a move after " + std::to_string(_shufflesWithoutMatch) +
                       " shuffles in a row without a matching swap; it is not shuffled again.");
        MinigameEvent stuck(MinigameEvent::BOARD_STUCK);
        dispatchEvent(stuck);
        return;
    }
    ++_shufflesWithoutMatch;
    if (!_hud) {
        shuffleBoard();
        return;
    }
    if (_hud->timer()) _hud->timer()->pause();
    // Keeps anyActionsInProgress true while the text is on screen, when nothing else may be
    // moving. The shuffle waits for textHiddenHandler.
    _noMovesPause = true;
    // A second report before the text is hidden must not register the handler twice, or one hiding
    // would shuffle twice.
    if (!_listeningToTextHidden) {
        _hud->addEventListener(IHud::TEXT_HIDDEN, this, &MinigameManager::textHiddenHandler);
        _listeningToTextHidden = true;
    }
    _hud->showNoMovesText();
    playSound(SoundProxy::NO_MOVES);
}

void MinigameManager::textHiddenHandler() {
    if (_hud) _hud->removeEventListener(IHud::TEXT_HIDDEN, this, &MinigameManager::textHiddenHandler);
    _listeningToTextHidden = false;
    // The shuffle starts before the pause flag falls. The fallback shuffle raises
    // FLAG_actionsInProgress on the way, so the board doesn't look idle in between.
    shuffleBoard();
    _noMovesPause = false;
}

void MinigameManager::boardFillCompleteHandler() {
    MinigameEvent ready(MinigameEvent::HUDS_READY);
    dispatchEvent(ready);
}

// ---- Clean ----------------------------------------------------------------------------------

std::optional<std::uint32_t> MinigameManager::takePeerPointedCell() {
    // Hands cells out in the order they arrived and removes each one, so no two actions get the
    // same entry. An empty result means that the peer has not pointed at a cell yet.
    if (_peerPointedCells.empty()) return std::nullopt;
    const std::uint32_t id = _peerPointedCells.front();
    _peerPointedCells.pop_front();
    return id;
}

// Takes the battle apart. Lists and controllers are moved out of their members before their own
// clean() runs, so a call that comes back here finds them empty or null and does not clean them
// twice.
void MinigameManager::clean() {
    for (engine::ListenerId* listener : {&_peerPointedListener, &_turnChangeListener}) {
        // An id of 0 stands for "not registered", so a second call skips the removal.
        if (*listener) CustomEventDispatcher::instance().removeEventListener(*listener);
        *listener = 0;
    }
    _peerPointedCells.clear();
    if (_hud && _listeningToTextHidden) _hud->removeEventListener(IHud::TEXT_HIDDEN, this, &MinigameManager::textHiddenHandler);
    _listeningToTextHidden = false;
    _noMovesPause = false;
    _hud = nullptr;
    if (_soundProxy) _soundProxy->clean();
    _soundProxy.reset();
    if (_engine && _engine->eventDispatcher()) _engine->eventDispatcher()->dispatchEventWith(Match3LogicEvent::CLEAN_UP);
    const GridPropertiesModifierList grid = std::move(_gridPropertiesModifiers);
    // A moved-from list is valid but its contents are unspecified, so it is cleared explicitly.
    _gridPropertiesModifiers.clear();
    for (const auto& modifier : grid) modifier->clean();
    const BlockPropertiesModifierList blocks = std::move(_blockPropertiesModifiers);
    _blockPropertiesModifiers.clear();
    for (const auto& modifier : blocks) modifier->clean();
    const DestroyedGroupObserverList observers = std::move(_destroyObserverList);
    _destroyObserverList.clear();
    for (const auto& observer : observers) observer->clean();
    removeMatch3Listeners();
    if (auto tutorial = std::move(_tutorialController)) tutorial->clean();
    _tutorialController.reset();
    if (auto abilities = std::move(_abilitiesController)) abilities->clean();
    _abilitiesController.reset();
    if (auto engine = std::move(_engine)) {
        // The settings let go of the sound proxy, already cleaned above, before the engine cleans
        // itself.
        if (IEngineSettings* settings = engine->engineSettings()) settings->setSoundProxy(nullptr);
        engine->clean();
    }
    _engine.reset();
    if (auto data = std::move(_gameData)) data->clean();
    _gameData.reset();
    // Drops the listeners that others have added to this manager.
    removeEventListeners();
    if (auto effects = std::move(_effectsController)) {
        // Taken off the juggler first, so that it is not advanced after being cleaned.
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(effects);
        effects->clean();
    }
    _effectsController.reset();
}

}  // namespace vortalis
