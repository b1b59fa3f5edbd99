/*
 * Runs the Tracking facade end to end: events go through a real HTTP client to a loopback server,
 * and attributed ones also go to a recording SDK. TrackingRun installs these as global
 * collaborators, starts Tracking over in-memory storage, and takes everything down again. Tests
 * report events, wait in documents() until the server has them, then compare the parsed JSON.
 * restart() imitates a new program run, which shows what is kept on disk and what is drawn afresh.
 * Timestamps and device answers are checked without a run, as they need no init.
 */
#include "tracking/Tracking.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScriptedRandom.h"
#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "utils/FlashCookies.h"

namespace {

using engine::Value;
using vortalis::AppSettings;
using vortalis::FlashCookies;
using vortalis::Tracking;
using vortalis::TrackingAdjust;
using vortalis::TrackingDeltaDNA;

constexpr const char* DEV_KEY = "11112222333344445555666677778888";
// The collection path ends in the key, so checking the target of a request also checks that the
// configured key was used.
const std::string COLLECT_PATH = std::string("/collect/api/") + DEV_KEY + "/";

// Stands in for the attribution SDK and records what it is told. The arguments are string views,
// so they are copied into strings that stay valid after the call.
class RecordingAttributionSdk final : public vortalis::IAttributionSdk {
public:
    struct Sent {
        std::string token;
        // Empty when the event carries no revenue, which keeps that case apart from a revenue of
        // zero.
        std::optional<double> revenue;
        std::string currency;
    };
    void start(std::string_view appToken, std::string_view environment, std::string_view logLevel) override {
        // The three settings are joined with "|" so that a test can compare one string.
        started.push_back(std::string(appToken) + "|" + std::string(environment) + "|" + std::string(logLevel));
    }
    void trackEvent(std::string_view token, std::optional<double> revenue, std::string_view currency) override {
        sent.push_back({std::string(token), revenue, std::string(currency)});
    }
    std::vector<std::string> started;
    std::vector<Sent> sent;
};

// A run of the program against a loopback collection service and a recording attribution SDK;
// restart() begins the next run over the same local-storage disk.
class TrackingRun {
public:
    // The settings, the route, the client and the SDK must be in place before restart(), because
    // Tracking::init() already starts the SDK.
    TrackingRun() {
        AppSettings::setOverride(AppSettings::ANALYTICS_ENDPOINT, server.url(""));
        AppSettings::setOverride(AppSettings::ANALYTICS_DEV_KEY, DEV_KEY);
        // This code is what makes the documents say "ANDROID" as their platform; the expected JSON
        // in the tests depends on it.
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, "AND");
        server.route(COLLECT_PATH, LoopbackHttpServer::Route::answer("{\"status\":\"ok\"}"));
        engine::Http::setClient(client);
        TrackingAdjust::setSdk(sdk);
        restart();
    }
    // All of this state is static and would leak into the next test. Tracking is reset first,
    // while the client, the SDK and the storage it works with are still installed.
    ~TrackingRun() {
        Tracking::reset();
        FlashCookies::reset();
        TrackingAdjust::setSdk(nullptr);
        engine::Http::setClient(nullptr);
        engine::LocalStorage::setProvider(nullptr);
        AppSettings::reset();
    }
    // A new storage object over the same disk keeps what was saved and loses what was only in
    // memory. The order matters: cookies open on the provider set just before, and
    // Tracking::init() takes its id from the cookies.
    void restart() {
        Tracking::reset();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        try {
            FlashCookies::init("Vrt_Account");
        } catch (const FlashCookies::Error&) {
            // The program goes on without local storage.
        }
        Tracking::init(true);
    }
    // Waits until `count` documents have reached the service, and answers them all.
    std::vector<Value> documents(std::size_t count) {
        // The server keeps its requests across restart(), so `count` is the total since this
        // object was made, not the number of new ones. Waiting for no active request as well
        // ensures the client has received its answers. A timeout is only a non-fatal failure, so
        // fewer documents can come back; callers check the size before indexing.
        EXPECT_TRUE(server.runUntil([&] { engine::Http::client().poll(); },
                                    [&] { return server.received().size() >= count && client->activeCount() == 0; }));
        std::vector<Value> parsed;
        for (const auto& received : server.received()) {
            EXPECT_EQ(received.method, "POST");
            EXPECT_EQ(received.target, COLLECT_PATH);
            // The header is looked up before at() is used, since at() throws on a missing key and
            // would end the test without a clear message.
            EXPECT_EQ(received.headers.count("content-type") ? received.headers.at("content-type") : "",
                      "application/json");
            auto result = engine::Json::parse(received.body);
            EXPECT_TRUE(result.ok()) << received.body;
            parsed.push_back(result.value);
        }
        return parsed;
    }

