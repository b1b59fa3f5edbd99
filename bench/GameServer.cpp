// The game-server role under load on loopback: 500 rooms of two simulated clients, every host
// sending a "MakeMove" record that the server relays to its guest, with the latency from the
// send to the guest's receipt of each record (p50, p99) and the records per second; and the
// replay of a finished honest match with the game's battle code, as the server's worker runs
// it (in process here, without the fork).
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <streambuf>
#include <thread>
#include <vector>

#include "BattleContent.h"
#include "BattleRunner.h"
#include "GameRole.h"
#include "Listener.h"
#include "MatchReplay.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "engine/core/Json.h"
#include "engine/net/FrameCodec.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;
using namespace vortalis::server;
using Clock = std::chrono::steady_clock;

const runner::BattleContent& content() {
    static std::unique_ptr<runner::BattleContent> loaded = [] {
        std::string error;
        auto c = runner::BattleContent::load(runner::BattleContent::defaultDirectory(), error);
        if (c) c->install();
        return c;
    }();
    return *loaded;
}

// A simulated client: a plain socket and a frame decoder.
struct SimClient {
    int fd = -1;
    engine::net::FrameDecoder decoder{1 << 20};
    std::vector<std::string> bodies;

    bool connect(std::uint16_t port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        return true;
    }
    void send(const std::string& frame) const {
        std::size_t sent = 0;
        while (sent < frame.size()) {
            const ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN) return;
        }
    }
    // Reads what is there; the number of whole messages that came.
    std::size_t read() {
        char buffer[16384];
        std::size_t before = bodies.size();
        while (true) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)), bodies);
        }
        return bodies.size() - before;
    }
    ~SimClient() {
        if (fd >= 0) ::close(fd);
    }
};

// Waits until every client of the list has received `count` more messages.
bool awaitAll(std::vector<SimClient*>& clients, std::size_t count, double seconds) {
    std::vector<std::size_t> got(clients.size(), 0);
    std::vector<pollfd> fds(clients.size());
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::size_t done = 0;
    while (done < clients.size() && Clock::now() < until) {
        for (std::size_t i = 0; i < clients.size(); ++i) fds[i] = {clients[i]->fd, POLLIN, 0};
        ::poll(fds.data(), fds.size(), 50);
        for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!(fds[i].revents & POLLIN) || got[i] >= count) continue;
            got[i] += clients[i]->read();
            if (got[i] >= count) ++done;
        }
    }
    return done == clients.size();
}

void BM_GameServerRelay(benchmark::State& state) {
    ServerLog::setLevel(LogLevel::Error);
    const auto pairs = static_cast<std::size_t>(state.range(0));
    asio::io_context io;
    ReplayService replays(io, content());
    GameRole::Options roleOptions;
    roleOptions.joinSeconds = 600;
    GameRole game(io, replays, roleOptions);
    Listener::Options options;
    options.role = "GS";
    options.limits.messagesPerSecond = 1e6;
    options.limits.burst = 1e6;
    options.maxConnections = 2 * pairs + 16;
    Listener listener(io, options, game);
    std::string error;
    if (!listener.listen(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (std::size_t p = 0; p < pairs; ++p) game.openRoom(static_cast<std::uint32_t>(2 * p + 1), static_cast<std::uint32_t>(2 * p + 2));
    auto work = asio::make_work_guard(io);
    std::thread server([&io] { io.run(); });

    std::vector<SimClient> clients(2 * pairs);
    std::vector<SimClient*> all, guests;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        if (!clients[i].connect(listener.port())) {
            state.SkipWithError("a client cannot connect");
            io.stop();
            server.join();
            return;
        }
        all.push_back(&clients[i]);
        if (i % 2) guests.push_back(&clients[i]);
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        clients[i].send(engine::net::encodeFrame(engine::net::messageText(
            "GameJoin", engine::Value::object({{"uid", static_cast<double>(i + 1)}, {"data", "{}"}}), std::string("cmd:0"))));
    // The join reply (hosts: then GameInit; guests: GameInit) and the ready handshake.
    awaitAll(all, 2, 30);
    for (auto& client : clients)
        client.send(engine::net::encodeFrame(engine::net::messageText(
            "GameReadyToStart", engine::Value::object({{"uid", 1}, {"data", engine::Value::object()}}), std::string("cmd:1"))));
    awaitAll(all, 2, 30);
    for (auto* client : all) client->bodies.clear();

    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(pairs) * 64);
    std::uint32_t order = 0;
    for (auto _ : state) {
        const std::string record = R"({"dataType":"moveCoordinates","nodeA":101,"nodeB":102,"turnsLeft":2,"checksum":"0123456789abcdef0123456789abcdef","order":)" +
                                   std::to_string(order++) + "}";
        const std::string frame = engine::net::encodeFrame(engine::net::messageText("MakeMove", engine::Value::object({{"move", record}})));
        std::vector<Clock::time_point> sentAt(pairs);
        for (std::size_t p = 0; p < pairs; ++p) {
            sentAt[p] = Clock::now();
            clients[2 * p].send(frame);
        }
        // Each guest's receipt time, as it is seen.
        std::vector<bool> got(pairs, false);
        std::size_t done = 0;
        std::vector<pollfd> fds(pairs);
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (done < pairs && Clock::now() < until) {
            for (std::size_t p = 0; p < pairs; ++p) fds[p] = {guests[p]->fd, POLLIN, 0};
            ::poll(fds.data(), fds.size(), 50);
            const auto now = Clock::now();
            for (std::size_t p = 0; p < pairs; ++p) {
                if (got[p] || !(fds[p].revents & POLLIN)) continue;
                if (guests[p]->read() == 0) continue;
                got[p] = true;
                ++done;
                latencies.push_back(std::chrono::duration<double, std::milli>(now - sentAt[p]).count());
                guests[p]->bodies.clear();
            }
        }
        if (done < pairs) {
            state.SkipWithError("records were lost");
            break;
        }
    }
    work.reset();
    io.stop();
    server.join();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["p50_ms"] = latencies[latencies.size() / 2];
        state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * pairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameServerRelay)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

void BM_ReplayFinishedMatch(benchmark::State& state) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    NullBuffer buffer;
    std::ostream out(&buffer);
    runner::RunnerOptions options;
    options.pvp = true;
    options.turnLines = false;
    options.relayDuplicateChance = 0;
    runner::BattleRunner battles(options, out, out);
    const auto outcome = battles.runPvp(content(), 7);
    if (!outcome.ok) {
        state.SkipWithError(outcome.problem.c_str());
        return;
    }
    MatchLog match;
    match.seed = 7;
    for (int side = 0; side < 2; ++side) {
        match.records[side] = outcome.sentRecords[side];
        for (const auto frame : outcome.sentFrames[side]) match.arrivals[side].push_back(static_cast<double>(frame) * options.frame * 1000);
    }
    for (auto _ : state) {
        const ReplayVerdict verdict = replayMatch(content(), match);
        if (!verdict.decided || verdict.offender != -1) state.SkipWithError(verdict.reason.c_str());
        benchmark::DoNotOptimize(verdict.winner);
    }
    state.counters["turns"] = outcome.turns;
    state.counters["replays_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayFinishedMatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
