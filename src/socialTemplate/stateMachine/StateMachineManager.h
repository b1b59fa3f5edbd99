#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"
#include "socialTemplate/stateMachine/interfaces/IStateMachineRetriever.h"

namespace engine {
class EventDispatcher;
}

namespace vortalis {

class ResourceManager;

// The single registry of machines. It feeds every game action to the subscribed machines in
// subscription order and announces "QUEUE_EMPTY" on the bus after each batch. Actions that
// arrive while a batch runs (a machine's payment raises a resource change, which becomes a new
// action) or while the manager is suspended wait, first in first out, so no machine is ever
// updated from inside its own update. Suspension nests.
//
// Only registered machines are found by uid; only subscribed machines receive actions.
class StateMachineManager final : public engine::Singleton<StateMachineManager>, public IStateMachineRetriever {
public:
    explicit StateMachineManager(Token) {}

    // Drops the single instance; the next instance() makes a new one that needs init (tests).
    static void resetInstance();

    void init(engine::EventDispatcher* eventBus, ResourceManager* store);
    // Drops the bus, the store and the lists, and forgets the single instance.
    void clean();

    void registerMachine(const std::shared_ptr<StateMachine>& machine);
    void unregister(const std::shared_ptr<StateMachine>& machine);
    std::shared_ptr<StateMachine> getStateMachineByUid(std::string_view uid) const override;
    std::shared_ptr<IStateMachineVariables> getStateMachineVariablesByUid(std::string_view uid) const override;
    std::vector<std::shared_ptr<StateMachine>> getAllStateMachines() const { return _registry; }

    void subscribe(const std::shared_ptr<StateMachine>& machine);
    void unsubscribe(const std::shared_ptr<StateMachine>& machine);
    void activateStateMachines();

    void update(const GameAction& action);

    void suspend() noexcept { ++_suspendCount; }
    void wakeup();
    void enable() noexcept { ++_enableCount; }
    void disable() noexcept { --_enableCount; }

    std::string debugListActiveStateMachines() const;
    std::string debugListRegisteredStateMachines() const;
    std::optional<std::string> debugDumpStateMachine(std::string_view name) const;

    std::int32_t suspendCount() const noexcept { return _suspendCount; }
    ResourceManager* resourceManager() const noexcept { return _store; }

private:
    void process(const GameAction& action);
    // Runs the waiting actions until none is left, then announces the batch's end.
    void drainAndAnnounce();
    bool isSubscribed(const StateMachine* machine) const;

    engine::EventDispatcher* _eventBus = nullptr;
    ResourceManager* _store = nullptr;
    std::vector<std::shared_ptr<StateMachine>> _registry;
    std::vector<std::shared_ptr<StateMachine>> _subscribed;
    std::vector<std::shared_ptr<StateMachine>> _waitingMachines;
    std::deque<GameAction> _waitingActions;
    bool _updateInProgress = false;
    std::int32_t _suspendCount = 0;
    std::int32_t _enableCount = 0;
};

}  // namespace vortalis
