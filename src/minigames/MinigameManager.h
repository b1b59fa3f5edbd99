#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IBlockPropertiesModifier.h"
#include "minigames/interfaces/IBoardSetup.h"
#include "minigames/interfaces/IDestroyedGroupObserver.h"
#include "minigames/interfaces/IGridPropertiesModifier.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/utils/SlowMode.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

class AbilitiesController;
class IEffectsController;
class IHud;
class ITutorialController;
class PlayerManager;
class SoundProxy;
class Stats;
struct GameData;

// The board instance: ties one board engine to one battle. It builds the engine through the
// board set-up, owns the battle's per-board services (ability registry, effects, sounds,
// statistics, destroyed-group observers), listens to the engine and turns its reports into the
// battle's view of a move: when the board is busy, when it has settled ("allActionsComplete"),
// the cascade counter and its shake, the observers and aura conditions of every destruction,
// cell activation, the gameplay lock, hints, info texts and the shuffle when no move is left.
//
// It is the context object of every ability, skill action, observer and trigger, which reach it
// by plain pointer: the battle scene owns it (std::shared_ptr) and cleans it before anything it
// hands out goes. The container, the player manager and the HUD belong to the battle scene.
class MinigameManager : public engine::EventDispatcher, public std::enable_shared_from_this<MinigameManager> {
public:
    // What the battle scene plugs in. Empty entries take the headless defaults: the board set-up
    // wiring the real board logic with no display, and an effects controller without a display.
    struct Services {
        BoardSetupFactory boardSetup;
        std::function<std::shared_ptr<IEffectsController>()> effectsController;
        // Shows one floating text over the board, called when the text is due to start (its
        // drift and duration are the presenter's, with cosmetic randomness). None: not shown.
        std::function<void(std::string_view text, std::uint32_t color)> showInfoText;
    };

    // Developers' switch: board animations and destroy delays last ten times longer. The board
    // engine reads the same switch.
    static inline bool& SLOW_MODE = SlowMode::enabled;
    // Texts asked for in quick succession start this far apart.
    static constexpr std::int64_t INFO_TEXT_SPACING_MS = 500;
    static constexpr std::uint32_t DEFAULT_INFO_TEXT_COLOR = 0xFDCD2F;
    static constexpr std::string_view TUTORIAL_NO_MORE_MOVES_KEY = "GAME-NO-MORE-MOVES";
    // Shuffles in a row, with no matching swap between them, after which a board that settles
    // without a move once more is given up ("boardStuck") instead of shuffled again. A level
    // with very few places where a swap can line up a group may need dozens of shuffles; the
    // bound keeps such a battle from stalling. Both devices and a replay shuffle at the same
    // settles from the same generator, so they reach the bound at the same one.
    static constexpr std::int32_t SHUFFLES_WITHOUT_MATCH = 10;

    MinigameManager(engine::DisplayObjectContainer* container, PlayerManager* playerManager, IHud* hud,
                    Services services = {});
    ~MinigameManager() override;
    MinigameManager(const MinigameManager&) = delete;
    MinigameManager& operator=(const MinigameManager&) = delete;

    // Set-up, in the battle's order.
    // Builds the engine and the services, then raises "INIT_COMPLETE". A level the parser
    // refuses throws (LevelError) before anything is raised.
    void init(std::shared_ptr<GameData> gameData, std::shared_ptr<ITutorialController> tutorialController = nullptr);
    // Untouchable board, initial fill; the drop waits for the global "initialDropAnimation".
    void showBoard();
    // The engine listeners; the battle manager calls it after binding its own.
    void addMatch3Listeners();
    // Statistics for the first player's id and the second's ("none" with one player).
    void initStats();
    // Puts the effects controller on the gameplay clock.
    void startGameplay();

    // During the battle.
    // The start of a turn, after the turn banner; always false.
    bool newTurnStart();
    void lockGameplay(engine::Event* event = nullptr);
    void unlockGameplay(engine::Event* event = nullptr);
    bool gameplayLocked() const { return FLAG_gameplayLocked; }
    // A running move or action, the registry's end-of-turn lock, or any board animation.
    bool anyActionsInProgress() const;
    // Board-changing actions call it when they finish: busy until the board has settled.
    void validateBoard();
    void shuffleBoard();
    void clearChain();
    std::int32_t chainCounter() const { return _chainCounter; }
    void setChainCounter(std::int32_t value) { _chainCounter = value; }
    std::int32_t chainCounterToPlay() const { return _chainCounterToPlay; }
    void setChainCounterToPlay(std::int32_t value) { _chainCounterToPlay = value; }
    // A floating text over the board; texts asked for together start 500 ms apart, in order.
    // Returns the delay in seconds after which this one starts.
    double addInfoText(std::string_view text, std::uint32_t color = DEFAULT_INFO_TEXT_COLOR);
    bool isTutorialActive() const;
    void pause();
    void resume();
    void restart();
    void removeMatch3Listeners();
    void clean();

