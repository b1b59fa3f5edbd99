#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "Connection.h"
#include "MatchReplay.h"
#include "ServerBots.h"
#include "engine/core/Value.h"

namespace vortalis::server {

class ReplayService;

// How a match ended, as the server decided it from its replay.
struct MatchResult {
    // The winner of a battle the computer won (a server bot, a practice opponent): never a
    // user's id.
    static constexpr std::uint32_t COMPUTER_SEAT = 0xFFFFFFFFu;
    std::uint64_t roomId = 0;
    std::array<std::uint32_t, 2> players{};
    // The winner's user id, COMPUTER_SEAT for a bot; 0 when nobody won. A bot's seat is 0.
    std::uint32_t winner = 0;
    // The player whose records or result the server refused; 0 when none.
    std::uint32_t forfeited = 0;
    std::string reason;
    std::int32_t turns = 0;
    // Each side's hero and aura, as its game data named them.
    std::array<std::string, 2> heroes;
    std::array<std::optional<std::string>, 2> auras;
};

// The game-server role: rooms of two players. Both join ("GameJoin", with the seat ticket the
// master server handed each of them), receive "GameInit" with
// both players' data, the first mover and "randseed", say they are ready and get "GameStart";
// from then on every "MakeMove", "CastSpell" and "DoEmote" goes to the other player only, and
// the server keeps every "MakeMove" and "CastSpell" record with its arrival time. When both
// have reported "GameEnd" (or one has and the other left), the match is replayed and the
// replay, not the clients, names the winner: a record the replay refuses, or a "GameEnd" that
// disagrees with it, forfeits its sender's match. Each player then hears "GameEnd" with the
// winner. A player who leaves a running match makes the other hear "OpponentLeft".
class GameRole : public IConnectionHandler {
public:
    // A level's turn time when it names none, as the game plays it.
    static constexpr double DEFAULT_TURN_SECONDS = 60;
    // How long a room waits for both players unless told otherwise; a master assumes it of a
    // game server that does not say its own.
    static constexpr double DEFAULT_JOIN_SECONDS = 60;
    struct Bounds {
        double idleSeconds = 0;
        double roomSeconds = 0;
    };
    // The bounds honest players never reach on levels whose longest turn is this long: a turn
    // lasts at most its time, the grace a late peer gets and the board's settling; a player
    // sends a record at least once in every two turns (its own turn's end); and a match the
    // replay can decide has at most the replay's number of turns, after the room's join time.
    static Bounds boundsOfTurn(double longestTurnSeconds, double joinSeconds = DEFAULT_JOIN_SECONDS);
    // The same for the longest turn of the levels in the game's descriptions; nothing, with why
    // not in `error`, when they are no list.
    static std::optional<Bounds> boundsOfLevels(const std::string& descriptionsJson, std::string& error,
                                                double joinSeconds = DEFAULT_JOIN_SECONDS);

    struct Options {
        // A room whose players have not both joined by then is closed.
        double joinSeconds = DEFAULT_JOIN_SECONDS;
        // After the first "GameEnd", how long the other player has to send its own.
        double endSeconds = 10;
        // A running room in which a player has sent no record this long, and a room open this
        // long at all (from the master's opening), are decided as if the player heard from least
        // recently had left: it forfeits. 0: no bound. A bot room knows only the second: its
        // player's device plays the bot itself and sends nothing until its "GameEnd".
        // By default the bounds of the game's default turn time (see boundsOfLevels).
        double idleSeconds = boundsOfTurn(DEFAULT_TURN_SECONDS).idleSeconds;
        double roomSeconds = boundsOfTurn(DEFAULT_TURN_SECONDS).roomSeconds;
        // How often the bounds are looked at (on the role's own timer).
        double boundCheckSeconds = 1;
        // The longest record text kept and relayed.
        std::size_t maxRecordText = 16 * 1024;
        // Milliseconds on a steady clock, for the arrival times of the records (the replay
        // hands a record over no earlier into its turn than it came); tests step their own.
        std::function<double()> clockMs;
        // The match's "randseed"; by default drawn from the system's entropy.
        std::function<std::int32_t()> randseed;
    };

    GameRole(asio::io_context& io, ReplayService& replays, Options options);
    GameRole(asio::io_context& io, ReplayService& replays) : GameRole(io, replays, Options{}) {}
    ~GameRole() override;

    // A room as opened: its id and each seat's one-time ticket (host first). The game-server
    // connection is not the one the master signed in, so a seat goes only to the "GameJoin"
    // that brings its ticket: a user id alone is known to every opponent.
    struct Seats {
        std::uint64_t roomId = 0;
        std::array<std::string, 2> tickets;
    };

