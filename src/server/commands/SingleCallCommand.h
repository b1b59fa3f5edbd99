#pragma once

#include "server/commands/AbstractCommand.h"

namespace vortalis {

// A request that hears at most one reply, routed back by its request id; it cleans itself after
// its callback. One made without an id is sent all the same, but no reply can find it: its
// answer goes the way of a push.
class SingleCallCommand : public AbstractCommand {
public:
    void execute(Callback onSuccess = {}, Callback onFail = {}) { registerCommand(std::move(onSuccess), std::move(onFail)); }
    void notifySuccess(const engine::Value& message) override;
    void notifyFail(const engine::Value& message) override;
    bool isSingleCall() const override { return true; }

protected:
    SingleCallCommand(std::string func, std::string serverType, engine::Value args, bool createId = true);
};

}  // namespace vortalis
