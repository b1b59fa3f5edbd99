/*
 * Builds ready-made requests for the common cases and holds one process-wide client, created on
 * first use unless another was installed before.
 */
#include "engine/net/Http.h"

#include "engine/core/Json.h"
#include "engine/net/CurlHttpClient.h"

namespace engine {

HttpRequest HttpRequest::getText(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::getBytes(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    request.format = HttpDataFormat::Binary;
    return request;
}

HttpRequest HttpRequest::postJson(std::string url, const Value& json) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.body = Json::stringify(json);
    request.headers.emplace_back("Content-Type", "application/json");
    return request;
}

namespace Http {

namespace {
std::shared_ptr<IHttpClient>& current() {
    static std::shared_ptr<IHttpClient> client;
    return client;
}
}  // namespace

IHttpClient& client() {
    auto& held = current();
    // An empty slot means the default, so after setClient(nullptr) the next call builds a new
    // client. The reference is good only until setClient replaces the client, unless another owner
    // keeps it.
    if (!held) held = std::make_shared<CurlHttpClient>();
    return *held;
}

void setClient(std::shared_ptr<IHttpClient> client) { current() = std::move(client); }

}  // namespace Http

}  // namespace engine
