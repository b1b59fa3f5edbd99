#include "platform/DesktopDeviceServices.h"

namespace vortalis {

bool DesktopDeviceServices::start(ReachabilityHandler onChange) {
    _onChange = std::move(onChange);
    _lastType = networkType();
    return true;
}

int DesktopDeviceServices::networkType() const { return _linkDown && _linkDown() ? NETWORK_NONE : NETWORK_WIFI; }

void DesktopDeviceServices::poll() {
    if (!_onChange) return;
    const int type = networkType();
    if (type == _lastType) return;
    _lastType = type;
    // The handler may start the services again (replacing itself): call a copy.
    const auto handler = _onChange;
    handler(type != NETWORK_NONE, type);
}

}  // namespace vortalis
