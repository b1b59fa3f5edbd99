#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <asio.hpp>

namespace vortalis::server {

// Connects a socket to host:port for a link between our own processes: an address at once, a
// name resolved on each try, so that a server that moved is found again. `done` gets the
// connected socket, or null and why not; it is called once, on the loop, unless `alive` has
// expired by then.
using LinkDialed = std::function<void(std::shared_ptr<asio::ip::tcp::socket> socket, const std::string& failure)>;
void dialLink(asio::io_context& io, const std::string& host, std::uint16_t port, std::weak_ptr<bool> alive, LinkDialed done);

}  // namespace vortalis::server
