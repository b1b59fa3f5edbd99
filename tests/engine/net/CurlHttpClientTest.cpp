/*
 * Runs a CurlHttpClient against a loopback server and against files in a temporary folder, and
 * checks what its handlers are told. Callbacks come out of poll(), so a test sends, lets runUntil
 * pump the server and poll the client in turn until an Outcome has ended, and then compares what
 * was recorded. Tests about ordering hold the server's answers back, release them together and
 * sleep briefly, so that several answers wait in the client's sockets before it polls again. Local
 * files need no server, and there a bare poll() delivers.
 */
#include "engine/net/CurlHttpClient.h"

#include <fstream>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

using engine::CurlHttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using Route = LoopbackHttpServer::Route;

namespace {

// Everything the handlers of one request saw, in order.
struct Outcome {
    // Pairs of bytes loaded and total size, in the order reported; a total of 0 means the size was
    // not announced.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> progress;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    // Counted rather than flagged, so that a second completion or error for the same request shows
    // up as 2 instead of passing unnoticed.
    int endings = 0;
    bool ended() const { return endings > 0; }

    // The three lambdas keep a pointer to this Outcome, so it must stay where it is and outlive
    // the request, unless the request is cancelled or the client destroyed first.
    engine::HttpHandlers handlers() {
        return {[this](std::uint64_t loaded, std::uint64_t total) { progress.emplace_back(loaded, total); },
                [this](const HttpResponse& r) { response = r, ++endings; },
                [this](const HttpError& e) { error = e, ++endings; }};
    }
};

// Members are destroyed in reverse order of declaration: the client goes first, while the folder
// it reads from and the server it is connected to still exist.
class CurlHttpClientTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    TempFolder local;
    // Held by pointer because tests replace it with one that has other limits, and one handler
    // destroys it in the middle of a poll. The folder passed in is where relative addresses are
    // looked up.
    std::unique_ptr<CurlHttpClient> client = std::make_unique<CurlHttpClient>(local.path());

    // Gives false when the time runs out before done() holds, which is why callers wrap it in
    // ASSERT_TRUE. The null check matters after a handler has reset the client: the pumping goes
    // on, and the next round would otherwise call poll() through a null pointer.
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        return server.runUntil([this] { if (client) client->poll(); }, done, timeoutMs);
    }
    // A few rounds of pumping, for checks that something does not happen.
    void runFor(int ms) { runUntil([] { return false; }, ms); }
    // Replaces a file that already exists. Parent folders are made first because ofstream does not
    // create them, and binary mode keeps the bytes as given. The stream is a temporary, so the
    // file is flushed and closed by the time this returns.
    void writeLocal(const std::string& relative, const std::string& content) {
        std::filesystem::create_directories((local.path() / relative).parent_path());
        std::ofstream(local.path() / relative, std::ios::binary) << content;
    }
};

// The letters repeat every 26 bytes, so lost or swapped pieces change the text where a constant
// fill would hide them. With pieces of 4096 bytes, the second one starts at 4096 % 26 = 14, the
// letter 'o', not at 'a'.
std::string patternedBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
}

}  // namespace

