#include "GameRole.h"

#include <algorithm>
#include <random>
#include <utility>

#include "BattleContent.h"
#include "Credentials.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "RunnerOptions.h"
#include "manager/TrialReplayLog.h"
#include "minigames/BattleManager.h"
#include "server/commands/ServerArgs.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

std::chrono::steady_clock::duration secondsOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// What a side plays with, from its game data: the hero, aura and potions its replay is built
// with (and, from the host, the level).
void takeChoices(MatchLog& log, int side, const std::string& data) {
    const Value parsed = engine::Json::parse(data).value;
    log.heroes[side] = parsed.get("player").isString() ? parsed.get("player").string() : std::string();
    const runner::BattleContent::Choices choices = runner::BattleContent::choicesOf(parsed);
    log.auras[side] = choices.aura;
    log.potions[side] = choices.potions;
    if (side == 0 && parsed.get("levelTypeId").isString()) log.level = parsed.get("levelTypeId").string();
}

// A room's result as its replay left it, before the room's own rules decide who won.
MatchResult resultOf(std::uint64_t roomId, const std::array<std::uint32_t, 2>& players, const MatchLog& log,
                     const ReplayVerdict& verdict) {
    MatchResult result;
    result.roomId = roomId;
    result.players = players;
    result.turns = verdict.turns;
    result.reason = verdict.reason;
    result.heroes = log.heroes;
    result.auras = log.auras;
    return result;
}

// The records a side sends, and under which key: "DoEmote" is passed on but not kept.
struct RelayedFunction {
    const char* function;
    const char* key;
    bool keep;
};
constexpr RelayedFunction RELAYED[] = {{"MakeMove", "move", true}, {"CastSpell", "spell", true}, {"DoEmote", "emote", false}};

// What a turn may take beyond its time and the peer's grace: the board settling after its
// last move or cast.
constexpr double SETTLE_SECONDS = 10;

}  // namespace

GameRole::Bounds GameRole::boundsOfTurn(double longestTurnSeconds, double joinSeconds) {
    const double turn = longestTurnSeconds + BattleManager::PEER_TURN_GRACE + SETTLE_SECONDS;
    // A quiet player's next record (the end of its own turn) may come after the other's whole
    // turn and its own; one more turn is the margin for the link.
    return Bounds{3 * turn, joinSeconds + runner::RunnerOptions{}.maxTurns * turn};
}

std::optional<GameRole::Bounds> GameRole::boundsOfLevels(const std::string& descriptionsJson, std::string& error,
                                                         double joinSeconds) {
    const Value descriptions = engine::Json::parse(descriptionsJson).value;
    if (!descriptions.isArray()) {
        error = "the descriptions are no list";
        return std::nullopt;
    }
    double longest = 0;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const Value level = descriptions.at(i).get("behavior_list").get("Level");
        if (!level.isObject()) continue;
        const Value limit = level.get("timeLimit");
        longest = std::max(longest, limit.isNumber() && limit.toNumber() > 0 ? limit.toNumber() : DEFAULT_TURN_SECONDS);
    }
    return boundsOfTurn(longest > 0 ? longest : DEFAULT_TURN_SECONDS, joinSeconds);
}

struct GameRole::Room {
    explicit Room(asio::io_context& io) : timer(io) {}
    std::uint64_t id = 0;
    std::array<std::uint32_t, 2> players{};
    // Emptied when used: a ticket seats one connection once.
    std::array<std::string, 2> tickets;
    double ticketsExpireAt = 0;
    std::array<std::weak_ptr<Connection>, 2> connections;
    std::array<bool, 2> joined{};
    std::array<bool, 2> ready{};
    std::array<bool, 2> left{};
    std::array<std::optional<std::uint32_t>, 2> claimed;
    std::array<std::string, 2> data;
    // A side's final choices ("SendData") came, perhaps before the other side had joined.
    std::array<bool, 2> dataSent{};
    bool started = false;
    bool settling = false;
    std::int32_t randseed = 0;
    MatchLog log;
    // Each side's records as their JSON strings, as they came: read into the log's records only
    // when the match is replayed (their arrivals go to the log at once).
    std::array<std::vector<std::string>, 2> quotedRecords;
    double startedAt = 0;
    double openedAt = 0;
    // When each side's last record (or handshake message) came.
    std::array<double, 2> heardAt{};
    asio::steady_timer timer;
    // A room of one player and a server bot (side 1, seat 0), of this battle type; the
    // "battleData" of the player's "GameEnd".
    std::optional<ServerBot> bot;
    std::int32_t battleType = 0;
    Value battleData;
};

