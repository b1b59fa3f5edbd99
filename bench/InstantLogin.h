#pragma once

#include <memory>

#include "events/CustomEventDispatcher.h"
#include "events/ICommand.h"

namespace vortalis::bench {

// The login as the start-up sees it, answered at once: the master server's reply, then the end
// of the chat login. The network is not what the start-up benchmarks measure.
class InstantLogin : public ICommand {
public:
    void initControllerFactory(std::shared_ptr<ControllerFactory>) override {}
    void execute(const engine::Value& args) override {
        CustomEventDispatcher::instance().dispatchEventWith("DATA_LOADED", false, engine::Value::object());
        args.get("callback").call({engine::Value("")});
    }
    void clean() override {}
};

}  // namespace vortalis::bench
