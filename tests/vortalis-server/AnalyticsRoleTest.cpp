/*
 * Runs the analytics sink behind a real HTTP server on the loopback address and checks what ends
 * up in its events file. Two tests drive it with the game's own tracker and HTTP client, which
 * make progress only while the test polls them; the third posts documents by hand. The fixture
 * owns the events file, the role that writes it and a server that hands requests to that role.
 * Afterwards stored() reads the file back line by line.
 */
#include "AnalyticsRole.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HttpTesting.h"
#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Json.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "support/LoopbackPorts.h"
#include "support/TempFolder.h"
#include "tracking/TrackingDeltaDNA.h"

namespace vortalis::server {
namespace {

using engine::Value;

// Doubles as a search text: the first test looks for it in the stored lines and must not find it.
constexpr const char* kDevKey = "71520493861027354916802735149260";

class AnalyticsSink : public ::testing::Test {
protected:
    AnalyticsSink() {
        std::string error;
        role = AnalyticsRole::open((folder.path() / "events.jsonl").string(), error);
        // A fatal ASSERT cannot be used in a constructor, so a role that fails to open is recorded
        // here with its reason.
        EXPECT_TRUE(role) << error;
    }
    ~AnalyticsSink() override {
        // The HTTP client, the settings and the constants are shared by the whole process. Without
        // these resets the next test would inherit this one's endpoint and key.
        engine::Http::setClient(nullptr);
        AppSettings::reset();
        AppConstants::reset();
    }

    // The events file's lines, parsed.
    std::vector<Value> stored() const {
        // One line holds one JSON document. A missing file reads as no lines, so the callers check
        // the count before they index.
        std::ifstream in(folder.path() / "events.jsonl");
        std::vector<Value> lines;
        for (std::string line; std::getline(in, line);) {
            const auto parsed = engine::Json::parse(line);
            EXPECT_TRUE(parsed.ok()) << line;
            lines.push_back(parsed.value);
        }
        return lines;
    }

