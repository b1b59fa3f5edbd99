#include "LinkDial.h"

namespace vortalis::server {

void dialLink(asio::io_context& io, const std::string& host, std::uint16_t port, std::weak_ptr<bool> alive, LinkDialed done) {
    auto socket = std::make_shared<asio::ip::tcp::socket>(io);
    auto finish = [socket, alive, done = std::move(done)](const asio::error_code& failed, const std::string& what) {
        if (alive.expired()) return;
        if (failed) return done(nullptr, what + failed.message());
        done(socket, {});
    };
    asio::error_code error;
    const auto address = asio::ip::make_address(host, error);
    if (!error) {
        socket->async_connect(asio::ip::tcp::endpoint(address, port),
                              [finish](const asio::error_code& failed) { finish(failed, "cannot connect: "); });
        return;
    }
    auto resolver = std::make_shared<asio::ip::tcp::resolver>(io);
    resolver->async_resolve(host, std::to_string(port),
                            [socket, resolver, finish](const asio::error_code& failure, const asio::ip::tcp::resolver::results_type& found) {
                                if (failure) return finish(failure, "cannot resolve: ");
                                asio::async_connect(*socket, found, [finish](const asio::error_code& failed, const asio::ip::tcp::endpoint&) {
                                    finish(failed, "cannot connect: ");
                                });
                            });
}

}  // namespace vortalis::server
