#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// A request to one server function: its name ("f"), the role of the server that serves it and
// its argument object. Replies reach a command by its request id ("cmd:" + a number, handed out
// in creation order for the whole run) or, for a long-lived command, by its function name; the
// remoting manager routes them (success when "args"."r" is missing or 0) and calls the
// callback with the reply's "args".
//
// Commands live in shared_ptrs: the manager's registry and send queues hold them until they
// are answered or cleaned, so a caller may create, execute and forget one.
class AbstractCommand : public std::enable_shared_from_this<AbstractCommand> {
public:
    using Callback = std::function<void(const engine::Value& args)>;

    virtual ~AbstractCommand() = default;

    std::string toString() const;
    // Leaves the manager's registry and drops the callbacks, the args and the function name.
    virtual void clean();
    // Keeps the callbacks and hands the command to the manager (filed, and sent or queued).
    virtual void registerCommand(Callback onSuccess = {}, Callback onFail = {});
    virtual void notifySuccess(const engine::Value& message);
    virtual void notifyFail(const engine::Value& message);

    const std::optional<std::string>& id() const noexcept { return _id; }
    const std::string& serverType() const noexcept { return _serverType; }
    const std::string& func() const noexcept { return _func; }
    const std::string& responseFunc() const noexcept { return _func; }
    const engine::Value& args() const noexcept { return _args; }
    virtual bool isSingleCall() const { return false; }
    // Whether a message of its name that came on that connection is its to hear (every one, but
    // for a long-lived command told to hear only some).
    virtual bool hears(const std::shared_ptr<const void>& connection) const {
        (void)connection;
        return true;
    }

    // The number the next request id will carry.
    static std::int32_t commandCounter() noexcept { return _commandCounter; }
    // Back to cmd:0 (tests only: ids are never reused within a run).
    static void resetCommandCounter() noexcept { _commandCounter = 0; }

protected:
    AbstractCommand(std::string func, std::string serverType) : _serverType(std::move(serverType)), _func(std::move(func)) {}
    void createCommandId();
    void args(engine::Value value) { _args = std::move(value); }
    // The class's own name, for the description.
    virtual std::string_view className() const = 0;

    Callback _onSuccess;
    Callback _onFail;

private:
    std::optional<std::string> _id;
    std::string _serverType;
    std::string _func;
    engine::Value _args = engine::Value::object();

    static inline std::int32_t _commandCounter = 0;
};

}  // namespace vortalis