GameRole::GameRole(asio::io_context& io, ReplayService& replays, Options options)
    : _io(io), _replays(replays), _options(std::move(options)), _boundTimer(io) {
    if (!_options.clockMs) {
        _options.clockMs = [] {
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!_options.randseed) {
        // Both devices build the board from randseed * 100 as a 32-bit integer.
        _options.randseed = [] {
            std::random_device entropy;
            return static_cast<std::int32_t>(1 + entropy() % 21'000'000u);
        };
    }
    scheduleBoundCheck();
}

GameRole::~GameRole() { *_alive = false; }

void GameRole::scheduleBoundCheck() {
    if (_options.boundCheckSeconds <= 0 || (_options.idleSeconds <= 0 && _options.roomSeconds <= 0)) return;
    _boundTimer.expires_after(secondsOf(_options.boundCheckSeconds));
    _boundTimer.async_wait([this, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        if (error || alive.expired()) return;
        checkBounds();
        scheduleBoundCheck();
    });
}

void GameRole::checkBounds() {
    const double now = _options.clockMs();
    std::vector<std::uint64_t> ids;
    for (const auto& [id, room] : _rooms) ids.push_back(id);
    for (const std::uint64_t id : ids) {
        auto found = _rooms.find(id);
        if (found == _rooms.end()) continue;
        Room& room = *found->second;
        // Until both have joined, the join time is the room's bound.
        if (room.settling || !(room.joined[0] && room.joined[1])) continue;
        int quiet = -1;
        for (int side = 0; side < 2; ++side) {
            if ((room.bot && side == 1) || room.left[side] || room.claimed[side]) continue;
            if (quiet < 0 || room.heardAt[side] < room.heardAt[quiet]) quiet = side;
        }
        if (quiet < 0) continue;
        const double quietSeconds = (now - room.heardAt[quiet]) / 1000;
        const double openSeconds = (now - room.openedAt) / 1000;
        const bool idle = !room.bot && _options.idleSeconds > 0 && quietSeconds >= _options.idleSeconds;
        const bool tooLong = _options.roomSeconds > 0 && openSeconds >= _options.roomSeconds;
        if (!idle && !tooLong) continue;
        ServerLog::warning("room " + std::to_string(id) + ": user " + std::to_string(room.players[quiet]) + " counts as gone: " +
                           (tooLong ? "the room has been open " + std::to_string(static_cast<long long>(openSeconds)) + " s"
                                    : "no record from it for " + std::to_string(static_cast<long long>(quietSeconds)) + " s"));
        leave(room, quiet);
        found = _rooms.find(id);
        if (found == _rooms.end() || found->second->settling) continue;
        // The other player heard "OpponentLeft" and has the end time for its "GameEnd"; a room
        // past its whole bound waits for nobody.
        if (tooLong) {
            settle(id);
            continue;
        }
        found->second->timer.expires_after(secondsOf(_options.endSeconds));
        found->second->timer.async_wait([this, id, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
            if (!error && !alive.expired()) settle(id);
        });
    }
}

GameRole::Seats GameRole::openRoom(std::uint32_t host, std::uint32_t guest) {
    auto room = std::make_unique<Room>(_io);
    room->id = _nextRoom++;
    room->players = {host, guest};
    room->tickets = {newSeatTicket(), newSeatTicket()};
    room->openedAt = _options.clockMs();
    room->ticketsExpireAt = room->openedAt + _options.joinSeconds * 1000;
    const Seats seats{room->id, room->tickets};
    const std::uint64_t id = room->id;
    room->timer.expires_after(secondsOf(_options.joinSeconds));
    room->timer.async_wait([this, id, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        if (error || alive.expired()) return;
        auto found = _rooms.find(id);
        if (found == _rooms.end() || (found->second->joined[0] && found->second->joined[1])) return;
        closeUnplayed(id, "its players did not both join");
        if (onRoomClosed) onRoomClosed(id);
    });
    _rooms.emplace(id, std::move(room));
    return seats;
}

GameRole::Seats GameRole::openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType) {
    Seats seats = openRoom(player, 0);
    Room& room = *_rooms.at(seats.roomId);
    room.bot = bot;
    room.battleType = battleType;
    room.tickets[1].clear();
    seats.tickets[1].clear();
    room.joined[1] = true;
    room.data[1] = engine::Json::stringify(Value::object({{"login", bot.name},
                                                          {"botname", bot.name},
                                                          {"player", bot.heroId},
                                                          {"aura", bot.aura.empty() ? Value(nullptr) : Value(bot.aura)},
                                                          {"skin", bot.skin.empty() ? Value(nullptr) : Value(bot.skin)},
                                                          {"potions", Value::array()}}));
    return seats;
}

