#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class Transition;

// One named state of a machine. Its id is its position in the machine's list and each
// transition's id its position here: targets are found by position, and the utilities by id.
// The list order is the priority in which transitions are tried.
class State {
public:
    // A state given no data shares one empty object with every other such state.
    State(std::int32_t id, std::string name, std::vector<std::shared_ptr<Transition>> transitions,
          engine::Value data = {}, bool canBeQueue = false);
    // Its transitions point back at it.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    std::int32_t id() const noexcept { return _id; }
    const std::string& name() const noexcept { return _name; }
    const std::vector<std::shared_ptr<Transition>>& transitions() const noexcept { return _transitions; }
    const engine::Value& data() const noexcept { return _data; }
    bool canBeQueue() const noexcept { return _canBeQueue; }
    // Seconds; NaN until the state is first entered.
    double stateEnterTimestamp() const noexcept { return _stateEnterTimestamp; }
    void stateEnterTimestamp(double seconds) noexcept { _stateEnterTimestamp = seconds; }

    bool waitsForAction(std::int32_t actionId) const;
    bool waitsOnlyForAction(std::int32_t actionId) const;
    bool waitsForClick() const;
    bool waitsOnlyForClick() const;
    std::shared_ptr<Transition> getTransitionByName(std::string_view name) const;
    // By position; nullptr out of range.
    std::shared_ptr<Transition> getTransitionById(std::int32_t id) const;

    // The machine passes its clock's now.
    void stateEnter(double nowSeconds) { _stateEnterTimestamp = nowSeconds; }
    // A restored state's wait began when its "wait" condition says it did.
    void stateEnterAfterDeserialize(double nowSeconds);
    void clean();
    // "[State id='<id>' name='<name>']"
    std::string toString() const;

private:
    std::int32_t _id;
    std::string _name;
    std::vector<std::shared_ptr<Transition>> _transitions;
    engine::Value _data;
    bool _canBeQueue;
    double _stateEnterTimestamp = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace vortalis
