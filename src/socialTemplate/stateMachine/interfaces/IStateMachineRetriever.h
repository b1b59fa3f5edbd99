#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

class StateMachine;

// What the resource store reads and writes of a machine: its named variables, which cost,
// reward and requirement lists address as "$<uid>.<variable>*". Header-only, so that the store
// can reach machine variables without linking the state-machine module, which builds on it.
class IStateMachineVariables {
public:
    virtual ~IStateMachineVariables() = default;
    virtual const std::string& uid() const = 0;
    // The variable's value when the machine's data has the name, else the default.
    virtual engine::Value getData(std::string_view name, const engine::Value& defaultValue = {}) const = 0;
    virtual void setData(std::string_view name, engine::Value value) = 0;
};

// Finds a registered machine by uid; the state-machine manager fulfils it.
class IStateMachineRetriever {
public:
    virtual ~IStateMachineRetriever() = default;
    // The registered machine of that uid, or nullptr.
    virtual std::shared_ptr<StateMachine> getStateMachineByUid(std::string_view uid) const = 0;
    // The same machine seen through its variables only, or nullptr.
    virtual std::shared_ptr<IStateMachineVariables> getStateMachineVariablesByUid(std::string_view uid) const = 0;
};

}  // namespace vortalis