    vortalis::test::LogCapture log;
    LoopbackHttpServer server;
    std::shared_ptr<engine::CurlHttpClient> client = std::make_shared<engine::CurlHttpClient>();
    std::shared_ptr<RecordingAttributionSdk> sdk = std::make_shared<RecordingAttributionSdk>();
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
};

std::string text(const Value& value) { return engine::Json::stringify(value); }

// One call of trackEvent(). The call takes three pairs, so unused places are filled with empty
// ones, which add nothing to the document.
struct EventCase {
    const char* label;
    Tracking::Pair pairs[3];
    Value value;
    const char* expectedParams;  // "eventParams" as JSON text
};

TEST(TrackingTest, EachEventIsOneDocumentPostedToTheCollectionService) {
    // The parameters are compared as JSON text, so their order counts too: platform, then the
    // pairs, then the value. A value of 95.7 is cut to 95, not rounded to 96, and 0 is written
    // out, while an empty or null value leaves the entry away. A pair named "platform" replaces
    // the one set by default.
    const EventCase cases[] = {
        {"pairs as given",
         {{"deviceType", Value("TABLET")}, {"ratio", Value("1.5")}, {}},
         {},
         R"({"platform":"ANDROID","deviceType":"TABLET","ratio":"1.5"})"},
        {"fraction cut from the value", {{"mode", Value("casual")}, {}, {}}, Value(95.7),
         R"({"platform":"ANDROID","mode":"casual","value":95})"},
        {"a zero value is still sent", {{"mode", Value("casual")}, {}, {}}, Value(0),
         R"({"platform":"ANDROID","mode":"casual","value":0})"},
        {"nameless pairs left out, a later name overwrites",
         {{std::string(), Value("lost")}, {std::nullopt, Value("lost")}, {"platform", Value("mine")}},
         Value(nullptr),
         R"({"platform":"mine"})"},
    };
    TrackingRun run;
    // All cases are reported under the same name, so the documents can be matched to them only by
    // position; this relies on them arriving in the order reported.
    for (const auto& c : cases) Tracking::trackEvent("clientDevice", c.pairs[0], c.pairs[1], c.pairs[2], c.value);

    const auto docs = run.documents(std::size(cases));
    ASSERT_EQ(docs.size(), std::size(cases));
    for (std::size_t i = 0; i < docs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        EXPECT_EQ(docs[i].get("eventName").toText(), "clientDevice");
        EXPECT_EQ(docs[i].get("userID").toText(), std::to_string(Tracking::trackingId()));
        EXPECT_FALSE(docs[i].get("sessionID").toText().empty());
        EXPECT_EQ(text(docs[i].get("eventParams")), cases[i].expectedParams);
    }
    EXPECT_TRUE(run.sdk->sent.empty());  // no attribution token for "clientDevice"
}

