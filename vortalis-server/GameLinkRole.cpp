#include "GameLinkRole.h"

#include <utility>
#include <vector>

#include "Credentials.h"
#include "LinkDial.h"
#include "ServerLog.h"
#include "server/commands/ServerArgs.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

std::string textOf(const Value& value) { return value.isString() ? value.string() : std::string(); }

}  // namespace

Value matchResultValue(const MatchResult& result) {
    Value heroes = Value::array(), auras = Value::array();
    for (int side = 0; side < 2; ++side) {
        heroes.push(result.heroes[side]);
        auras.push(result.auras[side] ? Value(*result.auras[side]) : Value(nullptr));
    }
    return Value::object({{"room", static_cast<double>(result.roomId)},
                          {"players", Value::array({Value(result.players[0]), Value(result.players[1])})},
                          {"winner", static_cast<double>(result.winner)},
                          {"forfeited", static_cast<double>(result.forfeited)},
                          {"reason", result.reason},
                          {"turns", result.turns},
                          {"heroes", heroes},
                          {"auras", auras}});
}

MatchResult matchResultFrom(const Value& value) {
    auto uid = [](const Value& number) { return static_cast<std::uint32_t>(number.isNumber() ? number.number() : 0); };
    MatchResult result;
    result.roomId = static_cast<std::uint64_t>(value.get("room").isNumber() ? value.get("room").number() : 0);
    for (std::size_t side = 0; side < 2; ++side) {
        result.players[side] = uid(value.get("players").at(side));
        const Value hero = value.get("heroes").at(side);
        if (hero.isString()) result.heroes[side] = hero.string();
        const Value aura = value.get("auras").at(side);
        if (aura.isString()) result.auras[side] = aura.string();
    }
    result.winner = uid(value.get("winner"));
    result.forfeited = uid(value.get("forfeited"));
    result.reason = textOf(value.get("reason"));
    result.turns = value.get("turns").toInt32();
    return result;
}

GameLinkRole::GameLinkRole(GameRole& game, std::string secret, std::string ip, std::uint16_t port, Options options)
    : _game(game), _gate(std::move(secret), "a master"), _ip(std::move(ip)), _port(port), _options(options), _checkTimer(game.io()) {
    _game.onMatchEnded = [this](const MatchResult& result, GameRole::Counts counts) { matchEnded(result, std::move(counts)); };
    _game.onRoomClosed = [this](std::uint64_t roomId) { roomClosed(roomId); };
    LinkWatch watch;
    watch.checkSeconds = _options.checkSeconds;
    watchLinks(_checkTimer, watch, _alive, [this] { checkResults(); });
}

GameLinkRole::~GameLinkRole() {
    *_alive = false;
    _checkTimer.cancel();
    _game.onMatchEnded = nullptr;
    _game.onRoomClosed = nullptr;
    // Their players are told by nobody else.
    for (auto& [id, sent] : std::exchange(_sentResults, {}))
        if (!sent.givenUp) sent.counts(false);
}

void GameLinkRole::checkResults() {
    const double now = _game.nowMs();
    std::vector<GameRole::Counts> givenUp;
    for (auto& [id, sent] : _sentResults) {
        if (sent.givenUp || now - sent.sentAtMs < _options.resultWaitSeconds * 1000) continue;
        ServerLog::warning("the master has not answered the result of room " + std::to_string(sent.roomId) + " for " +
                           std::to_string(static_cast<long long>((now - sent.sentAtMs) / 1000)) +
                           " s; its players hear that nobody won, and a late answer is told it does not count");
        sent.givenUp = true;
        told(sent, false);
        givenUp.push_back(sent.counts);
    }
    for (const auto& counts : givenUp) counts(false);
    std::erase_if(_counted, [&](const auto& counted) { return now - counted.second.atMs > _options.keepCountedSeconds * 1000; });
}

void GameLinkRole::told(const SentResult& sent, bool counts) {
    if (sent.awaitsCounted) _counted[sent.roomId] = Counted{sent.players, counts, _game.nowMs()};
}

