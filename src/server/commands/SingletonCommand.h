#pragma once

#include "server/commands/AbstractCommand.h"

namespace vortalis {

// A long-lived command, filed under its function name: it sends any number of requests without
// an id and hears every incoming message of that name (answers, pushes, relayed moves) until its
// owner cleans it. A second command of the same name is refused by the manager; it still counts
// itself registered, so it sends, but it hears nothing.
class SingletonCommand : public AbstractCommand {
public:
    void registerCommand(Callback onSuccess = {}, Callback onFail = {}) override;
    void unRegister();
    void clean() override;
    bool registered() const noexcept { return _registered; }

protected:
    SingletonCommand(std::string func, std::string serverType) : AbstractCommand(std::move(func), std::move(serverType)) {}
    // Sends these args when registered; logs an error and sends nothing otherwise. False when
    // nothing went out (or into the role's queue).
    bool send(engine::Value args);

private:
    bool _registered = false;
};

}  // namespace vortalis
