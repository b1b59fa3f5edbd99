/*
 * Drives a static download pool with a scripted HTTP client, so each reply, failure and progress
 * report comes at a chosen moment. Files are queued under a key, load() sends the requests, and
 * polling the client delivers what was scripted. poolData then gives the kept data for a key, or
 * null while it is loading or after it failed. The pool outlives a single test, so the fixture
 * resets it on both sides.
 */
#include "utils/LightLoader.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"

using engine::HttpError;
using engine::ScriptedHttpClient;
using vortalis::LightLoader;
using Reply = ScriptedHttpClient::Reply;

namespace {

class LightLoaderTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();

    void SetUp() override {
        LightLoader::reset();
        engine::Http::setClient(http);
    }
    void TearDown() override {
        LightLoader::reset();
        engine::Http::setClient(nullptr);
    }
    // Request ids count up from 1 in sending order, which the [id - 1] indexing in the tests
    // relies on. 0 therefore means that the address was not requested.
    engine::HttpRequestId idOf(const std::string& url) const {
        for (const auto& sent : http->requests())
            if (sent.request.url == url) return sent.id;
        return 0;
    }
};

}  // namespace

TEST_F(LightLoaderTest, AnEmptyPoolIsCompleteWithNothingInIt) {
    EXPECT_TRUE(LightLoader::isComplete());
    EXPECT_EQ(LightLoader::countTotalBytes(), 0u);
    EXPECT_EQ(LightLoader::countLoadedBytes(), 0u);
    EXPECT_EQ(LightLoader::poolData("strings"), nullptr);
    LightLoader::load();
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(LightLoaderTest, QueuedFilesLoadOnlyWhenStartedAndStayPooled) {
    http->script("http://host/strings.json", Reply::ok("{\"A\":\"a\"}"));
    // The length is given because the data contains a zero byte, at which a string built from the
    // bare literal would end.
    http->script("http://host/descriptions.json.gz", Reply::ok(std::string("\x01\x00\xfe", 3)));
    LightLoader::ququeLoad("strings", "http://host/strings.json", 100);
    LightLoader::ququeLoad("descriptions", "http://host/descriptions.json.gz", 0, LightLoader::DATA_FORMAT_BINARY);
    http->poll();
    EXPECT_TRUE(http->requests().empty());  // queueing does not start anything
    EXPECT_FALSE(LightLoader::isComplete());

    LightLoader::load();
    ASSERT_EQ(http->requests().size(), 2u);
    EXPECT_EQ(http->requests()[idOf("http://host/descriptions.json.gz") - 1].request.format,
              engine::HttpDataFormat::Binary);
    EXPECT_EQ(http->requests()[idOf("http://host/strings.json") - 1].request.format, engine::HttpDataFormat::Text);
    EXPECT_EQ(LightLoader::poolData("strings"), nullptr);  // queued, still loading
    http->poll();

    EXPECT_TRUE(LightLoader::isComplete());
    const auto* strings = LightLoader::poolData("strings");
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->data, "{\"A\":\"a\"}");
    EXPECT_FALSE(strings->binary);
    const auto* descriptions = LightLoader::poolData("descriptions");
    ASSERT_NE(descriptions, nullptr);
    EXPECT_EQ(descriptions->data, std::string("\x01\x00\xfe", 3));
    EXPECT_TRUE(descriptions->binary);
    // Pointers are compared here, so a second lookup must return the same entry and not an equal
    // copy.
    EXPECT_EQ(LightLoader::poolData("strings"), strings);  // the same data for every later caller
    // Nine bytes of JSON text plus three binary bytes arrived; the expected size of 100 given when
    // queueing plays no part.
    EXPECT_EQ(LightLoader::countLoadedBytes(), 12u);
}

// expected is passed when queueing, loaded and total come from the progress report, and a total of
// 0 means that no length was announced.
struct ByteCountCase { const char* name; std::int32_t expected; std::uint64_t loaded; std::uint64_t total; std::uint32_t counted; };

