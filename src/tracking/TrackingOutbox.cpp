#include "tracking/TrackingOutbox.h"

#include <algorithm>

#include "engine/animation/Juggler.h"
#include "engine/net/Http.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// No answer, or an answer that says the service cannot take it now: the same document may be
// taken later.
bool worthRetrying(const engine::HttpError& error) {
    if (error.kind == engine::HttpError::Kind::Network) return true;
    return error.kind == engine::HttpError::Kind::Status &&
           (error.status >= 500 || error.status == 408 || error.status == 429);
}

}  // namespace

std::shared_ptr<TrackingOutbox> TrackingOutbox::create(std::string address, std::weak_ptr<engine::Juggler> retryClock,
                                                       std::size_t capacity) {
    return std::shared_ptr<TrackingOutbox>(new TrackingOutbox(std::move(address), std::move(retryClock), std::max<std::size_t>(capacity, 1)));
}

TrackingOutbox::~TrackingOutbox() {
    if (auto retry = _retry.lock()) retry->cancel();
}

void TrackingOutbox::post(std::string body, std::string eventName) {
    _documents.push_back({std::move(body), std::move(eventName)});
    if (_documents.size() > _capacity) {
        // The front one may be on the wire: the oldest of the others goes.
        const auto oldest = _documents.begin() + (_inFlight != 0 ? 1 : 0);
        Debug::warning("TrackingDeltaDNA: " + std::to_string(_capacity) + " events wait for the collection service; the oldest, \"" +
                       oldest->eventName + "\", is dropped");
        _documents.erase(oldest);
    }
    // A retry that is due on the clock keeps its turn; the new document goes after it.
    if (!retryPending()) sendFront();
}

void TrackingOutbox::sendFront() {
    if (_inFlight != 0 || _documents.empty()) return;
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = _address;
    request.format = engine::HttpDataFormat::Text;
    request.headers = {{"Content-type", "application/json"}};
    request.body = _documents.front().body;
    std::weak_ptr<TrackingOutbox> weak = weak_from_this();
    engine::HttpHandlers handlers;
    handlers.onComplete = [weak](const engine::HttpResponse& response) {
        Debug::log("TrackingDeltaDNA answer: " + response.body, Debug::LOG_CHANNEL_TRACKING, Debug::LOG_LEVEL_VERBOSE);
        if (auto self = weak.lock()) self->onTaken();
    };
    handlers.onError = [weak](const engine::HttpError& error) {
        Debug::log("TrackingDeltaDNA error: " + error.message, Debug::LOG_CHANNEL_TRACKING, Debug::LOG_LEVEL_VERBOSE);
        if (auto self = weak.lock()) self->onFailed(error);
    };
    // A client never calls back from send: the id is set before any handler can clear it.
    _inFlight = engine::Http::client().send(std::move(request), std::move(handlers));
}

void TrackingOutbox::onTaken() {
    _inFlight = 0;
    _retrySeconds = FIRST_RETRY_SECONDS;
    if (!_documents.empty()) _documents.pop_front();
    sendFront();
}

void TrackingOutbox::onFailed(const engine::HttpError& error) {
    _inFlight = 0;
    if (_documents.empty()) return;
    if (!worthRetrying(error)) {
        Debug::warning("TrackingDeltaDNA: the collection service refused \"" + _documents.front().eventName + "\" (" +
                       std::to_string(error.status) + "); it is dropped");
        _documents.pop_front();
        return sendFront();
    }
    auto clock = _clock.lock();
    if (!clock) return;  // the next tracked document sends it again
    std::weak_ptr<TrackingOutbox> weak = weak_from_this();
    _retry = clock->delayCall(
        [weak] {
            if (auto self = weak.lock()) {
                self->_retry.reset();
                self->sendFront();
            }
        },
        _retrySeconds);
    _retrySeconds = std::min(_retrySeconds * 2, LONGEST_RETRY_SECONDS);
}

}  // namespace vortalis
