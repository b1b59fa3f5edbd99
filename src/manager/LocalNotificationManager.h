#pragma once

#include <memory>
#include <string_view>
#include "engine/core/Singleton.h"

namespace vortalis {

// The device services of the platform (PlatformServices::deviceServices): registers the app for
// notifications with the device (the game schedules none itself), answers the device's network
// type and turns every change of reachability into the bus event "checkInternetConnection", on
// which the start-up checks the connection again.
//
// Where device services are not supported, init() only logs and leaves `created` false (so the
// next connection check asks again), getNetworkType() answers -1 and no change is reported.
class LocalNotificationManager : public engine::Singleton<LocalNotificationManager> {
public:
    static constexpr std::string_view LOG_CHANNEL = "deviceServices";
    static constexpr std::string_view CHECK_INTERNET_CONNECTION = "checkInternetConnection";
    static constexpr int NOT_SUPPORTED = -1;

    explicit LocalNotificationManager(Token) {}

    bool created() const { return _created; }
    void init();
    int getNetworkType() const;
    // "none", "mobile", "wifi"; another code has no name ("unknown").
    static std::string_view networkTypeName(int type);

private:
    bool _created = false;
    std::shared_ptr<bool> _live = std::make_shared<bool>(false);
};

}  // namespace vortalis
