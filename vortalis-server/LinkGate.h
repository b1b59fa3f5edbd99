#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Connection.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// The accepting side of a link between our own processes: each new link is sent
// "LinkChallenge" {challenge, ...} and must answer "LinkOpen" {proof} of the shared secret before
// anything else; a wrong proof, or any other call first, closes it. The proven link's "Ping" and
// "LinkPing" (the dialling side's keep-alive) are answered here too.
class LinkGate {
public:
    // `peer` names what a proven link is, in the log ("a master", "a chat server").
    LinkGate(std::string secret, std::string peer) : _secret(std::move(secret)), _peer(std::move(peer)) {}

    // The challenge, with `more` keys beside it.
    void opened(Connection& connection, engine::Value more = engine::Value::object());
    // True when the message is the role's to handle: the link is proven and the message is no
    // part of the gate's own exchange.
    bool admit(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void closed(const Connection& connection);

private:
    std::string _secret;
    std::string _peer;
    std::map<std::uint64_t, std::string> _challenges;
    std::set<std::uint64_t> _proven;
};

}  // namespace vortalis::server