bool GameRole::cancelRoom(std::uint64_t roomId, std::uint32_t movedOn) {
    const auto found = _rooms.find(roomId);
    if (found == _rooms.end()) {
        // Closed by its join time meanwhile, or asked twice: what was asked is done.
        ServerLog::debug("room " + std::to_string(roomId) + " is gone already; nothing to cancel");
        return true;
    }
    if (found->second->started) {
        // A player asking for its next duel before this one's result reached the master is
        // ordinary; the master closing a started room it did not ask for on a player's behalf is not.
        const std::string line = "room " + std::to_string(roomId) + " is not cancelled: its match has started";
        if (movedOn != 0) ServerLog::info(line);
        else ServerLog::warning(line);
        return false;
    }
    Room& room = *found->second;
    for (int side = 0; side < 2; ++side)
        if (movedOn != 0 && room.players[side] == movedOn && room.joined[side]) {
            // What it did on the master came before, or beside, its joining: the room is its own.
            ServerLog::info("room " + std::to_string(roomId) + " is not cancelled: user " + std::to_string(movedOn) + " has joined it");
            return false;
        }
    // The one that went on has nothing to be told of it.
    for (int side = 0; side < 2; ++side)
        if (movedOn != 0 && room.players[side] == movedOn) room.tickets[side].clear();
    closeUnplayed(roomId, movedOn != 0 ? "user " + std::to_string(movedOn) + " went on to something else before joining"
                                       : std::string("the master cancelled it"));
    return true;
}

void GameRole::closeUnplayed(std::uint64_t roomId, const std::string& why) {
    ServerLog::info("room " + std::to_string(roomId) + " closed unplayed: " + why);
    // A bot's seat has no connection; a player's is empty until it joins.
    for (const auto& weak : _rooms.at(roomId)->connections)
        if (auto connection = weak.lock()) connection->send("OpponentLeft", Value::object({{"r", 0}}));
    closeRoom(roomId);
}

bool GameRole::playing(std::uint32_t uid) const {
    for (const auto& [id, room] : _rooms)
        for (int side = 0; side < 2; ++side)
            if (room->players[side] == uid && !room->left[side] && !room->claimed[side]) return true;
    return false;
}

GameRole::Room* GameRole::roomOf(const std::shared_ptr<Connection>& connection, int& side) {
    auto found = _rooms.find(connection->roomId);
    if (found == _rooms.end()) return nullptr;
    Room& room = *found->second;
    side = connection->roomSide;
    // The seat's own connection, told apart by ownership: every record comes through here, and
    // locking the seat's weak reference would touch its count each time.
    const std::weak_ptr<Connection>& seated = room.connections[side];
    if (seated.owner_before(connection) || connection.owner_before(seated)) return nullptr;
    return &room;
}

void GameRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string& f = message.function;
    if (f == "GameJoin") {
        join(connection, message);
        return;
    }
    static const char* const GAME_FUNCTIONS[] = {"SendData", "GameReadyToStart", "MakeMove", "CastSpell", "DoEmote", "GameEnd"};
    bool known = false;
    for (const char* name : GAME_FUNCTIONS) known = known || f == name;
    if (!known) {
        connection->refuse(message, ResultCode::FAILED, "the game server has no function \"" + f + "\"");
        return;
    }
    int side = 0;
    Room* room = roomOf(connection, side);
    if (!room) {
        connection->refuse(message, ResultCode::FAILED, "not in a room");
        return;
    }
    if (f == "SendData") sendData(*room, side, message);
    else if (f == "GameReadyToStart") ready(*room, side, message);
    else if (f == "GameEnd") gameEnd(*room, side, message);
    else
        for (const RelayedFunction& relayed : RELAYED)
            if (f == relayed.function) relay(*room, side, message, relayed.key, relayed.keep);
}

void GameRole::join(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const auto uid = ServerArgs::userId(message.args.get("uid"));
    const Value data = message.args.get("data");
    if (!uid || !data.isString() || data.string().size() > _options.maxRecordText) {
        connection->refuse(message, ResultCode::FAILED, "GameJoin needs a user id and the game data as text");
        return;
    }
    if (connection->roomId != 0) {
        connection->refuse(message, ResultCode::FAILED, "already joined");
        return;
    }
    // A player can be named by more than one room (a room closes only when its join time ends):
    // the ticket picks the seat.
    const Value ticket = message.args.get("ticket");
    bool named = false;
    for (auto& [id, room] : _rooms) {
        for (int side = 0; side < 2; ++side) {
            if (room->players[side] != *uid) continue;
            named = true;
            if (room->joined[side] || room->started || !ticket.isString() ||
                !sameSecret(ticket.string(), room->tickets[side]) || _options.clockMs() > room->ticketsExpireAt)
                continue;
            // Refused game data leaves the ticket unused: the player may join again with its own items.
            if (!choicesAllowed(connection, message, *uid, data.string())) return;
            room->tickets[side].clear();
            room->joined[side] = true;
            room->connections[side] = connection;
            room->data[side] = data.string();
            room->heardAt[side] = _options.clockMs();
            connection->userId = *uid;
            connection->roomId = id;
            connection->roomSide = side;
            connection->reply(message);
            if (!(room->joined[0] && room->joined[1])) return;
            sendInit(*room);
            return;
        }
    }
    if (takeClosedSeat(connection, *uid, ticket)) {
        connection->refuse(message, ResultCode::USER_NOTFOUND, "the room of this seat closed before it was taken");
        connection->send("OpponentLeft", Value::object({{"r", 0}}));
        return;
    }
    if (named) {
        ServerLog::warning(connection->describe() + " claimed a seat of user " + std::to_string(*uid) +
                           (ticket.isNullish() ? " without a ticket" : " with a wrong, used or expired ticket"));
        connection->refuse(message, ResultCode::USER_NOTFOUND, "no seat for user " + std::to_string(*uid) + " with this ticket");
        return;
    }
    connection->refuse(message, ResultCode::USER_NOTFOUND, "no match waits for user " + std::to_string(*uid));
}

