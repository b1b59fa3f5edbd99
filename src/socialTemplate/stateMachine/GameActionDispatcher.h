#pragma once

#include <memory>

#include "engine/animation/DelayedCall.h"

namespace engine {
class EventDispatcher;
}

namespace vortalis {

class InterfaceEvent;
class ResourceEvent;
class ResourceManager;
class ResourceVariableEvent;
class StateMachineManager;

// Turns bus events into game actions for the manager: every change of an owned amount ("has"
// with the amounts now held, "get" with the changes, each also under the type's alias ids),
// object clicks, and a 250-millisecond time tick. The tick's repeating call is made stopped and
// startTimer leaves it so: no machine of the game waits on time yet.
class GameActionDispatcher {
public:
    static constexpr double TIMER_TICK_DELAY = 250;  // milliseconds

    // The dispatcher listens on the bus until clean() or its end; the bus outlives it.
    GameActionDispatcher(ResourceManager* store, engine::EventDispatcher* eventBus, StateMachineManager* manager);
    ~GameActionDispatcher();
    GameActionDispatcher(const GameActionDispatcher&) = delete;
    GameActionDispatcher& operator=(const GameActionDispatcher&) = delete;

    void startTimer() {}
    void stopTimer();
    void forceTimerTick() { onTimerTickHandler(); }
    // The repeating tick, never added to a clock by this program.
    const std::shared_ptr<engine::DelayedCall>& timer() const noexcept { return _timer; }

    // Stops listening.
    void clean();

    // Handlers for events nothing raises yet; whoever raises them attaches these.
    void onPopupShownHandler(InterfaceEvent& event);
    void onResourceVariableChangedHandler(ResourceVariableEvent& event);

private:
    void onTimerTickHandler();
    void onObjectClickedHandler(InterfaceEvent& event);
    void onResourceAmountChangedHandler(ResourceEvent& event);

    ResourceManager* _store;
    engine::EventDispatcher* _eventBus;
    StateMachineManager* _manager;
    std::shared_ptr<engine::DelayedCall> _timer;
};

}  // namespace vortalis
