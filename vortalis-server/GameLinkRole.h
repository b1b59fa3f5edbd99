#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Connection.h"
#include "GameRole.h"
#include "LinkGate.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// A decided match as it travels from a game server to the master that opened its room.
engine::Value matchResultValue(const MatchResult& result);
MatchResult matchResultFrom(const engine::Value& value);

// The game server's side of its links to masters in other processes (GameServerLinks is the
// master's). A link is trusted only once it proves it knows the shared secret: on opening the
// game server pushes "LinkChallenge" {challenge, ip, port, joinSeconds, roomSeconds} (a fresh
// random challenge, the address clients reach this game server on, its rooms' join time and their
// whole bound, this one left out when there is none); the master
// answers "LinkOpen" {proof}, the
// HMAC of the challenge under the secret. A wrong proof, or any call before the proof, closes the
// link. Then "OpenRoom" {host, guest} and "OpenBotRoom" {player, type, bot {heroId, name, aura,
// skin}} open a room in the game role and reply {room, tickets}; the room's decided match goes
// back as "MatchEnded" {result} on the link that opened it; a master that said "takesResults" in
// its "LinkOpen" is asked it with an id and answers {taken}, and only then do the room's players
// hear the winner (see GameRole::onMatchEnded): a result still on its way when the link breaks
// is one that master never had, and has ended the room without. The challenge also says
// "countsResults": a master that answers it with "awaitsCounted" grants a result it took only
// once told "MatchCounted" {room, counts}. Such a master's answer is awaited only
// `resultWaitSeconds` (a master that hangs with its link open would hold the players past their
// device's own wait for the verdict): then they hear that nobody won, and a {taken} that comes
// later is told "MatchCounted" {counts: false}, so that nothing is granted of a match its players
// were told was nobody's. A taken result in time is told "MatchCounted" {counts: true} as its
// players hear the winner. A master that takes results but awaits no word (an older one) grants
// as it answers; it is awaited as long, and then its players hear that nobody won all the same
// (it may still grant a late answer: it reads no word that would stop it, and holding the
// players on a hung master has no end). The word can be lost with the link after the
// players heard it: a master that loses its link holding a result it took asks, on its next
// link, "AskCounted" {room, players}, answered {known, counts} (what the players of that room
// were told, kept `keepCountedSeconds`; known false for a room this game server does not hold
// the word of, or other players), as the challenge's "answersAskCounted" promises.
// "CloseRoom" {room}, unanswered,
// closes a room that link opened and its master no longer wants, unless its match has started;
// asked with an id and a "uid", for a player gone on, it is answered {closed}. A room that closes
// unplayed on its own (its join time ran out, a player left before the match started) is told
// to the link that opened it as "RoomClosed" {room}. "LinkPing" is answered at once: the
// master counts a link that stays silent as lost. A link that closes takes the rooms it opened
// that have not started with it; a result whose link is gone, or still unanswered then, is logged
// and lost, and its players hear that nobody won: its master is gone with it (or ended the room
// without a result when the link broke).
class GameLinkRole : public IConnectionHandler {
public:
    struct Options {
        // Below the 60 s a device waits for its verdict, with the room's wait for the second
        // "GameEnd" and the replay before it.
        double resultWaitSeconds = 20;
        // How often the waits are looked at, on a timer of the game role's loop, and against
        // its clock; 0: never (tests call checkResults after stepping that clock).
        double checkSeconds = 1;
        // How long the word told of a result is kept for a master that asks after it (see
        // askCounted): well past its redial and its grace.
        double keepCountedSeconds = 600;
    };
    // Takes the game role's results. `secret` must not be empty.
    GameLinkRole(GameRole& game, std::string secret, std::string ip, std::uint16_t port, Options options);
    GameLinkRole(GameRole& game, std::string secret, std::string ip, std::uint16_t port)
        : GameLinkRole(game, std::move(secret), std::move(ip), port, Options{}) {}
    ~GameLinkRole() override;
    GameLinkRole(const GameLinkRole&) = delete;
    GameLinkRole& operator=(const GameLinkRole&) = delete;

    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

    // Gives up on every result a master has left unanswered for the result wait: its players
    // hear that nobody won.
    void checkResults();

private:
    void closeRoom(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void matchEnded(const MatchResult& result, GameRole::Counts counts);
    // The master's answer to a result it was sent.
    void resultTaken(Connection& connection, const engine::net::ServerMessage& message);
    void roomClosed(std::uint64_t roomId);
    struct SentResult;
    // The word its players hear of a result sent, kept for a master that awaits it.
    void told(const SentResult& sent, bool counts);
    // "AskCounted" {room, players}: what the players of a result this game server gave a word of
    // were told.
    void askCounted(Connection& connection, const engine::net::ServerMessage& message);

    GameRole& _game;
    LinkGate _gate;
    std::string _ip;
    std::uint16_t _port;
    // room -> the link of the master that opened it
    std::map<std::uint64_t, std::weak_ptr<Connection>> _roomLinks;
    // The links whose masters answer the results they are sent, and those of them that grant
    // only once told the result counts.
    std::set<std::uint64_t> _takesResults;
    std::set<std::uint64_t> _awaitsCounted;
    Options _options;
    asio::steady_timer _checkTimer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    struct SentResult {
        std::uint64_t link = 0;
        GameRole::Counts counts;
        std::uint64_t roomId = 0;
        std::array<std::uint32_t, 2> players{};
        // On the game role's clock.
        double sentAtMs = 0;
        bool awaitsCounted = false;
        // Its players heard that nobody won: a later {taken} is told it does not count.
        bool givenUp = false;
    };
    // request id -> a result sent and not answered yet
    std::map<std::string, SentResult> _sentResults;
    std::uint64_t _nextResult = 0;
    struct Counted {
        std::array<std::uint32_t, 2> players{};
        bool counts = false;
        double atMs = 0;
    };
    // room -> the word its players heard, for a master that awaits it
    std::map<std::uint64_t, Counted> _counted;
};

}  // namespace vortalis::server
