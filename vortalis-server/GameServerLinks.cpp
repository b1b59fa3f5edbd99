#include "GameServerLinks.h"

#include <algorithm>

#include "Credentials.h"
#include "GameLinkRole.h"
#include "LinkDial.h"
#include "ServerLog.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

constexpr double RETRY_SECONDS = 1;

}  // namespace

struct GameServerLinks::PendingOpen {
    // What was asked, to ask another game server the same when this one cannot open it.
    const char* function = nullptr;
    Value args;
    std::array<std::uint32_t, 2> players{};
    OnOpened opened;
    // The game servers that could not open it, and how, once another has been asked.
    std::vector<const Link*> failedOn;
    std::string failures;
    bool retryable = false;
};

class GameServerLinks::Link : public IConnectionHandler {
public:
    Link(GameServerLinks& owner, Address address, std::uint64_t number)
        : _owner(owner), _address(std::move(address)), _number(number), _retry(owner._io) {}
    ~Link() override {
        _closing = true;
        _retry.cancel();
        if (_connection) _connection->close("the master stops");
    }

    struct Room {
        std::uint64_t remoteId = 0;
        std::array<std::uint32_t, 2> players{};
        // Asked to close for a player gone on, not answered yet: a ping's answer that overtakes
        // the close counts it closed.
        bool closing = false;
        // When, on the master's clock, it is next asked after (see askAfterRooms).
        double askAtMs = 0;
        double openedAtMs = 0;
    };

    std::string name() const { return "game server " + key(); }
    // How the results held of it are named where they outlive this process.
    std::string key() const { return _address.host + ":" + std::to_string(_address.port); }
    bool linked() const { return _connection && _connection->isOpen() && _linked; }
    std::size_t load() const { return _rooms.size() + _pending.size(); }
    bool playing(std::uint32_t uid) const {
        for (const auto& [id, room] : _rooms)
            if (room.players[0] == uid || room.players[1] == uid) return true;
        return false;
    }

    // Sends the game server the close of a room of this master's there; false when it holds none
    // by that id (decided, lost with the link, or closed before).
    bool closeRoom(std::uint64_t roomId) {
        const auto found = _rooms.find(roomId);
        if (found == _rooms.end()) return false;
        // Forgotten at once: its players hold no seat from now, whenever the game server reads
        // the close, and no result of it is taken.
        const std::uint64_t remoteId = found->second.remoteId;
        _rooms.erase(found);
        if (_connection && _connection->isOpen())
            _connection->send("CloseRoom", Value::object({{"room", static_cast<double>(remoteId)}, {"r", 0}}));
        return true;
    }

