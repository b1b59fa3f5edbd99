/*
 * Tests one connection on its own, without the manager, against a scripted server: how it cuts the
 * byte stream into messages, stamps and logs what it sends, answers Ping, and tells a peer's close
 * from its own. Bytes are read and events raised from poll(), so each test pumps the connection
 * and the server together. Parsed messages reach the response callback, which the fixture uses to
 * collect their function names.
 */
#include "server/ServerConnection.h"

#include <gtest/gtest.h>

#include "ServerLinkTesting.h"
#include "engine/core/Json.h"

namespace vortalis {
namespace {

using engine::Value;
using test::ServerLinkFixture;

// One connection to a scripted server, its messages collected.
class ConnectionFixture : public ServerLinkFixture {
public:
    // The callback and the close listener are set before connect, so nothing that arrives early is
    // missed. The check is an EXPECT because a fatal gtest assertion cannot be used in a
    // constructor.
    ConnectionFixture() {
        connection->serverResponseCallback([this](const Value& message) { passedUp.push_back(message.get("f").toText()); });
        connection->addEventListener(ServerConnection::CLOSE, [this] { ++closes; });
        connection->connect("127.0.0.1", server.port());
        EXPECT_TRUE(pumpUntil([&] { return connection->connected() && server.clientCount() == 1; }));
    }
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        // The leading :: picks the free function; without it the name would resolve to this
        // member. The connection is polled directly here, since no manager owns it.
        return ::pumpUntil(done, [this] { connection->poll(); }, {&server}, seconds);
    }
    // The condition never holds, so this pumps for the whole time given. It serves where there is
    // no effect to wait for, such as checking that nothing more arrives.
    void settle(double seconds = 0.03) {
        ::pumpUntil([] { return false; }, [this] { connection->poll(); }, {&server}, seconds);
    }

