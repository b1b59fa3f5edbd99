/*
 * Holds the dialling side of a link: connecting, proving the secret, and noticing when the peer
 * has gone quiet. An owner dials with `dialLink`, passes incoming messages to `answerLinkCalls`,
 * and runs `LinkSilence::check` from the timer that `watchLinks` keeps rearming. Callbacks carry a
 * weak `alive` flag and stop quietly once the owner has let go of it.
 */
#include "LinkDial.h"

#include <chrono>

#include "Credentials.h"
#include "ServerLog.h"

namespace vortalis::server {

void dialLink(asio::io_context& io, const std::string& host, std::uint16_t port, std::weak_ptr<bool> alive, LinkDialed done) {
    auto socket = std::make_shared<asio::ip::tcp::socket>(io);
    // Every outcome ends here, so the check on `alive` comes before `done` can touch an owner that
    // is gone. Holding the socket keeps it open for as long as an operation is pending.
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
    // The handler captures the resolver because nothing else owns it after this function returns.
    resolver->async_resolve(host, std::to_string(port),
                            [socket, resolver, finish](const asio::error_code& failure, const asio::ip::tcp::resolver::results_type& found) {
                                if (failure) return finish(failure, "cannot resolve: ");
                                asio::async_connect(*socket, found, [finish](const asio::error_code& failed, const asio::ip::tcp::endpoint&) {
                                    finish(failed, "cannot connect: ");
                                });
                            });
}

LinkWatch LinkWatch::completed() const {
    LinkWatch watch = *this;
    if (!watch.clockMs)
        watch.clockMs = [] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); };
    // A negative value means unset, while 0 stays 0 and turns checking off. With 30 s of silence
    // the check runs every 10 s, so a dead link is closed between about 30 and 40 s after its last
    // word.
    if (watch.checkSeconds < 0) watch.checkSeconds = watch.silenceSeconds / 3;
    return watch;
}

void watchLinks(asio::steady_timer& timer, const LinkWatch& watch, std::weak_ptr<bool> alive, std::function<void()> check) {
    if (!(watch.checkSeconds > 0)) return;
    timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(watch.checkSeconds)));
    // The timer is held by reference, so whoever owns it must let `alive` expire no later than the
    // timer goes. Each run arms the next one only after the check has finished.
    timer.async_wait([&timer, watch, alive, check = std::move(check)](const asio::error_code& error) mutable {
        if (error || alive.expired()) return;
        check();
        watchLinks(timer, watch, alive, std::move(check));
    });
}

bool answerLinkCalls(Connection& connection, const engine::net::ServerMessage& message, const std::string& secret,
                     engine::Value more) {
    const std::string& f = message.function;
    if (f == "LinkPing") return true;
    if (f == "Ping") {
        connection.send("Pong", engine::Value::object({{"ts", message.args.get("ts")}}));
        return true;
    }
    if (f != "LinkChallenge") return false;
    const engine::Value challenge = message.args.get("challenge");
    if (!challenge.isString()) {
        connection.close("its challenge is no text");
        return true;
    }
    // The secret itself is never sent, only a proof made from it and this challenge.
    more.set("proof", linkProof(secret, challenge.string()));
    connection.send("LinkOpen", more, std::string("link:0"));
    return true;
}

bool LinkSilence::check(Connection& connection, double nowMs, double silenceMs, bool ping, const std::string& name) {
    if (!connection.isOpen()) return false;
    // What the other side said may wait unread: a process held up past the silence (a busy
    // machine, a stop) wakes with the check's timer and the link's bytes due together, and the
    // timer may come first. Bytes waiting are words heard, not silence; without this a starved
    // master closed every new link before it read the hub's answer, and never linked again.
    if (connection.hasUnreadInput()) _heardMs = nowMs;
    // `_heardMs` starts at 0, so a link whose opening was not passed to `heard` looks silent since
    // the clock's start. Exactly `silenceMs` is still allowed: at 30000, a gap of 30000 passes and
    // 30001 closes.
    if (nowMs - _heardMs > silenceMs) {
        ServerLog::warning(name + " said nothing for " + std::to_string(static_cast<long long>((nowMs - _heardMs) / 1000)) +
                           " s; its link counts as broken");
        connection.close("silent for too long");
        return false;
    }
    if (ping) connection.send("LinkPing", engine::Value::object({{"ts", nowMs}}), std::string("link:ping"));
    return ping;
}

}  // namespace vortalis::server
