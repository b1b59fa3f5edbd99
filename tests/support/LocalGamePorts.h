#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "support/LoopbackPorts.h"

namespace vortalis::test {

// Free loopback ports for every port of the game's "local" environment. A game given them
// (gameArguments) starts or finds a server of its own, and sends its tracking events to that
// server's sink: never to a server that is not the test's (a developer's, on the defaults), and
// never to another test's. A server started by the test on the same ports (serverArguments) is
// the one such a game finds, and takes none of the program's default ports: the ports of its
// payment server and of its game servers' links, which the game never names, are the test's too.
struct LocalGamePorts {
    std::uint16_t masterBalancer = 0;
    std::uint16_t chatBalancer = 0;
    std::uint16_t master = 0;
    std::uint16_t chat = 0;
    std::uint16_t game = 0;
    std::uint16_t analytics = 0;
    std::uint16_t files = 0;
    std::uint16_t payment = 0;
    std::uint16_t gameLink = 0;

    static LocalGamePorts pick() {
        LocalGamePorts picked;
        std::uint16_t* fields[] = {&picked.masterBalancer, &picked.chatBalancer, &picked.master,  &picked.chat,    &picked.game,
                                   &picked.analytics,      &picked.files,        &picked.payment, &picked.gameLink};
        const auto ports = freeLoopbackPorts(std::size(fields));
        for (std::size_t i = 0; i < ports.size(); ++i) *fields[i] = ports[i];
        return picked;
    }

    // The game's settings, each with a space before it.
    std::string gameArguments() const {
        std::string arguments;
        for (const auto& [name, port] : named()) arguments += " --local-" + name + "-port=" + std::to_string(port);
        return arguments;
    }

    // vortalis-server's settings for the same ports, then the further settings given.
    std::vector<std::string> serverArguments(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> arguments;
        for (const auto& [name, port] : named()) arguments.insert(arguments.end(), {"--" + name + "-port", std::to_string(port)});
        arguments.insert(arguments.end(), {"--payment-port", std::to_string(payment), "--game-link-port", std::to_string(gameLink)});
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

private:
    // The name both programs give each port, between their prefix and "-port".
    std::vector<std::pair<std::string, std::uint16_t>> named() const {
        return {{"master-balancer", masterBalancer}, {"chat-balancer", chatBalancer}, {"master", master}, {"chat", chat},
                {"game", game}, {"analytics", analytics}, {"file", files}};
    }
};

}  // namespace vortalis::test
