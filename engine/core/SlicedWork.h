#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Singleton.h"

namespace engine {

using SliceDeadline = std::chrono::steady_clock::time_point;

// Work too long for one frame (decoding a big picture or a long sound), done a slice at a time
// by the frame loop, on the program's one thread.
//
// A task is a step called again and again with a deadline until it answers true (finished).
// A step that answers false has reached the deadline; it is called again at the next run.
// Tasks run in the order they were added, each to its end before the next begins, so what was
// asked for first is ready first. A run goes on until the budget is spent and always makes one
// call, so a frame loop starved of time still moves the work on.
//
// Nothing runs the tasks but `run`. The frame loop that calls it once a frame says so with
// `setDriven`; code with a choice (a loader that can decode at once or in slices) slices only
// when the tasks are driven, so work is never left waiting on a loop that does not exist.
//
// A step may add and cancel tasks, itself included; a cancelled task is never called again.
class SlicedWork : public Singleton<SlicedWork> {
public:
    using TaskId = std::uint64_t;
    using Step = std::function<bool(SliceDeadline deadline)>;

    TaskId add(Step step);
    // Quietly does nothing for a task that has finished or was never added.
    void cancel(TaskId id);
    void run(std::chrono::microseconds budget);
    bool empty() const;

    bool isDriven() const { return _driven; }
    void setDriven(bool driven) { _driven = driven; }

private:
    struct Task {
        TaskId id = 0;
        Step step;  // empty once finished or cancelled
    };
    std::vector<Task> _tasks;
    TaskId _lastId = 0;
    bool _driven = false;
    bool _running = false;
    TaskId _current = 0;  // the task whose step is being called
    bool _currentCancelled = false;
};

}  // namespace engine
