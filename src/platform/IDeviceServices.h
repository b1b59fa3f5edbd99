#pragma once

#include <functional>

namespace vortalis {

// The device services of a phone: the app's registration for notifications with the device,
// the device's network type and the changes of network reachability. A phone edition's platform
// layer provides them; the desktop's stand-in reads the state of the game's own server link.
class IDeviceServices {
public:
    // The network types as the device reports them.
    static constexpr int NETWORK_NONE = 0;
    static constexpr int NETWORK_MOBILE = 1;
    static constexpr int NETWORK_WIFI = 2;

    // Reachable or not, and the network type after the change (any code the device has).
    using ReachabilityHandler = std::function<void(bool reachable, int networkType)>;

    virtual ~IDeviceServices() = default;
    virtual bool supported() const = 0;
    // Creates the extension and registers the app for notifications with the device; from then
    // on every change of reachability reaches `onChange` (a later start replaces the handler).
    // False when the extension could not be created.
    virtual bool start(ReachabilityHandler onChange) = 0;
    virtual int networkType() const = 0;
};

}  // namespace vortalis
