// The game-server role under load, and the server's replay of finished matches.
//
// Relay: 500 rooms of two simulated clients on loopback, on one game server or spread over
// several game-server processes, seated as the game seats them (each
// "GameJoin" with its room's ticket, "GameInit", "SendData", "GameReadyToStart", "GameStart"),
// then the records of an honest match ("MakeMove", or "CastSpell" for a cast) sent by one
// client and relayed by the server to the other only. The server's event loop runs on a thread
// of its own, as in its own process; the clients are plain non-blocking sockets on this thread.
// Each record's latency runs from just before its send to the moment the other client has read
// it, and every record must reach the other client of its room, in order, and nobody else.
//   - paced: every room sends at a steady rate, the rooms staggered (a busy server);
//   - burst: every room sends at the same instant and the next burst waits for the last record
//     (the worst instant, and the most records a second the server can relay).
//
// Replay: the replay of finished honest matches with the game's battle code, on one core in
// this process, and through the server's worker processes (one fork per replay).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "BattleContent.h"
#include "GameRole.h"
#include "Listener.h"
#include "MatchReplay.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "engine/core/Json.h"
#include "engine/net/FrameCodec.h"
#include "minigames/players/RemoteDataType.h"
#include "tests/support/HonestMatch.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;
using namespace vortalis::server;
using Clock = std::chrono::steady_clock;
using engine::Value;

const runner::BattleContent& content() {
    static std::unique_ptr<runner::BattleContent> loaded = [] {
        Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
        std::string error;
        auto c = runner::BattleContent::load(runner::BattleContent::defaultDirectory(), error);
        if (!c) {
            std::fprintf(stderr, "the game's content cannot be loaded: %s\n", error.c_str());
            std::exit(2);
        }
        c->install();
        return c;
    }();
    return *loaded;
}

// The honest matches the benchmarks send and replay, each played once. A match is played by two
// device processes forked from this one: only while no server thread runs.
constexpr std::int32_t MATCH_SEEDS[] = {7, 4242, 90210};

const test::HonestMatch& honestMatch(std::size_t which) {
    static std::map<std::size_t, test::HonestMatch> played;
    auto found = played.find(which);
    if (found == played.end())
        found = played.emplace(which, test::playHonestMatch(content(), MATCH_SEEDS[which], "{}", "{}")).first;
    return found->second;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void reportLatencies(benchmark::State& state, const std::string& prefix, std::vector<double> latencies) {
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double fraction) {
        return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(latencies.size())))];
    };
    state.counters[prefix + "p50_ms"] = at(0.5);
    state.counters[prefix + "p99_ms"] = at(0.99);
    state.counters[prefix + "max_ms"] = latencies.back();
}

// Where the rooms of a relay run are served: the port of each room's game server, the rooms'
// seats, and the processor time the serving loops have taken.
class RelayServer {
public:
    virtual ~RelayServer() = default;
    virtual std::uint16_t portOf(std::size_t room) const = 0;
    virtual double cpuSeconds() = 0;
    // Of it, the seconds in user space and in the kernel (in clock ticks' steps).
    virtual std::pair<double, double> userAndKernelSeconds() const = 0;
    std::string error;
    std::vector<GameRole::Seats> seats;
};

// utime and stime of a /proc stat file, in seconds.
std::pair<double, double> userAndKernelOf(const std::string& statPath) {
    std::ifstream stat(statPath);
    std::string line;
    std::getline(stat, line);
    if (line.rfind(')') == std::string::npos) return {0, 0};
    // The fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double user = 0, kernel = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) {
            kernel = std::stod(field);
            break;
        }
    }
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    return {user / tick, kernel / tick};
}

