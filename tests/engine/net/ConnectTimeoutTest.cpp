#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/CurlHttpClient.h"

namespace {

using engine::CurlHttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;

// A loopback port that takes no connection: it listens with the smallest backlog and never
// accepts, and its queue is filled by connections of its own until one stays unanswered. The
// kernel then drops every new handshake, as a server whose host is gone would.
class SilentListener {
public:
    SilentListener() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_listener < 0 || ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(_listener, 0) != 0)
            return;
        socklen_t length = sizeof address;
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        for (int i = 0; i < MAX_FILLERS && !_full; ++i) _full = !connectFiller(address);
    }
    ~SilentListener() {
        for (int fd : _fillers) ::close(fd);
        if (_listener >= 0) ::close(_listener);
    }

    bool full() const { return _full; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/data.json"; }

private:
    static constexpr int MAX_FILLERS = 64;
    static constexpr int ANSWER_WAIT_MS = 200;

    // Whether the connection was taken into the queue.
    bool connectFiller(const sockaddr_in& address) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return true;
        _fillers.push_back(fd);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        pollfd ready{fd, POLLOUT, 0};
        return ::poll(&ready, 1, ANSWER_WAIT_MS) > 0;
    }

    int _listener = -1;
    std::uint16_t _port = 0;
    std::vector<int> _fillers;
    bool _full = false;
};

TEST(ConnectTimeout, AServerThatNeverTakesTheConnectionEndsTheRequestAtTheLimit) {
    SilentListener listener;
    if (!listener.full()) GTEST_SKIP() << "this kernel answered every handshake; no silent port to be had";
    struct Case {
        const char* name;
        engine::HttpLimits clientLimits;
        std::uint32_t requestLimitMs;
    };
    const Case cases[] = {
        {"the client's connect limit", {300, 0, 0}, 0},
        {"the request's own connect limit", {0, 0, 0}, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurlHttpClient client(std::filesystem::temp_directory_path(), c.clientLimits);
        auto request = HttpRequest::getText(listener.url());
        if (c.requestLimitMs) request.connectTimeoutMs = c.requestLimitMs;
        std::optional<HttpError> error;
        std::optional<HttpResponse> response;
        client.send(std::move(request), {nullptr, [&](const HttpResponse& r) { response = r; },
                                         [&](const HttpError& e) { error = e; }});
        // The bound only keeps a broken client from hanging the test; the limit is far below it.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!error && !response && std::chrono::steady_clock::now() < giveUp) {
            client.poll();
            ::usleep(5000);
        }
        ASSERT_TRUE(error) << "no end within 10 s";
        EXPECT_FALSE(response);
        EXPECT_EQ(error->kind, HttpError::Kind::Network);
        EXPECT_NE(error->message.find(listener.url()), std::string::npos) << error->message;
        EXPECT_EQ(client.activeCount(), 0u);
    }
}

}  // namespace
