#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Connection.h"
#include "engine/core/Value.h"

namespace vortalis::server {

class IStorage;

// The master server's direct challenges between two signed-in players, at most one open
// challenge per challenger:
//
//   "WaitingAdd" {type, uid: the other player, mode}  the other player hears "WaitingAddI"
//                                                     {uid, username, type, mode} of the sender
//   "GameAccept" {uid: the challenger}                a game room for both; each hears "GameJoin"
//                                                     with its own seat ticket, or, when no room
//                                                     could be opened, "MatchTimeout" {queued: 0}
//   "WaitingRefuse" {uid: the challenger}             the challenger hears "WaitingRefuseI"
//   "WaitingRemove"                                   the challenged player hears "CancelChallengeI"
//   a player signing off                              its partner hears "OpponentDisconnect"
//
// Whom a challenge comes from is always the connection's own account, never a field of the
// call; an answer counts only from the player the open challenge names, and the battle type and
// mode are the challenger's. A challenge is refused with USER_UNAVAILABLE (12) when its target is
// the sender, not signed in here, ignores the sender, or is in a battle, and when the sender is
// in a battle; the same challenger naming the same player again sooner than `repeatSeconds`
// after the last time is refused with CHALLENGE_TOO_FAST (33).
class Challenges {
public:
    struct Peers {
        // The signed-in master connection of an account, or null.
        std::function<std::shared_ptr<Connection>(std::uint32_t uid)> connectionOf;
        // The account holds a seat of a running game room.
        std::function<bool(std::uint32_t uid)> inBattle;
        // The room for both, and each one's "GameJoin"; the host moves first.
        std::function<void(std::uint32_t host, std::uint32_t guest, std::int32_t type, std::int32_t mode)> openMatch;
        // Out of the quick-fight queue.
        std::function<void(std::uint32_t uid)> leaveQueue;
    };
    struct Options {
        double repeatSeconds = 3;
        // Milliseconds on a steady clock; tests step their own.
        std::function<double()> clockMs;
    };

    Challenges(IStorage& storage, Peers peers, Options options);

    // "WaitingAdd" naming a player.
    void challenge(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void accept(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void refuse(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    // "WaitingRemove": the player's own open challenge is withdrawn.
    void withdraw(std::uint32_t uid);
    // The account's master connection closed: every challenge it is part of ends.
    void signedOff(std::uint32_t uid);

    std::size_t open() const { return _open.size(); }
    // The account has a challenge of its own open, not yet answered.
    bool sent(std::uint32_t uid) const { return _open.count(uid) != 0; }

private:
    struct Open {
        std::uint32_t target = 0;
        std::int32_t type = 0;
        std::int32_t mode = 0;
    };

    void tell(std::uint32_t uid, const char* function, const engine::Value& args);

    IStorage& _storage;
    Peers _peers;
    Options _options;
    // challenger -> its open challenge
    std::map<std::uint32_t, Open> _open;
    // (challenger, target) -> when the challenger last named that player
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> _lastAsked;
};

}  // namespace vortalis::server
