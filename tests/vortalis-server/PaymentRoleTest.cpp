/*
 * Tests PaymentRole at three depths: direct calls to verify, raw HTTP over loopback sockets, and
 * the server program started with a bad store key. The fixture's credit callback writes to
 * `credited`, so a test can check both the answer and what was really paid. request builds a
 * signed receipt body, post wraps it in HTTP, and exchange sends bytes and takes the first answer
 * apart. The role's socket handlers run only while `io` is being run: one socket test runs it on a
 * second thread, the other in short slices on its own.
 */
#include "PaymentRole.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Json.h"
#include "support/StoreSigningKey.h"
#include "tests/support/LocalGamePorts.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;

// The product's key and its itemid are spelled differently on purpose of the checks: the credited
// lines must show pack-shardsSmall, which proves that the looked-up product reaches the credit and
// not the id from the request.
const char* kProducts = R"({"products": {
    "pack_shards_small": {"itemid": "pack-shardsSmall", "rewards": [{"itemid": "shards", "amount": 100}]}}})";

// The payment server with a store key of the test's own and a credit that records each order,
// paying an order of an account once.
class PaymentServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto products = StoreProducts::parse(kProducts, "store.json", error);
        ASSERT_TRUE(products) << error;
        PaymentRole::Options options;
        // Port 0 lets the system pick a free port, which is why the tests ask role->port() after
        // listen.
        options.port = 0;
        options.storePublicKey = key.publicBase64();
        // Short, so that the cases with a stalled client get their 408 quickly, yet long enough
        // for a whole loopback request.
        options.requestSeconds = 0.3;
        // Both bounds lie under what the oversized cases send or declare: 5000 header characters
        // and a Content-Length of 999999.
        options.limits.maxHeadBytes = 4096;
        options.limits.maxBodyBytes = 4096;
        role = PaymentRole::create(
            io, options, std::move(*products),
            [this](std::uint32_t uid, const std::string& orderId, const StoreProduct& product) {
                // Account 404 stands for one that does not exist. It returns before anything is
                // recorded, so it leaves no trace in `credited`.
                if (uid == 404) return PaymentRole::NOT_FOUND;
                // The line is also the key for duplicates: account, order and item together. The
                // first request("7") adds "7 GPA.77-1 pack-shardsSmall" and gives result 0; the
                // second finds that line and gives result 1.
                const std::string line = std::to_string(uid) + " " + orderId + " " + product.itemId;
                for (const auto& seen : credited)
                    if (seen == line) return PaymentRole::CREDITED_BEFORE;
                credited.push_back(line);
                return PaymentRole::CREDITED;
            },
            error);
        ASSERT_TRUE(role) << error;
    }

    // A receipt request for the account, with purchase data that `change` may alter before it is
    // signed (or whose signature `resign` replaces).
    std::string request(const std::string& uid, const std::function<void(Value&)>& change = {},
                        const std::string& platform = "google", const std::string& productId = "pack_shards_small") {
        Value purchase = Value::object({{"orderId", "GPA.77-1"},
                                        {"productId", productId},
                                        {"purchaseState", 0},
                                        {"obfuscatedAccountId", uid}});
        // The change comes before the signing, so altered data still carries a valid signature and
        // a refusal must come from the content. Only the purchase changes: the outer userid and
        // productId keep the arguments' values, which is how the mismatch cases arise.
        if (change) change(purchase);
        // The signature covers this exact text, and the same string is sent as `data`. Serialising
        // the purchase a second time could give other bytes than those signed.
        const std::string data = engine::Json::stringify(purchase);
        return engine::Json::stringify(Value::object(
            {{"userid", uid},
             {"platform", platform},
             {"productId", productId},
             {"receipt", Value::object({{"data", data}, {"signature", key.sign(data)}})}}));
    }

    test::StoreSigningKey key;
    asio::io_context io;
    // Declared after `io`, so it is destroyed before the loop it was created with.
    std::unique_ptr<PaymentRole> role;
    std::vector<std::string> credited;
};

