#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/battleScene/MatchGameServer.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Juggler;
}

namespace vortalis {

class GameConfig;
class MatchHandOver;

// Finds the human opponent of a battle being prepared and fills the game configuration for the
// battle host. It is the preparation screen's half that talks to the servers; the screen's
// controller owns one per screen and calls it as follows:
//
//   auto finder = PreparationMatchFinder::create(config, hooks, rootClock);
//   finder->open();          // when the screen is built (opponent kind "PVP" only)
//   finder->playerReady();   // "ready" with a human opponent (not a trial or AI opponent)
//   finder->cancel();        // back while waiting, concede, reconnect, or leaving the screen
//                            // for anything but the battle or a store screen
//   finder->clean();         // in the controller's cleanBeforeTransition and clean
//
// Two roads, decided by the configuration's "serverConfig" at open():
// - Quick fight (no "serverConfig"): playerReady() queues on the master server ("WaitingAdd"
//   with the configuration's "battleType" and "battleMode"); the master's "onGameJoin" names a
//   game server and a seat "ticket"; the finder connects to it, joins with the ticket and its
//   game data ("GameJoin"), and "onGameInit" fills the configuration and starts the battle.
// - Challenge ("serverConfig" {"ip", "port", "ticket"} from an accepted challenge): open()
//   joins that game server at once, "onGameInit" fills ids, host role and seed; the players
//   choose in parallel and playerReady() sends the final choices ("SendData"); the battle starts
//   once this side has sent its data and received the opponent's, in either order.
//
// The opponent is known by user id only ("uid1" names the owner of "data1"); an "onGameInit"
// that does not seat this player, or whose "turn" names neither player, is refused and ends the
// match (hooks.matchFailed), since taking it would make both devices host or both guest.
//
// The quick-fight search ends without a match when the challenge manager says so on the bus
// ("quickFightCanceled": the master's "MatchTimeout" out of the queue, or a challenge the player
// starts): while still queued the finder is cancelled and the screen left (hooks.leaveScreen),
// the challenge manager's popup telling the player why.
//
// Once cancelled, a finder never starts a battle, whatever arrives later; clean() makes it
// deaf to every push. The game-server connection outlives clean(): the battle scene uses it and
// drops it at its end. cancel() drops it (and leaves the queue while waiting on it).
//
// With a human opponent, a game-server close ("GSclose") or "onOpponentLeft" while the screen
// is open schedules one check a second later on the root clock: while the master-server
// connection still exists it shows "popup-opponentLeft", and its close calls
// hooks.leaveScreen. Without a master connection nothing is shown: the server link's reconnect
// takes over.
//
// The match's words ("onGameInit", "onSendData", "onOpponentLeft", "GSclose", "onGameEnd") are
// taken only from the game-server connection the finder opened (or found held) for the match,
// by the battle's own rule (MatchGameServer): a word of the master, of an earlier game-server
// connection (even one queued behind a pause) or of one opened since neither starts, ends nor
// cancels the match; of another connection only the master's no contest counts. Before the
// match has a connection no game server speaks for it.
//
// The master ends a room whose game server it lost with "onGameEnd" {"winner": 0, "noContest":
// true}. Heard while this screen holds a room (joining it, or seated and choosing), the match is
// nobody's: the finder is cancelled at once (a hung game server closes nothing, so its
// connection is dropped here), "popup-noContest" says so, and its close calls hooks.leaveScreen.
// Before a room (choosing before ready, or still queued) the word is about an earlier match and
// changes nothing.
class PreparationMatchFinder : public std::enable_shared_from_this<PreparationMatchFinder> {
public:
    struct Hooks {
        // The configuration is complete: hand over to the battle (the loading screen with the
        // hero's picture, the side bar cleaned, "battleScene" with the configuration and
        // matchHandOver()). Empty: the finder changes to "battleScene" with {"gameConfig",
        // "matchHandOver", "transition": false} itself.
        std::function<void()> startBattle;
        // The opponent left before the battle and the player closed the popup, or the
        // quick-fight search ended without a match: leave the screen (the finder has already
        // dropped the game-server connection). Empty: the bus's "GO_BACK_COMMAND" with "practice".
        std::function<void()> leaveScreen;
        // The match cannot go on (a refused "onGameInit"), with why. Empty: as leaveScreen.
        std::function<void(const std::string& reason)> matchFailed;
        // Shows a popup of that type on the layer and returns what raises its "close"; nullptr
        // when there is none (the screen is then left at once). Empty: the game's popups.
        std::function<std::shared_ptr<engine::EventDispatcher>(std::string_view typeId, std::string_view layer)> showPopup;
    };

