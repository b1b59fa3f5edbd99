/*
 * Runs IAPCommand against a scripted HTTP client, so the request it posts and the callback it
 * picks can be checked without a network. The fixture installs the client, the payment address and
 * the user id as process-wide state and clears them after each test. Both tests go through run(),
 * which executes a command, answers the newest request, polls, and returns what the callbacks
 * heard as one string.
 */
#include "server/commands/IAPCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"
#include "server/RemoteUserData.h"
#include "support/LogCapture.h"

namespace vortalis {
namespace {

using engine::ScriptedHttpClient;
using engine::Value;

class ReceiptRequest : public ::testing::Test {
protected:
    // The command gets these values from statics, not from its constructor, so they must be set
    // before run(); 4412 comes back as "userid" in the expected bodies.
    void SetUp() override {
        engine::Http::setClient(http);
        AppConstants::paymentUrl = "https://pay.example.org:8081/payment/";
        RemoteUserData::userId = "4412";
    }
    // Statics outlive a test, so each one is put back, or the next test in the process would start
    // with these values.
    void TearDown() override {
        engine::Http::setClient(nullptr);
        AppConstants::reset();
        RemoteUserData::reset();
    }
    // Runs a command to its reply; what its callbacks heard, as "success {json}" or "fail {json}".
    std::string run(const std::shared_ptr<IAPCommand>& command, const ScriptedHttpClient::Reply& reply) {
        // Stays "nothing" if neither callback runs, so a silent command shows up as a plain
        // mismatch.
        std::string heard = "nothing";
        const auto record = [&](const char* kind) {
            // kind is copied because record() has returned by the time the callback runs; heard
            // can be a reference because run() is still on the stack during poll().
            return [&heard, kind](const Value& data, IAPCommand& self) {
                heard = std::string(kind) + " " + engine::Json::stringify(data);
                EXPECT_EQ(self.analyticsData().get("orderId").toText(), "GPA.1") << "readable inside the callback";
            };
        };
        command->execute(record("success"), record("fail"));
        // The client is shared by all runs of a test, so the reply is addressed to the newest
        // request by its id.
        http->complete(http->requests().back().id, reply);
        http->poll();
        EXPECT_TRUE(command->analyticsData().isUndefined()) << "gone after the callback";
        return heard;
    }

    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    test::LogCapture log;
};

TEST_F(ReceiptRequest, TheReceiptGoesAsJsonToThePaymentServerInTheFormOfItsStore) {
    const struct {
        const char* platform;
        const char* body;
    } cases[] = {
        {"google", R"({"userid":"4412","platform":"google","productId":"pack_shards_small","receipt":{"data":"{\"orderId\":\"GPA.1\"}","signature":"c2ln"}})"},
        {"apple", R"({"userid":"4412","platform":"apple","productId":"pack_shards_small","receipt":"{\"orderId\":\"GPA.1\"}"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // The signature is given for google alone: its body nests data and signature, while the
        // apple body carries the receipt text itself as a string.
        auto command = std::make_shared<IAPCommand>(c.platform, R"({"orderId":"GPA.1"})", std::string(c.platform) == "google" ? "c2ln" : "",
                                                    "pack_shards_small", "GPA.1", 100);
        run(command, ScriptedHttpClient::Reply::ok("{}"));
        const auto& sent = http->requests().back().request;
        EXPECT_EQ(sent.url, "https://pay.example.org:8081/payment/verifyreceipt");
        EXPECT_EQ(sent.method, engine::HttpMethod::Post);
        EXPECT_EQ(sent.headers, (std::vector<std::pair<std::string, std::string>>{{"Content-type", "application/json"}}));
        EXPECT_EQ(sent.body, c.body);
    }
    EXPECT_FALSE(log.anywhereContains("c2ln")) << "the signature is never logged";
    // Looks for GPA.1 followed by a backslash and a quote, as the receipt appears inside the JSON
    // body, so a logged order id alone does not fail this.
    EXPECT_FALSE(log.anywhereContains("GPA.1\\\"")) << "nor the receipt";
}

TEST_F(ReceiptRequest, AnyJsonAnswerIsTakenAndEverythingElseFailsWithMinusThree) {
    const struct {
        const char* name;
        ScriptedHttpClient::Reply reply;
        const char* heard;
    } cases[] = {
        {"an empty object", ScriptedHttpClient::Reply::ok("{}"), "success {}"},
        {"an empty list", ScriptedHttpClient::Reply::ok("[]"), "success []"},
        {"null", ScriptedHttpClient::Reply::ok("null"), "success null"},
        {"a refusal the server put in its answer", ScriptedHttpClient::Reply::ok(R"({"result":5})"), R"(success {"result":5})"},
        {"an empty body", ScriptedHttpClient::Reply::ok(""), R"(fail {"result":-3})"},
        {"an error status", ScriptedHttpClient::Reply::withStatus(403, R"({"result":403})"), R"(fail {"result":-3,"message":403})"},
        {"no answer", ScriptedHttpClient::Reply::networkFailure("connection refused"), R"(fail {"result":-3,"message":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new command for each row, since run() expects the analytics data to be gone
        // afterwards. The receipt here is "{}", so the order id read in the callback comes from
        // the constructor argument.
        EXPECT_EQ(run(std::make_shared<IAPCommand>("google", "{}", "c2ln", "pack_shards_small", "GPA.1", 100), c.reply), c.heard);
    }
}

}  // namespace
}  // namespace vortalis
