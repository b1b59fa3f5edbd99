#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis {

class BattleSceneController;
class ControllerFactory;
class GameConfig;
class HeroComponent;
class IMatchFlowLink;

// "endGameCommand": the one way a battle ends. It accepts the first end of a battle and ignores
// every later one, freezes the battle, updates the hero's lifetime statistics, reports the
// result to the server by the kind of battle, waits for the server's follow-up pushes
// (experience, hero experience, aura progress, rating, rewards) and then queues the result and
// reward popups; once the popups are gone it leads to the result screen or the next trial step.
//
// The wait is a running balance: the awaiting raises the counter by three, each awaited event
// (and the reward push, whenever it arrives) lowers it by one, and the result shows once it is
// below zero. The wait is bounded: when the pushes have not all come RESULT_WAIT_LIMIT seconds
// after the end, the result shows with what arrived (VERDICT_WAIT_LIMIT when the verdict of a
// battle played through a game server has not come either). It never shows before MINIMUM_RESULT_TIME
// after the end.
//
// A match whose game server was lost before it decided ("noContest": from the battle host when
// the master says so while the battle runs, or in the master's "GameEnd" heard afterwards) is
// nobody's: it counts neither as a win nor as a loss in the hero's statistics, reports nothing
// (the game server is gone and the master grants nothing), waits for no push and shows its
// result at once, marked "noContest" for the result popup.
//
// The hero's lifetime win or loss counts once, when it is final. A battle this device decides
// counts it at the end. One played through a game server (PvP, a server bot) counts what its
// verdict says, when the verdict comes; a no-contest heard after the verdict takes it back, and
// a battle with no verdict at all counts neither. The play's own statistics (chains, damage,
// turns) count at the end, unless the match is already known to be nobody's then. A "GameEnd"
// that ended the battle itself (the game server decided the match before this device's end; the
// battle host passes it as the argument "verdict") is the verdict at once, and nothing is
// claimed of the decided room. A "GameEnd" heard while another battle runs is that battle's
// host's, never a verdict on this one; nor is one heard while a newer match holds the
// game-server connection (its battle still loading, or its room joined on the preparation
// screen): the master tells nobody of a room it has gone on from, so that word is the newer
// match's.
//
// One long-lived instance for the whole run; the first execution without arguments only
// subscribes the reward push.
class EndGameCommand : public ICommand, public std::enable_shared_from_this<EndGameCommand> {
public:
    static constexpr double MINIMUM_RESULT_TIME_MS = 3000;
    static constexpr double RESULT_WAIT_LIMIT = 10;
    // A battle played through a game server shows no result before its verdict ("GameEnd")
    // for this long: it covers the master's watch of a silent game server.
    static constexpr double VERDICT_WAIT_LIMIT = 60;
    static constexpr double CLOSING_ANIMATION_DELAY = 1.8;
    static constexpr std::int32_t AWAITED_EVENTS = 3;
    static constexpr std::string_view LOG_CHANNEL = "minigame";

    // Pushes and bus events heard.
    static constexpr std::string_view ON_REWARD_MATCH = "onRewardMatchI";
    static constexpr std::string_view ON_GAME_END = "onGameEnd";
    static constexpr std::string_view NO_CONTEST = "noContest";
    static constexpr std::string_view ON_UPDATE_WIN_COUNT = "onUpdateWinCount";
    static constexpr std::string_view PLAYER_XP_CHANGE = "player_xp_change";
    static constexpr std::string_view HERO_XP_CHANGE = "hero_xp_change";
    static constexpr std::string_view AURA_XP_CHANGE = "AURA_XP_CHANGE";
    static constexpr std::string_view RANKING_CHANGE = "RANKING_CHANGE";
    static constexpr std::string_view TRIAL_COMPLETE = "TRIAL_COMPLETE";
    static constexpr std::string_view POPUP_QUEUE_EMPTY = "POPUP_QUEUE_EMPTY";

    // Popups queued after a battle, on the default layer.
    static constexpr std::string_view POPUP_LEVEL_COMPLETE = "popup-levelComplete";
    static constexpr std::string_view POPUP_SHARDS_REWARD = "popup-shardsRewardPopup";
    static constexpr std::string_view POPUP_LEVEL_UP = "popup-levelUp";
    static constexpr std::string_view POPUP_HERO_LEVEL_UP = "popup-heroLevelUp";
    static constexpr std::string_view POPUP_SKIN_UNLOCKED = "popup-skinUnlockedPopup";
    static constexpr std::string_view POPUP_AURA_LEVEL_UP = "popup-auraLevelupPopup";
    static constexpr std::string_view POPUP_TRIAL_COMPLETE = "popup-trialComplete";
    static constexpr std::string_view TUTORIAL_RESULT = "MerchantFacePopup";
    // The short first tutorial: winning it completes it but moves the tutorial progress no further.
    static constexpr std::string_view SHORT_TUTORIAL_LEVEL = "level-tutorial-07";

