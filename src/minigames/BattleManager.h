#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

class IGameEngine;
class IHud;
class IPlayerController;
class RemoteReplay;
class MinigameManager;
class Player;
class PlayerManager;
class Skill;

// Runs one battle: creates the combatants, attaches the computer opponent, starts the battle
// with its countdown, runs the turns (turn timer, moves left, pause around spells, time up),
// turns the engine's reports into locks, move counts and ability limits, decides when and in
// which order the turn passes, and after every settled board tests whether the battle is won or
// lost, ending it with the command "endGameCommand".
//
// The PvP replay of the peer's records is a RemoteReplay that the battle manager owns and
// forwards its replay entry points to; the replay acts through the public turn operations.
class BattleManager : public engine::EventDispatcher {
public:
    // Set by the battle scene before each battle.
    static std::int32_t MOVES;
    static std::int32_t TIME;
    static bool MODE_MOVES_BASED;
    static std::string WIN_CONDITION;
    static std::string LOSE_CONDITION;
    static bool MODE_PAUSE_SPELL_TIME;
    static bool MODE_PAUSE_BLOCKS_TIME;
    // PvP: seconds of an idle board past this device's deadline for the peer's turn that cover
    // the latency of the peer's records; past them its records of that turn are late, and a
    // peer that has not ended its turn counts as gone.
    static double PEER_TURN_GRACE;
    // Developers' switches.
    static bool MODE_FREE_MOVES;
    static bool MODE_NO_AI;
    static std::int32_t MODE_AI_LEVEL;
    static bool MODE_SPELL_READY;
    static bool MODE_AI_KOZAK;
    // Back to the defaults (tests and the headless runner between battles).
    static void resetStatics();

    static constexpr std::string_view BATTLE_START = "BATTLE_START";
    static constexpr std::string_view TURN_CHANGE = "turnChange";
    static constexpr std::string_view SEND_MOVE_COORDINATES = "sendMoveCoordinates";
    static constexpr std::string_view SEND_SKILL_USE = "sendSkillUse";
    static constexpr std::string_view SEND_SKILL_CHARGE = "sendSkillCharge";
    static constexpr std::string_view SEND_NODE_POINTED = "sendNodePointed";
    static constexpr std::string_view SEND_DAMAGE_OVER_TIME = "sendDamageOverTime";
    static constexpr std::string_view END_GAME_COMMAND = "endGameCommand";
    static constexpr std::string_view RESET_HINT = "resetHint";
    // Tutorial milestones.
    static constexpr std::string_view GAME_INIT = "GAME_INIT";
    static constexpr std::string_view GAME_START = "GAME_START";
    static constexpr std::string_view SWITCH_PLAYERS = "SWITCH_PLAYERS";
    static constexpr std::string_view ACTIONS_COMPLETE = "ACTIONS_COMPLETE";
    static constexpr std::string_view TURNS_LEFT = "TURNS_LEFT";
    static constexpr double START_SEQUENCE_DELAY = 1.5;
    static constexpr double GAME_INIT_DELAY = 1.4;

    // Makes the computer opponent of setAI: (engine, battle manager, minimum delay, delay spread,
    // priority list or undefined, difficulty). The default makes the game's AdvancedAI.
    using AIFactory = std::function<std::shared_ptr<IPlayerController>(
        const std::shared_ptr<IGameEngine>&, BattleManager*, double, double, const engine::Value&, std::int32_t)>;
    // An empty factory restores the default.
    static void setAIFactory(AIFactory factory);

    // The settings above and the computer's factory, as one battle keeps them.
    struct Statics {
        std::int32_t moves = 0;
        std::int32_t time = 0;
        bool movesBased = false;
        std::string winCondition;
        std::string loseCondition;
        bool pauseSpellTime = true;
        bool pauseBlocksTime = false;
        double peerTurnGrace;
        bool freeMoves = false;
        bool noAi = false;
        std::int32_t aiLevel = -1;
        bool spellReady = false;
        bool aiKozak = false;
        // Empty: the default computer player.
        AIFactory aiFactory;
        Statics();
    };
    // Puts `other` in place of the settings and factory and hands back those that were there: a
    // battle that keeps its own puts them in place while it runs.
    static void exchangeStatics(Statics& other);

    explicit BattleManager(engine::DisplayObjectContainer* gameplayContainer = nullptr);
    ~BattleManager() override;
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    void registerHud(IHud* hud);
    std::shared_ptr<Player> createPlayer(MinigameManager* minigame, const std::string& playerId, const std::string& login,
                                         std::int32_t health, bool rightSide, const engine::Value& soundData,
                                         const std::vector<std::shared_ptr<Skill>>& activeSkills,
                                         const std::vector<std::shared_ptr<Skill>>& passiveSkills,
                                         const std::vector<std::string>& elements, const std::string& badgeId,
                                         const std::string& heroType, const engine::Value& gameConfig);
    // aiData: {"minDelay" (0.5), "delaySpread" (1), "priorities"}; difficulty -1 means 3.
    void setAI(const std::shared_ptr<Player>& player, const engine::Value& aiData, std::int32_t difficulty = -1);
    // second is nullptr in solo battles.
    void start(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second);
    void clean();

    // Whether the turn passes.
    bool shouldChangePlayer() const;
    bool canChangePlayer() const;
    void requestSwitchPlayer();
    // True when the battle is over or ending.
    bool checkEndOfGame(bool switchPending, bool gameInProgress = false);
    // The peer's time-up record: the turn is over, and it passes when it should and can.
    void remoteTimeUp();

