#include "platform/DesktopDeviceServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vortalis {
namespace {

// The desktop's network is its server link: "wifi" while it is up (or not yet asked for), "none"
// while it is down; a change is reported once, by the poll after it, and only once started.
TEST(DesktopDeviceServices, TheNetworkFollowsTheServerLinkAndEachChangeIsReportedOnce) {
    bool linkDown = false;
    DesktopDeviceServices services([&linkDown] { return linkDown; });
    std::vector<std::string> reports;
    EXPECT_TRUE(services.supported());
    EXPECT_EQ(services.networkType(), IDeviceServices::NETWORK_WIFI);

    linkDown = true;
    services.poll();
    EXPECT_EQ(services.networkType(), IDeviceServices::NETWORK_NONE);
    ASSERT_TRUE(services.start([&](bool reachable, int type) {
        reports.push_back(std::string(reachable ? "reachable " : "unreachable ") + std::to_string(type));
    }));
    services.poll();
    EXPECT_TRUE(reports.empty()) << "nothing changed since the start";

    const struct {
        bool down;
        std::vector<std::string> reports;
    } steps[] = {
        {false, {"reachable 2"}},
        {false, {"reachable 2"}},
        {true, {"reachable 2", "unreachable 0"}},
        {false, {"reachable 2", "unreachable 0", "reachable 2"}},
    };
    for (const auto& step : steps) {
        linkDown = step.down;
        services.poll();
        EXPECT_EQ(reports, step.reports);
    }
}

}  // namespace
}  // namespace vortalis
