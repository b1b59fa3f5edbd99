#include "ReplayService.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "BattleContent.h"
#include "BattleDevice.h"
#include "ServerLog.h"
#include "engine/crypto/Md5.h"

namespace vortalis::server {

namespace {

// The worker's side: replay, write the verdict, leave without running this process's exit
// handlers (they belong to the parent).
[[noreturn]] void work(const runner::BattleContent& content, const ReplayService::Work& replay, int out) {
    // The clients' sockets stay the parent's alone: a worker holding them would keep a closed
    // client's connection open until it ends.
    if (out > 3) ::close_range(3, static_cast<unsigned>(out - 1), 0);
    ::close_range(static_cast<unsigned>(out + 1), ~0u, 0);
    std::string text;
    try {
        // The worker's copy of the process answers the battle's lookups from the replays' own
        // content, whatever store the parent has in place now.
        content.install();
        text = verdictText(replay(content));
    } catch (const std::exception& failure) {
        ReplayVerdict verdict;
        verdict.reason = std::string("the replay failed: ") + failure.what();
        text = verdictText(verdict);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(out, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::close(out);
    _exit(0);
}

// Builds a battle on every level of the content once, which measures how often the level's
// shuffled boards offer a move (some 3 million instructions a battle, two battles a replay):
// the content remembers the levels that passed, and every forked worker's battles skip it.
void measureLevels(const runner::BattleContent& content) {
    std::string error;
    auto hero1 = content.hero("", 0, error);
    auto hero2 = hero1 ? content.hero("", 1, error) : std::nullopt;
    if (!hero2) return;
    for (const std::string& levelId : content.levelIds()) {
        auto level = content.level(levelId, error);
        if (!level) continue;
        runner::BattleDevice::Setup setup;
        setup.content = &content;
        setup.hero1 = *hero1;
        setup.hero2 = *hero2;
        setup.level = std::move(*level);
        setup.boardReports = false;
        // A level refused here is refused again, with its reason, by the replay that names it.
        runner::BattleDevice::create(setup, error);
    }
}

}  // namespace

ReplayService::ReplayService(asio::io_context& io, const runner::BattleContent& content, std::size_t maxWorkers,
                             double timeLimitSeconds)
    : _io(io), _content(content), _maxWorkers(std::max<std::size_t>(1, maxWorkers)), _timeLimit(timeLimitSeconds) {
    // The battle's board checksums are digests, and the crypto library finds its digest on the
    // first one (some 6 million instructions; a long replay is about 150 million). Found here
    // once, it is every forked worker's from the start.
    engine::Md5::digest({});
    measureLevels(content);
}

ReplayService::~ReplayService() { *_alive = false; }

void ReplayService::replay(MatchLog match, Done done) {
    run([match = std::move(match)](const runner::BattleContent& content) { return replayMatch(content, match); },
        std::move(done));
}

void ReplayService::run(Work work, Done done) {
    _waiting.push_back({std::move(work), std::move(done)});
    startNext();
}

void ReplayService::startNext() {
    while (_running < _maxWorkers && !_waiting.empty()) {
        Job job = std::move(_waiting.front());
        _waiting.pop_front();
        launch(std::move(job));
    }
}

void ReplayService::launch(Job job) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        ReplayVerdict verdict;
        verdict.reason = "no pipe for a replay worker";
        job.done(verdict);
        return;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ReplayVerdict verdict;
        verdict.reason = "no replay worker could be started";
        job.done(verdict);
        return;
    }
    if (pid == 0) {
        ::close(pipeEnds[0]);
        work(_content, job.work, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    ++_running;

    struct Worker {
        Worker(asio::io_context& io, int fd) : pipe(io, fd), timer(io) {}
        asio::posix::stream_descriptor pipe;
        asio::steady_timer timer;
        std::array<char, 4096> buffer{};
        std::string answer;
        pid_t pid = -1;
        bool finished = false;
        Done done;
    };
    auto worker = std::make_shared<Worker>(_io, pipeEnds[0]);
    worker->pid = pid;
    worker->done = std::move(job.done);
    auto finish = [this, alive = std::weak_ptr<bool>(_alive)](const std::shared_ptr<Worker>& w, bool timedOut) {
        if (w->finished) return;
        w->finished = true;
        w->timer.cancel();
        asio::error_code ignored;
        w->pipe.close(ignored);
        if (timedOut) ::kill(w->pid, SIGKILL);
        int status = 0;
        ::waitpid(w->pid, &status, 0);
        ReplayVerdict verdict = timedOut ? ReplayVerdict{} : verdictFromText(w->answer);
        if (timedOut) verdict.reason = "the replay took too long";
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) verdict = ReplayVerdict{false, -1, -1, "the replay worker crashed", 0};
        if (alive.expired()) return;
        --_running;
        w->done(verdict);
        startNext();
    };
    worker->timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_timeLimit)));
    worker->timer.async_wait([worker, finish](const asio::error_code& error) {
        if (!error) finish(worker, true);
    });
    // Each pending read owns the worker and nothing owns the read: a loop of its own would
    // outlive an event loop that is torn down while the worker still runs.
    using Finish = std::function<void(const std::shared_ptr<Worker>&, bool)>;
    struct Reader {
        static void more(const std::shared_ptr<Worker>& worker, const Finish& finish) {
            worker->pipe.async_read_some(asio::buffer(worker->buffer), [worker, finish](const asio::error_code& error,
                                                                                         std::size_t bytes) {
                if (worker->finished) return;
                if (error) {
                    finish(worker, false);
                    return;
                }
                worker->answer.append(worker->buffer.data(), bytes);
                more(worker, finish);
            });
        }
    };
    Reader::more(worker, finish);
}

}  // namespace vortalis::server
