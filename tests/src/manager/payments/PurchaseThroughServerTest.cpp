// A shard pack bought end to end: a store of the test's own signs its receipts with a key the
// real server program is told to trust, the receipt goes to the server's payment endpoint, and
// the master server's push is what credits the purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../command/LoginTesting.h"
#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "engine/net/Http.h"
#include "manager/payments/PaymentsManager.h"
#include "platform/PlatformServices.h"
#include "server/commands/IAPCommand.h"
#include "support/StoreSigningKey.h"

namespace vortalis {
namespace {

using engine::Value;

using StoreKey = test::StoreSigningKey;

// The phone store as the test plays it: every purchase completes at once with purchase data
// bound to an account, signed, and its receipt sent for verification as the store controllers do.
class SigningStore : public IPaymentsController {
public:
    SigningStore(const StoreKey& key, IPaymentsReport& report) : _key(key), _report(report) {}
    void init() override {}
    void buyProduct(const std::string& productId, int rewardAmount) override {
        const std::string orderId = "GPA.5501-" + std::to_string(++_orders);
        const Value purchase = Value::object({{"orderId", orderId},
                                              {"productId", productId},
                                              {"purchaseState", 0},
                                              {"obfuscatedAccountId", account.value_or(RemoteUserData::userId.value_or(""))},
                                              {"purchaseToken", "token-" + orderId}});
        lastData = engine::Json::stringify(purchase);
        lastSignature = _key.sign(lastData);
        lastProduct = productId;
        send(lastData, signatureOverride.value_or(lastSignature), productId, orderId, rewardAmount);
    }
    // The last receipt once more, as a store that reports a purchase again would.
    void resend() { send(lastData, lastSignature, lastProduct, "again", 0); }
    engine::Value getProductData(const std::string&) const override { return Value(); }
    void refreshPaymentsData() override {}

    std::optional<std::string> account;            // the account the purchase data names
    std::optional<std::string> signatureOverride;  // a signature the key did not make
    std::string lastData, lastSignature, lastProduct;

private:
    void send(const std::string& data, const std::string& signature, const std::string& productId, const std::string& orderId,
              int amount) {
        auto command = std::make_shared<IAPCommand>("google", data, signature, productId, orderId, amount);
        _pending.push_back(command);
        command->execute([this](const Value&, IAPCommand&) { _report.transactionSuccess("SUCCESS", "", 2); },
                         [this](const Value&, IAPCommand&) { _report.transactionFail("FAIL", 3); });
    }

    const StoreKey& _key;
    IPaymentsReport& _report;
    int _orders = 0;
    std::vector<std::shared_ptr<IAPCommand>> _pending;
};

class PurchaseThroughServer : public ::testing::Test {
protected:
    void SetUp() override {
        paymentPort = fixture.ports.payment;
        fixture.serverOptions.executable = VORTALIS_SERVER_PATH;
        fixture.serverOptions.extraArguments = {"--payment-port", std::to_string(paymentPort), "--store-public-key",
                                                key.publicBase64()};
        ASSERT_TRUE(fixture.startServer());
        fixture.popups->hasLoginPopup = false;
        ASSERT_TRUE(fixture.login());
        AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, "AND");
        AppConstants::paymentUrl = "http://127.0.0.1:" + std::to_string(paymentPort) + "/";
        PlatformServices::storeMaker([this](int, IPaymentsReport& report) {
            store = std::make_shared<SigningStore>(key, report);
            return store;
        });
        PaymentsManager::resetInstance();
        auto& payments = PaymentsManager::instance();
        for (auto type : {PaymentsManager::PUURCHASE_SUCCESS, PaymentsManager::PUURCHASE_FAIL})
            payments.addEventListener(type, [this, name = std::string(type)] { outcomes.push_back(name); });
        RemotingManager::instance().addEventListener("onPurchaseCompleteI", [this](engine::Event& event) {
            pushes.push_back(engine::Json::stringify(event.data()));
        });
        payments.init();
        ASSERT_TRUE(store);
    }
    void TearDown() override {
        PaymentsManager::resetInstance();
        AppSettings::reset();
    }
    // Pumps the server link and the HTTP client until `done` or the time is up.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 10) {
        return fixture.pumpUntil(
            [&] {
                engine::Http::client().poll();
                return done();
            },
            {}, seconds);
    }
    void settle() { pumpUntil([] { return false; }, 0.5); }
    double shardsOnTheServer() {
        fixture.restart();
        EXPECT_TRUE(fixture.login());
        return fixture.dataLoaded.back().get("inventory").get("shards").get("amt").toNumber();
    }

    test::LoginFixture fixture;
    StoreKey key;
    std::uint16_t paymentPort = 0;
    std::shared_ptr<SigningStore> store;
    std::vector<std::string> outcomes;
    std::vector<std::string> pushes;
};

TEST_F(PurchaseThroughServer, ABoughtPackIsCreditedOnceByThePushAndKeptByTheServer) {
    const double before = fixture.dataLoaded.back().get("inventory").get("shards").get("amt").toNumber();
    const std::string uid = RemoteUserData::userId.value_or("");
    PaymentsManager::instance().buyProduct("pack_shards_small", Value::object({{"ramt1", 100}}));
    ASSERT_TRUE(pumpUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"PUURCHASE_SUCCESS"}));
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0], R"({"r":0,"itemid":"pack-shardsSmall","rewards":[{"itemid":"shards","amount":100}],"uid":)" + uid +
                             R"(,"orderid":"GPA.5501-1"})");

    // The store reports the same purchase again: the server pays nothing more, tells nothing.
    store->resend();
    settle();
    EXPECT_EQ(pushes.size(), 1u);
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(fixture.log.anywhereContains(store->lastSignature)) << "the signature is never logged";

    EXPECT_EQ(shardsOnTheServer(), before + 100);
}

TEST_F(PurchaseThroughServer, AReceiptTheServerCannotHoldToThisAccountIsRefusedAndPaysNothing) {
    struct Case {
        const char* name;
        std::function<void(SigningStore&)> arrange;
    };
    const Case cases[] = {
        {"bought by another account", [](SigningStore& s) { s.account = "424242"; }},
        {"signed by another key", [](SigningStore& s) { s.signatureOverride = StoreKey().sign("{}"); }},
    };
    const double before = fixture.dataLoaded.back().get("inventory").get("shards").get("amt").toNumber();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        c.arrange(*store);
        PaymentsManager::instance().buyProduct("pack_shards_large", Value::object({{"ramt1", 1200}}));
        ASSERT_TRUE(pumpUntil([&] { return !outcomes.empty(); }));
        EXPECT_EQ(outcomes, (std::vector<std::string>{"PUURCHASE_FAIL"}));
        store->account.reset();
        store->signatureOverride.reset();
    }
    // Requests that are no receipt of a store this server can check fail the same way.
    for (const auto& [platform, receipt] : std::vector<std::pair<std::string, std::string>>{{"apple", "MIIT...receipt"},
                                                                                             {"google", "not json"}}) {
        SCOPED_TRACE(platform + " " + receipt);
        bool failed = false;
        auto command = std::make_shared<IAPCommand>(platform, receipt, key.sign(receipt), "pack_shards_small", "x", 100);
        command->execute({}, [&](const Value& data, IAPCommand&) { failed = data.get("result").toNumber() == -3; });
        ASSERT_TRUE(pumpUntil([&] { return failed; }));
    }
    settle();
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(shardsOnTheServer(), before);
}

}  // namespace
}  // namespace vortalis