    // Asks the game server to close a room of this master's there for a player gone on; the room
    // stays until it answers, since its match may have started. False when it holds none by that id.
    bool closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) {
        const auto found = _rooms.find(roomId);
        if (found == _rooms.end()) return false;
        if (!_connection || !_connection->isOpen()) return true;
        found->second.closing = true;
        const std::string id = "close:" + std::to_string(++_nextRequest);
        _closes.emplace(id, Close{roomId, _pingsSent});
        _connection->send("CloseRoom", Value::object({{"room", static_cast<double>(found->second.remoteId)}, {"uid", movedOn}, {"r", 0}}), id);
        return true;
    }

    void dial() {
        dialLink(_owner._io, _address.host, _address.port, _owner._alive,
                 [this](std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure) {
                     if (_closing) return;
                     if (!socket) return retry(failure);
                     connected(socket);
                 });
    }

    void send(PendingOpen pending) {
        const std::string id = "link:" + std::to_string(++_nextRequest);
        const char* function = pending.function;
        const Value args = pending.args;
        _pending.emplace(id, std::move(pending));
        _connection->send(function, args, id);
    }

    void check(double now, double silenceMs) {
        // Its own reference: a close forgets the link's connection.
        if (auto connection = _connection; connection && _silence.check(*connection, now, silenceMs, _linked, name())) ++_pingsSent;
        askAfterRooms(now);
        for (auto doubted = _doubted.begin(); doubted != _doubted.end();) {
            if (now < doubted->second.untilMs) {
                ++doubted;
                continue;
            }
            MatchResult result = std::move(doubted->second.counting.result);
            const std::uint64_t remoteId = doubted->first;
            doubted = _doubted.erase(doubted);
            unheard(remoteId, std::move(result), "was not linked again in time to say what the players heard");
        }
        for (auto room = _released.begin(); room != _released.end();) {
            if (now < room->second.openedAtMs + releasedForMs()) {
                ++room;
                continue;
            }
            const std::uint64_t roomId = room->first;
            room = _released.erase(room);
            ServerLog::debug(name() + " never sent a result of room " + std::to_string(roomId) + "; it closed unplayed");
            forgotten(roomId);
        }
    }

    // A game server older than ours never says "RoomClosed": a room it closed unplayed (its join
    // time ran out, a player left before the start) stayed here until the link broke, its players
    // held as seated. Past its join time a room still open there has both players in it, so a
    // close on behalf of its host, who has joined it, spares any room still open (started or
    // not) and is answered "closed" only for one that is gone. Asked again each while, since a
    // room both joined may still close unplayed. A game server that answers no close at all
    // closes rooms not started on it, and is not asked at all (its answer to a first close of no
    // room tells), nor again once an asked close goes unanswered: such a close proves nothing.
    void askAfterRooms(double now) {
        if (!linked() || _answersCloses != true) return;
        for (auto& [roomId, room] : _rooms) {
            if (now < room.askAtMs || room.closing) continue;
            room.askAtMs = now + askAfterMs();
            const std::string id = "close:" + std::to_string(++_nextRequest);
            _closes.emplace(id, Close{roomId, _pingsSent, true});
            _connection->send("CloseRoom", Value::object({{"room", static_cast<double>(room.remoteId)}, {"uid", room.players[0]}, {"r", 0}}),
                              id);
        }
    }

    void onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) override {
        if (connection != _connection) return;
        // Any word counts: a busy link carries results, not only pongs.
        _silence.heard(_owner._options.clockMs());
        const std::string& f = message.function;
        if (f == "LinkPing" && message.id == "link:ping") pingAnswered();
        if (f == "LinkChallenge") {
            // The address its clients are to join it at comes with the challenge.
            _ip = message.args.get("ip").toText();
            _port = static_cast<std::uint16_t>(message.args.get("port").toInt32());
            // And its rooms' join time; one older than that says none and gives the default.
            const Value join = message.args.get("joinSeconds");
            _joinSeconds = join.isNumber() && join.number() > 0 ? join.number() : GameRole::DEFAULT_JOIN_SECONDS;
            _countsResults = message.args.get("countsResults").toBoolean();
            _answersAskCounted = message.args.get("answersAskCounted").toBoolean();
            // And its rooms' whole bound, by which a released room is decided there.
            const Value length = message.args.get("roomSeconds");
            _roomSeconds = length.isNumber() && length.number() > 0 ? length.number() : _owner.defaultRoomSeconds();
        }
        // Its results are answered: the game server tells its players a winner only once this
        // master has it. One that tells whether a result taken counts is awaited (see matchCounted).
        Value open = Value::object({{"takesResults", true}});
        if (_countsResults) open.set("awaitsCounted", true);
        if (answerLinkCalls(*connection, message, _owner._secret, open)) return;
        if (f == "LinkOpen") {
            if (message.args.get("r").toInt32() != 0) return connection->close("the game server refused the link");
            _linked = true;
            ServerLog::info(name() + " linked; its clients join at " + _ip + ":" + std::to_string(_port));
            // Whether it answers closes at all, by a close of no room: rooms are asked after only
            // on a game server that does (see askAfterRooms).
            _probePingsBefore = _pingsSent;
            connection->send("CloseRoom", Value::object({{"room", 0}, {"uid", 0}, {"r", 0}}), std::string(PROBE));
            askCounted();
            if (_owner.onAvailable) _owner.onAvailable();
            return;
        }
        if (f == "OpenRoom" || f == "OpenBotRoom") return opened(message);
        if (f == "MatchEnded") return matchEnded(message);
        if (f == "MatchCounted") return matchCounted(message.args);
        if (f == "AskCounted") return countedAnswered(message);
        if (f == "CloseRoom" && message.id == PROBE) return void(_answersCloses = true);
        if (f == "CloseRoom") return closeAnswered(message);
        if (f == "RoomClosed") return roomClosed(message.args.get("room"));
        ServerLog::warning(name() + " sent " + f + ", which a master does not take");
    }

    void onClosed(const std::shared_ptr<Connection>& connection) override {
        if (connection != _connection) return;
        _connection.reset();
        _linked = false;
        auto lost = std::move(_rooms);
        _rooms.clear();
        lost.merge(_released);
        _released.clear();
        // A result taken whose word never came: its game server may have told its players the
        // winner, or that nobody won. One that keeps what it told is asked on the next link
        // (see askCounted); of any other, the take stands (see unheard).
        const double now = _owner._options.clockMs();
        std::map<std::uint64_t, Counting> unasked;
        for (auto& [remoteId, counting] : std::exchange(_counting, {})) {
            if (_answersAskCounted) _doubted[remoteId] = Doubted{std::move(counting), now + _owner._options.graceSeconds * 1000};
            else unasked.emplace(remoteId, std::move(counting));
        }
        _counts.clear();
        if (!lost.empty())
            ServerLog::warning(name() + " lost with " + std::to_string(lost.size()) + " undecided rooms; they end without a result");
        auto pending = std::move(_pending);
        _pending.clear();
        _closes.clear();
        _pingsSent = _pingsAnswered = 0;
        _answersCloses.reset();
        // A room still being closed for a player gone on, or released, goes the same way: its
        // game server may have spared it (its match started) and then hung, and the players in it
        // would wait on it for ever. Had it closed the room, the word that nobody won it is true
        // all the same.
        for (const auto& [id, room] : lost) {
            MatchResult result;
            result.roomId = id;
            result.players = room.players;
            result.reason = "no contest: " + name() + " was lost before it decided the match";
            if (_owner.onMatchLost) _owner.onMatchLost(result);
        }
        for (auto& [remoteId, counting] : unasked)
            unheard(remoteId, std::move(counting.result), "was lost before it said what the players heard, and cannot be asked");
        for (auto& [id, open] : pending) {
            Opened failed;
            failed.failure = name() + " was lost before it opened the room";
            failed.retryable = true;
            _owner.notOpened(std::move(open), failed, this);
        }
        if (!_closing) retry("the link broke");
    }