    // Members are destroyed in reverse order, so the server goes before the role its handler uses,
    // and the role before the folder with its file. The server is also built before the
    // constructor body fills in role, which works because the handler looks the pointer up per
    // request.
    TempFolder folder;
    std::unique_ptr<AnalyticsRole> role;
    test::HttpRoleRunner server{[] {
                                    HttpServer::Options options;
                                    options.role = "the analytics sink";
                                    // Small enough for the 5000-character body in the last test to
                                    // exceed it and be answered with 413.
                                    options.limits.maxBodyBytes = 4096;
                                    return options;
                                }(),
                                [this](const HttpRequest& request) { return role->answer(request); }};
};

TEST_F(AnalyticsSink, TheGamesTrackingEventsAreStoredAsSent) {
    ASSERT_TRUE(server.listening()) << server.error();
    // As the "local" environment names the sink: no setting, the environment's own endpoint.
    AppConstants::analyticsEndpoint = server.url("");
    AppSettings::setOverride(AppSettings::ANALYTICS_DEV_KEY, kDevKey);
    auto client = std::make_shared<engine::CurlHttpClient>();
    engine::Http::setClient(client);

    // The number 4711 comes back in the stored event as the text "4711" under "userID".
    TrackingDeltaDNA tracking(false, 4711);
    tracking.track("battlewin", {"player", Value("hero-ki-player")}, {"type", Value("time")});
    tracking.trackPurchase("pack", "T-1", "player-7", "gems.small", "receipt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The client moves its transfers along only when polled, so the test has to keep turning. The
    // deadline bounds the wait if a request hangs, and the count of stored lines then fails.
    do {
        client->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (client->activeCount() > 0 && std::chrono::steady_clock::now() < deadline);

    const auto lines = stored();
    ASSERT_EQ(lines.size(), 2u);
    // One request at a time: they arrive in the order tracked.
    const Value& first = lines[0];
    const Value& second = lines[1];
    // Comparing the whole event as text catches an extra or missing member as well as a wrong
    // value.
    EXPECT_EQ(engine::Json::stringify(first.get("event")),
              engine::Json::stringify(Value::object({{"eventName", "battlewin"},
                                                     {"userID", "4711"},
                                                     {"sessionID", Value(tracking.sessionId())},
                                                     {"eventParams", Value::object({{"platform", Value(tracking.platform())},
                                                                                    {"player", "hero-ki-player"},
                                                                                    {"type", "time"}})}})));
    EXPECT_EQ(second.get("event").get("eventName").toText(), "transaction");
    EXPECT_EQ(second.get("event").get("eventParams").get("productID").toText(), "gems.small");
    for (const auto& line : lines) {
        EXPECT_TRUE(line.get("received").isNumber());
        // The environment is told by a digest; the key is kept nowhere.
        EXPECT_EQ(line.get("environment").toText(), lines[0].get("environment").toText());
        // The search covers the whole stored line, not just the event, so the key may not turn up
        // in the sink's own fields either.
        EXPECT_EQ(engine::Json::stringify(line).find(kDevKey), std::string::npos);
    }
}

// The game starts its own server and tracks its first events before the sink is up: they wait,
// and reach the sink in order once it listens.
TEST_F(AnalyticsSink, EventsTrackedBeforeTheSinkIsUpReachItInOrderOnceItIs) {
    // The port is picked before anything listens on it, so the tracker can be pointed at it now
    // and the late server can take it over below. The fixture's own server runs on but is not
    // addressed.
    const std::uint16_t port = vortalis::test::freeLoopbackPort();
    AppConstants::analyticsEndpoint = "http://127.0.0.1:" + std::to_string(port);
    AppSettings::setOverride(AppSettings::ANALYTICS_DEV_KEY, kDevKey);
    auto client = std::make_shared<engine::CurlHttpClient>();
    engine::Http::setClient(client);
    // The tracker is given this clock, which moves only when the test advances it. Each turn of
    // the loop adds 0.05 seconds and sleeps about a millisecond, so 10 seconds of simulated
    // waiting take some 200 turns.
    auto clock = std::make_shared<engine::Juggler>();
    TrackingDeltaDNA tracking(false, 4711, clock);
    const auto pumpUntil = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            client->poll();
            clock->advanceTime(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more after the loop, so the result tells success from a
        // deadline that ran out.
        return done();
    };

    tracking.track("gameStarted");
    tracking.track("clientDevice", {"deviceType", Value("PC")});
    // Refused: nothing listens yet. Both wait; nothing is sent while the first waits its turn.
    ASSERT_TRUE(pumpUntil([&] { return client->activeCount() == 0; }));
    // The refused document still counts as waiting: a failed request must not drop it.
    EXPECT_EQ(tracking.waitingDocuments(), 2u);

    HttpServer::Options options;
    options.role = "the analytics sink";
    options.port = port;
    // The late server hands its requests to the fixture's role, so the events land in the same
    // file that stored() reads.
    test::HttpRoleRunner late(options, [this](const HttpRequest& request) { return role->answer(request); });
    ASSERT_TRUE(late.listening()) << late.error();
    // An empty queue is the sign that both documents were delivered; reading the file earlier
    // could miss the second.
    ASSERT_TRUE(pumpUntil([&] { return tracking.waitingDocuments() == 0; }));
    const auto lines = stored();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].get("event").get("eventName").toText(), "gameStarted");
    EXPECT_EQ(lines[1].get("event").get("eventName").toText(), "clientDevice");
}

TEST_F(AnalyticsSink, OnlyAnEventDocumentPostedToTheCollectionPathIsStored) {
    const std::string good = R"({"eventName":"login","userID":"5","sessionID":"a-b","eventParams":{"platform":"WEB"}})";
    struct Case {
        const char* name;
        std::string target;
        std::string body;
        int status;
    };
    // One case is valid, and the others each break one thing about it. The status tells where: 400
    // for the document, 413 for its size, 404 for the path, which needs a key made of word
    // characters and a closing slash.
    const Case cases[] = {
        {"an event", "/collect/api/123/", good, 204},
        {"not JSON", "/collect/api/123/", R"({"eventName":"login")", 400},
        {"not an object", "/collect/api/123/", "[" + good + "]", 400},
        {"no event name", "/collect/api/123/", R"({"eventName":"","userID":"5","sessionID":"a","eventParams":{}})", 400},
        {"a number for the user", "/collect/api/123/", R"({"eventName":"x","userID":5,"sessionID":"a","eventParams":{}})", 400},
        {"params no object", "/collect/api/123/", R"({"eventName":"x","userID":"5","sessionID":"a","eventParams":[]})", 400},
        {"an empty body", "/collect/api/123/", "", 400},
        {"past the cap", "/collect/api/123/", R"({"eventName":"x","pad":")" + std::string(5000, 'p') + "\"}", 413},
        {"no key", "/collect/api//", good, 404},
        {"no final slash", "/collect/api/123", good, 404},
        {"a key that is no word", "/collect/api/1-2/", good, 404},
        {"elsewhere", "/collect/", good, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpRequest request;
        request.method = engine::HttpMethod::Post;
        request.url = server.url(c.target);
        request.headers = {{"Content-type", "application/json"}};
        request.body = c.body;
        EXPECT_EQ(test::fetch(request).status, c.status);
    }
    // The path is right but the method is GET, which must be told apart from an unknown path.
    EXPECT_EQ(test::fetch(engine::HttpRequest::getText(server.url("/collect/api/123/"))).status, 405);
    const auto lines = stored();
    // The refused requests left no trace in the file, not even a partial line.
    ASSERT_EQ(lines.size(), 1u);
    // The expected text is parsed and written out again so that both sides have the same
    // formatting.
    EXPECT_EQ(engine::Json::stringify(lines[0].get("event")), engine::Json::stringify(engine::Json::parse(good).value));
}

}  // namespace
}  // namespace vortalis::server