TEST(TrackingTest, TrackingIdLastsAcrossRunsWhileTheSessionChanges) {
    TrackingRun run;
    const std::int32_t firstId = Tracking::trackingId();
    // The id is already in the cookies after init, before any event is reported.
    EXPECT_EQ(FlashCookies::data("trackingid").get("id").toInt32(), firstId);
    Tracking::trackEvent(Tracking::LOGIN);
    const auto first = run.documents(1);

    run.restart();
    EXPECT_EQ(Tracking::trackingId(), firstId);
    Tracking::trackEvent(Tracking::LOGIN);
    // Two, because the document of the first run is still in the server's list; both[1] belongs to
    // the second run.
    const auto both = run.documents(2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1].get("userID").toText(), std::to_string(firstId));
    EXPECT_NE(both[1].get("sessionID").toText(), first[0].get("sessionID").toText());
}

TEST(TrackingTest, TrackingIdIsKeptWhenLocalStorageCannotOpen) {
    TrackingRun run;
    run.disk->openError = "disk unavailable";
    // The script must be in place before restart(), because the numbers are drawn during that
    // start, in this order. The id is 0.5 * 2147483647 cut to 1073741823. The session halves are
    // 0.25 and 0.75 of 4294967295, cut and written in hex as 3fffffff and bfffffff.
    ScriptedRandom random({0.5, 0.25, 0.75});  // the id, then the two session halves
    run.restart();
    EXPECT_EQ(Tracking::trackingId(), 1073741823);
    Tracking::trackEvent(Tracking::GAME_STARTED);
    const auto docs = run.documents(1);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].get("userID").toText(), "1073741823");
    EXPECT_EQ(docs[0].get("sessionID").toText(), "3fffffff-bfffffff");
}

TEST(TrackingTest, StoredTrackingIdWithoutIdCountsAsZero) {
    TrackingRun run;
    // A stored record that lacks "id" is still taken as the stored one: the id becomes 0 and no
    // new one is drawn.
    FlashCookies::setData("trackingid", Value::object({{"other", Value(5)}}));
    run.restart();
    EXPECT_EQ(Tracking::trackingId(), 0);
}

TEST(TrackingTest, AttributedEventsGoUnderTheirTokensWithOptionalRevenue) {
    TrackingRun run;
    // Set after init and still used below, so the token is looked up when an event is reported
    // rather than when tracking starts.
    AppSettings::setOverride(AppSettings::ATTRIBUTION_PURCHASE_TOKEN, "p0p0p0");
    EXPECT_EQ(run.sdk->started.back(), "m4k7r2t9z5pq|sandbox|verbose");

    Tracking::trackEvent(Tracking::BATTLE_WIN, {"player", Value("hero-ki-player")},
                         {"aura", Value("aura-ConcentrationAura")}, {"type", Value("time")});
    Tracking::trackEvent(Tracking::BATTLE_LOSE, {"player", Value("hero-ki-player")}, {"aura", Value("aura-Fury")},
                         {"type", Value("time")});
    Tracking::trackEvent(Tracking::PURCHASE, {"itemid", Value("gold")}, {"amount", Value("3")});
    Tracking::trackAdjustFakeRevenue(Tracking::PURCHASE, 250);

    // Four reports give three SDK events: one of the two battles, the purchase without revenue,
    // and the fake revenue of 250 under the same purchase token.
    ASSERT_EQ(run.sdk->sent.size(), 3u);
    EXPECT_EQ(run.sdk->sent[0].token, "q3e8wd");
    EXPECT_FALSE(run.sdk->sent[0].revenue);
    EXPECT_EQ(run.sdk->sent[1].token, "p0p0p0");
    EXPECT_FALSE(run.sdk->sent[1].revenue);
    EXPECT_EQ(run.sdk->sent[2].token, "p0p0p0");
    EXPECT_EQ(run.sdk->sent[2].revenue, 250);
    EXPECT_EQ(run.sdk->sent[2].currency, "USD");
    // The collection service still hears every battle, the default-aura one included.
    const auto docs = run.documents(3);
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0].get("eventName").toText(), "battlewin");

    // init() runs again after a reset, and its flag picks the SDK environment: true gave sandbox
    // above, false gives production.
    Tracking::reset();
    Tracking::init(false);
    EXPECT_EQ(run.sdk->started.back(), "m4k7r2t9z5pq|production|verbose");
}

