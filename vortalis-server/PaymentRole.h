#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <asio.hpp>

#include "HttpServer.h"
#include "engine/core/Value.h"

namespace vortalis::server {

// What one store product pays: the store item it stands for and its rewards.
struct StoreProduct {
    std::string itemId;
    engine::Value rewards;  // [{"itemid", "amount"}, ...]
};

// The store products the payment server credits, from content/server/store.json:
// {"products": {"<store product id>": {"itemid": ..., "rewards": [...]}, ...}}.
class StoreProducts {
public:
    static std::optional<StoreProducts> load(const std::string& path, std::string& error);
    static std::optional<StoreProducts> parse(const std::string& json, const std::string& name, std::string& error);
    static std::string defaultPath(const std::string& contentDir) { return contentDir + "/server/store.json"; }
    const StoreProduct* find(const std::string& productId) const;

private:
    std::map<std::string, StoreProduct> _products;
};

// The payment server: a store receipt POSTed as JSON to a path ending in "verifyreceipt",
// {"userid", "platform", "productId", "receipt"}, is verified and, once per order, credited to
// the account by `credit` (which stores it and pushes "PurchaseCompleteI"). Only receipts of
// the "google" store are verified here: {"data": the purchase data (JSON text), "signature":
// base64 RSA-SHA1 of the data by the store's key}; the data must name the product asked for, an
// order id, a completed purchase and, as "obfuscatedAccountId", the account the request names,
// so a receipt cannot be credited to anyone but the account that bought it. Other stores'
// receipts cannot be verified here and are refused.
//
// The answer is JSON {"result": code}: 0 credited, 1 credited before (nothing more is paid);
// refusals answer 400 (no receipt request), 403 (signature or account do not hold), 404 (no
// such product or account), 501 (a store this server cannot verify) with the code, and are
// logged without the receipt or signature. Another method or path answers 404. The requests
// are read by the shared HTTP server, within its bounds of size and time; what it refuses
// (malformed, too large, too slow) is answered with its status in the same JSON shape.
class PaymentRole {
public:
    static constexpr int CREDITED = 0;
    static constexpr int CREDITED_BEFORE = 1;
    static constexpr int BAD_REQUEST = 400;
    static constexpr int NOT_VERIFIED = 403;
    static constexpr int NOT_FOUND = 404;
    static constexpr int UNSUPPORTED_STORE = 501;

    struct Options {
        std::string host = "127.0.0.1";
        std::uint16_t port = 8081;  // 0 picks a free port (tests)
        // base64 of the store key's DER (SubjectPublicKeyInfo) form.
        std::string storePublicKey;
        HttpRequestLimits limits;
        double requestSeconds = 10;
    };
    // Credits one verified order: CREDITED, CREDITED_BEFORE, or NOT_FOUND for no such account.
    using Credit = std::function<int(std::uint32_t uid, const std::string& orderId, const StoreProduct& product)>;

    struct Verdict {
        int status = 200;
        int result = CREDITED;
        std::string why;  // for the log; never the receipt
    };

    // Null with the reason in `error` when the key does not parse.
    static std::unique_ptr<PaymentRole> create(asio::io_context& io, Options options, StoreProducts products, Credit credit,
                                               std::string& error);
    ~PaymentRole();
    PaymentRole(const PaymentRole&) = delete;
    PaymentRole& operator=(const PaymentRole&) = delete;

    bool listen(std::string& error);
    std::uint16_t port() const { return _http->port(); }
    // Closes the port and every connection; no callback of theirs reaches the role after it.
    void stop();
    std::size_t connectionCount() const { return _http->connectionCount(); }

    // The verdict on one request body, crediting it when it holds.
    Verdict verify(const std::string& body);

    // The answer to one request the HTTP server read whole.
    HttpResponse answer(const HttpRequest& request);

private:
    PaymentRole(asio::io_context& io, Options options, StoreProducts products, Credit credit);

    Options _options;
    StoreProducts _products;
    Credit _credit;
    std::shared_ptr<void> _key;  // the parsed public key
    // Last: destroyed first, so no request reaches the members above once they start to go.
    std::unique_ptr<HttpServer> _http;
};

}  // namespace vortalis::server
