#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class EventDispatcher;
}

namespace vortalis {

class ResourceManager;
class StateMachine;
class TypeValueList;

// Class operations the machines, their conditions, the queue and the board share.
class StateMachineUtils {
public:
    StateMachineUtils() = delete;

    // The price of skipping a timed task, whatever time is left.
    static constexpr std::int32_t SKIP_COST = 1009;

    // ">=" (also for none), ">", "<=", "<", "=" or "==", "!="; any other logs "Invalid comparator."
    // and is false. Real-number rules: NaN satisfies only "!=".
    static bool check(const std::optional<std::string>& comparator, double currentValue, double targetValue);
    static std::int32_t getCostForSkipTime(double secondsLeft);
    // A name with ":" (a mapped target such as "pvp:elo") is NaN; a name without "." a resource
    // count; "$<uid>.<variable>*" that machine's variable (0 when unset), NaN with no such machine.
    static double extractTargetValue(std::string_view targetName, const ResourceManager* store);
    // {"target", "value", "comparator"} or an array of them, all of which must hold.
    static bool quickConditionCheck(const engine::Value& data, const ResourceManager* store);

    // "Now" of the machines: the store's clock in whole seconds.
    static double timestamp(const ResourceManager* store);

    // The merged costs of the "skip" transitions that would end every queued task.
    static std::shared_ptr<TypeValueList> getSkipCostForQueuedTasks(
        const StateMachine& machine, const std::vector<std::string>* typeIds = nullptr);
    static double getTotalTimeForQueuedTasks(const StateMachine& machine);
    static double getTimeForCurrentProcessedTask(const StateMachine& machine);
    // Empties the queue (refunding every task) and then asks, by clicks, for each task's skip.
    static void trySkipQueuedTasks(StateMachine& machine, engine::EventDispatcher& eventDispatcher,
                                   ResourceManager* store);
};

}  // namespace vortalis
