#include "engine/ui/core/ValidationQueue.h"

#include <algorithm>

#include "engine/ui/core/Control.h"

namespace engine {

void ValidationQueue::add(const std::shared_ptr<Control>& control) {
    if (!control) return;
    _queue.push_back({control, control->depth()});
}

void ValidationQueue::process() {
    if (_processing) return;
    _processing = true;
    // Controls invalidated while a pass runs land in _queue again and get a pass of their
    // own; a control that keeps invalidating itself is still bounded by its draw passes.
    int rounds = 0;
    while (!_queue.empty() && rounds++ < Control::MAX_DRAW_PASSES) {
        _running.swap(_queue);
        _queue.clear();
        std::stable_sort(_running.begin(), _running.end(),
                         [](const Entry& a, const Entry& b) { return a.depth < b.depth; });
        for (auto& entry : _running) {
            if (auto control = entry.control.lock()) {
                control->_isQueued = false;
                control->validate();
            }
        }
        _running.clear();
    }
    _processing = false;
}

}  // namespace engine
