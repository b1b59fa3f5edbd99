#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/net/IHttpClient.h"

namespace engine {

// The real client: libcurl's multi interface, driven by poll() on the program's one thread.
// Only http and https go to the network (redirects included); file:// addresses and plain
// paths are read from disk during poll(), so local data arrives the same way as downloads.
// Every request runs under the client's HttpLimits unless it names its own; the stall limit is
// checked in poll(), so a request can outlive it by at most one frame.
//
// A poll hands out finished requests in the order they were sent until their handlers have
// spent the delivery budget (one always goes); the rest wait for the next poll, local files
// unread until their turn. A screen's worth of files read from disk at once is then decoded
// over several frames, the loader still turning, instead of stalling one frame for all.
class CurlHttpClient final : public IHttpClient {
public:
    // Plain relative paths are read from `localFolder`.
    explicit CurlHttpClient(std::filesystem::path localFolder = ".", HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId send(HttpRequest request, HttpHandlers handlers) override;
    bool cancel(HttpRequestId id) override;
    void poll() override;
    std::size_t activeCount() const override { return _transfers.size(); }

    static constexpr std::chrono::milliseconds DEFAULT_DELIVERY_BUDGET{10};
    // Zero hands out one finished request a poll.
    void setDeliveryBudget(std::chrono::milliseconds budget) { _deliveryBudget = budget; }

    struct Transfer;

private:
    void finishLocal(Transfer& transfer);
    void detach(Transfer& transfer);

    std::filesystem::path _localFolder;
    HttpLimits _limits;
    void* _multi;  // CURLM*, kept out of the header
    HttpRequestId _lastId = 0;
    std::chrono::milliseconds _deliveryBudget = DEFAULT_DELIVERY_BUDGET;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> _transfers;
    // Turns false when the client goes, so a poll() running a handler that destroyed the
    // client stops before it touches anything of it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