    // The battle scene among the factory's active controllers, or null (asking the factory by
    // name would make an empty one).
    static std::shared_ptr<BattleSceneController> liveBattle(const ControllerFactory* controllers);
    // Whether that battle is there and has not ended.
    static bool battleRunning(const ControllerFactory* controllers);

    // No link: nothing leaves this device and no push arrives (the result then shows after the
    // bounded wait).
    explicit EndGameCommand(std::shared_ptr<IMatchFlowLink> link = nullptr);
    ~EndGameCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override;
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;
    // Starts the awaiting of the follow-up pushes.
    void popupSync();

    // The record handed to the result popup and the result screen; undefined before an end.
    const engine::Value& resultData() const { return _resultData; }
    // The counter of awaited events (a running balance, see above).
    std::int32_t awaitedEvents() const { return _awaitedEvents; }
    const engine::Value& lastBattleData() const { return _battleData; }

private:
    struct Kind {
        bool lobby = false;
        bool pvp = false;
        bool bot = false;
        bool trial = false;
        bool tutorial = false;
        bool practice = false;
    };

    std::shared_ptr<BattleSceneController> findHost() const { return liveBattle(_controllerFactory.get()); }
    void finish();
    engine::Value buildBattleData() const;
    void updateHeroStatistics();
    // The hero the battle was played with, as the player holds it; null when not held.
    std::shared_ptr<HeroComponent> battleHero() const;
    // The battle's win or loss in the hero's lifetime record, once per battle; the undo takes a
    // counted one back and stops awaiting one.
    void countLifetimeResult(bool won);
    void undoLifetimeResult();
    void playClosingAnimations();
    void listenOnBus(std::string_view type, void (EndGameCommand::*handler)(engine::Event&));
    void stopListeningOnBus(std::string_view type);
    void progressHandler(engine::Event& event);
    void rankingChangeHandler(engine::Event& event);
    void trialCompleteHandler(engine::Event& event);
    void popupQueueEmptyHandler(engine::Event& event);
    void rewardPushHandler(const engine::Value& data);
    void gameEndPushHandler(const engine::Value& data);
    // The ended battle's "GameEnd": a no contest, or the result it counts and shows.
    void takeVerdict(const engine::Value& data);
    bool wonBy(const engine::Value& verdict) const;
    void addRewards(const engine::Value& entries, bool shown);
    void check();
    void showResult();
    void flushRewardPopups();
    void track(std::string_view name, engine::Value parameters, std::optional<double> value = std::nullopt);
    engine::Value ownUserId() const;

    std::shared_ptr<IMatchFlowLink> _link;
    std::shared_ptr<ControllerFactory> _controllerFactory;
    std::weak_ptr<BattleSceneController> _host;
    // The game-server connection the ended battle was played on (none: expired).
    std::weak_ptr<const void> _endedOnConnection;
    std::shared_ptr<GameConfig> _config;
    bool _won = false;
    bool _concede = false;
    bool _opponentLeft = false;
    bool _byDisconnect = false;
    bool _noContest = false;
    // The "GameEnd" of the ended battle has been heard.
    bool _verdictHeard = false;
    // The ended battle's win or loss waits for its verdict before it counts in the hero's record.
    bool _lifetimeResultAwaited = false;
    // What the ended battle counted there: a win (true) or a loss; nothing yet.
    std::optional<bool> _lifetimeResultCounted;
    Kind _kind;
    std::int32_t _awaitedEvents = 0;
    bool _executed = false;
    // The accepted end whose result has not been shown yet; a deferred or time-out call of an
    // earlier battle finds another number and does nothing.
    std::uint64_t _battleNumber = 0;
    bool _resultPending = false;
    double _finishTime = 0;
    engine::Value _resultData;
    engine::Value _battleData;
    bool _rewardPushHeard = false;
    bool _gameEndPushHeard = false;
    bool _winCountHeard = false;
    std::vector<std::pair<std::string, engine::ListenerId>> _busListeners;
    std::vector<engine::ListenerId> _pushListeners;
};

}  // namespace vortalis
