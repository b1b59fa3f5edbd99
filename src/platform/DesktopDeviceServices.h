#pragma once

#include <functional>

#include "platform/IDeviceServices.h"

namespace vortalis {

// The device services of the desktop edition. A desktop has no notion of a phone's network
// type; what the game needs to know is whether it can reach its servers, so the type is read
// from the game's own server link: "wifi" (a link that costs nothing) while the link is up or
// not yet asked for, "none" while it is down. The link is read through a probe, so this stays
// free of the server link. Changes are noticed by poll(), which the frame loop calls; before
// start() nothing is reported.
class DesktopDeviceServices : public IDeviceServices {
public:
    // True while the game's server link has a connection that is not up.
    using LinkDownProbe = std::function<bool()>;

    explicit DesktopDeviceServices(LinkDownProbe linkDown) : _linkDown(std::move(linkDown)) {}

    bool supported() const override { return true; }
    bool start(ReachabilityHandler onChange) override;
    int networkType() const override;
    // Reports a change of the network type since the last poll.
    void poll();

private:
    LinkDownProbe _linkDown;
    ReachabilityHandler _onChange;
    int _lastType = NETWORK_WIFI;
};

}  // namespace vortalis
