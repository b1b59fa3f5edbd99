#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "command/BaseCommand.h"
#include "engine/events/EventDispatcher.h"
#include "platform/IIdentityServices.h"

namespace vortalis {

// "FACEBOOK_CONNECT_COMMAND": links the signed-in account to the social network. The phone
// edition signs in through the phone's identity services (PlatformServices::identity); the other
// editions through the hosting page, which a desktop program has not, so there the attempt
// fails at once. The master server links the profile ("LinkService"), the rewards it pays for
// the link are paid and shown, and then either the chat server is linked too ("FACEBOOK_CONNECTED"
// on the bus) or, when the master says the id belongs to another account, the player logs out
// and in again as that account.
//
// One attempt at a time for the whole run, whichever command object starts it. Nothing is
// stored before the master has accepted the link.
class FacebookConnectCommand : public engine::EventDispatcher, public BaseCommand {
public:
    static constexpr std::string_view FACEBOOK_CONNECT_RESULT = "FACEBOOK_CONNECT_RESULT";
    static constexpr std::string_view CONNECTED = "FACEBOOK_CONNECTED";
    static constexpr std::string_view REWARD_POPUP = "popup-shardsRewardPopup";

    // Whether an attempt is under way (tests).
    static bool busy() { return s_busy; }

    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

private:
    void onProfile(const std::optional<IIdentityServices::Profile>& profile);
    void link(const IIdentityServices::Profile& profile, const std::string& login, const std::string& gender);
    void onLinked(const engine::Value& reply, const IIdentityServices::Profile& profile, const std::string& login,
                  const std::string& gender);
    void finish();
    void fail();

    static inline bool s_busy = false;
    bool _reconnect = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
