/*
 * Hands each new connection the next server address in turn and refuses any call it makes.
 */
#include "LoadBalancerRole.h"

namespace vortalis::server {

void LoadBalancerRole::onOpened(const std::shared_ptr<Connection>& connection) {
    // With three targets the fourth client gets the first again, as 3 % 3 is 0.
    const Target& target = _targets[_next++ % _targets.size()];
    connection->send(_function, engine::Value::object({{"ip", target.ip}, {"port", target.port}, {"r", 0}}));
}

void LoadBalancerRole::onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) {
    connection->refuse(message, ResultCode::FAILED, "a load balancer takes no calls");
}

}  // namespace vortalis::server