TEST_F(PaymentServer, OnlyASignedReceiptOfTheBuyersOwnAccountIsCreditedAndOnlyOnce) {
    struct Case {
        const char* name;
        std::string body;
        int status;
        int result;
    };
    // Signed with the right key but over other text, so only a check of the signature against the
    // data itself can refuse it.
    const std::string forged = [&] {
        Value body = engine::Json::parse(request("7")).value;
        body.get("receipt").set("signature", key.sign("something else"));
        return engine::Json::stringify(body);
    }();
    // The order matters: the second case counts as a repeat only because the first has been
    // credited. In the "7x" case both account ids agree, so the refusal comes from the id not
    // being a number.
    const Case cases[] = {
        {"a signed receipt of the account's own", request("7"), 200, 0},
        {"the same order again", request("7"), 200, 1},
        {"another order", request("7", [](Value& p) { p.set("orderId", "GPA.77-2"); }), 200, 0},
        {"a signature of other data", forged, 403, 403},
        {"bought by another account", request("7", [](Value& p) { p.set("obfuscatedAccountId", "8"); }), 403, 403},
        {"data for another product", request("7", [](Value& p) { p.set("productId", "pack_shards_mega"); }), 403, 403},
        {"a purchase not completed", request("7", [](Value& p) { p.set("purchaseState", 1); }), 403, 403},
        {"no order id", request("7", [](Value& p) { p.erase("orderId"); }), 400, 400},
        {"a product not sold", request("7", {}, "google", "pack_shards_huge"), 404, 404},
        {"an account that does not exist", request("404"), 404, 404},
        {"a store this server cannot check", request("7", {}, "apple"), 501, 501},
        {"no user id", R"({"platform":"google","productId":"pack_shards_small","receipt":{}})", 400, 400},
        {"not JSON", "userid=7", 400, 400},
        {"a user id that is no account number", request("7x"), 403, 403},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto verdict = role->verify(c.body);
        EXPECT_EQ(verdict.status, c.status);
        EXPECT_EQ(verdict.result, c.result);
    }
    // Of all the cases only the two with result 0 leave a line, in the order they ran.
    EXPECT_EQ(credited, (std::vector<std::string>{"7 GPA.77-1 pack-shardsSmall", "7 GPA.77-2 pack-shardsSmall"}));
}

// What the payment server answers a raw request: the status line and the body of the first
// answer, read until the server closes the connection.
struct RawAnswer {
    std::string statusLine;
    std::string body;
};

RawAnswer exchange(std::uint16_t port, const std::string& bytes) {
    asio::io_context client;
    asio::ip::tcp::socket socket(client);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    asio::write(socket, asio::buffer(bytes));
    std::string answer;
    asio::error_code failure;
    std::array<char, 1024> chunk{};
    // Ends only on an error, normally end of file when the server closes. The failing read returns
    // 0 bytes, so the last append adds nothing.
    while (!failure) {
        const std::size_t got = socket.read_some(asio::buffer(chunk), failure);
        answer.append(chunk.data(), got);
    }
    const std::string statusLine = answer.substr(0, answer.find("\r\n"));
    const auto headEnd = answer.find("\r\n\r\n");
    const auto lengthAt = answer.find("Content-Length: ");
    // A Content-Length found after the blank line is body text and not a header, so it does not
    // count.
    if (headEnd == std::string::npos || lengthAt == std::string::npos || lengthAt > headEnd) return {statusLine, ""};
    // Skips the 4 characters of the blank line's "\r\n\r\n" and the 16 of "Content-Length: ";
    // stoul stops at the line end. For {"result":0} the length is 12, and bytes after those 12 are
    // dropped.
    return {statusLine, answer.substr(headEnd + 4, std::stoul(answer.substr(lengthAt + 16)))};
}