private:
    void connected(const std::shared_ptr<asio::ip::tcp::socket>& socket) {
        _connection = std::make_shared<Connection>(std::move(*socket), *this, ConnectionLimits::forLink(), "GL", _number);
        _joinSeconds = GameRole::DEFAULT_JOIN_SECONDS;
        _roomSeconds = _owner.defaultRoomSeconds();
        _countsResults = false;
        _answersAskCounted = false;
        // A connection taken by a process that then says nothing is as silent as a hung link.
        _silence.heard(_owner._options.clockMs());
        _connection->start();
    }

    void retry(const std::string& why) {
        ServerLog::debug(name() + ": " + why + "; trying again");
        _retry.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(RETRY_SECONDS)));
        _retry.async_wait([this, alive = std::weak_ptr<bool>(_owner._alive)](const asio::error_code& error) {
            if (!error && !alive.expired() && !_closing) dial();
        });
    }

    void opened(const ServerMessage& message) {
        const auto found = message.id ? _pending.find(*message.id) : _pending.end();
        if (found == _pending.end()) return;
        PendingOpen pending = std::move(found->second);
        _pending.erase(found);
        Opened room;
        const Value tickets = message.args.get("tickets");
        if (message.args.get("r").toInt32() != 0 || !message.args.get("room").isNumber() || !tickets.isArray()) {
            room.failure = name() + " refused the room";
            return _owner.notOpened(std::move(pending), room, this);
        }
        room.ok = true;
        room.roomId = _owner._nextRoom++;
        for (std::size_t seat = 0; seat < 2; ++seat)
            room.tickets[seat] = tickets.at(seat).isString() ? tickets.at(seat).string() : std::string();
        room.ip = _ip;
        room.port = _port;
        const double now = _owner._options.clockMs();
        _rooms[room.roomId] = Room{static_cast<std::uint64_t>(message.args.get("room").number()), pending.players, false,
                                   now + askAfterMs(), now};
        pending.opened(room);
    }

    void closeAnswered(const ServerMessage& message) {
        const auto found = message.id ? _closes.find(*message.id) : _closes.end();
        if (found == _closes.end()) return;
        const std::uint64_t roomId = found->second.roomId;
        const bool asked = found->second.asked;
        _closes.erase(found);
        const auto room = _rooms.find(roomId);
        if (room == _rooms.end()) return;
        if (message.args.get("closed").toBoolean()) {
            ServerLog::info(name() + " closed room " + std::to_string(roomId) + " unplayed" + (asked ? ", it says when asked after it" : ""));
            _rooms.erase(room);
            forgotten(roomId);
            return;
        }
        // Its match has started, or the player is in it: it is played, and its result comes,
        // unless a close for its other player, not answered yet, closes it after all.
        room->second.closing = std::any_of(_closes.begin(), _closes.end(),
                                           [roomId](const auto& close) { return close.second.roomId == roomId && !close.second.asked; });
    }

    // The game server answers its link's calls in order, pings included: a close that a ping
    // sent after it has overtaken is never answered (a game server that answers no close, as
    // older ones did; they closed such a room unless its match had started). Its players are
    // free rather than held for ever, but the room is released, not forgotten: a match that had
    // started still sends its result, which is taken (and, lost with the link, it is lost as any
    // other room); once no result can come any more, it is forgotten as closed.
    void pingAnswered() {
        ++_pingsAnswered;
        if (!_answersCloses && _probePingsBefore < _pingsAnswered) _answersCloses = false;
        for (auto close = _closes.begin(); close != _closes.end();) {
            if (close->second.pingsBefore >= _pingsAnswered) {
                ++close;
                continue;
            }
            const std::uint64_t roomId = close->second.roomId;
            const bool asked = close->second.asked;
            close = _closes.erase(close);
            if (asked) {
                // It answers no close: the room may be playing there, and asking proves nothing.
                _answersCloses = false;
                continue;
            }
            const auto room = _rooms.find(roomId);
            if (room == _rooms.end() || !room->second.closing) continue;
            ServerLog::info(name() + " did not answer the close of room " + std::to_string(roomId) +
                            "; its players are free, and its result is taken should its match have started");
            _released.insert(_rooms.extract(room));
            if (_owner.onRoomReleased) _owner.onRoomReleased(roomId);
        }
    }

    // "RoomClosed" {room}: the game server closed a room of this master's unplayed on its own.
    void roomClosed(const Value& remote) {
        const auto room = std::find_if(_rooms.begin(), _rooms.end(), [&](const auto& entry) {
            return remote.isNumber() && static_cast<double>(entry.second.remoteId) == remote.number();
        });
        if (room == _rooms.end()) {
            // Closed here first (closeRoom forgets at once), or answered closed meanwhile.
            ServerLog::debug(name() + " closed its room " + remote.toText() + ", which this master no longer holds there");
            return;
        }
        const std::uint64_t roomId = room->first;
        ServerLog::info(name() + " closed room " + std::to_string(roomId) + " unplayed on its own");
        _rooms.erase(room);
        forgotten(roomId);
    }

    // How long a room may stand here without a word of it before it is asked after: its game
    // server's join time and a grace.
    double askAfterMs() const { return (_joinSeconds + _owner._options.graceSeconds) * 1000; }
    // How long after its opening a room released unanswered (see pingAnswered) may still bring
    // its result: a game server decides every room within its whole bound.
    double releasedForMs() const { return (_roomSeconds + _owner._options.graceSeconds) * 1000; }

    void forgotten(std::uint64_t roomId) {
        if (_owner.onRoomClosed) _owner.onRoomClosed(roomId);
    }

    // "MatchEnded" {result}; asked with an id, answered {taken}: its players hear the winner
    // from the game server only once it is taken here. From a game server that tells whether it
    // counts, the result taken waits for that word.
    void matchEnded(const ServerMessage& message) {
        const bool taken = takeResult(matchResultFrom(message.args.get("result")), _countsResults && message.id);
        if (message.id && _connection) _connection->reply(message, Value::object({{"taken", taken}}));
    }
    // "MatchCounted" {room, counts}: the game server told the players of a result taken here its
    // winner, which is granted now, or had told them that nobody won before the answer came (a
    // master held up past the game server's wait): then nobody won here either.
    void matchCounted(const Value& args) {
        const Value remote = args.get("room");
        const auto found = remote.isNumber() ? _counting.find(static_cast<std::uint64_t>(remote.number())) : _counting.end();
        if (found == _counting.end()) {
            ServerLog::warning(name() + " counted its room " + remote.toText() + ", whose result this master is not holding");
            return;
        }
        MatchResult result = std::move(found->second.result);
        const std::uint64_t remoteId = found->first;
        _counting.erase(found);
        decided(remoteId, std::move(result), args.get("counts").toBoolean(),
                "told its players that nobody won before this master took the result");
    }
    // A result taken whose word was lost with the last link (or with this master's last process):
    // the game server is asked what the room's players heard, and the match goes as they were
    // told.
    void askCounted() {
        std::vector<std::uint64_t> asked;
        for (const auto& [remoteId, doubted] : _doubted) asked.push_back(remoteId);
        for (const std::uint64_t remoteId : asked) askCounted(remoteId);
    }
    void askCounted(std::uint64_t remoteId) {
        const auto doubted = _doubted.find(remoteId);
        if (doubted == _doubted.end()) return;
        if (!_answersAskCounted) {
            MatchResult result = std::move(doubted->second.counting.result);
            _doubted.erase(doubted);
            return unheard(remoteId, std::move(result), "no longer says what the players heard");
        }
        const std::string id = "counted:" + std::to_string(++_nextRequest);
        _counts[id] = remoteId;
        const auto& players = doubted->second.counting.result.players;
        _connection->send("AskCounted",
                          Value::object({{"room", static_cast<double>(remoteId)},
                                         {"players", Value::array({Value(players[0]), Value(players[1])})},
                                         {"r", 0}}),
                          id);
    }
    void countedAnswered(const ServerMessage& message) {
        const auto asked = message.id ? _counts.find(*message.id) : _counts.end();
        if (asked == _counts.end()) return;
        const std::uint64_t remoteId = asked->second;
        const auto doubted = _doubted.find(remoteId);
        _counts.erase(asked);
        if (doubted == _doubted.end()) return;
        MatchResult result = std::move(doubted->second.counting.result);
        _doubted.erase(doubted);
        const bool known = message.args.get("r").toInt32() == 0 && message.args.get("known").toBoolean();
        if (!known) return unheard(remoteId, std::move(result), "no longer knows what the players heard");
        const bool counts = message.args.get("counts").toBoolean();
        if (counts) ServerLog::info(name() + " told the players of room " + std::to_string(result.roomId) + " its winner before the link broke");
        decided(remoteId, std::move(result), counts, "told its players that nobody won before the link broke");
    }
