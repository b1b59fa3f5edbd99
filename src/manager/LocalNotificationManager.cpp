/*
 * Starts the platform's device services and relays their reachability changes to the event bus.
 * The callback handed over in init() shares only the _live flag with the manager, and that flag
 * decides whether a change is passed on.
 */
#include "manager/LocalNotificationManager.h"

#include <string>

#include "events/CustomEventDispatcher.h"
#include "platform/PlatformServices.h"
#include "utils/Debug.h"

namespace vortalis {

std::string_view LocalNotificationManager::networkTypeName(int type) {
    switch (type) {
        case IDeviceServices::NETWORK_NONE: return "none";
        case IDeviceServices::NETWORK_MOBILE: return "mobile";
        case IDeviceServices::NETWORK_WIFI: return "wifi";
        default: return "unknown";
    }
}

void LocalNotificationManager::init() {
    const auto services = PlatformServices::deviceServices();
    if (!services || !services->supported()) {
        Debug::log("Device services are not supported on this platform.", LOG_CHANNEL);
        return;
    }
    // Heard only once the start has succeeded, and never after this manager is gone (a later
    // manager starts the services again with a handler of its own).
    std::weak_ptr<bool> live = _live;
    // The callback holds a weak pointer, so it cannot keep the flag alive once the manager is
    // destroyed. The flag is still false while start() runs, so a change reported from inside that
    // call is dropped.
    const bool started = services->start([live](bool reachable, int type) {
        const auto on = live.lock();
        if (!on || !*on) return;
        const std::string_view name = networkTypeName(type);
        // A code outside these three is logged as "unknown" but raises no event.
        if (type == IDeviceServices::NETWORK_NONE || type == IDeviceServices::NETWORK_MOBILE ||
            type == IDeviceServices::NETWORK_WIFI)
            CustomEventDispatcher::instance().dispatchEventWith(CHECK_INTERNET_CONNECTION);
        Debug::log("Network status changed: internet reachable=" + std::string(reachable ? "true" : "false") + "/" +
                       std::string(name),
                   LOG_CHANNEL);
    });
    if (!started) {
        Debug::warning("Device services could not be started.");
        return;
    }
    // Reached only after a successful start; the earlier returns leave both flags as they were.
    _created = true;
    *_live = true;
}

int LocalNotificationManager::getNetworkType() const {
    const auto services = PlatformServices::deviceServices();
    return services && services->supported() ? services->networkType() : NOT_SUPPORTED;
}

}  // namespace vortalis