TEST_F(CurlHttpClientTest, DownloadReportsGrowingProgressThenCompletes) {
    const std::string body = patternedBody(64 * 1024);
    // The 65536 bytes leave in 16 pieces. The route is registered without the query that the
    // request carries, and the query is checked separately in the target the server received.
    server.route("/vrt-bd/data/lang_en-US.json.gz", Route::answer(body).inPiecesOf(4096));
    Outcome outcome;
    client->send(HttpRequest::getBytes(server.url("/vrt-bd/data/lang_en-US.json.gz?v=6830")), outcome.handlers());
    EXPECT_TRUE(outcome.progress.empty() && !outcome.ended());  // nothing calls back from send()
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));

    // The message is evaluated only when the assertion fails; the request has ended by then, so
    // without a response there is an error to read.
    ASSERT_TRUE(outcome.response) << outcome.error->message;
    EXPECT_EQ(outcome.response->status, 200);
    EXPECT_EQ(outcome.response->body, body);
    EXPECT_EQ(outcome.response->format, engine::HttpDataFormat::Binary);
    ASSERT_GE(outcome.progress.size(), 2u);  // the body arrives in pieces
    // Pairs compare by bytes loaded first and by total second. With a steady total, a report that
    // repeats the previous count fails here.
    for (std::size_t i = 1; i < outcome.progress.size(); ++i) EXPECT_GT(outcome.progress[i], outcome.progress[i - 1]);
    EXPECT_EQ(outcome.progress.back().first, body.size());
    EXPECT_EQ(outcome.progress.back().second, body.size());
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
    EXPECT_EQ(server.received()[0].target, "/vrt-bd/data/lang_en-US.json.gz?v=6830");
    EXPECT_EQ(client->activeCount(), 0u);
}

TEST_F(CurlHttpClientTest, UnannouncedSizeReportsTotalZero) {
    // With no length announced the client cannot know the total, yet the loaded count must still
    // climb to the full 20000.
    server.route("/stream", Route::answer(patternedBody(20000)).withoutLength().inPiecesOf(5000));
    Outcome outcome;
    client->send(HttpRequest::getText(server.url("/stream")), outcome.handlers());
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->body.size(), 20000u);
    ASSERT_FALSE(outcome.progress.empty());
    for (const auto& [loaded, total] : outcome.progress) EXPECT_EQ(total, 0u);
    EXPECT_EQ(outcome.progress.back().first, 20000u);
}

TEST_F(CurlHttpClientTest, TextDropsAByteOrderMarkAndBytesKeepIt) {
    // The mark is the three bytes EF BB BF, so the same answer is 10 bytes long when read as bytes
    // and 7 when read as text. Both requests are in flight together, which also shows that the
    // choice belongs to the request and not to the client.
    server.route("/strings.json", Route::answer("\xEF\xBB\xBF{\"A\":1}"));
    Outcome text, bytes;
    client->send(HttpRequest::getText(server.url("/strings.json")), text.handlers());
    client->send(HttpRequest::getBytes(server.url("/strings.json")), bytes.handlers());
    ASSERT_TRUE(runUntil([&] { return text.ended() && bytes.ended(); }));
    EXPECT_EQ(text.response->body, "{\"A\":1}");
    EXPECT_EQ(bytes.response->body, "\xEF\xBB\xBF{\"A\":1}");
}

TEST_F(CurlHttpClientTest, PostSendsTheJsonBody) {
    server.route("/collect/api/prod_bd/", Route::answer("ok"));
    const auto event = engine::Value::object({{"eventName", "gameStarted"}, {"userID", 42}});
    Outcome outcome;
    client->send(HttpRequest::postJson(server.url("/collect/api/prod_bd/"), event), outcome.handlers());
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(outcome.response->body, "ok");
    ASSERT_EQ(server.received().size(), 1u);
    const auto& received = server.received()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.headers.at("content-type"), "application/json");
    // Compared as exact text: no white space, and the number stays a number without quotes.
    EXPECT_EQ(received.body, "{\"eventName\":\"gameStarted\",\"userID\":42}");
}

// The request is built by a function of the server because some cases must register their route
// first. A status of 0 stands for failures that are not reported as an HTTP status.
struct FailureCase { const char* name; std::function<HttpRequest(LoopbackHttpServer&)> request; HttpError::Kind kind; int status; };

