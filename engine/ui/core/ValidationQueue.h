#pragma once

#include <memory>
#include <vector>

#include "engine/core/Singleton.h"

namespace engine {

class Control;

// Controls on the stage waiting to redraw. The frame loop calls `process()` once per frame,
// after input and the clocks and before drawing; it validates parents before children, so a
// child that its parent resizes redraws once. Controls that invalidate while the queue runs
// are validated in the same pass. Holds controls weakly: one gone meanwhile is skipped.
class ValidationQueue : public Singleton<ValidationQueue> {
public:
    static void resetForTests() { resetInstance(); }

    // Controls add themselves once per wait (Control::invalidate); validating a control that
    // has no flags left does nothing, so a control validated early is not drawn twice.
    void add(const std::shared_ptr<Control>& control);
    void process();
    bool isProcessing() const { return _processing; }
    bool empty() const { return _queue.empty(); }

private:
    struct Entry {
        std::weak_ptr<Control> control;
        int depth = 0;
    };
    std::vector<Entry> _queue;
    std::vector<Entry> _running;
    bool _processing = false;
};

}  // namespace engine
