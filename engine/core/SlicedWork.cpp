#include "engine/core/SlicedWork.h"

#include <algorithm>

namespace engine {

SlicedWork::TaskId SlicedWork::add(Step step) {
    _tasks.push_back({++_lastId, std::move(step)});
    return _lastId;
}

void SlicedWork::cancel(TaskId id) {
    if (_running && id == _current) _currentCancelled = true;
    for (Task& task : _tasks)
        if (task.id == id) task.step = nullptr;
    // While a run is under way the entries stay: the run holds places in the list.
    if (!_running) std::erase_if(_tasks, [](const Task& task) { return !task.step; });
}

bool SlicedWork::empty() const {
    return std::none_of(_tasks.begin(), _tasks.end(), [](const Task& task) { return bool(task.step); });
}

void SlicedWork::run(std::chrono::microseconds budget) {
    if (_running) return;
    _running = true;
    const SliceDeadline deadline = std::chrono::steady_clock::now() + budget;
    bool called = false;
    // By index: a step may add tasks, which may move the list.
    for (std::size_t i = 0; i < _tasks.size();) {
        if (!_tasks[i].step) {
            ++i;
            continue;
        }
        if (called && std::chrono::steady_clock::now() >= deadline) break;
        _current = _tasks[i].id;
        _currentCancelled = false;
        // Held here while it runs, so a step that cancels itself does not destroy itself.
        Step step = std::move(_tasks[i].step);
        _tasks[i].step = nullptr;
        called = true;
        const bool finished = step(deadline);
        // The entry is still at i: nothing is erased during a run.
        if (!finished && !_currentCancelled) _tasks[i].step = std::move(step);
        if (!_tasks[i].step) ++i;
    }
    _current = 0;
    std::erase_if(_tasks, [](const Task& task) { return !task.step; });
    _running = false;
}

}  // namespace engine
