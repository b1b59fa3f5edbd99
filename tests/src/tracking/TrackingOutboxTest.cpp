/*
 * Checks the order and timing in which the outbox sends documents when the service fails, refuses
 * or stays silent. Documents are posted, the test answers the newest request by hand, and stepping
 * the clock lets retry waits run out. One document is on the wire at a time, so the list of sent
 * bodies shows both retries and order. The last cases destroy the outbox while a retry or an
 * answer is still due.
 */
#include "tracking/TrackingOutbox.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"
#include "support/LogCapture.h"

namespace vortalis {
namespace {

using engine::HttpError;
using engine::ScriptedHttpClient;

constexpr const char* ADDRESS = "http://127.0.0.1:9/collect/api/key/";

// An outbox on a scripted HTTP client and a clock the test steps; documents are named by their
// body, and the service's answers are given by hand.
class OutboxRun {
public:
    explicit OutboxRun(std::size_t capacity = TrackingOutbox::DEFAULT_CAPACITY, bool withClock = true) {
        engine::Http::setClient(http);
        outbox = TrackingOutbox::create(ADDRESS, withClock ? clock : std::shared_ptr<engine::Juggler>(), capacity);
    }
    // The outbox goes before the client is taken away. A test may already have reset it, in which
    // case this reset does nothing.
    ~OutboxRun() {
        outbox.reset();
        engine::Http::setClient(nullptr);
    }
    void post(const std::string& name) { outbox->post(name, name); }
    // The bodies of all requests sent so far, in order.
    std::vector<std::string> sent() const {
        std::vector<std::string> bodies;
        for (const auto& request : http->requests()) bodies.push_back(request.request.body);
        return bodies;
    }
    // Needs at least one request sent. The newest request is the one awaiting an answer, because
    // the outbox does not start another before that.
    engine::HttpRequestId last() const { return http->requests().back().id; }
    // A success lets the outbox send its next document, so calling this several times in a row
    // empties the queue one by one.
    void take() {
        http->complete(last(), ScriptedHttpClient::Reply::withStatus(204));
        http->poll();
    }
    void failWith(HttpError error) {
        http->fail(last(), std::move(error));
        http->poll();
    }
    void step(double seconds) {
        clock->advanceTime(seconds);
        http->poll();
    }

    test::LogCapture log;
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    std::shared_ptr<engine::Juggler> clock = std::make_shared<engine::Juggler>();
    std::shared_ptr<TrackingOutbox> outbox;
};

HttpError noAnswer() { return {HttpError::Kind::Network, 0, "Couldn't connect to server", {}}; }
HttpError status(int code) { return {HttpError::Kind::Status, code, "HTTP " + std::to_string(code), {}}; }

TEST(TrackingOutbox, ADocumentTheServiceCouldNotBeReachedForGoesAgainFirstAndTheOthersFollowInOrder) {
    OutboxRun run;
    run.post("gameStarted");
    run.post("clientDevice");
    EXPECT_EQ(run.sent(), std::vector<std::string>{"gameStarted"}) << "one in flight at a time";

    run.failWith(noAnswer());  // the service is not up yet
    run.post("login");
    // The first wait is about one second: nothing goes at 0.9, and the retry has gone by 1.1. The
    // second is about two: nothing at 1.5, sent by 2.1.
    run.step(0.9);
    EXPECT_EQ(run.sent().size(), 1u) << "nothing goes before the wait is over, not even a new event";
    run.step(0.2);
    ASSERT_EQ(run.sent().size(), 2u);
    run.failWith(noAnswer());
    run.step(1.5);
    EXPECT_EQ(run.sent().size(), 2u) << "the second wait is twice the first";
    run.step(0.6);
    ASSERT_EQ(run.sent().size(), 3u);

    // These answer the third attempt at "gameStarted", then "clientDevice", then "login".
    run.take();
    run.take();
    run.take();
    EXPECT_EQ(run.sent(), (std::vector<std::string>{"gameStarted", "gameStarted", "gameStarted", "clientDevice", "login"}));
    EXPECT_EQ(run.outbox->waiting(), 0u);

    // Once one was taken, the next failure waits the first wait again.
    run.post("logout");
    run.failWith(status(503));
    run.step(1.1);
    EXPECT_EQ(run.sent().back(), "logout");
    // Five requests came before, and "logout" went twice. It went again after 1.1 seconds, which
    // would be too early if the wait had kept doubling.
    EXPECT_EQ(run.sent().size(), 7u);
}

TEST(TrackingOutbox, OnlyAFailureTheServiceMayGetOverKeepsTheDocument) {
    const struct {
        const char* name;
        HttpError error;
        bool kept;
    } cases[] = {
        {"no answer", noAnswer(), true},
        {"the service cannot store it now", status(503), true},
        {"the request took too long", status(408), true},
        {"too many requests", status(429), true},
        {"a document the service refuses", status(400), false},
        {"a path the service does not know", status(404), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutboxRun run;
        run.post("first");
        run.post("second");
        run.failWith(c.error);
        run.step(1.1);
        // Both outcomes give two requests, so the count alone cannot tell them apart: a kept
        // document goes again after its wait, a refused one makes room for "second". The body and
        // the log line decide.
        ASSERT_EQ(run.sent().size(), 2u);
        EXPECT_EQ(run.sent()[1], c.kept ? "first" : "second");
        EXPECT_EQ(run.log.anywhereContains("refused \"first\""), !c.kept);
    }
}

TEST(TrackingOutbox, PastItsBoundTheOldestWaitingDocumentIsDroppedWithALogLine) {
    // The bound of 3 includes the document in flight, so "a", "b" and "c" fill it without loss.
    // "d" then pushes out "b", the oldest one not yet on the wire.
    OutboxRun run(3);
    run.post("a");  // on the wire, unanswered
    run.post("b");
    run.post("c");
    EXPECT_FALSE(run.log.anywhereContains("dropped"));
    run.post("d");
    EXPECT_EQ(run.outbox->waiting(), 3u);
    EXPECT_TRUE(run.log.anywhereContains("the oldest, \"b\", is dropped")) << "the one in flight stays";
    run.take();
    run.take();
    run.take();
    EXPECT_EQ(run.sent(), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(TrackingOutbox, WithoutAClockTheNextEventSendsTheKeptOneAgain) {
    OutboxRun run(TrackingOutbox::DEFAULT_CAPACITY, false);
    run.post("a");
    run.failWith(noAnswer());
    EXPECT_EQ(run.sent().size(), 1u);
    // With no clock there is no timed retry. Posting "b" prompts the kept "a" to go first, and "b"
    // follows once "a" is taken.
    run.post("b");
    run.take();
    run.take();
    EXPECT_EQ(run.sent(), (std::vector<std::string>{"a", "a", "b"}));
}

TEST(TrackingOutbox, NothingReachesAnOutboxThatIsGone) {
    OutboxRun run;
    run.post("a");
    run.failWith(noAnswer());
    run.post("b");
    run.outbox.reset();
    // Five seconds is well past the first wait of about one second, so a retry still scheduled
    // would show up as a second request.
    run.step(5);  // the retry's time comes and goes
    EXPECT_EQ(run.sent().size(), 1u);

    OutboxRun inFlight;
    inFlight.post("a");
    inFlight.outbox.reset();
    // Here the request outlives its sender: the failure is delivered after the outbox is
    // destroyed, and must neither reach it nor schedule a retry.
    inFlight.failWith(noAnswer());  // the answer of a request sent before it went
    inFlight.step(5);
    EXPECT_EQ(inFlight.sent().size(), 1u);
}

}  // namespace
}  // namespace vortalis
