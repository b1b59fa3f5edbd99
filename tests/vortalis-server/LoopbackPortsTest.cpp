// The ports the process tests start their servers on.
#include <gtest/gtest.h>

#include <set>

#include "tests/support/LoopbackPorts.h"

namespace vortalis::test {
namespace {

// A process test asks for its servers' ports one at a time, before any of them listens: a port
// handed out twice goes to two servers, and the later one cannot listen (a game server lost
// that way left its test with one game server where it meant two). A process runs many such
// tests one after another, so none of its ports is handed out again, whether or not a server
// still holds it.
TEST(LoopbackPorts, NoPortIsHandedOutTwiceInOneProcess) {
    std::set<std::uint16_t> seen;
    for (int k = 0; k < 400; ++k) {
        const auto ports = k % 2 ? freeLoopbackPorts(3) : std::vector<std::uint16_t>{freeLoopbackPort()};
        for (const auto port : ports) EXPECT_TRUE(seen.insert(port).second) << "port " << port << " again at request " << k;
    }
}

}  // namespace
}  // namespace vortalis::test