TEST(TrackingTest, PurchasesBecomeTransactionDocuments) {
    TrackingRun run;
    // Without the two optional objects, the document falls back to an entry named "receivedObj"
    // with amount 0 and a price of USD 199, as the JSON below shows. Here the platform comes last,
    // not first as in ordinary events, and the text comparison depends on that.
    Tracking::trackPurchase("pack", "T-1", "player-7", "gems.small", "receipt");
    // The received amount comes as the text "120" and is written as a number, and the price of
    // 499.9 is cut to 499.
    Tracking::trackPurchase("pack", "T-2", "player-7", "gems.big", "receipt",
                            Value::object({{"name", Value("gems")}, {"amount", Value("120")}}),
                            Value::object({{"realCurrencyType", Value("EUR")}, {"realCurrencyAmount", Value(499.9)}}));
    const auto docs = run.documents(2);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].get("eventName").toText(), "transaction");
    EXPECT_EQ(text(docs[0].get("eventParams")),
              R"({"transactionName":"pack","transactionID":"T-1","transactorID":"player-7","productID":"gems.small",)"
              R"("transactionServer":"GOOGLE","transactionReceipt":"receipt","transactionType":"PURCHASE",)"
              R"("productsReceived":{"virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyName":"receivedObj",)"
              R"("virtualCurrencyType":"GRIND","virtualCurrencyAmount":0}}]},)"
              R"("productsSpent":{"realCurrency":{"realCurrencyType":"USD","realCurrencyAmount":199}},)"
              R"("platform":"ANDROID"})");
    const Value params = docs[1].get("eventParams");
    EXPECT_EQ(text(params.get("productsReceived")),
              R"({"virtualCurrencies":[{"virtualCurrency":{"virtualCurrencyName":"gems","virtualCurrencyType":"GRIND","virtualCurrencyAmount":120}}]})");
    EXPECT_EQ(text(params.get("productsSpent")), R"({"realCurrency":{"realCurrencyType":"EUR","realCurrencyAmount":499}})");
}

TEST(TrackingTest, NamelessEventsAndRefusedRequestsSendNothingFurther) {
    TrackingRun run;
    Tracking::trackEvent("", {"player", Value("hero")});
    EXPECT_TRUE(run.log.anywhereContains("Invalid event data."));

    // The new route replaces the one from the constructor, so the purchase below is answered with
    // status 500.
    run.server.route(COLLECT_PATH, LoopbackHttpServer::Route::answer("refused", 500));
    Tracking::trackEvent(Tracking::PURCHASE);
    const auto docs = run.documents(1);
    ASSERT_EQ(docs.size(), 1u);  // the nameless one never went out
    EXPECT_EQ(docs[0].get("eventName").toText(), "purchase");
    // The SDK hears of the purchase whatever the collection service answers. The nameless event
    // reached neither of them.
    EXPECT_EQ(run.sdk->sent.size(), 1u);
}

TEST(TrackingTest, ReportsBeforeInitAreDroppedWithAWarning) {
    vortalis::test::LogCapture log;
    // Tracking is static, so the reset makes sure that no earlier test has left it initialised.
    // The reports must then return with a warning instead of failing.
    Tracking::reset();
    Tracking::trackEvent(Tracking::LOGIN);
    Tracking::trackPurchase("a", "b", "c", "d", "e");
    EXPECT_TRUE(log.anywhereContains("before init"));
}

