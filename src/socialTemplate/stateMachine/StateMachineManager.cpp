/*
 * Hands game actions to the subscribed machines one action at a time and looks up registered
 * machines by uid. An action either starts a batch or waits in a queue; a batch processes its
 * first action, then drains the queue, then announces its end on the bus. The in-progress flag
 * ties these steps together: it decides whether an action waits and whether a new subscriber joins
 * at once or after the current action. init() has to run before machines subscribe, because
 * subscribing passes them the store held at that moment.
 */
#include "socialTemplate/stateMachine/StateMachineManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/NumberText.h"
#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/stateMachine/StateMachine.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// A manager that clean() let go of: it may still be running the very call that cleaned it,
// so it is destroyed only when the next one is let go of, or at exit.
std::unique_ptr<StateMachineManager>& retired() {
    static std::unique_ptr<StateMachineManager> manager;
    return manager;
}

// Sorts as text, so "a [10]" comes before "a [2]"; the number in brackets still tells the position
// in the lists.
std::string sortedLines(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

template <class List>
bool contains(const List& list, const StateMachine* machine) {
    return std::any_of(list.begin(), list.end(), [&](const auto& held) { return held.get() == machine; });
}

template <class List>
void removeFrom(List& list, const StateMachine* machine) {
    std::erase_if(list, [&](const auto& held) { return held.get() == machine; });
}

}  // namespace

// Destroys both instances immediately, so it must not be called from inside a manager's own
// method; clean() is the one that allows that.
void StateMachineManager::resetInstance() {
    storage().reset();
    retired().reset();
}

void StateMachineManager::init(engine::EventDispatcher* eventBus, ResourceManager* store) {
    _eventBus = eventBus;
    _store = store;
    _registry.clear();
    _subscribed.clear();
    _waitingMachines.clear();
    _waitingActions.clear();
}

void StateMachineManager::clean() {
    init(nullptr, nullptr);
    // Only the stored instance is retired. If an already retired manager is cleaned again, the
    // newer one in storage stays in place.
    if (storage().get() == this) retired() = std::move(storage());
}

void StateMachineManager::registerMachine(const std::shared_ptr<StateMachine>& machine) {
    if (!machine) return;
    // Compares pointers, not uids: two machines with the same uid can both be registered, and a
    // lookup then returns the one registered first.
    if (contains(_registry, machine.get())) {
        Debug::error("Can't second time register this same state machine! Machine uid '" + machine->uid() + "'.");
        return;
    }
    _registry.push_back(machine);
}

// Leaves the subscription alone, so an unregistered machine still receives actions until it is
// unsubscribed. An unknown machine changes nothing.
void StateMachineManager::unregister(const std::shared_ptr<StateMachine>& machine) {
    removeFrom(_registry, machine.get());
}

std::shared_ptr<StateMachine> StateMachineManager::getStateMachineByUid(std::string_view uid) const {
    for (const auto& machine : _registry)
        if (machine->uid() == uid) return machine;
    return nullptr;
}

std::shared_ptr<IStateMachineVariables> StateMachineManager::getStateMachineVariablesByUid(std::string_view uid) const {
    return getStateMachineByUid(uid);
}

bool StateMachineManager::isSubscribed(const StateMachine* machine) const { return contains(_subscribed, machine); }

void StateMachineManager::subscribe(const std::shared_ptr<StateMachine>& machine) {
    if (!machine) return;
    // Both lists count, since a machine subscribed during a batch sits in the waiting list until
    // the current action is finished.
    if (isSubscribed(machine.get()) || contains(_waitingMachines, machine.get())) {
        Debug::error("Can't second time subscribe this same state machine! " + machine->uid(),
                     Debug::LOG_LEVEL_IMPORTANT);
        return;
    }
    (_updateInProgress ? _waitingMachines : _subscribed).push_back(machine);
    // The store is set before enabling because the machine's clock and costs go through it. A
    // waiting machine is enabled right away too; only its actions start later.
    machine->resourceManager(_store);
    machine->enable();
}

void StateMachineManager::unsubscribe(const std::shared_ptr<StateMachine>& machine) {
    if (!machine) return;
    auto& list = _updateInProgress && contains(_waitingMachines, machine.get()) ? _waitingMachines : _subscribed;
    if (!contains(list, machine.get())) {
        Debug::error("Can't unsubscribe machine. Machine probably was not subscribed or unsubscribe was called "
                     "second time. " + machine->uid(),
                     Debug::LOG_LEVEL_IMPORTANT);
        return;
    }
    // Undoes subscribe() in reverse: the machine is disabled while it still has its store.
    machine->disable();
    machine->resourceManager(nullptr);
    removeFrom(list, machine.get());
}

