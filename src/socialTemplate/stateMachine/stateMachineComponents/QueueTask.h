#pragma once

#include <memory>

namespace vortalis {

class Transition;

// One task of a machine's queue: copies of the transition that enters its side state and of
// the one that comes back, and when it was queued, restored or moved up by a removal (seconds).
struct QueueTask {
    QueueTask(std::shared_ptr<Transition> enterTransition, std::shared_ptr<Transition> exitTransition,
              double timestamp)
        : enterTransition(std::move(enterTransition)), exitTransition(std::move(exitTransition)), timestamp(timestamp) {}

    std::shared_ptr<Transition> enterTransition;
    std::shared_ptr<Transition> exitTransition;
    double timestamp;
};

}  // namespace vortalis