// The game-server role as its process runs it: one event loop, on a thread of its own.
class GameServerThread : public RelayServer {
public:
    GameServerThread(std::size_t rooms, ConnectionLimits limits) : _replays(_io, content()) {
        GameRole::Options roleOptions;
        roleOptions.joinSeconds = 600;
        _game = std::make_unique<GameRole>(_io, _replays, roleOptions);
        Listener::Options options;
        options.role = "GS";
        options.limits = limits;
        _listener = std::make_unique<Listener>(_io, options, *_game);
        if (!_listener->listen(error)) return;
        // The master server's part, before the loop runs.
        for (std::size_t r = 0; r < rooms; ++r)
            seats.push_back(_game->openRoom(static_cast<std::uint32_t>(2 * r + 1), static_cast<std::uint32_t>(2 * r + 2)));
        _thread = std::thread([this] {
            _tid = ::gettid();
            _io.run();
        });
    }
    ~GameServerThread() override {
        _work.reset();
        _io.stop();
        if (_thread.joinable()) _thread.join();
    }
    std::uint16_t portOf(std::size_t) const override { return _listener->port(); }
    // The processor time the event loop's thread has taken so far.
    double cpuSeconds() override {
        clockid_t clock{};
        timespec used{};
        if (pthread_getcpuclockid(_thread.native_handle(), &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
    }
    std::pair<double, double> userAndKernelSeconds() const override {
        return userAndKernelOf("/proc/self/task/" + std::to_string(_tid.load()) + "/stat");
    }

private:
    asio::io_context _io;
    asio::executor_work_guard<asio::io_context::executor_type> _work = asio::make_work_guard(_io);
    ReplayService _replays;
    std::unique_ptr<GameRole> _game;
    std::unique_ptr<Listener> _listener;
    std::thread _thread;
    std::atomic<pid_t> _tid{0};
};

// The rooms spread over game-server processes, each with its own event loop, forked from this
// one before any thread runs here: process p holds the rooms from rooms * p / processes on. Each
// opens its rooms as its master's link would and hands their seats back over a pipe.
class GameServerProcesses : public RelayServer {
public:
    GameServerProcesses(std::size_t rooms, std::size_t processes, ConnectionLimits limits) {
        for (std::size_t p = 0; p < processes && error.empty(); ++p) {
            const std::size_t first = rooms * p / processes, count = rooms * (p + 1) / processes - first;
            int pipeEnds[2];
            if (::pipe(pipeEnds) != 0) {
                error = "no pipe";
                return;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(pipeEnds[0]);
                serve(first, count, limits, pipeEnds[1]);
                ::_exit(0);
            }
            ::close(pipeEnds[1]);
            _pids.push_back(pid);
            std::string text;
            char buffer[65536];
            for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
            ::close(pipeEnds[0]);
            const Value opened = engine::Json::parse(text).value;
            if (!opened.get("port").isNumber() || opened.get("seats").size() != count) {
                error = "game-server process " + std::to_string(p) + " did not open its rooms";
                return;
            }
            for (std::size_t r = 0; r < count; ++r) {
                const Value seat = opened.get("seats").at(r);
                seats.push_back(GameRole::Seats{static_cast<std::uint64_t>(seat.get("room").number()),
                                                {seat.get("tickets").at(0).string(), seat.get("tickets").at(1).string()}});
                _ports.push_back(static_cast<std::uint16_t>(opened.get("port").number()));
            }
        }
    }
    ~GameServerProcesses() override {
        for (const pid_t pid : _pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    std::uint16_t portOf(std::size_t room) const override { return _ports[room]; }
    double cpuSeconds() override {
        const auto [user, kernel] = userAndKernelSeconds();
        return user + kernel;
    }
    std::pair<double, double> userAndKernelSeconds() const override {
        std::pair<double, double> sum{0, 0};
        for (const pid_t pid : _pids) {
            const auto [user, kernel] = userAndKernelOf("/proc/" + std::to_string(pid) + "/stat");
            sum.first += user;
            sum.second += kernel;
        }
        return sum;
    }

private:
    // The child's whole life: rooms for players 2r + 1 and 2r + 2 of the whole run, as the
    // single process numbers them, then the loop until it is killed.
    static void serve(std::size_t first, std::size_t count, ConnectionLimits limits, int out) {
        asio::io_context io;
        ReplayService replays(io, content());
        GameRole::Options roleOptions;
        roleOptions.joinSeconds = 600;
        GameRole game(io, replays, roleOptions);
        Listener::Options options;
        options.role = "GS";
        options.limits = limits;
        Listener listener(io, options, game);
        std::string error;
        if (!listener.listen(error)) return;
        Value opened = Value::array();
        for (std::size_t r = first; r < first + count; ++r) {
            const auto seats = game.openRoom(static_cast<std::uint32_t>(2 * r + 1), static_cast<std::uint32_t>(2 * r + 2));
            opened.push(Value::object({{"room", static_cast<double>(seats.roomId)},
                                       {"tickets", Value::array({Value(seats.tickets[0]), Value(seats.tickets[1])})}}));
        }
        const std::string text = engine::Json::stringify(Value::object({{"port", listener.port()}, {"seats", opened}}));
        for (std::size_t written = 0; written < text.size();) {
            const ssize_t n = ::write(out, text.data() + written, text.size() - written);
            if (n <= 0) return;
            written += static_cast<std::size_t>(n);
        }
        ::close(out);
        io.run();
    }

    std::vector<pid_t> _pids;
    std::vector<std::uint16_t> _ports;
};

// One record of the honest match, as its side's device sent it.
struct Record {
    int side = 0;
    const char* function = "MakeMove";
    const char* key = "move";
    std::string text;
    std::string frame;
};

std::vector<Record> recordsOf(const test::HonestMatch& match) {
    std::vector<std::pair<std::int64_t, Record>> timed;
    for (int side = 0; side < 2; ++side) {
        for (std::size_t i = 0; i < match.outcome.sentRecords[side].size(); ++i) {
            Record record;
            record.side = side;
            record.text = match.outcome.sentRecords[side][i];
            if (engine::Json::parse(record.text).value.get(RemoteDataType::KEY_DATA_TYPE).toText() == RemoteDataType::SKILL_USE_PARAMETERS) {
                record.function = "CastSpell";
                record.key = "spell";
            }
            record.frame = engine::net::encodeFrame(engine::net::messageText(record.function, Value::object({{record.key, record.text}})));
            timed.emplace_back(match.outcome.sentFrames[side][i], std::move(record));
        }
    }
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Record> records;
    for (auto& [frame, record] : timed) records.push_back(std::move(record));
    return records;
}

// The simulated clients of every room: host of room r at 2r, its guest at 2r + 1.
class Clients {
public:
    struct Client {
        int fd = -1;
        engine::net::FrameDecoder decoder{1 << 20};
        std::map<std::string, int> received;
        int refused = 0;
        // What the other client of the room sent that this one has not read yet: the record and
        // when it went.
        struct Sent {
            const Record* record;
            Clock::time_point at;
            // The same moment on the clock of the kernel's receive stamps.
            std::chrono::system_clock::time_point atOnStampClock;
        };
        std::deque<Sent> expected;
    };

    ~Clients() {
        for (auto& client : _clients)
            if (client.fd >= 0) ::close(client.fd);
        if (_epoll >= 0) ::close(_epoll);
    }

    bool connect(std::size_t count, const std::function<std::uint16_t(std::size_t)>& portOf) {
        _epoll = ::epoll_create1(0);
        _clients.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            Client& client = _clients[i];
            client.fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(portOf(i));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(client.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
            int one = 1;
            ::setsockopt(client.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            ::fcntl(client.fd, F_SETFL, ::fcntl(client.fd, F_GETFL) | O_NONBLOCK);
            // The kernel stamps when the bytes reached the socket: the relay's latency apart
            // from how soon this process came to read them.
            ::setsockopt(client.fd, SOL_SOCKET, SO_TIMESTAMPNS, &one, sizeof one);
            epoll_event event{};
            event.events = EPOLLIN;
            event.data.u64 = i;
            ::epoll_ctl(_epoll, EPOLL_CTL_ADD, client.fd, &event);
        }
        return true;
    }

    std::size_t size() const { return _clients.size(); }
    Client& operator[](std::size_t i) { return _clients[i]; }

    bool send(std::size_t i, std::string_view frame) {
        while (!frame.empty()) {
            const ssize_t n = ::send(_clients[i].fd, frame.data(), frame.size(), MSG_NOSIGNAL);
            if (n > 0) frame.remove_prefix(static_cast<std::size_t>(n));
            else if (n < 0 && errno == EAGAIN) pump(0);
            else return false;
        }
        return true;
    }
    void send(std::size_t i, std::string_view function, const Value& args, const std::string& id) {
        send(i, engine::net::encodeFrame(engine::net::messageText(function, args, id)));
    }
    // Sends a record of room `room` from its side's client, expected at the other client.
    void sendRecord(std::size_t room, const Record& record) {
        const std::size_t from = 2 * room + static_cast<std::size_t>(record.side);
        _clients[from ^ 1].expected.push_back({&record, Clock::now(), std::chrono::system_clock::now()});
        send(from, record.frame);
    }

    // Reads whatever has come within `milliseconds` (0: only what is there).
    void pump(int milliseconds) {
        epoll_event events[256];
        const int n = ::epoll_wait(_epoll, events, 256, milliseconds);
        char buffer[16384];
        for (int e = 0; e < n; ++e) {
            const std::size_t i = events[e].data.u64;
            Client& client = _clients[i];
            while (true) {
                iovec part{buffer, sizeof buffer};
                alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
                msghdr header{};
                header.msg_iov = &part;
                header.msg_iovlen = 1;
                header.msg_control = control;
                header.msg_controllen = sizeof control;
                const ssize_t got = ::recvmsg(client.fd, &header, 0);
                if (got <= 0) {
                    if (got == 0 || errno != EAGAIN) closed = true;
                    break;
                }
                const auto now = Clock::now();
                // Without a stamp (none came with these bytes), the read's own time.
                std::optional<std::chrono::system_clock::time_point> stamped;
                for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
                    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
                    timespec stamp{};
                    std::memcpy(&stamp, CMSG_DATA(c), sizeof stamp);
                    stamped = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
                }
                _bodies.clear();
                client.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(got)), _bodies);
                for (const auto& body : _bodies) take(client, body, now, stamped);
            }
        }
    }
    bool pumpUntil(const std::function<bool()>& done, double seconds) {
        const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!done() && !closed && Clock::now() < until) pump(5);
        return done();
    }
    bool everyClient(const std::function<bool(Client&)>& holds) {
        return std::all_of(_clients.begin(), _clients.end(), holds);
    }
    bool nothingExpected() {
        return everyClient([](Client& c) { return c.expected.empty(); });
    }

    // From the send to this process's read, and to the bytes' arrival in the socket.
    std::vector<double> latencies;
    std::vector<double> atSocket;
    // Relayed records that came to a client that did not expect them, or out of order.
    std::size_t misrouted = 0;
    bool closed = false;

private:
    void take(Client& client, const std::string& body, Clock::time_point now,
              std::optional<std::chrono::system_clock::time_point> stamped) {
        auto parsed = engine::net::parseMessage(body);
        if (!parsed.ok()) {
            ++misrouted;
            return;
        }
        const auto& message = *parsed.message;
        if (message.function == "Ping") return;
        ++client.received[message.function];
        if (const Value result = message.args.get("r"); result.isNumber() && result.number() != 0) ++client.refused;
        if (message.function != "MakeMove" && message.function != "CastSpell") return;
        const Value text = message.args.get(message.function == "CastSpell" ? "spell" : "move");
        if (client.expected.empty() || !text.isString() || text.string() != client.expected.front().record->text ||
            message.function != client.expected.front().record->function) {
            ++misrouted;
            return;
        }
        const Client::Sent& sent = client.expected.front();
        latencies.push_back(millisecondsBetween(sent.at, now));
        atSocket.push_back(stamped ? std::chrono::duration<double, std::milli>(*stamped - sent.atOnStampClock).count()
                                   : latencies.back());
        client.expected.pop_front();
    }

    int _epoll = -1;
    std::vector<Client> _clients;
    std::vector<std::string> _bodies;
};

// Seats both clients of each room as the game does (rooms `first`, `first + 1`, ... of `seats`);
// false with the reason when one is refused or hears what is not its own.
bool seatRooms(Clients& clients, const std::vector<GameRole::Seats>& seats, std::size_t first, std::string& error) {
    const std::string data = R"({"player":"","login":"bench"})";
    auto uid = [first](std::size_t i) { return static_cast<double>(2 * first + i + 1); };
    for (std::size_t i = 0; i < clients.size(); ++i)
        clients.send(i, "GameJoin", Value::object({{"uid", uid(i)}, {"data", data}, {"ticket", seats[first + i / 2].tickets[i % 2]}}), "cmd:1");
    auto got = [&clients](const char* function, int count) {
        return [&clients, function, count] { return clients.everyClient([&](Clients::Client& c) { return c.received[function] >= count; }); };
    };
    if (!clients.pumpUntil(got("GameInit", 1), 60)) {
        error = "not every room was inited";
        return false;
    }
    // The final choices: the sender's reply, and the other client's copy.
    for (std::size_t i = 0; i < clients.size(); ++i) clients.send(i, "SendData", Value::object({{"uid", uid(i)}, {"data", data}}), "cmd:2");
    if (!clients.pumpUntil(got("SendData", 2), 60)) {
        error = "the final choices were not relayed";
        return false;
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        clients.send(i, "GameReadyToStart", Value::object({{"uid", uid(i)}, {"data", Value::object()}}), "cmd:3");
    if (!clients.pumpUntil(got("GameStart", 1), 60)) {
        error = "not every room started";
        return false;
    }
    for (std::size_t i = 0; i < clients.size(); ++i) {
        auto& received = clients[i].received;
        if (clients[i].refused != 0 || received["GameJoin"] != 1 || received["SendData"] != 2 || received["GameStart"] != 1) {
            error = "client " + std::to_string(i) + " was refused " + std::to_string(clients[i].refused) + " times or heard what was not its own:";
            for (const auto& [function, count] : received) error += " " + function + " " + std::to_string(count);
            return false;
        }
    }
    return true;
}

// The clients of a share of the rooms, on a thread of their own: one client thread could not
// send a burst as fast as the server relays it.
struct ClientGroup {
    Clients clients;
    std::size_t firstRoom = 0;
    std::size_t rooms = 0;
    // Where each room is in the match's records: each starts at a place of its own, so the
    // functions and sizes mix.
    std::vector<std::size_t> next;
    std::size_t sent = 0;
    // The processor time the group's thread took from the start to its last read.
    double cpuSeconds = 0;
    std::string error;
};

double threadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// range(0): rooms; range(1): records a second each room sends, spread evenly; 0: bursts, every
// room at once, the next when the last record of the one before has come; range(2): client
// threads (one keeps up with paced rooms; a burst needs several); range(3): game-server processes
// the rooms are spread over (0: the one loop on a thread of this process).
void BM_GameServerRelay(benchmark::State& state) {
    ServerLog::setLevel(LogLevel::Error);
    const auto rooms = static_cast<std::size_t>(state.range(0));
    const double perRoom = static_cast<double>(state.range(1));
    const bool bursts = perRoom <= 0;
    const std::vector<Record> records = recordsOf(honestMatch(0));
    ConnectionLimits limits;
    // Bursts follow each other as fast as the server relays them: far above what a player's
    // device sends, and above the per-connection rate the server allows.
    if (bursts) limits.messagesPerSecond = limits.burst = 1e6;

    // The clients go after the server has stopped: a room its clients leave would be settled
    // and replayed.
    std::vector<ClientGroup> groups(static_cast<std::size_t>(state.range(2)));
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groups[g].firstRoom = rooms * g / groups.size();
        groups[g].rooms = rooms * (g + 1) / groups.size() - groups[g].firstRoom;
        for (std::size_t r = 0; r < groups[g].rooms; ++r) groups[g].next.push_back(((groups[g].firstRoom + r) * 7) % records.size());
    }
    const auto setUpStart = Clock::now();
    const auto processes = static_cast<std::size_t>(state.range(3));
    std::unique_ptr<RelayServer> serving;
    if (processes == 0) serving = std::make_unique<GameServerThread>(rooms, limits);
    else serving = std::make_unique<GameServerProcesses>(rooms, processes, limits);
    RelayServer& server = *serving;
    if (!server.error.empty()) {
        state.SkipWithError(server.error.c_str());
        return;
    }
    // The main thread and the client threads meet once every room is seated, at the start, and
    // before and after every burst.
    std::barrier meet(static_cast<std::ptrdiff_t>(groups.size() + 1));
    std::atomic<bool> stop{false};
    Clock::time_point start;
    const double interval = bursts ? 0 : 1.0 / (perRoom * static_cast<double>(rooms));
    const double roundSeconds = bursts ? 0 : 1.0 / perRoom;
    const auto rounds = static_cast<std::size_t>(state.max_iterations);
    std::size_t roundsDone = 0;
    auto runGroup = [&](std::size_t g) {
        ClientGroup& group = groups[g];
        if (!group.clients.connect(2 * group.rooms, [&](std::size_t i) { return server.portOf(group.firstRoom + i / 2); }))
            group.error = "a client cannot connect";
        else seatRooms(group.clients, server.seats, group.firstRoom, group.error);
        auto sendNext = [&](std::size_t r) {
            group.clients.sendRecord(r, records[group.next[r]]);
            group.next[r] = (group.next[r] + 1) % records.size();
        };
        meet.arrive_and_wait();
        meet.arrive_and_wait();
        const double cpuAtStart = threadCpuSeconds();
        if (!bursts) {
            // Paced: each group keeps to its own schedule (room r of the server sends at
            // start + (k * rooms + r) * interval in round k) and reads all the while.
            for (std::size_t round = 0; group.error.empty() && round < rounds; ++round) {
                for (std::size_t r = 0; r < group.rooms; ++r) {
                    const double at = static_cast<double>(round * rooms + group.firstRoom + r) * interval;
                    const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(at));
                    for (auto now = Clock::now(); now < due; now = Clock::now()) {
                        const double left = millisecondsBetween(now, due);
                        group.clients.pump(left > 1.5 ? static_cast<int>(left - 1) : 0);
                    }
                    sendNext(r);
                    ++group.sent;
                }
            }
        }
        // Bursts: the main thread and the groups meet before and after each.
        while (bursts) {
            meet.arrive_and_wait();
            if (stop) break;
            if (group.error.empty()) {
                for (std::size_t r = 0; r < group.rooms; ++r, ++group.sent) {
                    sendNext(r);
                    group.clients.pump(0);
                }
                group.clients.pumpUntil([&] { return group.clients.nothingExpected(); }, 30);
            }
            meet.arrive_and_wait();
        }
        if (group.error.empty() && !group.clients.pumpUntil([&] { return group.clients.nothingExpected(); }, 30))
            group.error = "records were lost";
        group.cpuSeconds = threadCpuSeconds() - cpuAtStart;
        if (group.error.empty() && (group.clients.closed || group.clients.misrouted != 0))
            group.error = group.clients.closed ? "the server closed a client" : "a record reached a client it was not meant for";
    };
    std::vector<std::thread> threads;
    for (std::size_t g = 0; g < groups.size(); ++g) threads.emplace_back(runGroup, g);
    // Every room seated, the groups take the start.
    meet.arrive_and_wait();
    start = Clock::now();
    const double serverCpuAtStart = server.cpuSeconds();
    const auto [userAtStart, kernelAtStart] = server.userAndKernelSeconds();
    meet.arrive_and_wait();
    state.counters["seat_all_s"] = std::chrono::duration<double>(Clock::now() - setUpStart).count();
    for (auto _ : state) {
        if (bursts) {
            meet.arrive_and_wait();
            meet.arrive_and_wait();
        } else {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(static_cast<double>(++roundsDone) * roundSeconds)));
        }
    }
    stop = true;
    if (bursts) meet.arrive_and_wait();
    for (auto& thread : threads) thread.join();
    const double serverCpu = server.cpuSeconds() - serverCpuAtStart;
    const auto [userAtEnd, kernelAtEnd] = server.userAndKernelSeconds();
    const double userSeconds = userAtEnd - userAtStart, kernelSeconds = kernelAtEnd - kernelAtStart;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> latencies, atSocket;
    std::size_t sent = 0;
    double clientCpu = 0, busiestClient = 0;
    for (const auto& group : groups) {
        clientCpu += group.cpuSeconds;
        busiestClient = std::max(busiestClient, group.cpuSeconds);
        if (!group.error.empty()) {
            state.SkipWithError(group.error.c_str());
            return;
        }
        latencies.insert(latencies.end(), group.clients.latencies.begin(), group.clients.latencies.end());
        atSocket.insert(atSocket.end(), group.clients.atSocket.begin(), group.clients.atSocket.end());
        sent += group.sent;
    }
    reportLatencies(state, "", latencies);
    reportLatencies(state, "socket_", atSocket);
    state.counters["records_per_s"] = static_cast<double>(latencies.size()) / seconds;
    state.counters["records"] = static_cast<double>(sent);
    double bytes = 0;
    for (const Record& record : records) bytes += static_cast<double>(record.text.size());
    state.counters["record_bytes"] = bytes / static_cast<double>(records.size());
    // The event loop's own cost of a record (its read, check, keeping and relay): a burst of
    // a record from every room waits that long for each record ahead of it.
    state.counters["server_cpu_us_per_record"] = sent ? serverCpu / static_cast<double>(sent) * 1e6 : 0;
    state.counters["server_kernel_share"] = userSeconds + kernelSeconds > 0 ? kernelSeconds / (userSeconds + kernelSeconds) : 0;
    // Which side bounds the run: the share of the wall time each serving loop was busy (on
    // average over the processes), and the busiest client thread's; near 1, that side never
    // waited for the other. The clients' cost of a record is their send, their reads and the
    // check of what came.
    const double loops = static_cast<double>(std::max<std::size_t>(1, processes));
    state.counters["server_busy_share"] = seconds > 0 ? serverCpu / loops / seconds : 0;
    state.counters["client_busy_share"] = seconds > 0 ? busiestClient / seconds : 0;
    state.counters["client_cpu_us_per_record"] = sent ? clientCpu / static_cast<double>(sent) * 1e6 : 0;
}
// Every room at 2 and at 10 records a second (an honest match sends about one), then bursts, on
// one loop in this process and spread over one and four game-server processes side by side.
BENCHMARK(BM_GameServerRelay)->ArgNames({"rooms", "per_room_per_s", "threads", "processes"})->Args({500, 2, 1, 0})->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameServerRelay)->ArgNames({"rooms", "per_room_per_s", "threads", "processes"})->Args({500, 10, 1, 0})->Args({500, 10, 1, 4})->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameServerRelay)->ArgNames({"rooms", "per_room_per_s", "threads", "processes"})->Args({500, 0, 1, 0})->Args({500, 0, 4, 0})->Args({500, 0, 1, 1})->Args({500, 0, 4, 1})->Args({500, 0, 4, 4})->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void checkHonest(benchmark::State& state, const test::HonestMatch& match) {
    if (!match.outcome.ok) state.SkipWithError(match.outcome.problem.c_str());
}

