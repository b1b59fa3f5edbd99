#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/IHttpClient.h"

namespace engine {

// The test double of the HTTP client. Requests are recorded; an address given a scripted
// reply is answered at the next poll(), others wait until the test drives them with
// reportProgress/complete/fail, which also take effect at the next poll(). It keeps the real
// client's promises: handlers run only inside poll(), never after cancel or destruction.
class ScriptedHttpClient final : public IHttpClient {
public:
    struct Reply {
        int status = 200;  // 400 and above arrive as an error of kind Status
        std::string body;
        // The size announced in progress reports; the body's size when not given, 0 for unknown.
        std::optional<std::uint64_t> total;
        int progressSteps = 1;  // progress reports before the end, evenly spread over the body
        // When set, the request fails with a network error of this message instead.
        std::optional<std::string> networkError;

        static Reply ok(std::string body) { return withStatus(200, std::move(body)); }
        static Reply withStatus(int status, std::string body = {}) {
            Reply reply;
            reply.status = status;
            reply.body = std::move(body);
            return reply;
        }
        static Reply networkFailure(std::string message) {
            Reply reply;
            reply.networkError = std::move(message);
            return reply;
        }
        Reply& announcing(std::uint64_t announcedTotal) { return total = announcedTotal, *this; }
        Reply& inSteps(int steps) { return progressSteps = steps, *this; }
    };

    struct SentRequest {
        HttpRequestId id;
        HttpRequest request;
    };

    ~ScriptedHttpClient() override;

    // Every later request for exactly this address is answered with the reply.
    void script(std::string url, Reply reply) { _scripted[std::move(url)] = std::move(reply); }

    void reportProgress(HttpRequestId id, std::uint64_t loaded, std::uint64_t total);
    void complete(HttpRequestId id, Reply reply);
    void fail(HttpRequestId id, HttpError error);

    const std::vector<SentRequest>& requests() const { return _sent; }
    bool isOpen(HttpRequestId id) const { return _open.count(id) > 0; }

    HttpRequestId send(HttpRequest request, HttpHandlers handlers) override;
    bool cancel(HttpRequestId id) override { return _open.erase(id) > 0; }
    void poll() override;
    std::size_t activeCount() const override { return _open.size(); }

private:
    struct Event {
        enum class Type { Progress, Complete, Fail };
        Event(HttpRequestId id, Type type) : id(id), type(type) {}
        HttpRequestId id;
        Type type;
        std::uint64_t loaded = 0, total = 0;
        HttpResponse response;
        HttpError error;
    };
    struct Open {
        HttpHandlers handlers;
        HttpDataFormat format;
    };
    void queueReply(HttpRequestId id, const Reply& reply);

    HttpRequestId _lastId = 0;
    std::map<std::string, Reply> _scripted;
    std::vector<SentRequest> _sent;
    std::map<HttpRequestId, Open> _open;
    std::vector<HttpRequestId> _awaitingScript;  // sent since the last poll, with a scripted reply
    std::deque<Event> _events;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