    ScriptedFrameServer server;
    std::shared_ptr<ServerConnection> connection = std::make_shared<ServerConnection>("MS");
    std::vector<std::string> passedUp;
    int closes = 0;
};

std::string frame(const std::string& f) {
    return engine::net::encodeFrame(engine::net::messageText(f, Value::object({{"n", 1}})));
}

struct ArrivalCase {
    const char* name;
    std::vector<std::string> pieces;  // written one after another, the client reading between
    std::vector<std::string> expected;
    bool invalidLogged;
};

TEST(ServerConnection, ReassemblesFramesHoweverTheBytesArrive) {
    const std::string a = frame("A"), b = frame("B"), c = frame("C");
    const std::string empty = engine::net::encodeFrame("");
    // A frame starts with a four-byte length. The first case therefore cuts after two header
    // bytes, then after the header plus one body byte; the second cuts five bytes into the body.
    // The last four cases hold messages that are logged as invalid and skipped, without harming
    // the frames around them.
    const ArrivalCase cases[] = {
        {"split inside the length header", {a.substr(0, 2), a.substr(2, 3), a.substr(5)}, {"A"}, false},
        {"split inside the body", {a.substr(0, 9), a.substr(9)}, {"A"}, false},
        {"three frames in one write", {a + b + c}, {"A", "B", "C"}, false},
        {"a frame and a half, then the rest", {a + b.substr(0, 6), b.substr(6) + c}, {"A", "B", "C"}, false},
        {"a zero-length frame between two", {a + empty + b}, {"A", "B"}, true},
        {"not JSON, then a frame", {engine::net::encodeFrame("{oops") + c}, {"C"}, true},
        {"no args, then a frame", {engine::net::encodeFrame(R"({"f":"X"})") + c}, {"C"}, true},
        {"an empty function name", {engine::net::encodeFrame(R"({"f":"","args":{"a":1}})")}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionFixture fixture;
        for (const auto& piece : c.pieces) {
            fixture.server.sendRaw(0, piece);
            // Lets the client read this piece before the next is written; otherwise the pieces
            // could arrive together and the split would not be tested.
            fixture.settle();
        }
        fixture.pumpUntil([&] { return fixture.passedUp.size() >= c.expected.size(); }, 1);
        // The wait above ends as soon as enough messages are in, and at once when none are
        // expected. Pumping on gives a surplus message the chance to show up.
        fixture.settle();
        EXPECT_EQ(fixture.passedUp, c.expected);
        EXPECT_EQ(fixture.log.anywhereContains("MS: Error: invalid format "), c.invalidLogged);
    }
}

TEST(ServerConnection, AnswersPingItselfUnloggedAndUnseen) {
    ConnectionFixture fixture;
    fixture.server.send(0, "Ping", Value::object({{"ts", 12}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.server.countOf("Pong") == 1; }));
    const auto pong = fixture.server.first("Pong");
    EXPECT_EQ(pong->args.get("ts").toNumber(), 12);
    // The Pong is the first thing this connection sends, so it carries the stamp of counter 0 and
    // leaves the counter at 1. Automatic answers count like any other send.
    EXPECT_EQ(pong->stamp, ServerConnection::stampOf(0));
    EXPECT_EQ(fixture.connection->sendCounter(), 1);
    EXPECT_TRUE(fixture.passedUp.empty());
    EXPECT_FALSE(fixture.log.anywhereContains("Ping"));
    EXPECT_FALSE(fixture.log.anywhereContains("Pong"));
}

// Traces the counter: "Early" is refused but uses 0, so "First" is stamped with 1 and "Second"
// with 2.
TEST(ServerConnection, StampsFollowTheSendCounterAndARefusedSendUsesAValue) {
    ServerLinkFixture link;
    ScriptedFrameServer server;
    auto connection = std::make_shared<ServerConnection>("GS");
    connection->send("Early", Value::object({{"a", 1}}));  // not connected: refused, counter 0 used
    EXPECT_TRUE(link.log.anywhereContains("GS: Error: socket closed while sending Early"));
    connection->connect("127.0.0.1", server.port());
    ASSERT_TRUE(::pumpUntil([&] { return connection->connected(); }, [&] { connection->poll(); }, {&server}));
    connection->send("First", Value::object({{"a", 1}}), std::string("cmd:4"));
    connection->send("Second", Value::object({{"a", 2}}));
    ASSERT_TRUE(::pumpUntil([&] { return server.allReceived().size() == 2; }, [&] { connection->poll(); }, {&server}));
    const auto& got = server.allReceived();
    EXPECT_EQ(got[0].function, "First");
    EXPECT_EQ(got[0].id, std::optional<std::string>("cmd:4"));
    EXPECT_EQ(got[0].stamp, ServerConnection::stampOf(1));
    EXPECT_EQ(got[1].stamp, ServerConnection::stampOf(2));
    EXPECT_FALSE(got[1].id.has_value());
    EXPECT_NE(ServerConnection::stampOf(1), ServerConnection::stampOf(2));
    // The stamp must fit in 31 bits for any of these counters, up to the largest 32-bit signed
    // value.
    for (std::int32_t counter : {0, 1, 2, 1000, 2147483647}) {
        EXPECT_LE(ServerConnection::stampOf(counter), 0x7FFFFFFFu);
    }
}

TEST(ServerConnection, TheSendLineMasksCredentials) {
    ConnectionFixture fixture;
    fixture.connection->send("Login", Value::object({{"email", "ann@example.org"},
                                                     {"password", "0c9669ec677a29edba9daea8a68227df"},
                                                     {"nested", Value::object({{"serviceid", "guest-credential-42"}})}}));
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.server.countOf("Login") == 1; }));
    // The server got the values; the log shows none of them, the address only as its first
    // letter and domain.
    EXPECT_EQ(fixture.server.first("Login")->args.get("password").toText(), "0c9669ec677a29edba9daea8a68227df");
    EXPECT_EQ(fixture.server.first("Login")->args.get("email").toText(), "ann@example.org");
    // The line itself must still be logged, or the checks for absent values would pass on an empty
    // log. The nested object shows that masking also reaches below the top level.
    EXPECT_TRUE(fixture.log.anywhereContains("MS: send: "));
    EXPECT_FALSE(fixture.log.anywhereContains("ann@example.org"));
    EXPECT_TRUE(fixture.log.anywhereContains("\"email\":\"a***@example.org\""));
    EXPECT_FALSE(fixture.log.anywhereContains("0c9669ec677a29edba9daea8a68227df"));
    EXPECT_FALSE(fixture.log.anywhereContains("guest-credential-42"));
}

