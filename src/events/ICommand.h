#pragma once

#include <memory>

#include "engine/core/Value.h"

namespace vortalis {

class ControllerFactory;

// A unit of work asked for by name over the bus. The command factory makes one instance per
// name and reuses it for every later request, so a command may keep listeners and state from one
// execution to the next.
class ICommand {
public:
    virtual ~ICommand() = default;
    // Handed the controller factory before every execution.
    virtual void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) = 0;
    // args: a key-value object, or undefined when the caller gave none.
    virtual void execute(const engine::Value& args = engine::Value()) = 0;
    // Drops what the command holds: the factory, references, the listeners it added.
    virtual void clean() = 0;
};

}  // namespace vortalis