TEST_F(CurlHttpClientTest, FailuresEndWithOneErrorNotice) {
    // The server lives only as long as the lambda call, so this port could be listened on a moment
    // ago and now has nobody behind it.
    const int closedPort = [] { LoopbackHttpServer gone; return gone.port(); }();
    const FailureCase cases[] = {
        {"missing file on the server", [](auto& s) { return HttpRequest::getText(s.url("/nothing-here")); },
         HttpError::Kind::Status, 404},
        {"server error keeps its body",
         [](auto& s) { s.route("/broken", Route::answer("trace", 500)); return HttpRequest::getText(s.url("/broken")); },
         HttpError::Kind::Status, 500},
        {"connection cut mid-body",
         [](auto& s) { s.route("/cut", Route::answer(patternedBody(1000)).cutAfterBytes(10)); return HttpRequest::getBytes(s.url("/cut")); },
         HttpError::Kind::Network, 0},
        {"nobody listening",
         [closedPort](auto&) { return HttpRequest::getText("http://127.0.0.1:" + std::to_string(closedPort) + "/"); },
         HttpError::Kind::Network, 0},
        {"time limit passed",
         [](auto& s) {
             s.route("/slow", Route::stalled());
             auto request = HttpRequest::getText(s.url("/slow"));
             // Far below the 5000 ms that runUntil waits, so it is the request's own limit that
             // ends it and not the test giving up.
             request.timeoutMs = 200;
             return request;
         },
         HttpError::Kind::Network, 0},
        {"scheme the client does not fetch", [](auto&) { return HttpRequest::getText("ftp://127.0.0.1/x"); },
         HttpError::Kind::Unsupported, 0},
        {"redirect to another scheme",
         [](auto& s) {
             // The first address is plain http, so the request does start and the refusal comes
             // during the transfer. That is why this case expects Network, while the ftp address
             // expects Unsupported.
             s.route("/moved", Route::answer("", 302).header("Location", "file:///etc/passwd"));
             return HttpRequest::getText(s.url("/moved"));
         },
         HttpError::Kind::Network, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        client->send(c.request(server), outcome.handlers());
        ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
        // Polling goes on for a while after the ending, since a second notice could only arrive in
        // a later round.
        runFor(30);
        EXPECT_EQ(outcome.endings, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, c.kind) << outcome.error->message;
        EXPECT_EQ(outcome.error->status, c.status);
        EXPECT_FALSE(outcome.error->message.empty());
        // An error status still hands over what the server wrote, so a caller can show the
        // server's own explanation.
        if (c.status == 500) {
            EXPECT_EQ(outcome.error->body, "trace");
        }
    }
}

TEST_F(CurlHttpClientTest, CancelledRequestsNeverCallBack) {
    server.route("/slow", Route::stalled());
    // One request is cancelled while no answer has come, the other when its answer has arrived but
    // has not been read yet.
    server.route("/fast", Route::answer("done").held());
    Outcome slow, fast;
    const auto slowId = client->send(HttpRequest::getText(server.url("/slow")), slow.handlers());
    const auto fastId = client->send(HttpRequest::getText(server.url("/fast")), fast.handlers());
    // Both requests must have reached the server before the release, or there would be no waiting
    // answer to let go.
    ASSERT_TRUE(runUntil([&] { return server.received().size() == 2; }));
    // The whole answer of /fast reaches the client's socket before it is cancelled.
    server.release("/fast");
    // Pumps the server alone. Going through runUntil would also poll the client, which could then
    // deliver /fast before it is cancelled.
    server.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(client->cancel(fastId));
    EXPECT_TRUE(client->cancel(slowId));
    // An id that is no longer open gives false, so cancelling twice is harmless.
    EXPECT_FALSE(client->cancel(slowId));
    EXPECT_EQ(client->activeCount(), 0u);
    // Dropping the handlers is not enough: a stalled connection left open would hold its socket
    // for as long as the server stays silent.
    ASSERT_TRUE(runUntil([&] { return server.openConnections() == 0; }));  // the connections were dropped
    runFor(50);
    EXPECT_TRUE(slow.progress.empty() && !slow.ended());
    EXPECT_TRUE(fast.progress.empty() && !fast.ended());
}

// Handlers run inside poll(), so whatever they do to the client happens while poll() is still at
// work on its requests. It must cope with requests that vanish or appear meanwhile, and with its
// own object being gone when a handler returns.
TEST_F(CurlHttpClientTest, HandlersMayCancelSendOrDestroyTheClient) {
    server.route("/a", Route::answer("a").held());
    server.route("/b", Route::answer("b").held());
    server.route("/c", Route::answer("c"));
    // Both answers are out before the client reads either.
    auto releaseBoth = [&] {
        ASSERT_TRUE(runUntil([&] { return server.received().size() == 2; }));
        server.release("/a");
        server.release("/b");
        server.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };

    Outcome second, chained;
    int firstEndings = 0;
    // Declared ahead of the first send because the handler captures it by reference. It gets its
    // value when /b is sent below, which is before any poll can run the handler.
    engine::HttpRequestId secondId = 0;
    client->send(HttpRequest::getText(server.url("/a")),
                 {nullptr,
                  [&](const HttpResponse&) {
                      ++firstEndings;
                      // The answer to /b has already arrived at this point, so the cancel has to
                      // win over an answer that waits to be delivered.
                      client->cancel(secondId);
                      // A request sent from within a handler joins the same client and is finished
                      // by later polls.
                      client->send(HttpRequest::getText(server.url("/c")), chained.handlers());
                  },
                  nullptr});
    secondId = client->send(HttpRequest::getText(server.url("/b")), second.handlers());
    releaseBoth();
    ASSERT_TRUE(runUntil([&] { return chained.ended(); }));
    EXPECT_EQ(firstEndings, 1);
    EXPECT_EQ(chained.response->body, "c");
    // Holds because /a, sent first, is also delivered first.
    EXPECT_FALSE(second.ended());

    // The first handler destroys the client; the second never runs.
    server.route("/a", Route::answer("a").held());
    server.route("/b", Route::answer("b").held());
    Outcome afterDestruction;
    client->send(HttpRequest::getText(server.url("/a")), {nullptr, [&](const HttpResponse&) { client.reset(); }, nullptr});
    client->send(HttpRequest::getText(server.url("/b")), afterDestruction.handlers());
    // The log still has the three requests of the first half, /a, /b and /c, so the wait below is
    // for it to grow from 3 to 5. The helper releaseBoth waits for exactly two and would not fit
    // here.
    const std::size_t before = server.received().size();
    ASSERT_TRUE(runUntil([&] { return server.received().size() == before + 2; }));
    server.release("/a");
    server.release("/b");
    server.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The reset happens inside client->poll(). From the next round on, runUntil sees the null
    // pointer and pumps the server alone.
    ASSERT_TRUE(runUntil([&] { return client == nullptr; }));
    runFor(30);
    EXPECT_FALSE(afterDestruction.ended());
}

// The limits that keep a silent or endless server from holding the program, set per request or
// by the client for requests that name none.
struct LimitCase {
    const char* name;
    Route route;
    engine::HttpLimits clientLimits;
    // Changes the request just before it is sent; a function that does nothing leaves the client's
    // limits in force.
    std::function<void(HttpRequest&)> requestLimits;
    HttpError::Kind kind;
};

TEST_F(CurlHttpClientTest, LimitsEndSilentAndOversizedAnswers) {
    // The second number is the stall limit in milliseconds and the third the cap on the body in
    // bytes; 0 switches a limit off.
    const engine::HttpLimits none{0, 0, 0};
    const engine::HttpLimits stallAfter200Ms{0, 200, 0};
    const engine::HttpLimits capOf1000Bytes{0, 0, 1000};
    // The two cap cases fail at different moments. An announced 5000 is over 1000 before any of
    // the body is needed, while the unannounced body has to be counted as it comes: 500, 1000,
    // then 1500 with the third piece. The half-way case shows that silence after the first 100
    // bytes counts as a stall too.
    const LimitCase cases[] = {
        {"accepts and never answers, request's stall limit", Route::stalled(), none,
         [](HttpRequest& r) { r.stallTimeoutMs = 200; }, HttpError::Kind::Network},
        {"accepts and never answers, client's stall limit", Route::stalled(), stallAfter200Ms, [](HttpRequest&) {},
         HttpError::Kind::Network},
        {"stops sending half-way", Route::answer(patternedBody(5000)).hangAfterBytes(100), stallAfter200Ms,
         [](HttpRequest&) {}, HttpError::Kind::Network},
        {"announced size above the cap", Route::answer(patternedBody(5000)), capOf1000Bytes, [](HttpRequest&) {},
         HttpError::Kind::TooLarge},
        {"unannounced body above the cap", Route::answer(patternedBody(50000)).withoutLength().inPiecesOf(500), none,
         [](HttpRequest& r) { r.maxResponseBytes = 1000; }, HttpError::Kind::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Limits for the whole client are given at construction, so each case gets a new one. The
        // previous client has no open request left when it is replaced.
        client = std::make_unique<CurlHttpClient>(local.path(), c.clientLimits);
        server.route("/limited", c.route);
        auto request = HttpRequest::getBytes(server.url("/limited"));
        c.requestLimits(request);
        Outcome outcome;
        client->send(std::move(request), outcome.handlers());
        ASSERT_TRUE(runUntil([&] { return outcome.ended(); }, 3000));
        runFor(30);
        EXPECT_EQ(outcome.endings, 1);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->kind, c.kind) << outcome.error->message;
        // The message must name the address, or a log with several requests would not tell which
        // one was ended.
        EXPECT_NE(outcome.error->message.find(server.url("/limited")), std::string::npos) << outcome.error->message;
        EXPECT_EQ(client->activeCount(), 0u);
    }

    // Under its limits the same client takes a slow but steady answer, and a body of exactly the cap.
    client = std::make_unique<CurlHttpClient>(local.path(), engine::HttpLimits{0, 200, 6000});
    // Six pieces of 1000 bytes add up to exactly the cap of 6000, which must still pass.
    server.route("/steady", Route::answer(patternedBody(6000)).inPiecesOf(1000));
    Outcome steady;
    client->send(HttpRequest::getBytes(server.url("/steady")), steady.handlers());
    ASSERT_TRUE(runUntil([&] { return steady.ended(); }));
    ASSERT_TRUE(steady.response) << steady.error->message;
    EXPECT_EQ(steady.response->body.size(), 6000u);
}

TEST_F(CurlHttpClientTest, ALocalFileAboveTheCapIsRefused) {
    // One byte more than the client's cap of 1999. The second request names its own cap of 2000,
    // which replaces the client's even though it is the larger of the two.
    writeLocal("big.bin", patternedBody(2000));
    client = std::make_unique<CurlHttpClient>(local.path(), engine::HttpLimits{0, 0, 1999});
    // Both answers in one poll, however slowly a loaded machine runs it.
    client->setDeliveryBudget(std::chrono::hours(1));
    Outcome big, fits;
    client->send(HttpRequest::getBytes("big.bin"), big.handlers());
    auto request = HttpRequest::getBytes("big.bin");
    request.maxResponseBytes = 2000;
    client->send(std::move(request), fits.handlers());
    client->poll();
    ASSERT_TRUE(big.error);
    EXPECT_EQ(big.error->kind, HttpError::Kind::TooLarge);
    ASSERT_TRUE(fits.response);
    EXPECT_EQ(fits.response->body.size(), 2000u);
}

struct LocalCase { const char* name; std::string url; std::string expected; };

TEST_F(CurlHttpClientTest, LocalFilesArriveLikeDownloads) {
    writeLocal("data/descriptions.json", "{\"heroes\":[]}");
    writeLocal("strings.json", "\xEF\xBB\xBF{\"OK\":\"ok\"}");
    const LocalCase cases[] = {
        {"relative path, query dropped", "data/descriptions.json?v=6830", "{\"heroes\":[]}"},
        {"dot-relative path", "./strings.json", "{\"OK\":\"ok\"}"},
        {"absolute path", (local.path() / "data/descriptions.json").string(), "{\"heroes\":[]}"},
        {"file address", "file://" + (local.path() / "data/descriptions.json").string(), "{\"heroes\":[]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        client->send(HttpRequest::getText(c.url), outcome.handlers());
        // The file could be read at once, but send() still reports nothing, so callers see the
        // same order of events as with a download.
        EXPECT_FALSE(outcome.ended());
        client->poll();
        // Without an answer there may be no error either, so the optional is tested before its
        // message is read.
        ASSERT_TRUE(outcome.response) << (outcome.error ? outcome.error->message : "no answer");
        EXPECT_EQ(outcome.response->body, c.expected);
        // A local file is reported in one step, not in pieces.
        ASSERT_EQ(outcome.progress.size(), 1u);
    }

    Outcome missing, posted;
    // With a budget of an hour, both failures are sure to fit into the single poll below.
    client->setDeliveryBudget(std::chrono::hours(1));
    client->send(HttpRequest::getText("data/absent.json"), missing.handlers());
    // The file exists, so what is refused is the POST itself: local files can only be fetched.
    client->send(HttpRequest::postJson("data/descriptions.json", nullptr), posted.handlers());
    client->poll();
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->kind, HttpError::Kind::LocalFile);
    ASSERT_TRUE(posted.error);
    EXPECT_EQ(posted.error->kind, HttpError::Kind::Unsupported);
}

TEST_F(CurlHttpClientTest, FinishedRequestsWaitForTheNextPollOnceTheBudgetIsSpent) {
    // With no budget, one answer a poll, in the order sent; a local file is read only at its
    // turn, and one cancelled while it waits never calls back.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) writeLocal(name, "old");
    // A spent budget still lets one answer through per poll; otherwise a budget of 0 would keep
    // the queue from ever emptying.
    client->setDeliveryBudget(std::chrono::milliseconds(0));
    Outcome a, b, c, d;
    client->send(HttpRequest::getText("a.txt"), a.handlers());
    client->send(HttpRequest::getText("b.txt"), b.handlers());
    const auto cancelled = client->send(HttpRequest::getText("c.txt"), c.handlers());
    client->send(HttpRequest::getText("d.txt"), d.handlers());
    client->poll();
    ASSERT_TRUE(a.response);
    EXPECT_FALSE(b.ended());
    // The three are b, c and d: a request that waits for its turn still counts as active.
    EXPECT_EQ(client->activeCount(), 3u);
    // Written after the send but before the turn of b. Reading "new" below proves that the file
    // was not read ahead.
    writeLocal("b.txt", "new");
    EXPECT_TRUE(client->cancel(cancelled));
    client->poll();
    ASSERT_TRUE(b.response);
    EXPECT_EQ(b.response->body, "new");
    EXPECT_FALSE(d.ended());
    // The cancelled c takes up no turn, so this third poll goes straight on to d.
    client->poll();
    EXPECT_TRUE(d.response);
    EXPECT_FALSE(c.ended());
    EXPECT_EQ(client->activeCount(), 0u);

    // At the usual budget, a handler that spends it leaves the next answer for the next poll.
    client->setDeliveryBudget(CurlHttpClient::DEFAULT_DELIVERY_BUDGET);
    Outcome slow, next;
    auto slowHandlers = slow.handlers();
    // Replaces the recording handler, so it has to store the response and count the ending itself.
    // It sleeps for twice the budget to make sure that the budget is used up when it returns.
    slowHandlers.onComplete = [&slow](const HttpResponse& response) {
        std::this_thread::sleep_for(2 * CurlHttpClient::DEFAULT_DELIVERY_BUDGET);
        slow.response = response, ++slow.endings;
    };
    client->send(HttpRequest::getText("a.txt"), std::move(slowHandlers));
    client->send(HttpRequest::getText("b.txt"), next.handlers());
    client->poll();
    EXPECT_TRUE(slow.ended());
    EXPECT_FALSE(next.ended());
    client->poll();
    EXPECT_TRUE(next.response);
}