    std::int32_t moveUsed() const { return _moveUsed; }
    // Clamped at 0 and shown on the turn timer.
    void setMoveUsed(std::int32_t moves);
    std::int32_t playedTurns() const { return _playedTurns; }
    bool turnTimeOver() const { return _turnTimeOver; }
    // Gameplay-clock seconds since the current turn got under way (its banner over); 0 before.
    // The user's moves carry it, so that a replay of the battle makes each one as far into its
    // turn as the player did: what runs on the clock meanwhile (an over-time effect's ticks)
    // then comes out the same.
    double secondsIntoTurn() const;
    // A battle against the computer that the server checks by replaying it: the swaps, casts,
    // pointed cells and turn ends of the players of these ids (the user, and the computer whose
    // moments in its turns the replay must meet) are raised as in PvP (SEND_MOVE_COORDINATES,
    // SEND_SKILL_USE, SEND_NODE_POINTED) for the scene to keep, each while its player is the
    // current one. Both players of such a battle count as user-controlled, so the ids tell
    // them apart.
    void setRecordedPlayers(std::vector<std::string> playerIds) { _recordedPlayerIds = std::move(playerIds); }
    bool gameEnded() const { return _gameEnded; }
    // Also marks the board instance finished.
    void setGameEnded(bool ended);
    MinigameManager* currentInstance() const { return _currentInstance; }
    PlayerManager* playerManager() const { return _playerManager.get(); }
    engine::DisplayObjectContainer* gameplayContainer() const { return _gameplayContainer; }
    IHud* hud() const { return _hud; }
    // The combatant found at or below 0 health while board actions still ran.
    const std::shared_ptr<Player>& defeatedPlayer() const { return _winner; }
    const GroupList& blocksToDestroy() const { return _blocksToDestroy; }

    // The replay of the peer's records; made with the battle manager, idle outside PvP.
    RemoteReplay* remoteReplay() const { return _replay.get(); }
    void addRemoteData(const engine::Value& record);
    void addRemoteEndGameData();
    void applyRemoteData();
    std::string boardCheckSum();

private:
    void bindListeners();
    void unbindListeners();
    void turnSignalAnimationEndHandler(engine::Event& event);
    void swapBlocksHandler(Match3LogicEvent& event);
    void blocksMatchAfterSwapLockHandler();
    void moveUsedHandler();
    void blocksToDestroyHandler(Match3LogicEvent& event);
    void noSolutionHandler();
    void boardStuckHandler();
    void endOfTurnLockOffHandler();
    void allActionsCompleteHandler();
    void addTimeHandler(engine::Event& event);
    void castSpellHandler(engine::Event& event);
    void chargeSpellHandler(engine::Event& event);
    void remoteChargeComputedHandler(engine::Event& event);
    void timeUpHandler();
    void playerChangedHandler(engine::Event& event);
    void hpCheckHandler(engine::Event& event);
    void nodePointedHandler(engine::Event& event);
    void notifyDamageHandler(const engine::Value& data);
    void limitTimeUpdateHandler();
    // Counts the time-limit seconds that passed while the board was busy, once it is idle.
    void countPendingLimitSeconds();
    void actionsComplete();
    void registerPassiveAbilities(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second);
    void updateLimitsForBoth(std::string_view limit, bool currentFirst, double value = 1,
                             const std::optional<std::vector<std::string>>& subTypes = std::nullopt);
    void tutorialEvent(const std::string& name);
    // Records the defeated player and ends the battle for it.
    void declareDefeat(const std::shared_ptr<Player>& defeated);
    void endGame(bool won);
    bool isMultiplayer() const;
    // Whether the moves of that player go out as records: the user's in PvP, the recorded
    // player's against the computer.
    bool sendsRecordsOf(const Player* player) const;
    void lockBoard();
    void unlockBoard();

    std::unique_ptr<PlayerManager> _playerManager;
    MinigameManager* _currentInstance = nullptr;
    IHud* _hud = nullptr;
    engine::DisplayObjectContainer* _gameplayContainer;
    std::int32_t _moveUsed = 0;
    bool _turnTimeOver = false;
    // The peer's turn time has run out on this device's timer and "timeUp" went out for it.
    bool _peerTimeUpRaised = false;
    std::int32_t _playedTurns = 0;
    // Whole seconds of the turn timer not yet counted against the time limits.
    std::int32_t _pendingLimitSeconds = 0;
    double _turnUnderWayAt = 0;
    std::int32_t _playersChangeCounter = 0;
    std::shared_ptr<Player> _winner;
    bool _gameEnded = false;
    GroupList _blocksToDestroy;
    std::unique_ptr<RemoteReplay> _replay;
    engine::DelayedCallHandle _gameInitCall;
    // Held weakly: the board instance cleans the engine and the registry before this clean runs.
    std::vector<std::pair<std::weak_ptr<engine::EventDispatcher>, engine::ListenerId>> _boundListeners;
    std::vector<engine::ListenerId> _busListeners;
    engine::ListenerId _timerListener = 0;
    engine::ListenerId _turnSignalListener = 0;
    bool _cleaned = false;
    std::vector<std::string> _recordedPlayerIds;
    // While the time-up record is raised: the board as it stood when the switch began, before
    // the turn-end effects changed it (the peer checks the record before running them).
    std::optional<std::string> _timeUpBoard;
};

}  // namespace vortalis
