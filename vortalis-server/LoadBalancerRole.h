#pragma once

#include <cstdint>
#include <string>

#include "Connection.h"

namespace vortalis::server {

// A load balancer: it speaks first and only once, naming the server the client is to use
// ("ConnectMaster" or "ConnectChat" with "ip" and "port"); the client then drops the link.
// Anything a client sends here is refused.
class LoadBalancerRole : public IConnectionHandler {
public:
    LoadBalancerRole(std::string function, std::string ip, std::uint16_t port)
        : _function(std::move(function)), _ip(std::move(ip)), _port(port) {}

    void setTarget(std::string ip, std::uint16_t port) {
        _ip = std::move(ip);
        _port = port;
    }
    void onOpened(const std::shared_ptr<Connection>& connection) override;
    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;

private:
    std::string _function;
    std::string _ip;
    std::uint16_t _port;
};

}  // namespace vortalis::server