public:
    // A result taken before this process, held since: asked after as one whose word the link
    // broke before.
    void holdAgain(HeldTake take) {
        const std::uint64_t remoteId = take.remoteRoom;
        const std::uint64_t roomId = take.result.roomId;
        _doubted[remoteId] = Doubted{Counting{roomId, std::move(take.result)}, _owner._options.clockMs() + _owner._options.graceSeconds * 1000};
        if (linked()) askCounted(remoteId);
    }

private:
    // A result taken that awaited the word is decided, and held no more.
    void decided(std::uint64_t remoteId, MatchResult result, bool counts, const std::string& whyNot) {
        const HeldTake settled{key(), remoteId, result};
        if (!counts) lostUntold(std::move(result), whyNot);
        else if (_owner.onMatchEnded) _owner.onMatchEnded(result);
        if (_owner.onResultSettled) _owner.onResultSettled(settled);
    }
    // No word of what the players heard can come. The game server tells them that nobody won
    // only when the take did not reach it in time; else they heard the winner its replay
    // decided. Nothing here tells a take lost on the way there from a word lost on the way back,
    // and a game server that is gone told its players nothing after it went: the take stands.
    void unheard(std::uint64_t remoteId, MatchResult result, const std::string& why) {
        ServerLog::warning(name() + " " + why + "; room " + std::to_string(result.roomId) + " keeps the result this master took");
        decided(remoteId, std::move(result), true, {});
    }
    // Nobody won it here either.
    void lostUntold(MatchResult result, const std::string& why) {
        MatchResult lost;
        lost.roomId = result.roomId;
        lost.players = result.players;
        lost.reason = "no contest: " + name() + " " + why;
        if (_owner.onMatchLost) _owner.onMatchLost(lost);
    }

    bool takeResult(MatchResult result, bool awaitCount) {
        auto held = [&](std::map<std::uint64_t, Room>& rooms) {
            return std::find_if(rooms.begin(), rooms.end(), [&](const auto& entry) { return entry.second.remoteId == result.roomId; });
        };
        auto& rooms = held(_rooms) != _rooms.end() ? _rooms : _released;
        const auto room = held(rooms);
        if (room == rooms.end()) {
            ServerLog::warning(name() + " ended its room " + std::to_string(result.roomId) + ", which this master did not open there");
            return false;
        }
        // The players are the ones this master seated, whatever the result names.
        if (result.players != room->second.players) {
            ServerLog::warning(name() + " ended its room " + std::to_string(result.roomId) + " with other players than it was opened for");
            return false;
        }
        const std::uint64_t remoteId = room->second.remoteId;
        result.roomId = room->first;
        rooms.erase(room);
        if (!awaitCount) {
            if (_owner.onMatchEnded) _owner.onMatchEnded(result);
            return true;
        }
        // Kept before the take is answered: the answer acknowledges it.
        if (_owner.onResultHeld) _owner.onResultHeld(HeldTake{key(), remoteId, result});
        _counting[remoteId] = Counting{result.roomId, std::move(result)};
        return true;
    }

    GameServerLinks& _owner;
    Address _address;
    std::uint64_t _number;
    asio::steady_timer _retry;
    std::shared_ptr<Connection> _connection;
    bool _linked = false;
    bool _closing = false;
    std::string _ip;
    std::uint16_t _port = 0;
    double _joinSeconds = GameRole::DEFAULT_JOIN_SECONDS;
    double _roomSeconds = GameRole::Options{}.roomSeconds;
    std::uint64_t _nextRequest = 0;
    LinkSilence _silence;
    // this master's room id -> the room
    std::map<std::uint64_t, Room> _rooms;
    // The same for rooms released (see pingAnswered): held for their result alone.
    std::map<std::uint64_t, Room> _released;
    // The game server's room id -> a result taken, until it tells whether it counts.
    struct Counting {
        std::uint64_t roomId = 0;
        MatchResult result;
    };
    std::map<std::uint64_t, Counting> _counting;
    bool _countsResults = false;
    // Whether it answers "AskCounted", and the results taken whose word the link broke before:
    // held until the next link says, or the grace is over.
    bool _answersAskCounted = false;
    struct Doubted {
        Counting counting;
        double untilMs = 0;
    };
    std::map<std::uint64_t, Doubted> _doubted;
    // request id -> the game server's room id asked after
    std::map<std::string, std::uint64_t> _counts;
    std::map<std::string, PendingOpen> _pending;
    struct Close {
        std::uint64_t roomId = 0;
        // The pings sent before the close.
        std::uint64_t pingsBefore = 0;
        // Asked after a room past its join time (askAfterRooms), for no player gone on.
        bool asked = false;
    };
    // request id -> the room asked to close for a player gone on, or asked after
    std::map<std::string, Close> _closes;
    // On this connection.
    std::uint64_t _pingsSent = 0;
    std::uint64_t _pingsAnswered = 0;
    // Whether the game server answers closes, once its answer to the probe, or a ping's that
    // overtook the probe or an asked close, has told.
    std::optional<bool> _answersCloses;
    std::uint64_t _probePingsBefore = 0;
    static constexpr const char* PROBE = "close:probe";
};

