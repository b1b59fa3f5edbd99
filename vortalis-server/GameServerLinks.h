#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "Connection.h"
#include "GameRooms.h"
#include "LinkDial.h"

namespace vortalis::server {

// The master's links to game servers in other processes (GameLinkRole is their side): one link
// to each configured game server, made again a second after it breaks. A room goes to the linked
// game server holding the fewest of this master's undecided rooms (the earliest in the list on a
// tie), and its clients are named the address the game server gave on linking. A room that game
// server refuses, or is lost before it answers, is asked of the least loaded other linked one,
// and so on, each game server once; the open fails when every linked one has failed it (a failure
// that may pass when any of them was lost). A link that breaks takes its rooms with it: each ends
// without a result (onMatchLost), its players are playing no more here, and a result can no
// longer come.
//
// A result ("MatchEnded", asked with an id) is answered {taken} by whether this master holds the
// room. From a game server that says "countsResults" on linking, one taken is granted only once
// it says "MatchCounted" {room, counts} (it told the players the winner then): with counts false
// (it had given up on the answer and told them nobody won) the match is lost. The link can break
// after the players heard the winner and before the word came: from a game server that says
// "answersAskCounted", such a result is held, and on the next link asked after ("AskCounted"
// {room, players}, answered {known, counts}); it is granted if they heard the winner and lost if
// they heard nobody won. Without such a word the take stands, since the game server tells its
// players that nobody won only when the take did not reach it in time: the result is granted
// when that game server no longer knows the room (another run of it, other players), does not
// answer asks, or is not linked again within the grace. A take lost on the way to a game server
// that lives on unlinked, and told its players nobody won, is granted all the same: nothing here
// tells it from the word lost on the way back, and the winner granted is the one its replay
// decided. Each such take is told (onResultHeld) before it is answered, so that its master can
// keep it where a restart finds it, and taken again from there (holdAgain) as one whose word the
// link broke before.
//
// A room the master no longer wants (see IGameRooms::closeRoom) is forgotten here at once and its
// game server told to close it; one closed for a player gone on (closeRoomFor) only once its
// game server says it closed it. From a game server that answers no close, such a room is
// released once a later ping's answer has overtaken the close's (onRoomReleased): its players
// are free, but the game server closed it only if its match had not started, so its result is
// still taken until the room's whole bound (the one its game server told on linking, else
// `Options::roomSeconds`) and the grace have passed, when it is forgotten as closed. One its
// game server closed on its own when it says
// so ("RoomClosed" {room}), or, from an older one that never says so, when a close on behalf of
// its host, asked once the room is past its game server's join time (told on linking; one that
// does not say gives the default) and a grace, and again each while, is answered closed (one
// still open there has both players in it and is spared, started or not). Each of those is
// told (onRoomClosed). A room whose close is still unanswered when its link breaks, or that is
// released, is lost with it like any other: its match may have started.
//
// A proven link is pinged ("LinkPing" {ts}, which the game server answers) a few times in every
// `silenceSeconds` of the master's clock; a link that has sent nothing at all for that long (a
// game server that hangs, a connection whose other end is gone without a word, a process that
// took the connection and never challenged) is closed and counts as broken.
class GameServerLinks : public IGameRooms {
public:
    struct Options : LinkWatch {
        // How long past its game server's join time a room may stand without a word of it before
        // it is asked after, and past its whole bound a released room may still bring its
        // result: the link's own delays.
        double graceSeconds = DEFAULT_GRACE_SECONDS;
        // A room's whole bound on a game server that does not tell its own (see GameRole's
        // Options); 0: the game's default.
        double roomSeconds = 0;
    };
    static constexpr double DEFAULT_GRACE_SECONDS = 30;
    struct Address {
        std::string host;
        std::uint16_t port = 0;
    };
    // "host:port,host:port"; nothing, with why not in `error`, for a list that is not one.
    static std::optional<std::vector<Address>> parseAddresses(const std::string& text, std::string& error);

    GameServerLinks(asio::io_context& io, std::vector<Address> servers, std::string secret, Options options);
    GameServerLinks(asio::io_context& io, std::vector<Address> servers, std::string secret)
        : GameServerLinks(io, std::move(servers), std::move(secret), Options{}) {}
    ~GameServerLinks() override;
    GameServerLinks(const GameServerLinks&) = delete;
    GameServerLinks& operator=(const GameServerLinks&) = delete;

    // Dials every game server; call once.
    void start();
    // The links that proved themselves and take rooms.
    std::size_t linkedCount() const;
    // Closes every link silent for longer than the silence and pings the others.
    void checkLinks();

    void openRoom(std::uint32_t host, std::uint32_t guest, OnOpened opened) override;
    void openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened opened) override;
    // "CloseRoom" {room} to the game server holding it, by its own id there; nothing is
    // answered.
    void closeRoom(std::uint64_t roomId) override;
    // "CloseRoom" {room, uid}, answered {closed}: the room is forgotten only once it is.
    void closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) override;
    bool playing(std::uint32_t uid) const override;
    // Asked after on the next link to the game server it names; one no longer listed cannot
    // say, and the take stands.
    std::uint64_t holdAgain(HeldTake take) override;
    bool takesUpHeldResults() const override { return true; }
    asio::io_context& io() override { return _io; }
    bool available() const override { return linkedCount() > 0; }

private:
    class Link;
    struct PendingOpen;

    void open(const char* function, engine::Value args, std::array<std::uint32_t, 2> players, OnOpened opened);
    // The linked game server holding the fewest rooms, other than `besides`; null when none is.
    Link* leastLoaded(const std::vector<const Link*>& besides) const;
    // `asked` could not open the room: the least loaded linked game server not asked yet is
    // asked, else the failure is told.
    void notOpened(PendingOpen pending, Opened failed, const Link* asked);
    double defaultRoomSeconds() const;

    asio::io_context& _io;
    std::string _secret;
    Options _options;
    asio::steady_timer _checkTimer;
    std::vector<std::unique_ptr<Link>> _links;
    // The room ids this master gives out: the game servers' own ids repeat across them.
    std::uint64_t _nextRoom = 1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