    // Accessors for the context users.
    IGameEngine* engine() const { return _engine.get(); }
    const std::shared_ptr<IGameEngine>& engineShared() const { return _engine; }
    GameData* gameData() const { return _gameData.get(); }
    PlayerManager* playerManager() const { return _playerManager; }
    engine::DisplayObjectContainer* container() const { return _container; }
    IHud* hud() const { return _hud; }
    AbilitiesController* abilitiesController() const { return _abilitiesController.get(); }
    const std::shared_ptr<AbilitiesController>& abilitiesControllerShared() const { return _abilitiesController; }
    IEffectsController* effectsController() const { return _effectsController.get(); }
    SoundProxy* soundProxy() const { return _soundProxy.get(); }
    Stats* stats() const { return _stats.get(); }
    ITutorialController* tutorialController() const { return _tutorialController.get(); }
    const DestroyedGroupObserverList& destroyObserverList() const { return _destroyObserverList; }
    const GridPropertiesModifierList& gridPropertiesModifiers() const { return _gridPropertiesModifiers; }
    void setGridPropertiesModifiers(GridPropertiesModifierList modifiers) { _gridPropertiesModifiers = std::move(modifiers); }
    BlockPropertiesModifierList& blockPropertiesModifiers() { return _blockPropertiesModifiers; }

    // Cells the peer's player pointed at ("REMOTE_NODE_POINTED") that no targeted action of
    // this device has taken yet, oldest first. A choice the peer's device made inside its cast
    // (its computer, or a time already up) reaches this device ahead of the cast, and the cast's
    // targeting takes it here; a turn change drops what its turn left.
    std::optional<std::uint32_t> takePeerPointedCell();
    std::size_t peerPointedCellsWaiting() const { return _peerPointedCells.size(); }
    static constexpr std::size_t MAX_PEER_POINTED_CELLS = 8;

    // Set through the battle manager when the battle ends.
    bool FLAG_gameFinished = false;

    bool actionsInProgressFlag() const { return FLAG_actionsInProgress; }
    bool moveRegistered() const { return FLAG_moveRegistered; }
    bool pauseActive() const { return FLAG_pauseActive; }
    bool firstGame() const { return FLAG_firstGame; }

private:
    void swapBlocksHandler(Match3LogicEvent& event);
    void blocksMatchAfterSwapHandler();
    void blockGroupsDestroyingHandler(Match3LogicEvent& event);
    void blockGroupsDestroyedHandler(Match3LogicEvent& event);
    void refillAnimationCompleteHandler();
    void noGroupsAndRefillsHandler();
    void swapCompleteNoMatchHandler();
    void noMatchAfterSwapHandler();
    void swapBlocksReturningNoMatch();
    void userInteractionHandler();
    void noSolutionHandler();
    void boardFillCompleteHandler();
    void textHiddenHandler();
    void initNewTurn();
    void clearHints();
    void setGemsClickable(bool clickable);
    void playSound(std::string_view eventKey);
    std::string currentPlayerId() const;

    std::shared_ptr<IGameEngine> _engine;
    std::shared_ptr<GameData> _gameData;
    engine::DisplayObjectContainer* _container;
    PlayerManager* _playerManager;
    IHud* _hud;
    Services _services;
    std::shared_ptr<ITutorialController> _tutorialController;
    std::shared_ptr<AbilitiesController> _abilitiesController;
    std::shared_ptr<IEffectsController> _effectsController;
    std::shared_ptr<SoundProxy> _soundProxy;
    std::unique_ptr<Stats> _stats;
    DestroyedGroupObserverList _destroyObserverList;
    GridPropertiesModifierList _gridPropertiesModifiers;
    BlockPropertiesModifierList _blockPropertiesModifiers;
    bool FLAG_actionsInProgress = false;
    bool FLAG_moveRegistered = false;
    bool FLAG_gameplayLocked = false;
    bool FLAG_firstGame = true;
    bool FLAG_pauseActive = false;
    std::int32_t _chainCounter = 0;
    std::int32_t _chainCounterToPlay = 0;
    std::int64_t _prevFloating = 0;
    bool _prevFloatingSet = false;
    bool _gemHeld = false;
    bool _noMatchCalled = false;
    bool _listeningToTextHidden = false;
    // From a "no move" settle until the shuffle has begun the board counts as busy: the no-moves
    // text runs on this device's clock alone, so no move or cast, local or from the peer, may
    // reach the board before the shuffle that both devices make at that point.
    bool _noMovesPause = false;
    // Shuffles asked for since the last matching swap.
    std::int32_t _shufflesWithoutMatch = 0;
    bool _engineListenersAdded = false;
    std::deque<std::uint32_t> _peerPointedCells;
    engine::ListenerId _peerPointedListener = 0;
    engine::ListenerId _turnChangeListener = 0;
};

}  // namespace vortalis
