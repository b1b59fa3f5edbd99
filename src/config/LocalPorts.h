#pragma once

#include <cstdint>
#include <optional>

namespace vortalis {

// The loopback ports of the "local" environment, from the settings "localMasterBalancerPort",
// "localChatBalancerPort", "localMasterPort", "localChatPort", "localGamePort",
// "localAnalyticsPort" and "localFilePort" (AppSettings). Unset, the balancers are on 5222 and
// 5223, the analytics sink on 8082, and the server the game starts picks its own defaults for
// the rest (5224, 5225, 5226, and 8080 for its file server, which the game itself does not
// fetch from: it reads the same files from the disk); tests set them to free ports so that
// games running side by side never share or stop each other's server, nor find one that is
// not theirs. A value that is not a whole number from 1 to 65535 is logged as an error and the
// default is kept.
struct LocalPorts {
    static constexpr std::int32_t DEFAULT_MASTER_BALANCER_PORT = 5222;
    static constexpr std::int32_t DEFAULT_CHAT_BALANCER_PORT = 5223;
    static constexpr std::int32_t DEFAULT_ANALYTICS_PORT = 8082;

    std::int32_t masterBalancer = DEFAULT_MASTER_BALANCER_PORT;
    std::int32_t chatBalancer = DEFAULT_CHAT_BALANCER_PORT;
    std::optional<std::int32_t> master;
    std::optional<std::int32_t> chat;
    std::optional<std::int32_t> game;
    std::optional<std::int32_t> analytics;
    std::optional<std::int32_t> files;

    static LocalPorts fromSettings();
};

}  // namespace vortalis
