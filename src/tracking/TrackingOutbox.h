#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "engine/animation/DelayedCall.h"
#include "engine/net/IHttpClient.h"

namespace engine {
class Juggler;
}

namespace vortalis {

// The documents of the event-collection client on their way to the service, in the order they
// were tracked. One request is in flight at a time, so the service takes them in that order.
//
// A document the service did not take because it could not be reached (no answer: connection
// refused, the service not up yet, a time-out) or could not store it then (a 5xx answer, 408,
// 429) stays at the front and is sent again after a wait on the retry clock: 1 s, doubling up
// to 30 s, back to 1 s once one is taken. Without a retry clock the next tracked document sends
// it again. A document the service refuses (another 4xx) is dropped with a log line: sending it
// again would get the same answer. At most `capacity` documents wait; one more drops the oldest
// that is not in flight, with a log line naming it.
//
// Nothing here blocks: the HTTP client works from its poll, the retry from the clock. Held by
// shared_ptr: the request handlers and the retry call hold it weakly, and do nothing once it is
// gone.
class TrackingOutbox : public std::enable_shared_from_this<TrackingOutbox> {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 200;
    static constexpr double FIRST_RETRY_SECONDS = 1;
    static constexpr double LONGEST_RETRY_SECONDS = 30;

    static std::shared_ptr<TrackingOutbox> create(std::string address, std::weak_ptr<engine::Juggler> retryClock,
                                                  std::size_t capacity = DEFAULT_CAPACITY);
    ~TrackingOutbox();
    TrackingOutbox(const TrackingOutbox&) = delete;
    TrackingOutbox& operator=(const TrackingOutbox&) = delete;

    // Queues one JSON document (`eventName` names it in the log) and sends what can go now.
    void post(std::string body, std::string eventName);

    std::size_t waiting() const noexcept { return _documents.size(); }
    bool retryPending() const noexcept { return !_retry.expired(); }

private:
    struct Document {
        std::string body;
        std::string eventName;
    };
    TrackingOutbox(std::string address, std::weak_ptr<engine::Juggler> retryClock, std::size_t capacity)
        : _address(std::move(address)), _clock(std::move(retryClock)), _capacity(capacity) {}

    void sendFront();
    void onTaken();
    void onFailed(const engine::HttpError& error);

    std::string _address;
    std::weak_ptr<engine::Juggler> _clock;
    std::size_t _capacity;
    std::deque<Document> _documents;
    engine::HttpRequestId _inFlight = 0;
    engine::DelayedCallHandle _retry;
    double _retrySeconds = FIRST_RETRY_SECONDS;
};

}  // namespace vortalis