void GameRole::sendInit(Room& room) {
    room.randseed = _options.randseed();
    room.log.seed = room.randseed * 100;
    for (int s = 0; s < 2; ++s) takeChoices(room.log, s, room.data[s]);
    if (room.bot) {
        // The player's device builds the battle against its own computer at once: the room
        // runs from here, and no "GameReadyToStart" is waited for.
        const Value own = engine::Json::parse(room.data[0]).value;
        std::string first = room.data[0];
        if (own.isObject()) {
            own.set("botname", room.bot->name);
            first = engine::Json::stringify(own);
        }
        // The host moves first; the client and the replay both take it from the seed.
        const bool playerFirst = TrialReplayLog::userMovesFirst(room.log.seed);
        const Value init = Value::object({{"data1", first},
                                          {"data2", room.data[1]},
                                          {"turn", playerFirst ? Value(room.bot->heroId) : Value(room.players[0])},
                                          {"uid1", room.players[0]},
                                          {"uid2", room.bot->heroId},
                                          {"randseed", room.randseed}});
        room.started = true;
        room.startedAt = _options.clockMs();
        if (auto player = room.connections[0].lock()) player->send("GameInit", init);
        ServerLog::info("room " + std::to_string(room.id) + ": user " + std::to_string(room.players[0]) + " plays the bot " +
                        room.bot->heroId + " (" + room.bot->name + ")");
        return;
    }
    // The host is the player whose id is not "turn".
    const Value init = Value::object({{"data1", room.data[0]},
                                      {"data2", room.data[1]},
                                      {"turn", room.players[1]},
                                      {"uid1", room.players[0]},
                                      {"uid2", room.players[1]},
                                      {"randseed", room.randseed}});
    for (const auto& weak : room.connections)
        if (auto player = weak.lock()) player->send("GameInit", init);
    // Final choices sent before this join had nobody to go to; they follow the init.
    for (int s = 0; s < 2; ++s) {
        auto other = room.connections[1 - s].lock();
        if (room.dataSent[s] && other)
            other->send("SendData", Value::object({{"uid", room.players[s]}, {"data", room.data[s]}}));
    }
}

bool GameRole::choicesAllowed(const std::shared_ptr<Connection>& connection, const ServerMessage& message,
                              std::uint32_t uid, const std::string& data) {
    if (!checkChoices) return true;
    const std::string refusal = checkChoices(uid, engine::Json::parse(data).value);
    if (refusal.empty()) return true;
    ServerLog::warning(connection->describe() + " user " + std::to_string(uid) + " " + message.function + " refused: " + refusal);
    connection->refuse(message, ResultCode::FAILED, message.function + " refused: " + refusal);
    return false;
}

void GameRole::sendData(Room& room, int side, const ServerMessage& message) {
    const Value data = message.args.get("data");
    if (!data.isString() || data.string().size() > _options.maxRecordText || room.started) {
        room.connections[side].lock()->refuse(message, ResultCode::FAILED, "SendData needs the game data as text, before the start");
        return;
    }
    if (!choicesAllowed(room.connections[side].lock(), message, room.players[side], data.string())) return;
    room.data[side] = data.string();
    room.dataSent[side] = true;
    room.heardAt[side] = _options.clockMs();
    takeChoices(room.log, side, room.data[side]);
    room.connections[side].lock()->reply(message);
    if (auto other = room.connections[1 - side].lock())
        other->send("SendData", Value::object({{"uid", room.players[side]}, {"data", data.string()}}));
}

void GameRole::ready(Room& room, int side, const ServerMessage& message) {
    auto self = room.connections[side].lock();
    if (!(room.joined[0] && room.joined[1])) {
        self->refuse(message, ResultCode::FAILED, "the other player has not joined");
        return;
    }
    self->reply(message);
    room.ready[side] = true;
    room.heardAt[side] = _options.clockMs();
    if (room.bot || room.started || !(room.ready[0] && room.ready[1])) return;
    room.started = true;
    room.startedAt = _options.clockMs();
    for (const auto& weak : room.connections)
        if (auto player = weak.lock()) player->send("GameStart", Value::object({{"r", 0}}));
}

bool GameRole::running(const Room& room, int side) {
    return room.started && !room.settling && !room.claimed[side] && !room.left[side];
}

void GameRole::relay(Room& room, int side, const ServerMessage& message, const char* key, bool keep) {
    if (!running(room, side)) {
        room.connections[side].lock()->refuse(message, ResultCode::FAILED, "no running match to send " + message.function + " to");
        return;
    }
    const Value* text = message.args.find(key);
    if (!text || !text->isString() || text->string().size() > _options.maxRecordText) {
        room.connections[side].lock()->refuse(message, ResultCode::FAILED,
                                              message.function + " needs its record as text under \"" + key + "\"");
        return;
    }
    std::string quoted;
    engine::Json::appendQuoted(quoted, text->string());
    passOn(room, side, message.function, key, quoted, keep);
}

