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
// open confirmation's answer counts (see ConfirmedCommand). The battle's question belongs to its
// battle: when the battle ends while it is open (the opponent's move, the opponent conceding)
// it is taken down, and no concede record follows the end: the result stands.
class ConcedeCommand : public ConfirmedCommand {
public:
    static constexpr std::string_view FROM_PREPARATION = "preparationView";

    // No confirmation: the request is logged and refused, nothing is given up unasked.
    explicit ConcedeCommand(Confirmation confirmation = nullptr);

    void execute(const engine::Value& args = engine::Value()) override;

    // How the log names the question.
    static constexpr std::string_view CONFIRMATION_TYPE_ID = "concedeConfirm";
    // The generic popup's settings of the confirmation.
    static engine::Value confirmationData();

private:
    void confirmed() override;

    // Where the open question was asked from.
    std::string _from;
};

}  // namespace vortalis
