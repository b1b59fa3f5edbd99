#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Connection.h"

namespace vortalis::server {

// A load balancer: it speaks first and only once, naming the server the client is to use
// ("ConnectMaster" or "ConnectChat" with "ip" and "port"); the client then drops the link.
// With several servers it names them in turn, one client after the other. Anything a client
// sends here is refused.
class LoadBalancerRole : public IConnectionHandler {
public:
    struct Target {
        std::string ip;
        std::uint16_t port = 0;
    };
    LoadBalancerRole(std::string function, std::string ip, std::uint16_t port)
        : LoadBalancerRole(std::move(function), std::vector<Target>{Target{std::move(ip), port}}) {}
    // `targets` must not be empty.
    LoadBalancerRole(std::string function, std::vector<Target> targets) : _function(std::move(function)), _targets(std::move(targets)) {}

    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;

private:
    std::string _function;
    std::vector<Target> _targets;
    std::size_t _next = 0;
};

}  // namespace vortalis::server