bool GameRole::onRecord(const std::shared_ptr<Connection>& connection, const engine::net::RecordMessage& record) {
    const auto relayed = std::find_if(std::begin(RELAYED), std::end(RELAYED),
                                      [&](const RelayedFunction& r) { return record.function == r.function; });
    if (relayed == std::end(RELAYED) || record.key != relayed->key || record.textSize > _options.maxRecordText) return false;
    int side = 0;
    Room* room = roomOf(connection, side);
    if (!room || !running(*room, side)) return false;
    passOn(*room, side, relayed->function, relayed->key, record.quoted, relayed->keep);
    return true;
}

void GameRole::passOn(Room& room, int side, std::string_view function, std::string_view key, std::string_view quoted, bool keep) {
    if (keep) {
        // Kept as it came; read into the match's log when the match is replayed, once, rather
        // than on the relay's way.
        const double now = _options.clockMs();
        room.heardAt[side] = now;
        room.quotedRecords[side].emplace_back(quoted);
        room.log.arrivals[side].push_back(now - room.startedAt);
    }
    // Passed on as its JSON string: the other player reads the same bytes whichever way the
    // record came in.
    if (auto other = room.connections[1 - side].lock()) other->sendQuotedRecord(function, key, quoted);
}

void GameRole::gameEnd(Room& room, int side, const ServerMessage& message) {
    auto self = room.connections[side].lock();
    if (!room.started || room.claimed[side] || room.left[side]) {
        self->refuse(message, ResultCode::FAILED, "no running match to end");
        return;
    }
    const auto winner = ServerArgs::userId(message.args.get("winner"));
    room.claimed[side] = winner.value_or(0);
    if (room.bot) room.battleData = message.args.get("battleData");
    self->reply(message);
    if (room.bot || room.claimed[1 - side] || room.left[1 - side]) {
        settle(room.id);
        return;
    }
    room.timer.expires_after(secondsOf(_options.endSeconds));
    room.timer.async_wait([this, id = room.id, alive = std::weak_ptr<bool>(_alive)](const asio::error_code& error) {
        if (!error && !alive.expired()) settle(id);
    });
}

void GameRole::onClosed(const std::shared_ptr<Connection>& connection) {
    int side = 0;
    if (Room* room = roomOf(connection, side)) leave(*room, side);
}

void GameRole::leave(Room& room, int side) {
    // Once: a player the bounds counted as gone may close its connection later.
    if (room.left[side]) return;
    room.left[side] = true;
    if (auto other = room.connections[1 - side].lock(); other && !room.claimed[side] && !room.settling)
        other->send("OpponentLeft", Value::object({{"r", 0}}));
    if (!room.started) {
        closeOnItsOwn(room.id);
        return;
    }
    if (room.bot || room.left[1 - side] || room.claimed[1 - side]) settle(room.id);
}

void GameRole::settle(std::uint64_t roomId) {
    auto found = _rooms.find(roomId);
    if (found == _rooms.end() || found->second->settling) return;
    Room& room = *found->second;
    room.settling = true;
    room.timer.cancel();
    if (room.bot) return settleBot(room);
    for (int side = 0; side < 2; ++side)
        for (const std::string& quoted : std::exchange(room.quotedRecords[side], {})) {
            const Value record = engine::Json::parse(quoted).value;
            room.log.records[side].push_back(record.isString() ? record.string() : std::string());
        }
    _replays.replay(room.log, [this, roomId, alive = std::weak_ptr<bool>(_alive)](const ReplayVerdict& verdict) {
        if (!alive.expired()) decide(roomId, verdict);
    });
}

