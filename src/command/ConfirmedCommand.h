#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "events/ICommand.h"

namespace vortalis {

// A command that asks the player first and acts only on an OK. Every request shows a
// confirmation; only the newest one's answer counts, and only once: a popup that calls back
// twice, or a late answer to a confirmation asked again since, changes nothing. Cancel and the
// back action change nothing either.
class ConfirmedCommand : public ICommand, public std::enable_shared_from_this<ConfirmedCommand> {
public:
    static constexpr std::string_view EXIT_OK = "ok";

    // Shows the confirmation popup built from the data and calls back once with its "exitBy"
    // ("ok", "cancel", or empty when it closed on the back action).
    using Confirmation = std::function<void(const engine::Value& popupData, std::function<void(const std::string& exitBy)>)>;

    // logName heads the command's log lines ("<logName> answered: ok"). Without a confirmation
    // every request is logged and refused: nothing is done unasked.
    ConfirmedCommand(std::string logName, Confirmation confirmation);

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override { (void)controllerFactory; }
    void clean() override {}

protected:
    // A new request: the confirmation of the data is shown, and any open one no longer counts.
    void ask(const engine::Value& popupData);
    // The newest request was answered "ok".
    virtual void confirmed() = 0;

private:
    void answered(std::uint64_t request, const std::string& exitBy);

    std::string _logName;
    Confirmation _confirmation;
    std::uint64_t _request = 0;
};

}  // namespace vortalis