TEST_F(LightLoaderTest, TotalUsesTheExpectedSizeUntilTheServerSaysBetter) {
    // An announced length counts as long as it is plausible: 8000 wins while 100 bytes are in. If
    // it is missing or already exceeded, the larger of expected and loaded is used, so 3000 loaded
    // against 2000 announced gives 5000 or 3000, depending on the expected size.
    const ByteCountCase cases[] = {
        {"no length announced yet", 5000, 1200, 0, 5000},
        {"no length, more than expected arrived", 5000, 5001, 0, 5001},
        {"announced length wins over expected", 5000, 100, 8000, 8000},
        {"more arrived than announced, expected larger", 5000, 3000, 2000, 5000},
        {"more arrived than announced, loaded larger", 1000, 3000, 2000, 3000},
        {"negative expected size counts as nothing", -50, 10, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one key, and a key that is still pooled would keep its earlier
        // download.
        LightLoader::reset();
        LightLoader::ququeLoad("file", "http://host/file", c.expected);
        LightLoader::load();
        // The client keeps the requests of earlier rounds, so the newest one is at the back.
        http->reportProgress(http->requests().back().id, c.loaded, c.total);
        http->poll();
        EXPECT_EQ(LightLoader::countTotalBytes(), c.counted);
        EXPECT_EQ(LightLoader::countLoadedBytes(), c.loaded);
    }
}

TEST_F(LightLoaderTest, TotalsAddUpOverAllDownloadsAndWrapAt32Bits) {
    LightLoader::ququeLoad("a", "http://host/a", 2000000000);
    LightLoader::ququeLoad("b", "http://host/b", 2000000000);
    LightLoader::ququeLoad("c", "http://host/c", 400000000);
    // Each size fits a signed 32-bit number but the sum does not fit an unsigned one: 4400000000 -
    // 4294967296 leaves 105032704. Nothing has been started yet, so expected sizes alone are
    // added.
    EXPECT_EQ(LightLoader::countTotalBytes(), static_cast<std::uint32_t>(4400000000ull));
}

TEST_F(LightLoaderTest, AFailedDownloadCountsAsEndedAndLeavesNoData) {
    http->script("http://host/a", Reply::ok("a"));
    http->script("http://host/b", Reply::withStatus(404, "missing"));
    LightLoader::ququeLoad("a", "http://host/a");
    LightLoader::ququeLoad("b", "http://host/b");
    LightLoader::ququeLoad("c", "http://host/c");
    LightLoader::load();
    // This ends a with data and b with status 404. No reply is scripted for c, so it stays open
    // until it is failed by hand.
    http->poll();
    EXPECT_FALSE(LightLoader::isComplete());  // "c" is still out
    http->fail(idOf("http://host/c"), {HttpError::Kind::Network, 0, "connection reset", {}});
    http->poll();
    EXPECT_TRUE(LightLoader::isComplete());
    EXPECT_NE(LightLoader::poolData("a"), nullptr);
    // The body of an error reply, here "missing", is not offered as data.
    EXPECT_EQ(LightLoader::poolData("b"), nullptr);
    EXPECT_EQ(LightLoader::poolData("c"), nullptr);
}

TEST_F(LightLoaderTest, AKeyQueuedTwiceKeepsItsFirstDownload) {
    http->script("http://host/first", Reply::ok("first"));
    LightLoader::ququeLoad("strings", "http://host/first");
    LightLoader::ququeLoad("strings", "http://host/second");
    LightLoader::load();
    LightLoader::load();  // a second start does not fetch again
    // One request after two queue calls and two starts shows that the second address was dropped,
    // not merely delayed.
    ASSERT_EQ(http->requests().size(), 1u);
    http->poll();
    EXPECT_TRUE(LightLoader::isComplete());
    EXPECT_EQ(LightLoader::poolData("strings")->data, "first");
}