void GameRole::decide(std::uint64_t roomId, const ReplayVerdict& verdict) {
    auto found = _rooms.find(roomId);
    if (found == _rooms.end()) return;
    Room& room = *found->second;
    MatchResult result = resultOf(roomId, room.players, room.log, verdict);
    auto forfeit = [&](int side, const std::string& why) {
        result.forfeited = room.players[side];
        result.winner = room.players[1 - side];
        result.reason = why;
        ServerLog::warning("room " + std::to_string(roomId) + ": user " + std::to_string(room.players[side]) +
                           " forfeits: " + why);
    };
    if (verdict.offender >= 0) {
        forfeit(verdict.offender, "the replay refused its records: " + verdict.reason);
    } else if (verdict.decided) {
        result.winner = room.players[verdict.winner];
        for (int side = 0; side < 2; ++side)
            if (room.claimed[side] && *room.claimed[side] != result.winner && !result.forfeited)
                forfeit(side, "its GameEnd names user " + std::to_string(*room.claimed[side]) +
                                  " but the replay names user " + std::to_string(room.players[verdict.winner]));
    } else {
        for (int side = 0; side < 2; ++side)
            if (room.left[side] && !room.claimed[side] && !result.forfeited) forfeit(side, "it left a running match");
        if (!result.forfeited) ServerLog::warning("room " + std::to_string(roomId) + " undecided: " + verdict.reason);
    }
    ServerLog::info("room " + std::to_string(roomId) + " ended: winner " + std::to_string(result.winner));
    announce(room, result, Value::object({{"winner", result.winner}, {"r", 0}}));
    closeRoom(roomId);
}

void GameRole::settleBot(Room& room) {
    const std::uint64_t roomId = room.id;
    // Decided from the loop, as a replay's verdict is: a room settles also while its connection
    // is being closed (a listener stopping), when whoever hears the result may be going too.
    auto decideLater = [this, roomId](const ReplayVerdict& verdict) {
        asio::post(_io, [this, roomId, verdict, alive = std::weak_ptr<bool>(_alive)] {
            if (!alive.expired()) decideBot(roomId, verdict, false);
        });
    };
    auto refuse = [&](const std::string& why) {
        ReplayVerdict verdict;
        verdict.decided = true;
        verdict.offender = 0;
        verdict.winner = 1;
        verdict.reason = why;
        decideLater(verdict);
    };
    // Left without a word: nothing to replay.
    if (!room.claimed[0]) return decideLater(ReplayVerdict{});
    std::string why;
    auto log = trialLogOf(room.battleData.isObject() ? room.battleData : Value::object(), why);
    if (!log) return refuse(why);
    // The battle must be the one this room set up: its seed, the bot with its aura, the
    // player's hero, and only an aura and potions the account holds.
    if (log->seed != room.log.seed) return refuse("the log's seed " + std::to_string(log->seed) + " is not the room's");
    if (log->opponent != room.bot->heroId || log->opponentAura != room.bot->aura)
        return refuse("the log's opponent " + log->opponent + " with " + (log->opponentAura.empty() ? "no aura" : log->opponentAura) +
                      " is not the room's bot " + room.bot->heroId);
    if (!room.log.heroes[0].empty() && log->hero != room.log.heroes[0])
        return refuse("the log's hero " + log->hero + " is not the one the player joined with");
    if (checkChoices) {
        Value potions = Value::array();
        for (const auto& potion : log->potions) potions.push(potion);
        const std::string unheld =
            checkChoices(room.players[0], Value::object({{"aura", log->aura ? Value(*log->aura) : Value(nullptr)}, {"potions", potions}}));
        if (!unheld.empty()) return refuse(unheld);
    }
    log->serverBot = true;
    log->battleType = room.battleType;
    _replays.run([log = std::move(*log)](const runner::BattleContent& content) { return replayTrial(content, log); },
                 [this, roomId, alive = std::weak_ptr<bool>(_alive)](const ReplayVerdict& verdict) {
                     if (!alive.expired()) decideBot(roomId, verdict, true);
                 });
}

