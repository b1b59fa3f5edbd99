#pragma once

#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The dispatcher every board engine owns. A dispatch calls, in registration order, exactly the
// listeners registered for its type when it began: one added during the dispatch waits for the
// next dispatch (the swap validation starts the swap-back from inside "animationBatchComplete",
// and the swap-back's own listener must not hear that same event), and one removed during the
// dispatch is still called by it, as it was registered when the dispatch began.
class EngineEventDispatcher : public engine::EventDispatcher {
public:
    EngineEventDispatcher() { setCallsListenersRemovedDuringDispatch(true); }
};

}  // namespace vortalis