void GameLinkRole::askCounted(Connection& connection, const ServerMessage& message) {
    const Value room = message.args.get("room");
    const auto found = room.isNumber() ? _counted.find(static_cast<std::uint64_t>(room.number())) : _counted.end();
    // Room ids start again with the process: the players tell a room of an earlier run apart.
    const Value players = message.args.get("players");
    auto seated = [&](std::size_t side) { return players.at(side).isNumber() && players.at(side).number() == found->second.players[side]; };
    const bool known = found != _counted.end() && seated(0) && seated(1);
    connection.reply(message, Value::object({{"known", known}, {"counts", known && found->second.counts}}));
}

void GameLinkRole::onOpened(const std::shared_ptr<Connection>& connection) {
    // Its join time too: a master asks after a room it has heard nothing of only past it; its
    // rooms' whole bound, past which a room it could not close has been decided here; that it
    // tells whether a result taken counts (see resultTaken), and what it told (askCounted).
    Value challenge = Value::object(
        {{"ip", _ip}, {"port", _port}, {"joinSeconds", _game.joinSeconds()}, {"countsResults", true}, {"answersAskCounted", true}});
    if (_game.roomSeconds() > 0) challenge.set("roomSeconds", _game.roomSeconds());
    _gate.opened(*connection, challenge);
}

void GameLinkRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    // Kept only for a link the gate proves; one it does not is closed and forgotten.
    if (message.function == "LinkOpen" && message.args.get("takesResults").toBoolean()) {
        _takesResults.insert(connection->number());
        if (message.args.get("awaitsCounted").toBoolean()) _awaitsCounted.insert(connection->number());
    }
    if (!_gate.admit(connection, message)) return;
    const std::string& f = message.function;
    if (f == "MatchEnded" && message.id) return resultTaken(*connection, message);
    if (f == "OpenRoom" || f == "OpenBotRoom") {
        GameRole::Seats seats;
        if (f == "OpenRoom") {
            const auto host = ServerArgs::userId(message.args.get("host"));
            const auto guest = ServerArgs::userId(message.args.get("guest"));
            if (!host || !guest) return connection->refuse(message, ResultCode::FAILED, "OpenRoom needs both players' ids");
            seats = _game.openRoom(*host, *guest);
        } else {
            const auto player = ServerArgs::userId(message.args.get("player"));
            const Value bot = message.args.get("bot");
            if (!player || !bot.get("heroId").isString()) return connection->refuse(message, ResultCode::FAILED, "OpenBotRoom needs the player and the bot");
            ServerBot opponent{bot.get("heroId").string(), textOf(bot.get("name")), textOf(bot.get("aura")), textOf(bot.get("skin"))};
            seats = _game.openBotRoom(*player, opponent, message.args.get("type").toInt32());
        }
        _roomLinks[seats.roomId] = connection;
        return connection->reply(message, Value::object({{"room", static_cast<double>(seats.roomId)},
                                                         {"tickets", Value::array({Value(seats.tickets[0]), Value(seats.tickets[1])})}}));
    }
    if (f == "CloseRoom") return closeRoom(connection, message);
    if (f == "AskCounted" && message.id) return askCounted(*connection, message);
    connection->refuse(message, ResultCode::FAILED, "a game link has no function \"" + f + "\"");
}

void GameLinkRole::onClosed(const std::shared_ptr<Connection>& connection) {
    _gate.closed(*connection);
    _takesResults.erase(connection->number());
    _awaitsCounted.erase(connection->number());
    // Results that master never answered: it has ended their rooms without them. Those given up
    // on were told so already.
    std::vector<GameRole::Counts> unanswered;
    std::erase_if(_sentResults, [&](auto& sent) {
        if (sent.second.link != connection->number()) return false;
        if (sent.second.givenUp) return true;
        told(sent.second, false);
        unanswered.push_back(std::move(sent.second.counts));
        return true;
    });
    for (const auto& counts : unanswered) counts(false);
    std::vector<std::uint64_t> lost;
    std::erase_if(_roomLinks, [&](const auto& room) {
        auto link = room.second.lock();
        if (link && link != connection) return false;
        lost.push_back(room.first);
        return true;
    });
    // Its master has ended those rooms without a result as it lost the link: one not started
    // closes now (whoever is seated hears "OpponentLeft") rather than being played for nothing;
    // a started match is played out, its result logged and lost.
    for (const std::uint64_t roomId : lost) _game.cancelRoom(roomId);
}