    // The master server's part: a room for these two players (the first is the host, who moves
    // first), before they join. Its tickets are valid once each, until the room's join time ends.
    Seats openRoom(std::uint32_t host, std::uint32_t guest);
    // A room of one player and a server bot (its second ticket is empty). The player's client
    // plays the bot with its own computer from the seeded battle, so the handshake's "GameInit"
    // names the bot: "data2" is the bot's game data with its "botname" ("data1", the player's,
    // carries it too), "uid2" the bot's hero type id, and "turn" who moves first as the seed
    // says (both the client and the replay take it from there). The match ends with the
    // player's "GameEnd", whose "battleData" holds the battle's log: a win counts only when the
    // server's replay of the log, with the bot's moves made by the same computer, wins it.
    Seats openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType);
    // The master's part: a room it opened that is not to be played after all (a player it was
    // for has gone on to something else) closes at once, without a result. A player already
    // seated hears "OpponentLeft", as when the join time runs out. One already gone (closed by
    // its join time, decided, or cancelled before) is nothing to close. False only for a room
    // whose match has started: it is played to its end. Cancelled because the player
    // `movedOn` went on to something else, false too once that player has taken its seat.
    bool cancelRoom(std::uint64_t roomId, std::uint32_t movedOn = 0);
    std::size_t roomCount() const { return _rooms.size(); }
    double joinSeconds() const { return _options.joinSeconds; }
    // A room's whole bound, 0 when there is none.
    double roomSeconds() const { return _options.roomSeconds; }
    // Now on the role's clock, in milliseconds.
    double nowMs() const { return _options.clockMs(); }
    bool holdsRoom(std::uint64_t roomId) const { return _rooms.count(roomId) > 0; }
    // The player holds a seat of an open room that it has neither left nor ended.
    bool playing(std::uint32_t uid) const;

    // Decides every room past one of its bounds (see Options). The role's timer calls it;
    // tests call it after stepping their clock.
    void checkBounds();

    // Every decided match, once. Its players hear the winner only once `counts` is called with
    // true (whoever keeps the result has it); with false the result counts nowhere (the master it
    // was for is gone, and has ended the room as nobody's), and they hear "GameEnd" with
    // "noContest" instead. Without a taker they hear the winner at once.
    using Counts = std::function<void(bool counts)>;
    std::function<void(const MatchResult&, Counts counts)> onMatchEnded;
    // Every room that closed unplayed on its own, once: its join time ran out before both
    // players joined, or a player left it before its match started. Not a room cancelRoom
    // closed: the master that asked knows.
    std::function<void(std::uint64_t roomId)> onRoomClosed;

    // The master server's check of the game data a player joins with (its "aura" and
    // "potions" must be the account's): empty when it may play with them, else why not. The
    // game data is refused, and nothing of it relayed, when the check says no; without a check
    // every game data is taken.
    std::function<std::string(std::uint32_t uid, const engine::Value& data)> checkChoices;

    asio::io_context& io() { return _io; }

    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    // A record of a running match, relayed and kept as it came; anything it would refuse is left
    // to onMessage.
    bool onRecord(const std::shared_ptr<Connection>& connection, const engine::net::RecordMessage& record) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

private:
    struct Room;

    Room* roomOf(const std::shared_ptr<Connection>& connection, int& side);
    // False, with the refusal sent, when the master's check refuses the game data.
    bool choicesAllowed(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message,
                        std::uint32_t uid, const std::string& data);
    void join(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void sendData(Room& room, int side, const engine::net::ServerMessage& message);
    void ready(Room& room, int side, const engine::net::ServerMessage& message);
    void relay(Room& room, int side, const engine::net::ServerMessage& message, const char* key, bool keep);
    // Whether the side may send records now.
    static bool running(const Room& room, int side);
    // Keeps (when `keep`) and passes on a record the checks let through, given as its JSON string.
    void passOn(Room& room, int side, std::string_view function, std::string_view key, std::string_view quoted, bool keep);
    void gameEnd(Room& room, int side, const engine::net::ServerMessage& message);
    void leave(Room& room, int side);
    void settle(std::uint64_t roomId);
    void decide(std::uint64_t roomId, const ReplayVerdict& verdict);
    void sendInit(Room& room);
    // A bot room's end: the player's log checked against the room, then replayed.
    void settleBot(Room& room);
    void decideBot(std::uint64_t roomId, const ReplayVerdict& verdict, bool replayed);
    // The decided match to whoever takes it, and its players' "GameEnd" `word` once it counts.
    void announce(const Room& room, const MatchResult& result, const engine::Value& word);
    void closeRoom(std::uint64_t roomId);
    // closeRoom for a room that was not played and that nobody asked to close, and the word of it.
    void closeOnItsOwn(std::uint64_t roomId);
    // A room that never started: whoever has joined it hears "OpponentLeft", and it closes.
    void closeUnplayed(std::uint64_t roomId, const std::string& why);
    void scheduleBoundCheck();

    // A seat of a room that closed unplayed before its player took it (its opponent went on,
    // left, or never came): the player that comes for it within the join time is told that its
    // opponent left, as a seated one was, since a refused join alone leaves its device waiting.
    struct ClosedSeat {
        std::uint32_t uid = 0;
        std::string ticket;
        double expiresAt = 0;
    };
    // True when the join brings the ticket of such a seat, which is used then.
    bool takeClosedSeat(const std::shared_ptr<Connection>& connection, std::uint32_t uid, const engine::Value& ticket);

    asio::io_context& _io;
    ReplayService& _replays;
    Options _options;
    std::map<std::uint64_t, std::unique_ptr<Room>> _rooms;
    std::vector<ClosedSeat> _closedSeats;
    std::uint64_t _nextRoom = 1;
    asio::steady_timer _boundTimer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
