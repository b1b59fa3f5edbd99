#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vortalis {

// The push-notification service of a phone: whether push works here, its set-up, the device
// tags the game's servers address the player by, and what the service reports. A phone
// edition's platform layer provides it; there is none on this desktop system.
class IPushService {
public:
    // What the service reports, on the program's one thread.
    struct Handlers {
        // A notification received while the app is in front (kind "received") or one that
        // brought the app back (kind "resumed"): its raw JSON payload, badge and title.
        std::function<void(std::string_view kind, const std::string& payload, int badge, const std::string& title)>
            notification;
        std::function<void()> alertDismissed;
        std::function<void(const std::string& token)> tokenRegistered;
        std::function<void(const std::string& errorId, const std::string& message)> tokenFailed;
    };
    using Tags = std::vector<std::pair<std::string, std::string>>;

    virtual ~IPushService() = default;
    virtual bool supported() const = 0;
    // Whether the device can receive notifications at all.
    virtual bool available() const = 0;
    // Whether the player allows them.
    virtual bool enabled() const = 0;
    // appId: the service's application id; senderNumber: the phone platform's push-messaging
    // sender; option: the service's third set-up option.
    virtual void setup(const std::string& appId, const std::string& senderNumber, bool option, Handlers handlers) = 0;
    virtual void sendTags(const Tags& tags) = 0;
};

}  // namespace vortalis
