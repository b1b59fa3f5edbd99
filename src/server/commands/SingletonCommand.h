#pragma once

#include <functional>
#include <memory>

#include "server/commands/AbstractCommand.h"

namespace vortalis {

// A long-lived command, filed under its function name: it sends any number of requests without
// an id and hears every incoming message of that name (answers, pushes, relayed moves) until its
// owner cleans it. A second command of the same name is refused by the manager; it still counts
// itself registered, so it sends, but it hears nothing.
//
// hearOnly() narrows what it hears to the connections the predicate accepts (a battle's records
// come from its match's game-server connection alone): the manager drops a message of its name
// from any other, with a log line.
class SingletonCommand : public AbstractCommand {
public:
    using Hearing = std::function<bool(const std::shared_ptr<const void>& connection)>;
    void registerCommand(Callback onSuccess = {}, Callback onFail = {}) override;
    void unRegister();
    void clean() override;
    bool registered() const noexcept { return _registered; }
    void hearOnly(Hearing hearing) { _hearing = std::move(hearing); }
    bool hears(const std::shared_ptr<const void>& connection) const override { return !_hearing || _hearing(connection); }

protected:
    SingletonCommand(std::string func, std::string serverType) : AbstractCommand(std::move(func), std::move(serverType)) {}
    // Sends these args when registered; logs an error and sends nothing otherwise. False when
    // nothing went out (or into the role's queue).
    bool send(engine::Value args);

private:
    bool _registered = false;
    Hearing _hearing;
};

}  // namespace vortalis