    enum class State {
        // Built, nothing asked yet.
        Idle,
        // Quick fight: in the master server's queue, waiting for "onGameJoin".
        Queued,
        // Connected to the game server, waiting for "onGameInit".
        Joining,
        // Challenge road: seated; waiting for this player's ready and/or the opponent's data.
        Exchanging,
        // The battle was handed over.
        Started,
        // cancel() or a refused match: nothing will start.
        Cancelled,
    };

    static constexpr std::string_view LOG_CHANNEL = "remote";
    static constexpr std::string_view OPPONENT_LEFT_POPUP = "popup-opponentLeft";
    static constexpr std::string_view NO_CONTEST_POPUP = "popup-noContest";
    static constexpr std::string_view NO_CONTEST = "noContest";
    static constexpr double OPPONENT_EXIT_CHECK_DELAY = 1.0;

    // The configuration is shared with the screen's controller and later the battle host; the
    // root clock carries the opponent-exit check (none: the check is never scheduled, tests).
    static std::shared_ptr<PreparationMatchFinder> create(std::shared_ptr<GameConfig> config, Hooks hooks,
                                                          std::shared_ptr<engine::Juggler> rootClock);
    ~PreparationMatchFinder();
    PreparationMatchFinder(const PreparationMatchFinder&) = delete;
    PreparationMatchFinder& operator=(const PreparationMatchFinder&) = delete;

    void open();
    void playerReady();
    void cancel();
    void clean();

    State state() const noexcept { return _state; }
    bool challengeRoad() const noexcept { return _challengeRoad; }
    // Challenge road: this side's "SendData" went out / the opponent's final data is here.
    bool dataSent() const noexcept { return _dataSent; }
    bool opponentDataReceived() const noexcept { return _opponentData.has_value(); }
    // Made by the hand-over (state Started): what the servers say until the battle host listens,
    // for the battle scene's data under MatchHandOver::SCENE_DATA_KEY. It outlives clean().
    const std::shared_ptr<MatchHandOver>& matchHandOver() const noexcept { return _matchHandOver; }

private:
    struct Token {};

public:
    PreparationMatchFinder(Token, std::shared_ptr<GameConfig> config, Hooks hooks, std::shared_ptr<engine::Juggler> rootClock);

private:
    void listenOnServer(std::string_view type, std::function<void(engine::Event&)> handler);
    // As listenOnServer, for a word of the match (its game server's, or the master's no contest):
    // heard only when it is this match's.
    void listenToMatch(std::string_view type, std::function<void(engine::Event&)> handler);
    void stopListening(std::string_view type);
    void onSearchEnded();
    void onGameJoin(const engine::Value& data);
    void openGameServer(const std::string& host, std::int32_t port, const std::optional<std::string>& ticket);
    void onGameInit(const engine::Value& data);
    // "GameInit" of a match against a server bot ("data1" carries its "botname").
    void onBotInit(const engine::Value& data);
    void onOpponentData(const engine::Value& data);
    void applyOpponentData(const engine::Value& opponent);
    void randomLookOfBot(engine::Value& opponent) const;
    void onOpponentGone();
    void runOpponentExitCheck();
    void onGameEnd(const engine::Value& data);
    // Shows the popup that tells why the match is off; its close leaves the screen (at once
    // when there is no such popup).
    void tellThenLeave(std::string_view popupType);
    void leaveAfterTelling();
    void refuseMatch(const std::string& reason);
    // hooks.leaveScreen, or its default.
    void leaveScreen();
    void handOver();
    std::uint32_t ownUserId() const;

    std::shared_ptr<GameConfig> _config;
    Hooks _hooks;
    std::shared_ptr<engine::Juggler> _rootClock;
    State _state = State::Idle;
    bool _challengeRoad = false;
    bool _opened = false;
    bool _dataSent = false;
    std::optional<engine::Value> _opponentData;
    std::shared_ptr<MatchHandOver> _matchHandOver;
    // The match's game-server connection, from its opening on (none before: no game server's
    // word is this match's while it has no room).
    MatchGameServer _gameServer;
    bool _exitCheckScheduled = false;
    std::vector<std::pair<std::string, engine::ListenerId>> _serverListeners;
    engine::ListenerId _searchEndedListener = 0;
    std::shared_ptr<engine::EventDispatcher> _popup;
    engine::ListenerId _popupListener = 0;
};

}  // namespace vortalis
