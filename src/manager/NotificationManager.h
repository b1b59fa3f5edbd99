#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/events/EventDispatcher.h"

namespace vortalis {

// The push notifications of the platform (PlatformServices::pushService). After the sign-in it
// connects the device to the push service and tags it with the player's name and id, so that
// the game's servers can address the player; a notification carrying a challenge (someone
// challenged this player while the app was closed or behind) becomes the pending challenge,
// which checkPending hands over, once, as "PENDING_OFFLINE_CHALLENGE" the next time the main
// menu is shown.
//
// Where push is not supported, not available or turned off by the player, init() logs why and
// nothing is ever handled in that run. The pending challenge lives in memory only.
class NotificationManager : public engine::Singleton<NotificationManager>, public engine::EventDispatcher {
public:
    static constexpr std::string_view PENDING_OFFLINE_CHALLENGE = "PENDING_OFFLINE_CHALLENGE";
    static constexpr std::string_view LOG_CHANNEL = "notificaitons";
    static constexpr std::string_view DEFAULT_OPPONENT_NAME = "Opponent";

    struct PendingChallenge {
        std::uint32_t uid = 0;
        std::uint32_t mode = 0;
        std::uint32_t type = 0;
        std::string username;
    };

    explicit NotificationManager(Token) {}

    // Once per run, after the sign-in.
    void init();
    void setupPushService();
    void checkPending();

    // A notification as the push service reports it (also the handler set up by init).
    void onNotification(std::string_view kind, const std::string& payload, int badge, const std::string& title);
    const std::optional<PendingChallenge>& pending() const { return _pending; }
    bool pushEnabled() const { return _pushEnabled; }

private:
    std::optional<PendingChallenge> _pending;
    bool _pushEnabled = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace vortalis
