#pragma once

#include <functional>
#include <memory>

#include "platform/IDeviceServices.h"
#include "platform/IGameService.h"
#include "platform/IIdentityServices.h"
#include "platform/IPageScriptBridge.h"
#include "platform/IPaymentsController.h"
#include "platform/IPushService.h"

namespace vortalis {

// The one holder of what the platform around the game provides: the phone's identity services
// (the sign-in and the social link both read them here), its device services, its game service's
// leaderboards, its push service,
// its store controllers and the hosting page's scripts. The platform layer fills it before the
// start-up steps run; whatever it leaves empty counts as not supported, which is what this
// desktop system has for everything but the device services' stand-in.
class PlatformServices {
public:
    // Makes the store controller of a payments platform code (1 Android, 2 iOS); none when this
    // platform layer has no such store.
    using StoreMaker = std::function<std::shared_ptr<IPaymentsController>(int platformCode, IPaymentsReport& report)>;

    PlatformServices() = delete;

    static std::shared_ptr<IIdentityServices> identity() { return slots().identity; }
    static void identity(std::shared_ptr<IIdentityServices> services) { slots().identity = std::move(services); }

    static std::shared_ptr<IDeviceServices> deviceServices() { return slots().device; }
    static void deviceServices(std::shared_ptr<IDeviceServices> services) { slots().device = std::move(services); }

    static std::shared_ptr<IGameService> gameService() { return slots().game; }
    static void gameService(std::shared_ptr<IGameService> service) { slots().game = std::move(service); }

    static std::shared_ptr<IPushService> pushService() { return slots().push; }
    static void pushService(std::shared_ptr<IPushService> service) { slots().push = std::move(service); }

    static std::shared_ptr<IPageScriptBridge> pageScripts() { return slots().page; }
    static void pageScripts(std::shared_ptr<IPageScriptBridge> bridge) { slots().page = std::move(bridge); }

    static std::shared_ptr<IPaymentsController> makeStore(int platformCode, IPaymentsReport& report) {
        return slots().store ? slots().store(platformCode, report) : nullptr;
    }
    static void storeMaker(StoreMaker maker) { slots().store = std::move(maker); }

    // Everything back to not supported (tests, and the end of the program).
    static void reset() { slots() = Slots{}; }

private:
    struct Slots {
        std::shared_ptr<IIdentityServices> identity;
        std::shared_ptr<IDeviceServices> device;
        std::shared_ptr<IGameService> game;
        std::shared_ptr<IPushService> push;
        std::shared_ptr<IPageScriptBridge> page;
        StoreMaker store;
    };
    static Slots& slots() {
        static Slots holder;
        return holder;
    }
};

}  // namespace vortalis