bool agrees(const test::HonestMatch& match, const ReplayVerdict& verdict) {
    const int winner = match.outcome.winner == "player-1-battleId" ? 0 : match.outcome.winner == "player-2-battleId" ? 1 : -1;
    return verdict.decided && verdict.offender == -1 && verdict.winner == winner;
}

// One replay after the other on this thread: the time of one replay, and replays a second on
// one core. range(0): which match.
void BM_ReplayMatch(benchmark::State& state) {
    const test::HonestMatch& match = honestMatch(static_cast<std::size_t>(state.range(0)));
    checkHonest(state, match);
    for (auto _ : state) {
        if (!state.error_occurred()) {
            const ReplayVerdict verdict = replayMatch(content(), match.log);
            if (!agrees(match, verdict)) state.SkipWithError(("the replay disagrees: " + verdict.reason).c_str());
        }
    }
    state.counters["turns"] = match.outcome.turns;
    state.counters["records"] = static_cast<double>(match.log.records[0].size() + match.log.records[1].size());
    // How long the match lasted on its devices' clocks: a replay plays it through once per side.
    double lastMs = 0;
    for (const auto& arrivals : match.log.arrivals)
        if (!arrivals.empty()) lastMs = std::max(lastMs, arrivals.back());
    state.counters["match_s"] = lastMs / 1000;
    state.counters["replays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayMatch)->ArgName("match")->DenseRange(0, std::size(MATCH_SEEDS) - 1)->Unit(benchmark::kMillisecond);

// The server's own way: each replay in a worker process forked from the event loop's, up to
// `range(0)` at once; each iteration replays every match twice. Replays a second in all and
// per worker (a worker is one core's work).
void BM_ReplayThroughWorkers(benchmark::State& state) {
    const auto workers = static_cast<std::size_t>(state.range(0));
    std::vector<const test::HonestMatch*> matches;
    for (std::size_t m = 0; m < std::size(MATCH_SEEDS); ++m) {
        matches.push_back(&honestMatch(m));
        checkHonest(state, *matches.back());
    }
    ServerLog::setLevel(LogLevel::Error);
    asio::io_context io;
    ReplayService service(io, content(), workers);
    std::size_t replays = 0;
    for (auto _ : state) {
        if (state.error_occurred()) break;
        std::size_t waiting = 0;
        std::string disagreement;
        for (int round = 0; round < 2; ++round) {
            for (const auto* match : matches) {
                ++waiting;
                service.replay(match->log, [&, match](const ReplayVerdict& verdict) {
                    --waiting;
                    if (!agrees(*match, verdict)) disagreement = verdict.reason.empty() ? "no verdict" : verdict.reason;
                });
            }
        }
        while (waiting > 0) io.run_one();
        io.restart();
        replays += 2 * matches.size();
        if (!disagreement.empty()) state.SkipWithError(("a worker's replay disagrees: " + disagreement).c_str());
    }
    state.counters["replays_per_s"] = benchmark::Counter(static_cast<double>(replays), benchmark::Counter::kIsRate);
    state.counters["replays_per_s_per_worker"] =
        benchmark::Counter(static_cast<double>(replays) / static_cast<double>(workers), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayThroughWorkers)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