std::optional<std::vector<GameServerLinks::Address>> GameServerLinks::parseAddresses(const std::string& text, std::string& error) {
    std::vector<Address> addresses;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const std::size_t colon = item.rfind(':');
        int port = 0;
        try {
            std::size_t used = 0;
            port = colon == std::string::npos ? 0 : std::stoi(item.substr(colon + 1), &used);
            if (colon + 1 + used != item.size()) port = 0;
        } catch (...) {
            port = 0;
        }
        if (colon == 0 || colon == std::string::npos || port < 1 || port > 65535) {
            error = "\"" + item + "\" is no host:port";
            return std::nullopt;
        }
        addresses.push_back(Address{item.substr(0, colon), static_cast<std::uint16_t>(port)});
        start = comma + 1;
    }
    return addresses;
}

GameServerLinks::GameServerLinks(asio::io_context& io, std::vector<Address> servers, std::string secret, Options options)
    : _io(io), _secret(std::move(secret)), _options(options), _checkTimer(io) {
    static_cast<LinkWatch&>(_options) = options.completed();
    for (auto& address : servers) _links.push_back(std::make_unique<Link>(*this, std::move(address), _links.size() + 1));
}

GameServerLinks::~GameServerLinks() {
    *_alive = false;
    _checkTimer.cancel();
    _links.clear();
}

