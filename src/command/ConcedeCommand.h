#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "events/ICommand.h"

namespace vortalis {

// "concedeGameCommand": the player gives up, after confirming. From the preparation screen it
// only raises "SEND_CONCEDE" (the preparation is left); from a battle it raises "SEND_CONCEDE"
// first, so that in PvP the concede record leaves before the end of battle sends "GameEnd",
// and then ends the battle as lost by concession. Cancel or back changes nothing. A second
// request while a confirmation is open replaces it: only the newest confirmation's answer counts.
class ConcedeCommand : public ICommand, public std::enable_shared_from_this<ConcedeCommand> {
public:
    static constexpr std::string_view FROM_PREPARATION = "preparationView";
    static constexpr std::string_view EXIT_OK = "ok";

    // Shows the confirmation popup built from the data and calls back once with its "exitBy"
    // ("ok", "cancel", or empty when it closed on the back action).
    using Confirmation = std::function<void(const engine::Value& popupData, std::function<void(const std::string& exitBy)>)>;

    // No confirmation: the request is logged and refused, nothing is given up unasked.
    explicit ConcedeCommand(Confirmation confirmation = nullptr);

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override { (void)controllerFactory; }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override {}

    // The generic popup's settings of the confirmation.
    static engine::Value confirmationData();

private:
    void answered(std::uint64_t request, const std::string& exitBy);

    Confirmation _confirmation;
    std::string _from;
    std::uint64_t _request = 0;
};

}  // namespace vortalis
