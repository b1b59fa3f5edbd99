#pragma once

#include <string_view>

#include "command/BaseCommand.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// "FACEBOOK_CONNECT_COMMAND": links the signed-in account to the social network. This edition
// carries no social-network sign-in (no identity service offers one), so nothing can be linked:
// the command logs that, raises "FACEBOOK_CONNECT_RESULT" with false on itself and never
// "FACEBOOK_CONNECTED" on the bus, so no screen takes the account for linked.
class FacebookConnectCommand : public engine::EventDispatcher, public BaseCommand {
public:
    static constexpr std::string_view FACEBOOK_CONNECT_RESULT = "FACEBOOK_CONNECT_RESULT";

    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
