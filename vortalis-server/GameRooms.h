#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <asio.hpp>

#include "GameRole.h"
#include "ServerBots.h"

namespace vortalis::server {

// Where the master puts the rooms of the matches it makes: the game role of its own process,
// or game-server processes it is linked to. Opening may finish later than the call (a room on
// another process), but `opened` is always called once, on the loop, unless the rooms are
// destroyed first.
class IGameRooms {
public:
    struct Opened {
        // False when no game server could take the room; `failure` says why.
        bool ok = false;
        std::string failure;
        // The failure may pass: no game server was there to take the room, or the one asked
        // was lost before it answered. `onAvailable` tells when one can take rooms again.
        bool retryable = false;
        // Unique among the rooms this master opened in its run: the results name it.
        std::uint64_t roomId = 0;
        std::array<std::string, 2> tickets;
        // The game server the players are to join.
        std::string ip;
        std::uint16_t port = 0;
    };
    using OnOpened = std::function<void(const Opened&)>;

    virtual ~IGameRooms() = default;
    virtual void openRoom(std::uint32_t host, std::uint32_t guest, OnOpened opened) = 0;
    // A room of one player and a server bot (its second ticket is empty).
    virtual void openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened opened) = 0;
    // A room opened here that is not to be played after all closes now, unplayed and without a
    // result, and its players hold its seats no more. A room already gone, or one whose match
    // has started, is left as it is.
    virtual void closeRoom(std::uint64_t roomId) = 0;
    // A player told of the room has gone on to something else: the room closes as closeRoom
    // closes it, its seated player hearing "OpponentLeft", unless its match has started or that
    // player has taken its seat by then (it is in the room: whatever it does elsewhere, the room
    // is its to leave). Only the game server knows which, so the room counts as open here until
    // it has said.
    virtual void closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) = 0;
    // The player holds a seat of a room that is not decided yet.
    virtual bool playing(std::uint32_t uid) const = 0;
    virtual asio::io_context& io() = 0;
    // Whether a room opened now has a game server to go to.
    virtual bool available() const { return true; }

    // A result taken that waits for its game server's word whether it counts (see
    // GameServerLinks): the game server's address as listed, its own id of the room, and the
    // result named by this master's room id.
    struct HeldTake {
        std::string gameServer;
        std::uint64_t remoteRoom = 0;
        MatchResult result;
    };
    // A result taken before this process and held since (see onResultHeld) is taken again: it
    // is decided as one whose word the link broke before, and then told as any other, named
    // by the room id given back (one of this run). 0: these rooms ask no game server of it, and
    // it stays held.
    virtual std::uint64_t holdAgain(HeldTake take) {
        static_cast<void>(take);
        return 0;
    }
    // Whether holdAgain takes results up at all. A master whose rooms do not leaves the results
    // held under other names to one whose rooms do: taken over, they would be held for good.
    virtual bool takesUpHeldResults() const { return false; }
    // A game server has become able to take rooms (none was, or one more is).
    std::function<void()> onAvailable;

    // Every decided match of the rooms opened here, once, named by the room id `opened` gave.
    std::function<void(const MatchResult&)> onMatchEnded;
    // A room whose game server was lost before it decided the match, once: nobody won or
    // forfeited it (`winner` and `forfeited` 0), `reason` says what was lost, and no result for
    // it can come any more.
    std::function<void(const MatchResult&)> onMatchLost;
    // A room that closed unplayed, without a result, once: by its game server's own bounds (its
    // join time ran out, a player left before its match started), or by closeRoomFor. No result
    // can come for it any more. Not told of a room closeRoom closed, which is forgotten at once.
    std::function<void(std::uint64_t roomId)> onRoomClosed;
    // A room closed for a player gone on whose game server does not say whether it closed it
    // (an older one, which closes it unless its match has started): its players hold its seats
    // no more, but its result is still taken if it comes. Told once; onRoomClosed follows when
    // no result can come any more.
    std::function<void(std::uint64_t roomId)> onRoomReleased;
    // Told before a take that awaits its game server's word is answered, so that the take,
    // which acknowledges the result, can be kept where a restart finds it; told again once the
    // match is decided, after onMatchEnded or onMatchLost, when nothing of it is held any more.
    std::function<void(const HeldTake&)> onResultHeld;
    std::function<void(const HeldTake&)> onResultSettled;
    // The check of what a player joins a room with, for rooms in this very process (rooms on
    // another process make their own from the shared database).
    std::function<std::string(std::uint32_t uid, const engine::Value& data)> checkChoices;
};

// No rooms at all: a master whose matches are all made, and their rooms opened, by another.
class NoGameRooms : public IGameRooms {
public:
    explicit NoGameRooms(asio::io_context& io) : _io(io) {}
    void openRoom(std::uint32_t, std::uint32_t, OnOpened opened) override { refuse(std::move(opened)); }
    void openBotRoom(std::uint32_t, const ServerBot&, std::int32_t, OnOpened opened) override { refuse(std::move(opened)); }
    void closeRoom(std::uint64_t) override {}
    void closeRoomFor(std::uint64_t, std::uint32_t) override {}
    bool playing(std::uint32_t) const override { return false; }
    asio::io_context& io() override { return _io; }
    bool available() const override { return false; }

private:
    void refuse(OnOpened opened) {
        Opened none;
        none.failure = "this master opens no rooms: its matches are made by another";
        asio::post(_io, [opened = std::move(opened), none] { opened(none); });
    }
    asio::io_context& _io;
};

// The game role of the master's own process, at the address the clients reach it on.
class LocalGameRooms : public IGameRooms {
public:
    LocalGameRooms(GameRole& game, std::string ip, std::uint16_t port);
    ~LocalGameRooms() override;

    void openRoom(std::uint32_t host, std::uint32_t guest, OnOpened opened) override;
    void openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened opened) override;
    void closeRoom(std::uint64_t roomId) override { _game.cancelRoom(roomId); }
    void closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) override;
    bool playing(std::uint32_t uid) const override { return _game.playing(uid); }
    asio::io_context& io() override { return _game.io(); }

private:
    Opened opened(const GameRole::Seats& seats) const;

    GameRole& _game;
    std::string _ip;
    std::uint16_t _port;
};

}  // namespace vortalis::server