void GameRole::decideBot(std::uint64_t roomId, const ReplayVerdict& verdict, bool replayed) {
    auto found = _rooms.find(roomId);
    if (found == _rooms.end()) return;
    Room& room = *found->second;
    const std::uint32_t uid = room.players[0];
    MatchResult result = resultOf(roomId, room.players, room.log, verdict);
    result.winner = MatchResult::COMPUTER_SEAT;
    auto forfeit = [&](const std::string& why) {
        result.forfeited = uid;
        result.reason = why;
        ServerLog::warning("room " + std::to_string(roomId) + ": user " + std::to_string(uid) + " forfeits against the bot: " + why);
    };
    const bool claimsWin = room.claimed[0] && *room.claimed[0] == uid;
    if (!room.claimed[0]) {
        forfeit("it left a running match");
    } else if (verdict.offender >= 0) {
        forfeit((replayed ? "the replay refused its records: " : "its log is refused: ") + verdict.reason);
    } else if (verdict.decided && verdict.winner == 0) {
        // A player may give a won battle up; only a win it claims is granted.
        if (claimsWin) result.winner = uid;
    } else if (claimsWin) {
        forfeit(verdict.decided ? "its GameEnd names user " + std::to_string(uid) + " but the replay names the bot"
                                : "its GameEnd names user " + std::to_string(uid) + " but the replay did not decide it: " +
                                      verdict.reason);
    }
    ServerLog::info("room " + std::to_string(roomId) + " ended: " +
                    (result.winner == uid ? "user " + std::to_string(uid) : std::string("the bot")) + " won");
    announce(room, result, Value::object({{"winner", result.winner == uid ? uid : 0u}, {"r", 0}}));
    closeRoom(roomId);
}

void GameRole::announce(const Room& room, const MatchResult& result, const Value& word) {
    // A winner its players heard while the master that keeps results never had it would stand
    // against that master's word that nobody won, and earn nothing: they hear what counts.
    Counts tell = [connections = room.connections, word, roomId = result.roomId](bool counts) {
        if (!counts) ServerLog::warning("room " + std::to_string(roomId) + "'s result counts nowhere: its players hear that nobody won");
        const Value heard = counts ? word : Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}});
        for (const auto& weak : connections)
            if (auto player = weak.lock()) player->send("GameEnd", heard);
    };
    if (!onMatchEnded) return tell(true);
    onMatchEnded(result, std::move(tell));
}

void GameRole::closeRoom(std::uint64_t roomId) {
    auto found = _rooms.find(roomId);
    if (found == _rooms.end()) return;
    const Room& room = *found->second;
    // Those that lapse make way first: the list holds only seats still within their join time.
    const double now = _options.clockMs();
    std::erase_if(_closedSeats, [now](const ClosedSeat& seat) { return now > seat.expiresAt; });
    for (int side = 0; side < 2; ++side)
        if (!room.joined[side] && !room.tickets[side].empty())
            _closedSeats.push_back(ClosedSeat{room.players[side], room.tickets[side], room.ticketsExpireAt});
    for (const auto& weak : room.connections)
        if (auto player = weak.lock()) player->roomId = 0;
    found->second->timer.cancel();
    _rooms.erase(found);
}

bool GameRole::takeClosedSeat(const std::shared_ptr<Connection>& connection, std::uint32_t uid, const Value& ticket) {
    if (!ticket.isString()) return false;
    const double now = _options.clockMs();
    const auto seat = std::find_if(_closedSeats.begin(), _closedSeats.end(), [&](const ClosedSeat& closed) {
        return closed.uid == uid && now <= closed.expiresAt && sameSecret(ticket.string(), closed.ticket);
    });
    if (seat == _closedSeats.end()) return false;
    _closedSeats.erase(seat);
    ServerLog::info(connection->describe() + " user " + std::to_string(uid) + " came to a seat whose room closed unplayed; told its opponent left");
    return true;
}

void GameRole::closeOnItsOwn(std::uint64_t roomId) {
    closeRoom(roomId);
    if (onRoomClosed) onRoomClosed(roomId);
}

}  // namespace vortalis::server
