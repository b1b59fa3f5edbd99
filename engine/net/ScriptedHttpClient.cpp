/*
 * Queues outcomes as events and plays them to the request handlers in poll(). Scripted replies and
 * the test's own calls fill the same queue. An id stays in _open from send until its first final
 * event or a cancel; events whose id is no longer there are dropped, so a cancel need not search
 * the queue.
 */
#include "engine/net/ScriptedHttpClient.h"

namespace engine {

ScriptedHttpClient::~ScriptedHttpClient() { *_alive = false; }

HttpRequestId ScriptedHttpClient::send(HttpRequest request, HttpHandlers handlers) {
    const HttpRequestId id = ++_lastId;
    _open.emplace(id, Open{std::move(handlers), request.format});
    // Only the id is noted: poll looks the reply up, so a script replaced before then gives the
    // newer reply.
    if (_scripted.count(request.url)) _awaitingScript.push_back(id);
    _sent.push_back({id, std::move(request)});
    return id;
}

void ScriptedHttpClient::reportProgress(HttpRequestId id, std::uint64_t loaded, std::uint64_t total) {
    Event event{id, Event::Type::Progress};
    event.loaded = loaded;
    event.total = total;
    _events.push_back(std::move(event));
}

void ScriptedHttpClient::complete(HttpRequestId id, Reply reply) { queueReply(id, reply); }

void ScriptedHttpClient::fail(HttpRequestId id, HttpError error) {
    Event event{id, Event::Type::Fail};
    event.error = std::move(error);
    _events.push_back(std::move(event));
}

void ScriptedHttpClient::queueReply(HttpRequestId id, const Reply& reply) {
    if (reply.networkError) {
        fail(id, HttpError{HttpError::Kind::Network, 0, *reply.networkError, {}});
        return;
    }
    const std::uint64_t size = reply.body.size();
    const std::uint64_t total = reply.total.value_or(size);
    // With 10 bytes in 4 steps the reports say 2, 5, 7 and 10; multiplying first makes the last
    // one equal the size. With 0 steps the division never runs.
    for (int step = 1; step <= reply.progressSteps; ++step)
        reportProgress(id, size * static_cast<std::uint64_t>(step) / static_cast<std::uint64_t>(reply.progressSteps),
                       total);
    if (reply.status >= 400) {
        fail(id, HttpError{HttpError::Kind::Status, reply.status, "HTTP status " + std::to_string(reply.status),
                           reply.body});
        return;
    }
    Event event{id, Event::Type::Complete};
    event.response.status = reply.status;
    event.response.body = reply.body;
    _events.push_back(std::move(event));
}

void ScriptedHttpClient::poll() {
    for (HttpRequestId id : _awaitingScript) {
        for (const auto& sent : _sent)
            if (sent.id == id) queueReply(id, _scripted.at(sent.request.url));
    }
    _awaitingScript.clear();

    // Only what was queued before this poll; what handlers queue waits for the next one.
    const std::shared_ptr<bool> alive = _alive;
    std::size_t count = _events.size();
    while (count-- > 0 && !_events.empty()) {
        Event event = std::move(_events.front());
        _events.pop_front();
        auto found = _open.find(event.id);
        if (found == _open.end()) continue;
        if (event.type == Event::Type::Progress) {
            // The handler is copied because it may cancel its own request, which erases the entry
            // it lives in.
            if (auto onProgress = found->second.handlers.onProgress) onProgress(event.loaded, event.total);
        } else {
            // Taken out before its handler runs, so isOpen is already false in there and a second
            // final event for this id finds nothing.
            Open done = std::move(found->second);
            _open.erase(found);
            if (event.type == Event::Type::Complete) {
                event.response.format = done.format;
                if (done.handlers.onComplete) done.handlers.onComplete(event.response);
            } else if (done.handlers.onError) {
                done.handlers.onError(event.error);
            }
        }
        // Must come before the loop condition, which reads _events, a member that is gone once a
        // handler has destroyed the client.
        if (!*alive) return;
    }
}

}  // namespace engine