void GameServerLinks::start() {
    for (auto& link : _links) link->dial();
    watchLinks(_checkTimer, _options, _alive, [this] { checkLinks(); });
}

void GameServerLinks::checkLinks() {
    const double now = _options.clockMs();
    for (auto& link : _links) link->check(now, _options.silenceSeconds * 1000);
}

double GameServerLinks::defaultRoomSeconds() const {
    return _options.roomSeconds > 0 ? _options.roomSeconds : GameRole::Options{}.roomSeconds;
}

std::size_t GameServerLinks::linkedCount() const {
    return static_cast<std::size_t>(std::count_if(_links.begin(), _links.end(), [](const auto& link) { return link->linked(); }));
}

void GameServerLinks::closeRoom(std::uint64_t roomId) {
    for (auto& link : _links)
        if (link->closeRoom(roomId)) return;
    ServerLog::debug("room " + std::to_string(roomId) + " is on no linked game server any more; nothing to close");
}

void GameServerLinks::closeRoomFor(std::uint64_t roomId, std::uint32_t movedOn) {
    for (auto& link : _links)
        if (link->closeRoomFor(roomId, movedOn)) return;
}

std::uint64_t GameServerLinks::holdAgain(HeldTake take) {
    // This run's numbering: room ids start again with the process.
    take.result.roomId = _nextRoom++;
    const std::uint64_t roomId = take.result.roomId;
    for (auto& link : _links)
        if (link->key() == take.gameServer) {
            link->holdAgain(std::move(take));
            return roomId;
        }
    // Told from the loop, as any decided match is.
    asio::post(_io, [this, take = std::move(take), alive = std::weak_ptr<bool>(_alive)] {
        if (alive.expired()) return;
        ServerLog::warning("game server " + take.gameServer + " is not listed any more; room " + std::to_string(take.result.roomId) +
                           " keeps the result this master took of it");
        if (onMatchEnded) onMatchEnded(take.result);
        if (onResultSettled) onResultSettled(take);
    });
    return roomId;
}

