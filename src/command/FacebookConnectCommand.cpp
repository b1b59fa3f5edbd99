#include "command/FacebookConnectCommand.h"

#include "utils/Debug.h"

namespace vortalis {

void FacebookConnectCommand::execute(const engine::Value&) {
    Debug::warning("FacebookConnectCommand: this edition has no social-network sign-in; the account is not linked");
    dispatchEventWith(FACEBOOK_CONNECT_RESULT, false, engine::Value(false));
}

}  // namespace vortalis
