/*
 * Runs the local notification manager against a double of the device services and counts the
 * connection checks it asks for on the event bus. The fixture renews both singletons around each
 * test, and each test installs its services before it calls init, because init is where the
 * manager starts them. Network changes then enter through the double's `change` and are seen in
 * three places: the `checks` counter, the log and `getNetworkType`.
 */
#include "manager/LocalNotificationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/CustomEventDispatcher.h"
#include "platform/PlatformServices.h"
#include "support/LogCapture.h"
#include "support/PlatformDoubles.h"

namespace vortalis {
namespace {

class LocalNotifications : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus is renewed before the listener goes on; a listener added first would be lost
        // with the old instance.
        CustomEventDispatcher::resetInstance();
        LocalNotificationManager::resetInstance();
        CustomEventDispatcher::instance().addEventListener("checkInternetConnection", [this] { ++checks; });
    }
    void TearDown() override {
        PlatformServices::reset();
        LocalNotificationManager::resetInstance();
        // The listener captures this fixture, so the bus that holds it must not outlive the test.
        CustomEventDispatcher::resetInstance();
    }
    LocalNotificationManager& manager() { return LocalNotificationManager::instance(); }

    test::LogCapture log;
    int checks = 0;
};

TEST_F(LocalNotifications, WithoutSupportedDeviceServicesNothingStartsAndTheTypeIsMinusOne) {
    struct Case {
        const char* name;
        std::shared_ptr<test::DeviceServicesDouble> services;
    };
    auto unsupported = std::make_shared<test::DeviceServicesDouble>();
    unsupported->isSupported = false;
    auto failing = std::make_shared<test::DeviceServicesDouble>();
    failing->startSucceeds = false;
    const Case cases[] = {{"no device services at all", nullptr},
                          {"services that say they are unsupported", unsupported},
                          {"services that cannot be started", failing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocalNotificationManager::resetInstance();
        PlatformServices::deviceServices(c.services);
        manager().init();
        EXPECT_FALSE(manager().created()) << "the next connection check asks again";
        // The type is checked just for missing and unsupported services; what the manager answers
        // after a failed start is left open here.
        if (c.services != failing) {
            EXPECT_EQ(manager().getNetworkType(), -1);
        }
        // A change reported after a failed init must reach no listener. `checks` is not reset
        // between the cases, so the single check for 0 after the loop covers them all.
        if (c.services) c.services->change(IDeviceServices::NETWORK_WIFI);
    }
    EXPECT_EQ(checks, 0);
    // Support is asked before starting, so unsupported services see no start at all.
    EXPECT_EQ(unsupported->starts, 0);
}

TEST_F(LocalNotifications, EachChangeToAKnownNetworkTypeAsksForAConnectionCheck) {
    auto services = std::make_shared<test::DeviceServicesDouble>();
    services->type = IDeviceServices::NETWORK_MOBILE;
    PlatformServices::deviceServices(services);
    manager().init();
    ASSERT_TRUE(manager().created());
    EXPECT_EQ(services->starts, 1);
    EXPECT_EQ(manager().getNetworkType(), IDeviceServices::NETWORK_MOBILE);

    struct Change {
        int type;
        bool reachable;
        int checksAfter;
        const char* line;
    };
    // `checksAfter` is a running total: none, wifi and mobile bring it to 1, 2 and 3. Type 7
    // matches no known network, so the total stays at 3, yet the change is still logged as unknown
    // and 7 becomes the stored type.
    const Change changes[] = {
        {IDeviceServices::NETWORK_NONE, false, 1, "Network status changed: internet reachable=false/none"},
        {IDeviceServices::NETWORK_WIFI, true, 2, "Network status changed: internet reachable=true/wifi"},
        {IDeviceServices::NETWORK_MOBILE, true, 3, "Network status changed: internet reachable=true/mobile"},
        {7, true, 3, "Network status changed: internet reachable=true/unknown"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.line);
        services->change(c.type, c.reachable);
        EXPECT_EQ(checks, c.checksAfter);
        EXPECT_TRUE(log.anywhereContains(c.line));
        EXPECT_EQ(manager().getNetworkType(), c.type);
    }
}

// A change reported while the bus holds its events back (the app in the background) reaches the
// connection check on resume.
TEST_F(LocalNotifications, AChangeWhileTheBusIsPausedArrivesOnResume) {
    auto services = std::make_shared<test::DeviceServicesDouble>();
    PlatformServices::deviceServices(services);
    manager().init();
    // Pausing has to come before the change, or the event would be delivered at once and the count
    // of 0 below would fail.
    CustomEventDispatcher::instance().pause();
    services->change(IDeviceServices::NETWORK_NONE);
    EXPECT_EQ(checks, 0);
    CustomEventDispatcher::instance().resume();
    EXPECT_EQ(checks, 1);
}

}  // namespace
}  // namespace vortalis
