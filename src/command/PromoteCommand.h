#pragma once

#include <memory>

#include "command/BaseCommand.h"

namespace vortalis {

// "promoteCommand": takes the game back to the start scene with every screen cleaned, then hands
// the game manager the action "promote" with the caller's keys. The side bar is cleaned first,
// the start scene is requested, then every controller the factory holds at that moment (the
// scene controller among them) is cleaned; last, "actionName" = "promote" is written into the
// caller's argument object itself (a new one when there is none) and "updateGameManager" is
// dispatched with it. Nothing in the game asks for it: the game manager accepts no "promote"
// action yet, so that last step ends as an invalid action (an uncaught error of that event).
class PromoteCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
