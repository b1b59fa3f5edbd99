#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>

#include <asio.hpp>

#include "MatchReplay.h"

namespace vortalis::server {

// Replays finished matches in worker processes: each replay gets a process of its own (forked
// from this one, with the content loaded and its levels measured), so a replay that crashes or
// hangs harms neither the event loop, which only waits on the worker's pipe, nor other replays.
// A worker that crashes, or takes longer than the limit, gives an undecided verdict.
class ReplayService {
public:
    using Done = std::function<void(const ReplayVerdict&)>;
    // A replay of another kind (a trial battle), run in the worker with the loaded content.
    using Work = std::function<ReplayVerdict(const runner::BattleContent&)>;

    ReplayService(asio::io_context& io, const runner::BattleContent& content, std::size_t maxWorkers = 4,
                  double timeLimitSeconds = 30);
    ~ReplayService();

    void replay(MatchLog match, Done done);
    void run(Work work, Done done);
    std::size_t running() const { return _running; }

private:
    struct Job {
        Work work;
        Done done;
    };
    void startNext();
    void launch(Job job);

    asio::io_context& _io;
    const runner::BattleContent& _content;
    std::size_t _maxWorkers;
    double _timeLimit;
    std::size_t _running = 0;
    std::deque<Job> _waiting;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
