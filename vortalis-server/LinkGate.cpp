/*
 * Keeps a link from reaching its role until the peer has shown that it knows the shared secret.
 * `opened` stores a new challenge under the connection's number, `admit` checks the answer and
 * moves the number to `_proven`, and `closed` forgets both.
 */
#include "LinkGate.h"

#include "Credentials.h"
#include "ServerLog.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

void LinkGate::opened(Connection& connection, Value more) {
    const std::string challenge = newSeatTicket();
    _challenges[connection.number()] = challenge;
    more.set("challenge", challenge);
    more.set("r", 0);
    connection.send("LinkChallenge", more);
}

bool LinkGate::admit(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string& f = message.function;
    // Comes before the proof check, so a link gets its "Pong" whether it is proven or not.
    if (f == "Ping") {
        connection->send("Pong", Value::object({{"ts", message.args.get("ts")}}));
        return false;
    }
    const std::uint64_t link = connection->number();
    if (!_proven.count(link)) {
        const auto challenge = _challenges.find(link);
        const Value proof = message.args.get("proof");
        // The order matters: the challenge must be found and the proof be a string before the last
        // test reads them.
        if (f != "LinkOpen" || challenge == _challenges.end() || !proof.isString() ||
            !sameSecret(proof.string(), linkProof(_secret, challenge->second))) {
            ServerLog::warning(connection->describe() + " is not " + _peer + ": " +
                               (f == "LinkOpen" ? std::string("its proof is wrong") : f + " before a proof"));
            connection->close("a link must prove the shared secret first");
            return false;
        }
        // The challenge is spent once it is answered. The message still goes no further, since it
        // was the gate's own.
        _challenges.erase(challenge);
        _proven.insert(link);
        ServerLog::info(connection->describe() + " linked as " + _peer);
        connection->reply(message);
        return false;
    }
    // The dialling side's keep-alive: a process that answers is not hung.
    if (f == "LinkPing") {
        connection->reply(message);
        return false;
    }
    return true;
}

void LinkGate::closed(const Connection& connection) {
    _challenges.erase(connection.number());
    _proven.erase(connection.number());
}

}  // namespace vortalis::server