void GameLinkRole::closeRoom(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const Value room = message.args.get("room");
    const auto id = room.isNumber() && room.number() >= 1 ? static_cast<std::uint64_t>(room.number()) : 0;
    // Closed for a player who went on to something else: not once that player is in the room.
    const std::uint32_t movedOn = ServerArgs::userId(message.args.get("uid")).value_or(0);
    const auto found = _roomLinks.find(id);
    bool closed = true;
    // A room closed by its join time meanwhile, or closed twice, is gone already: no refusal,
    // since the master did nothing wrong. Another master's room is not this link's to close.
    if (found == _roomLinks.end() || found->second.lock() != connection) {
        ServerLog::debug(connection->describe() + " closes room " + room.toText() + ", which is not open for its master");
    } else {
        // A match that has started goes on, and its result back on this link.
        closed = _game.cancelRoom(id, movedOn);
        if (closed) _roomLinks.erase(found);
    }
    // A close that asks (one for a player gone on) hears whether the room is gone: until then
    // the master keeps it, since its result may yet come.
    if (message.id) connection->reply(message, Value::object({{"closed", closed}}));
}

void GameLinkRole::matchEnded(const MatchResult& result, GameRole::Counts counts) {
    const auto found = _roomLinks.find(result.roomId);
    auto link = found == _roomLinks.end() ? nullptr : found->second.lock();
    if (found != _roomLinks.end()) _roomLinks.erase(found);
    if (!link || !link->isOpen()) {
        ServerLog::warning("room " + std::to_string(result.roomId) + " ended, but the link of the master that opened it is gone");
        return counts(false);
    }
    const Value args = Value::object({{"result", matchResultValue(result)}, {"r", 0}});
    if (!_takesResults.count(link->number())) {
        // A master that answers no result: it has it as far as anyone here can know.
        link->send("MatchEnded", args);
        return counts(true);
    }
    const std::string id = "result:" + std::to_string(++_nextResult);
    _sentResults.emplace(id, SentResult{link->number(), std::move(counts), result.roomId, result.players, _game.nowMs(),
                                        _awaitsCounted.count(link->number()) > 0, false});
    link->send("MatchEnded", args, id);
}

void GameLinkRole::resultTaken(Connection& connection, const ServerMessage& message) {
    const auto sent = _sentResults.find(*message.id);
    if (sent == _sentResults.end() || sent->second.link != connection.number()) return;
    const SentResult answered = std::move(sent->second);
    _sentResults.erase(sent);
    const bool taken = message.args.get("taken").toBoolean();
    // A master that awaits the word grants what it took only once told; one given up on hears
    // that its players were told nobody won. An older master granted as it answered: it is told
    // nothing it would not read.
    const bool counts = taken && !answered.givenUp;
    if (answered.awaitsCounted && taken) {
        if (answered.givenUp) ServerLog::warning("the master took the result of room " + std::to_string(answered.roomId) + " too late; it does not count");
        told(answered, counts);
        connection.send("MatchCounted", Value::object({{"room", static_cast<double>(answered.roomId)}, {"counts", counts}, {"r", 0}}));
    }
    if (!answered.givenUp) answered.counts(counts);
}

void GameLinkRole::roomClosed(std::uint64_t roomId) {
    const auto found = _roomLinks.find(roomId);
    // A room whose master's link broke was counted lost there already: nothing to tell.
    if (found == _roomLinks.end()) return;
    auto link = found->second.lock();
    _roomLinks.erase(found);
    if (link && link->isOpen()) link->send("RoomClosed", Value::object({{"room", static_cast<double>(roomId)}, {"r", 0}}));
}

}  // namespace vortalis::server
