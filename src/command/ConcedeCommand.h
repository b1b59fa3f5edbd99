#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command/ConfirmedCommand.h"

namespace vortalis {

// "concedeGameCommand": the player gives up, after confirming. From the preparation screen it
// only raises "SEND_CONCEDE" (the preparation is left); from a battle it raises "SEND_CONCEDE"
// first, so that in PvP the concede record leaves before the end of battle sends "GameEnd",
// and then ends the battle as lost by concession. Cancel or back changes nothing; only the
// newest confirmation's answer counts (see ConfirmedCommand). A battle may end while its
// confirmation is open (the opponent's move, or the opponent conceding): an OK then gives up
// nothing, so no concede record follows the end and the result stands.
class ConcedeCommand : public ConfirmedCommand {
public:
    static constexpr std::string_view FROM_PREPARATION = "preparationView";

    // No confirmation: the request is logged and refused, nothing is given up unasked.
    explicit ConcedeCommand(Confirmation confirmation = nullptr);

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override {
        _controllerFactory = std::move(controllerFactory);
    }
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override { _controllerFactory.reset(); }

    // The generic popup's settings of the confirmation.
    static engine::Value confirmationData();

private:
    void confirmed() override;

    std::string _from;
    // Where the battle is found when the answer comes.
    std::shared_ptr<ControllerFactory> _controllerFactory;
};

}  // namespace vortalis
