/*
 * Checks an HTTP client that answers from replies set up beforehand, with no network behind it. A
 * reply scripted for an address is delivered by the first poll() after the send, while a request
 * without a script stays open until the test reports progress or an ending for its id. Seen writes
 * each callback down as a line of text, so a single comparison covers the content, order and
 * number of callbacks.
 */
#include "engine/net/ScriptedHttpClient.h"

#include <memory>

#include <gtest/gtest.h>

using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::ScriptedHttpClient;

namespace {
struct Seen {
    std::vector<std::string> events;
    engine::HttpHandlers handlers() {
        return {[this](std::uint64_t loaded, std::uint64_t total) {
                    events.push_back("progress " + std::to_string(loaded) + "/" + std::to_string(total));
                },
                [this](const HttpResponse& r) { events.push_back("complete " + r.body); },
                [this](const HttpError& e) { events.push_back("error " + e.message); }};
    }
};
}  // namespace

TEST(ScriptedHttpClient, ScriptedRepliesArriveAtTheNextPoll) {
    ScriptedHttpClient client;
    // The four bytes arrive in two steps of two, and announcing 0 plays a server that gives no
    // length, hence "2/0" and "4/0".
    client.script("http://host/descriptions.json", ScriptedHttpClient::Reply::ok("abcd").announcing(0).inSteps(2));
    client.script("http://host/missing", ScriptedHttpClient::Reply::withStatus(404, "no"));
    Seen ok, missing;
    client.send(HttpRequest::getText("http://host/descriptions.json"), ok.handlers());
    client.send(HttpRequest::getText("http://host/missing"), missing.handlers());
    EXPECT_TRUE(ok.events.empty());
    client.poll();
    EXPECT_EQ(ok.events, (std::vector<std::string>{"progress 2/0", "progress 4/0", "complete abcd"}));
    // The two bytes of the 404 answer are reported as progress before the error.
    EXPECT_EQ(missing.events, (std::vector<std::string>{"progress 2/2", "error HTTP status 404"}));
    ASSERT_EQ(client.requests().size(), 2u);
    // The log of requests keeps its entries after they have ended.
    EXPECT_EQ(client.requests()[1].request.url, "http://host/missing");
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST(ScriptedHttpClient, UnscriptedRequestsWaitForTheTest) {
    ScriptedHttpClient client;
    Seen seen;
    const auto id = client.send(HttpRequest::getBytes("http://host/a.gz"), seen.handlers());
    // Without a script, polling must not invent an answer.
    client.poll();
    EXPECT_TRUE(seen.events.empty());
    EXPECT_TRUE(client.isOpen(id));
    client.reportProgress(id, 10, 100);
    client.poll();
    client.fail(id, {HttpError::Kind::Network, 0, "reset", {}});
    client.poll();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"progress 10/100", "error reset"}));
    EXPECT_FALSE(client.isOpen(id));
}

TEST(ScriptedHttpClient, NothingFiresAfterCancelOrDestruction) {
    auto client = std::make_unique<ScriptedHttpClient>();
    // The script survives the cancelled request: the second send to the same address still gets
    // its reply.
    client->script("http://host/x", ScriptedHttpClient::Reply::ok("x"));
    Seen cancelled, second;
    const auto id = client->send(HttpRequest::getText("http://host/x"), cancelled.handlers());
    EXPECT_TRUE(client->cancel(id));
    // Destroys the client from inside its own poll(), which must then leave without touching its
    // members. The third request was due in that same poll and is never told.
    client->send(HttpRequest::getText("http://host/x"), {nullptr, [&](const HttpResponse&) { client.reset(); }, nullptr});
    client->send(HttpRequest::getText("http://host/x"), second.handlers());
    client->poll();
    EXPECT_EQ(client, nullptr);
    EXPECT_TRUE(cancelled.events.empty());
    EXPECT_TRUE(second.events.empty());
}