TEST(TrackingTest, NamedTimestamps) {
    Tracking::reset();
    // NaN marks a name that was never saved or has been deleted, which keeps it apart from a saved
    // 0.
    EXPECT_TRUE(std::isnan(Tracking::getTimestamp("never")));
    Tracking::saveTimestamp("zero", 0);
    // Deleting has no effect on a stored 0, unlike on the 7 below, which turns to NaN. Saving a
    // name twice keeps the later number.
    Tracking::deleteTimestamp("zero");
    EXPECT_EQ(Tracking::getTimestamp("zero"), 0);  // zero is kept
    Tracking::saveTimestamp("loadtime", 12);
    Tracking::saveTimestamp("loadtime", 7);
    EXPECT_EQ(Tracking::getTimestamp("loadtime"), 7);
    Tracking::deleteTimestamp("loadtime");
    EXPECT_TRUE(std::isnan(Tracking::getTimestamp("loadtime")));
    EXPECT_GT(Tracking::getTimestamp(""), 0);
}

TEST(TrackingTest, DeviceAnswersFollowTheSystemAndTheScreen) {
    struct Case {
        const char* system;
        double width, height, dpi;
        const char* os;
        const char* type;
        const char* server;
    };
    // The first three rows share one screen, so the system code alone explains their differences:
    // "LNX" is a PC whatever its screen. The two "AND" rows differ in screen only: 1536 by 2048 at
    // 264 dpi is about 5.8 by 7.8 inches, a tablet, and 1080 by 1920 at 440 dpi about 2.5 by 4.4,
    // a phone.
    const Case cases[] = {
        {"IOS", 1536, 2048, 264, "IOS", "TABLET", "APPLE"},
        {"AND", 1536, 2048, 264, "ANDROID", "TABLET", "GOOGLE"},
        {"LNX", 1536, 2048, 264, "WEB", "PC", "VALVE"},
        {"AND", 1080, 1920, 440, "ANDROID", "MOBILE_PHONE", "GOOGLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, c.system);
        TrackingDeltaDNA::setScreen(c.width, c.height, c.dpi);
        EXPECT_EQ(Tracking::getOS(), c.os);
        EXPECT_EQ(Tracking::getDeviceType(), c.type);
        EXPECT_EQ(TrackingDeltaDNA::transactionServer(), c.server);
    }
    TrackingDeltaDNA::setScreen(1920, 1280, 160);
    // 1920 / 1280, returned as text rather than as a number.
    EXPECT_EQ(Tracking::getDeviceRatio(), "1.5");
    // There is no TrackingRun here to clean up, so the system code override is taken back by hand.
    AppSettings::reset();
}

TEST(TrackingTest, TheResourceStoreReportsThroughTheFacade) {
    TrackingRun run;
    // The service interface takes a list of pairs and a double, but it ends in the same document
    // as trackEvent(): platform first, then the pairs, with 25.0 written as 25.
    Tracking::service()->trackEvent("additem", {{"itemid", "gold"}}, 25.0);
    const auto docs = run.documents(1);
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(text(docs[0].get("eventParams")), R"({"platform":"ANDROID","itemid":"gold","value":25})");
}

TEST(TrackingTest, SceneChangesAreReportedWithTheirParameterObject) {
    TrackingRun run;
    // As the scene controller reports a removed scene: the next scene may be none.
    Tracking::trackValues(Tracking::CHANGE_SCENE,
                          Value::object({{"scene", Value("mainMenuScene")}, {"newscene", Value("battleScene")}}), 42.9);
    // An empty "newscene" is left out of the document instead of being written as null, while the
    // scene and the value still go out.
    Tracking::trackValues(Tracking::CHANGE_SCENE, Value::object({{"scene", Value("battleScene")}, {"newscene", Value()}}), 3);
    const auto docs = run.documents(2);
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(text(docs[0].get("eventParams")),
              R"({"platform":"ANDROID","scene":"mainMenuScene","newscene":"battleScene","value":42})");
    EXPECT_EQ(text(docs[1].get("eventParams")), R"({"platform":"ANDROID","scene":"battleScene","value":3})");
}

}  // namespace
