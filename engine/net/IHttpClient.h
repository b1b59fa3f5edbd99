#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

enum class HttpMethod { Get, Post };

// How the received body is handed over. Both arrive in a std::string; Text is UTF-8 text,
// from which a leading byte-order mark is dropped so parsers see the first real character.
enum class HttpDataFormat { Text, Binary };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // http:// or https:// address; a file:// address or a plain path (relative to the client's
    // local folder, any "?query" dropped) reads a local file instead.
    std::string url;
    HttpDataFormat format = HttpDataFormat::Text;
    std::string body;  // sent with Post
    std::vector<std::pair<std::string, std::string>> headers;
    std::uint32_t timeoutMs = 0;  // the whole transfer; 0: no limit
    // Each 0 takes the client's own limit (HttpLimits) instead.
    std::uint32_t connectTimeoutMs = 0;
    std::uint32_t stallTimeoutMs = 0;
    std::uint64_t maxResponseBytes = 0;

    static HttpRequest getText(std::string url);
    static HttpRequest getBytes(std::string url);
    // The body is the JSON text of `json`, sent as application/json.
    static HttpRequest postJson(std::string url, const Value& json);
};

// What keeps a silent or hostile server from holding the program: a server that never accepts,
// one that accepts and never sends (or stops sending half-way), one that sends without end.
// Each limit ends the request with one error; 0 means no limit.
struct HttpLimits {
    std::uint32_t connectTimeoutMs = 10'000;
    // Longest wait for the next byte of an answer, counted from the request's start.
    std::uint32_t stallTimeoutMs = 30'000;
    // Largest body taken; an announced or received size above it ends the transfer.
    std::uint64_t maxResponseBytes = 64ull * 1024 * 1024;
};

struct HttpResponse {
    int status = 0;  // HTTP status; 0 for a local file
    std::string body;
    HttpDataFormat format = HttpDataFormat::Text;
};

struct HttpError {
    enum class Kind {
        Network,      // no answer: name lookup, connection, time-out, stall, broken transfer
        Status,       // the server answered with a status of 400 or more
        LocalFile,    // a local file could not be read
        Unsupported,  // an address the client will not fetch (another scheme, a Post to a file)
        TooLarge,     // the body would pass the request's size cap
    };
    Kind kind = Kind::Network;
    int status = 0;
    std::string message;
    std::string body;  // what a server sent along with an error status
};

// Handlers of one request. Exactly one of onComplete and onError fires, unless the request is
// cancelled or the client destroyed first; after that none fires. Progress reports come
// before it, each with a changed count; `total` is 0 while the size is not known.
struct HttpHandlers {
    std::function<void(std::uint64_t loaded, std::uint64_t total)> onProgress;
    std::function<void(const HttpResponse&)> onComplete;
    std::function<void(const HttpError&)> onError;
};

using HttpRequestId = std::uint64_t;  // 0 is never a request

// An HTTP client for the single-threaded program: nothing blocks, and every handler runs
// from inside poll(), which the main loop calls once a frame; send() never calls back.
// Handlers may send, cancel or even destroy the client.
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpRequestId send(HttpRequest request, HttpHandlers handlers) = 0;
    // True when the request was still running. Its handlers never fire from then on.
    virtual bool cancel(HttpRequestId id) = 0;
    virtual void poll() = 0;
    // Requests sent and not yet finished or cancelled.
    virtual std::size_t activeCount() const = 0;
};

}  // namespace engine