void StateMachineManager::activateStateMachines() {
    for (const auto& machine : _subscribed) machine->activate();
}

void StateMachineManager::update(const GameAction& action) {
    // The count may go either way: from 0 one disable() gives -1 and stops updates, but after an
    // extra enable() it takes two. Actions arriving while it is negative are dropped, whereas
    // those arriving during suspension are kept.
    if (_enableCount < 0) return;
    if (!action.validateData())
        Debug::error("Invalid game action value! " + action.toString(), Debug::LOG_LEVEL_IMPORTANT);
    if (_updateInProgress || _suspendCount > 0) {
        _waitingActions.push_back(action);
        return;
    }
    _updateInProgress = true;
    process(action);
    drainAndAnnounce();
}

void StateMachineManager::process(const GameAction& action) {
    // A listener of a machine event may unsubscribe any machine meanwhile: walk a snapshot and
    // skip those that left, so that no other machine is skipped or fed twice.
    const auto machines = _subscribed;
    for (const auto& machine : machines)
        if (isSubscribed(machine.get())) machine->update(&action);
    // Joining after the loop means a new machine misses the action during which it subscribed, but
    // gets the next one, even one already waiting in this batch.
    for (auto& machine : _waitingMachines) _subscribed.push_back(std::move(machine));
    _waitingMachines.clear();
}

void StateMachineManager::drainAndAnnounce() {
    while (!_waitingActions.empty()) {
        // Taken off the queue before it runs, since machines may add further actions meanwhile;
        // the loop picks those up in the same batch.
        GameAction next = std::move(_waitingActions.front());
        _waitingActions.pop_front();
        process(next);
    }
    StateMachine::flushUpdateActionList();
    // Cleared before the event goes out, so a listener that calls update() starts a batch of its
    // own. With the flag still set, its action would be queued after the draining loop had ended.
    _updateInProgress = false;
    if (_eventBus) {
        InterfaceEvent event(InterfaceEvent::QUEUE_EMPTY);
        _eventBus->dispatchEvent(event);
    }
}

void StateMachineManager::wakeup() {
    if (_suspendCount - 1 < 0) {
        _suspendCount = 0;
        Debug::error("Internal error - this method should not be called.");
        return;
    }
    --_suspendCount;
    // After two suspend() calls the count goes 2, 1, 0 and only the second wakeup() drains. During
    // a batch nothing needs starting, because the running loop empties the queue itself.
    if (_suspendCount == 0 && !_updateInProgress && !_waitingActions.empty()) {
        _updateInProgress = true;
        drainAndAnnounce();
    }
}

std::string StateMachineManager::debugListActiveStateMachines() const {
    std::vector<std::string> lines;
    std::size_t n = 0;
    for (const auto& machine : _subscribed) lines.push_back(machine->uid() + " [" + std::to_string(n++) + "]");
    for (const auto& machine : _waitingMachines)
        lines.push_back(machine->uid() + " [" + std::to_string(n++) + "] (waiting)");
    return sortedLines(std::move(lines));
}

std::string StateMachineManager::debugListRegisteredStateMachines() const {
    std::vector<std::string> lines;
    std::size_t n = 0;
    for (const auto& machine : _registry) lines.push_back(machine->uid() + " [" + std::to_string(n++) + "]");
    return sortedLines(std::move(lines));
}

std::optional<std::string> StateMachineManager::debugDumpStateMachine(std::string_view name) const {
    for (const auto& machine : _subscribed)
        if (machine->uid() == name) return machine->dump();
    for (const auto& machine : _waitingMachines)
        if (machine->uid() == name) return machine->dump();
    // A uid match wins over a position. Positions are those printed by
    // debugListActiveStateMachines(): with 3 subscribed and 2 waiting machines, "4" is the second
    // waiting one.
    const double number = engine::NumberText::parseWhole(name);
    // Written as a negated comparison so that NaN is turned down along with negative numbers; the
    // last test rejects fractions.
    if (name.empty() || !(number >= 0) || number != static_cast<double>(static_cast<std::size_t>(number)))
        return std::nullopt;
    const auto position = static_cast<std::size_t>(number);
    if (position < _subscribed.size()) return _subscribed[position]->dump();
    if (position - _subscribed.size() < _waitingMachines.size())
        return _waitingMachines[position - _subscribed.size()]->dump();
    return std::nullopt;
}

}  // namespace vortalis
