/*
 * Lets one account challenge another to a battle and carries the challenge to its end: accepted,
 * refused, withdrawn, replaced or dropped at sign-off. The state is _open, keyed by the
 * challenger, so an account has at most one challenge of its own open but may be the target of
 * several. _lastAsked keeps the time of the last challenge for a pair and outlives the challenge
 * itself. Players, queues and matches are reached through Peers, and the other side learns of
 * changes by pushes.
 */
#include "Challenges.h"

#include <chrono>

#include "ServerLog.h"
#include "Storage.h"
#include "server/commands/ServerArgs.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

Challenges::Challenges(IStorage& storage, Peers peers, Options options)
    : _storage(storage), _peers(std::move(peers)), _options(std::move(options)) {
    // A clock given in the options is kept. The default is the steady clock in milliseconds, which
    // does not jump when the system time is set.
    if (!_options.clockMs) {
        _options.clockMs = [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
}

void Challenges::tell(std::uint32_t uid, const char* function, const Value& args) {
    // An account that is not connected misses the push; nothing is kept for later.
    if (auto connection = _peers.connectionOf(uid); connection && connection->isOpen()) connection->send(function, args);
}

void Challenges::challenge(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t sender = connection->userId;
    // 0 stands for a missing or unusable id and is turned away before it can serve as a key.
    const std::uint32_t target = ServerArgs::userId(message.args.get("uid")).value_or(0);
    const std::string who = "account " + std::to_string(sender);
    if (target == 0) {
        connection->refuse(message, ResultCode::FAILED, "WaitingAdd names no user id");
        return;
    }
    // Every reason gives the client the same code; the difference is told in the log alone.
    auto unavailable = [&](const std::string& why) {
        ServerLog::info(who + " cannot challenge account " + std::to_string(target) + ": " + why);
        connection->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
    };
    if (target == sender) return unavailable("it is the sender");
    if (_peers.inBattle(sender)) return unavailable("the sender is in a battle");
    auto other = _peers.connectionOf(target);
    if (!other || !other->isOpen()) return unavailable("not signed in");
    // The sender cannot tell an ignore from an absence.
    for (const std::uint32_t ignored : _storage.ignoresOf(target))
        if (ignored == sender) return unavailable("it ignores the sender");
    if (_peers.inBattle(target)) return unavailable("in a battle");
    const double now = _options.clockMs();
    const auto last = _lastAsked.find({sender, target});
    // The limit is in seconds, the clock in milliseconds: with a limit of 5, a repeat after 4000
    // ms is refused and one after 5000 ms passes. The key is ordered, so the target may challenge
    // back at once.
    if (last != _lastAsked.end() && now - last->second < _options.repeatSeconds * 1000) {
        connection->reply(message, Value::object(), ResultCode::CHALLENGE_TOO_FAST);
        return;
    }
    // Set only when the challenge goes through, so refused attempts do not lengthen the wait.
    _lastAsked[{sender, target}] = now;
    // A new challenge takes the place of the sender's open one.
    withdraw(sender);
    _peers.leaveQueue(sender);
    const auto account = _storage.accountByUid(sender);
    const Open open{target, message.args.get("type").toInt32(), message.args.get("mode").toInt32()};
    // Must come after withdraw, which would otherwise remove this new entry and cancel it at the
    // new target.
    _open[sender] = open;
    connection->reply(message);
    other->send("WaitingAddI", Value::object({{"uid", sender},
                                              {"username", account ? account->login : std::string()},
                                              {"type", open.type},
                                              {"mode", open.mode},
                                              {"r", 0}}));
    ServerLog::info(who + " challenges account " + std::to_string(target));
}

void Challenges::accept(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t challenger = ServerArgs::userId(message.args.get("uid")).value_or(0);
    const auto found = _open.find(challenger);
    // The target must be the account that accepts; otherwise anyone could take up a challenge
    // meant for another.
    if (challenger == 0 || found == _open.end() || found->second.target != connection->userId) {
        connection->refuse(message, ResultCode::FAILED, "GameAccept of no challenge to this account");
        return;
    }
    // Copied because erase ends the iterator's life, while type and mode are still needed for the
    // match.
    const Open open = found->second;
    // Removed before the availability check, so a challenge is used up by its first acceptance
    // even if no match comes of it.
    _open.erase(found);
    auto other = _peers.connectionOf(challenger);
    if (!other || !other->isOpen() || _peers.inBattle(challenger) || _peers.inBattle(connection->userId)) {
        connection->reply(message, Value::object(), ResultCode::USER_UNAVAILABLE);
        return;
    }
    // Both leave the queue before the match opens, so that neither is still waiting there for
    // another opponent.
    _peers.leaveQueue(challenger);
    _peers.leaveQueue(connection->userId);
    connection->reply(message);
    // The challenger moves first, with the battle it asked for.
    _peers.openMatch(challenger, connection->userId, open.type, open.mode);
    ServerLog::info("account " + std::to_string(connection->userId) + " accepted the challenge of account " +
                    std::to_string(challenger));
}

void Challenges::refuse(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t challenger = ServerArgs::userId(message.args.get("uid")).value_or(0);
    const auto found = _open.find(challenger);
    // The reply goes out in every case, since a refusal may cross with a withdrawal that has
    // already removed the challenge.
    connection->reply(message);
    // Refusing what was never asked, or asked of someone else, changes nothing.
    if (found == _open.end() || found->second.target != connection->userId) return;
    _open.erase(found);
    tell(challenger, "WaitingRefuseI", Value::object({{"uid", connection->userId}, {"r", 0}}));
}

// Does nothing without an open challenge, so challenge can call it without asking first.
void Challenges::withdraw(std::uint32_t uid) {
    const auto found = _open.find(uid);
    if (found == _open.end()) return;
    const std::uint32_t target = found->second.target;
    _open.erase(found);
    tell(target, "CancelChallengeI", Value::object({{"uid", uid}, {"r", 0}}));
}

// Clears both sides of the account: the challenge it made and those made to it. If 7 signs off
// while 7 challenges 9 and 8 challenges 7, then 9 and 8 are both told and neither entry stays.
// _lastAsked is left alone, so signing in again does not get round the repeat limit.
void Challenges::signedOff(std::uint32_t uid) {
    if (const auto own = _open.find(uid); own != _open.end()) {
        const std::uint32_t target = own->second.target;
        _open.erase(own);
        tell(target, "OpponentDisconnect", Value::object({{"uid", uid}, {"r", 0}}));
    }
    // The map is keyed by challenger, so those aimed at this account take a full pass. The
    // challenger's id is read before erase, which returns the next entry to go on from.
    for (auto it = _open.begin(); it != _open.end();) {
        if (it->second.target != uid) {
            ++it;
            continue;
        }
        const std::uint32_t challenger = it->first;
        it = _open.erase(it);
        tell(challenger, "OpponentDisconnect", Value::object({{"uid", uid}, {"r", 0}}));
    }
}

}  // namespace vortalis::server