bool GameServerLinks::playing(std::uint32_t uid) const {
    return std::any_of(_links.begin(), _links.end(), [uid](const auto& link) { return link->playing(uid); });
}

GameServerLinks::Link* GameServerLinks::leastLoaded(const std::vector<const Link*>& besides) const {
    Link* least = nullptr;
    for (const auto& link : _links)
        if (std::find(besides.begin(), besides.end(), link.get()) == besides.end() && link->linked() &&
            (!least || link->load() < least->load()))
            least = link.get();
    return least;
}

void GameServerLinks::notOpened(PendingOpen pending, Opened failed, const Link* asked) {
    // Once on each other game server: one that refused or was lost says nothing of the others.
    // When every one has failed it is told, so that nobody waits on a room that goes round them.
    pending.failedOn.push_back(asked);
    pending.failures += (pending.failures.empty() ? "" : ", then ") + failed.failure;
    // One that was lost may come back and take it.
    pending.retryable = pending.retryable || failed.retryable;
    if (Link* other = *_alive ? leastLoaded(pending.failedOn) : nullptr) {
        ServerLog::warning(failed.failure + "; asking " + other->name());
        return other->send(std::move(pending));
    }
    failed.failure = pending.failures;
    failed.retryable = pending.retryable;
    pending.opened(failed);
}

void GameServerLinks::open(const char* function, Value args, std::array<std::uint32_t, 2> players, OnOpened opened) {
    Link* least = leastLoaded({});
    if (!least) {
        Opened failed;
        failed.failure = "no game server is linked";
        failed.retryable = true;
        // Told from the loop, as a linked server's answer is.
        asio::post(_io, [opened = std::move(opened), failed, alive = std::weak_ptr<bool>(_alive)] {
            if (!alive.expired()) opened(failed);
        });
        return;
    }
    least->send(PendingOpen{function, std::move(args), players, std::move(opened), {}, {}, false});
}

void GameServerLinks::openRoom(std::uint32_t host, std::uint32_t guest, OnOpened opened) {
    open("OpenRoom", Value::object({{"host", host}, {"guest", guest}}), {host, guest}, std::move(opened));
}

void GameServerLinks::openBotRoom(std::uint32_t player, const ServerBot& bot, std::int32_t battleType, OnOpened opened) {
    open("OpenBotRoom",
         Value::object({{"player", player},
                        {"type", battleType},
                        {"bot", Value::object({{"heroId", bot.heroId}, {"name", bot.name}, {"aura", bot.aura}, {"skin", bot.skin}})}}),
         {player, 0}, std::move(opened));
}

}  // namespace vortalis::server
