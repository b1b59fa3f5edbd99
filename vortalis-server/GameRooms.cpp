#include "GameRooms.h"

namespace vortalis::server {

LocalGameRooms::LocalGameRooms(GameRole& game, std::string ip, std::uint16_t port)
    : _game(game), _ip(std::move(ip)), _port(port) {
    // The role's results and checks go through whoever holds these rooms, read at each call.
    // A result in this very process is the master's as it is handed over.
    _game.onMatchEnded = [this](const MatchResult& result, const GameRole::Counts& counts) {
        counts(true);
        if (onMatchEnded) onMatchEnded(result);
    };
    _game.onRoomClosed = [this](std::uint64_t roomId) {
        if (onRoomClosed) onRoomClosed(roomId);
    };
    _game.checkChoices = [this](std::uint32_t uid, const engine::Value& data) {
        return checkChoices ? checkChoices(uid, data) : std::string();
    };
}

LocalGameRooms::~LocalGameRooms() {
    _game.onMatchEnded = nullptr;
    _game.onRoomClosed = nullptr;
    _game.checkChoices = nullptr;
}

void LocalGameRooms::closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) {
    // One gone already was told as it went.
    const bool open = _game.holdsRoom(roomId);
    if (_game.cancelRoom(roomId, movedOn) && open && onRoomClosed) onRoomClosed(roomId);
}

IGameRooms::Opened LocalGameRooms::opened(const GameRole::Seats& seats) const {
    Opened room;
    room.ok = true;
    room.roomId = seats.roomId;
    room.tickets = seats.tickets;
    room.ip = _ip;
    room.port = _port;
    return room;
}

void LocalGameRooms::openRoom(std::uint32_t host, std::uint32_t guest, OnOpened done) { done(opened(_game.openRoom(host, guest))); }

void LocalGameRooms::openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened done) {
    done(opened(_game.openBotRoom(player, bot, battleType)));
}

}  // namespace vortalis::server