// Each line in `head` must bring its own "\r\n", since the next header is appended directly.
std::string post(const std::string& body, const std::string& head = "Host: pay\r\n") {
    return "POST /payment/verifyreceipt HTTP/1.1\r\n" + head + "Content-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(PaymentServer, TheHttpEndpointAnswersWithinItsBoundsAndClosesStalledClients) {
    std::string error;
    ASSERT_TRUE(role->listen(error)) << error;
    // Started after listen, because run_for returns at once when the loop has no work. The ten
    // seconds cap a run that hangs.
    std::thread loop([this] { io.run_for(std::chrono::seconds(10)); });
    const std::string body = request("7");
    struct Case {
        const char* name;
        std::string bytes;
        const char* statusLine;
        const char* body;
    };
    // The first two cases share one order, hence results 0 and 1. The twenty-digit length is 2^64
    // + 1, which would wrap to 1 in 64 bits, so an overflow must be noticed. The 413 and 431 cases
    // never complete their request: the answer must come from the bound, ahead of the timeout's
    // 408.
    const Case cases[] = {
        {"a receipt", post(body, "Host: pay\r\nConnection: close\r\n"), "HTTP/1.1 200 OK", R"({"result":0})"},
        {"the same receipt, the connection kept", post(body), "HTTP/1.1 200 OK", R"({"result":1})"},
        {"another path", "GET /index.html HTTP/1.1\r\nHost: pay\r\n\r\n", "HTTP/1.1 404 Not Found", R"({"result":404})"},
        {"another method", "PUT /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 404 Not Found",
         R"({"result":404})"},
        {"no length: no body", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\n\r\n{}", "HTTP/1.1 400 Bad Request", R"({"result":400})"},
        {"no host", "POST /verifyreceipt HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}", "HTTP/1.1 400 Bad Request", R"({"result":400})"},
        {"a negative length", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request",
         R"({"result":400})"},
        {"two lengths that differ", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n{}",
         "HTTP/1.1 400 Bad Request", R"({"result":400})"},
        {"a length of twenty digits", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: 18446744073709551617\r\n\r\n",
         "HTTP/1.1 400 Bad Request", R"({"result":400})"},
        {"a bare line feed", "POST /verifyreceipt HTTP/1.1\nHost: pay\n\n", "HTTP/1.1 400 Bad Request", R"({"result":400})"},
        {"a chunked body", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         "HTTP/1.1 501 Not Implemented", R"({"result":501})"},
        {"another version", "POST /verifyreceipt HTTP/2.0\r\nHost: pay\r\n\r\n", "HTTP/1.1 505 HTTP Version Not Supported",
         R"({"result":505})"},
        {"a length past the bound", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: 999999\r\n\r\n{",
         "HTTP/1.1 413 Content Too Large", R"({"result":413})"},
        {"headers past the bound", "POST /verifyreceipt HTTP/1.1\r\nX: " + std::string(5000, 'a'),
         "HTTP/1.1 431 Request Header Fields Too Large", R"({"result":431})"},
        {"a client that stops in the body", "POST /verifyreceipt HTTP/1.1\r\nHost: pay\r\nContent-Length: 10\r\n\r\n{",
         "HTTP/1.1 408 Request Timeout", R"({"result":408})"},
        {"a client that stops in the headers", "POST /verifyreceipt HTTP/1.1\r\nContent-Len", "HTTP/1.1 408 Request Timeout",
         R"({"result":408})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RawAnswer answer = exchange(role->port(), c.bytes);
        // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable,
        // which terminates the program.
        EXPECT_EQ(answer.statusLine, c.statusLine);
        EXPECT_EQ(answer.body, c.body);
    }
    // The role belongs to the loop's thread: stopping it from this one raced its handlers.
    asio::post(io, [this] {
        role->stop();
        io.stop();
    });
    // After the join no handler can still be writing to `credited`, so it can be read here.
    loop.join();
    EXPECT_EQ(credited.size(), 1u);
}

// A role destroyed while clients are connected: the sockets' callbacks that come after it (the
// aborted reads, the rest of a request) find nothing of it and touch nothing.
TEST_F(PaymentServer, ALateSocketCallbackNeverReachesADestroyedRole) {
    std::string error;
    ASSERT_TRUE(role->listen(error)) << error;
    const std::string whole = post(request("7"));
    // Both sockets share the role's `io`, but their blocking calls do not need it to run: the
    // system completes the connects before the role accepts them.
    asio::ip::tcp::socket halfway(io), answered(io);
    halfway.connect({asio::ip::make_address("127.0.0.1"), role->port()});
    answered.connect({asio::ip::make_address("127.0.0.1"), role->port()});
    asio::write(halfway, asio::buffer(whole.substr(0, whole.size() / 2)));
    asio::write(answered, asio::buffer(whole));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((role->connectionCount() < 2 || credited.empty()) && std::chrono::steady_clock::now() < until)
        io.run_for(std::chrono::milliseconds(5));
    // This has to stay well below requestSeconds, or the half-sent request would time out and drop
    // out of the count.
    io.run_for(std::chrono::milliseconds(20));  // both wait on a read now
    ASSERT_EQ(role->connectionCount(), 2u);
    role.reset();
    asio::error_code ignored;
    // The server's end may be closed already, so a failed write is as good as a successful one.
    asio::write(halfway, asio::buffer(whole.substr(whole.size() / 2)), ignored);
    // Runs the callbacks left over from the destroyed role; this is where a stale access would
    // happen.
    io.run_for(std::chrono::milliseconds(200));
    std::array<char, 256> chunk{};
    for (auto* socket : {&halfway, &answered}) {
        asio::error_code closed;
        while (!closed) socket->read_some(asio::buffer(chunk), closed);
        // A close seen as a reset is normal too, since TCP may answer bytes that arrive after the
        // close that way.
        EXPECT_TRUE(closed == asio::error::eof || closed == asio::error::connection_reset) << closed.message();
    }
    EXPECT_EQ(credited.size(), 1u) << "only the request that came whole before the role went";
}

// A key that is no key stops the program before it takes a port (and PaymentRole refuses it).
// Should it not stop, it plays on ports and a database of the test's own.
TEST(PaymentServerProgram, AStoreKeyThatIsNoKeyStopsTheProgram) {
    TempFolder folder;
    std::string settings;
    // Single quotes keep the shell from splitting or expanding an argument.
    for (const auto& argument : vortalis::test::LocalGamePorts::pick().serverArguments({"--database", (folder.path() / "vortalis.sqlite").string()}))
        settings += " '" + argument + "'";
    // The first has a character outside the base64 alphabet; the second uses only characters of it
    // and must be refused as well.
    for (const char* key : {"not*base64", "bm90IGEga2V5"}) {
        SCOPED_TRACE(key);
        const std::string bad = std::string(VORTALIS_SERVER_PATH) + settings + " --store-public-key '" + key + "' 2> /dev/null";
        // system returns a wait status, from which the exit code is taken. Asking for exactly 2
        // also fails a program that could not be found, for which the shell gives 127.
        EXPECT_EQ(WEXITSTATUS(std::system(bad.c_str())), 2);
        asio::io_context io;
        std::string error;
        PaymentRole::Options options;
        options.storePublicKey = key;
        // The empty credit is never called, as create has to fail on the key.
        EXPECT_FALSE(PaymentRole::create(io, options, *StoreProducts::parse(kProducts, "store.json", error), {}, error));
        EXPECT_NE(error.find("store public key"), std::string::npos);
    }
}

}  // namespace
}  // namespace vortalis::server