TEST(ServerConnection, OnlyAPeerCloseRaisesClose) {
    {
        ConnectionFixture fixture;
        // A disconnect from this side ends the link silently; only the closes raised by the peer
        // are counted in the second half.
        fixture.connection->disconnect();
        fixture.settle();
        EXPECT_EQ(fixture.closes, 0);
        EXPECT_FALSE(fixture.connection->connected());
    }
    {
        ConnectionFixture fixture;
        fixture.server.closeClient(0);
        ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.closes == 1; }));
        EXPECT_FALSE(fixture.connection->connected());
        EXPECT_TRUE(fixture.log.anywhereContains("MS: socket closed"));
        // The same object connects again, its counter going on.
        fixture.connection->connect("127.0.0.1", fixture.server.port());
        ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.connection->connected(); }));
    }
}

TEST(ServerConnection, TheCallbackMayCleanItsOwnConnectionMidRead) {
    ConnectionFixture fixture;
    int seen = 0;
    fixture.connection->serverResponseCallback([&](const Value&) {
        ++seen;
        fixture.connection->clean();
    });
    // Both frames go out in one write, so the second may already be buffered when the callback
    // cleans the connection. Reading has to stop there: the callback runs once, not twice.
    fixture.server.sendRaw(0, frame("A") + frame("B"));
    fixture.settle(0.1);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(fixture.connection->connected());
}

TEST(ServerConnection, AnOversizedLengthClosesTheLink) {
    ConnectionFixture fixture;
    std::string header(4, '\0');
    // One byte over the limit, written below as a length header with the low byte first.
    const std::uint32_t huge = ServerConnection::MAX_FRAME_BODY + 1;
    for (int k = 0; k < 4; ++k) header[k] = static_cast<char>((huge >> (8 * k)) & 0xFF);
    fixture.server.sendRaw(0, frame("A") + header + "xx");
    // Only "xx" follows the header, so the close is caused by the announced length alone, not by a
    // body that was read. The complete frame ahead of it is still passed up.
    ASSERT_TRUE(fixture.pumpUntil([&] { return fixture.closes == 1; }));
    EXPECT_EQ(fixture.passedUp, std::vector<std::string>{"A"});
    EXPECT_FALSE(fixture.connection->connected());
}

TEST(ServerConnection, ARefusedConnectIsAnIoErrorAndAnUnknownHostConnectsNothing) {
    ServerLinkFixture link;
    std::uint16_t freePort;
    {
        // Borrows a port from a server that is gone at the end of the block, which leaves a port
        // number nobody listens on.
        ScriptedFrameServer probe;
        freePort = probe.port();
    }
    auto connection = std::make_shared<ServerConnection>("LB");
    int errors = 0;
    connection->addEventListener(ServerConnection::IO_ERROR, [&] { ++errors; });
    connection->connect("127.0.0.1", freePort);
    ASSERT_TRUE(::pumpUntil([&] { return errors == 1; }, [&] { connection->poll(); }, {}));
    EXPECT_FALSE(connection->connected());
    // The .invalid domain is reserved and never resolves. The failure is logged within connect
    // itself, with no polling, and toString still shows the host and port last asked for.
    connection->connect("no-such-host.invalid", 5222);
    EXPECT_TRUE(link.log.anywhereContains("LB: could not connect "));
    EXPECT_EQ(connection->toString(), "[LB|no-such-host.invalid:5222]");
}

}  // namespace
}  // namespace vortalis
