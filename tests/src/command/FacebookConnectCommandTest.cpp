// Linking to the social network on an edition that has no social-network sign-in: the caller
// hears that it failed, and no screen hears that the account is linked.
#include "command/FacebookConnectCommand.h"

#include <gtest/gtest.h>

#include <memory>

#include "events/CustomEventDispatcher.h"

using namespace vortalis;

TEST(FacebookConnectCommand, WithoutASocialNetworkNothingIsLinkedAndTheCallerHearsSo) {
    auto command = std::make_shared<FacebookConnectCommand>();
    engine::Value result;
    command->addEventListener(FacebookConnectCommand::FACEBOOK_CONNECT_RESULT,
                              [&](engine::Event& event) { result = event.data(); });
    bool linked = false;
    const auto id = CustomEventDispatcher::instance().addEventListener("FACEBOOK_CONNECTED", [&] { linked = true; });
    command->execute();
    ASSERT_TRUE(result.isBoolean());
    EXPECT_FALSE(result.toBoolean());
    EXPECT_FALSE(linked);
    CustomEventDispatcher::instance().removeEventListener(id);
    CustomEventDispatcher::resetInstance();
}
