/*
 * Turns a receipt posted over HTTP into a credited order and a small JSON answer. The answer
 * method filters by HTTP method and path, verify checks the body and calls the credit callback,
 * and jsonResult shapes the reply. The store's public key is parsed once in create and serves all
 * later requests, while the product table is filled beforehand and only read here. No order is
 * remembered in this code: whether one was paid before is known only from the callback's result.
 */
#include "PaymentRole.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <sstream>

#include "ServerLog.h"
#include "engine/core/Json.h"
#include "engine/crypto/Base64.h"

namespace vortalis::server {

using engine::Value;

namespace {

// A missing key, a value that is no string and an object that is no object all give the empty
// text, so callers can test for emptiness alone. Numbers are not converted: a numeric "orderId"
// counts as absent.
std::string text(const Value& object, const char* key) {
    const Value value = object.isObject() ? object.get(key) : Value();
    return value.isString() ? value.toText() : std::string();
}

// RSA with SHA-1 over the data, as the store signs its purchase data.
bool signatureHolds(EVP_PKEY* key, const std::string& data, const std::string& signatureBase64) {
    const auto signature = engine::Base64::decode(signatureBase64);
    // Text that does not decode, or decodes to nothing, is refused before an OpenSSL context is
    // allocated.
    if (!signature.ok() || signature.bytes.empty()) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) return false;
    // Both calls must return exactly 1. EVP_DigestVerify gives 0 for a mismatch and may give a
    // negative number for other errors, which a plain truth test would take for success.
    bool holds = EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                 EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.bytes.data()),
                                  signature.bytes.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                  data.size()) == 1;
    // The outcome is held in a variable so that the context is freed on success and on failure
    // alike.
    EVP_MD_CTX_free(context);
    return holds;
}

// Status and result are separate because they differ for accepted receipts: an order credited
// before answers HTTP 200 with result 1, while a refusal carries the same number in both.
HttpResponse jsonResult(int status, int result) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json";
    response.body = engine::Json::stringify(Value::object({{"result", result}}));
    return response;
}

}  // namespace

// All or nothing: the first bad row rejects the whole table, so the server does not start out with
// part of its products. The name serves only to prefix the error messages.
std::optional<StoreProducts> StoreProducts::parse(const std::string& json, const std::string& name, std::string& error) {
    const auto parsed = engine::Json::parse(json);
    if (!parsed.ok()) {
        error = name + ": " + parsed.error;
        return std::nullopt;
    }
    const Value products = parsed.value.isObject() ? parsed.value.get("products") : Value();
    if (!products.isObject()) {
        error = name + ": expected an object \"products\"";
        return std::nullopt;
    }
    StoreProducts table;
    for (const auto& [productId, row] : products.asObject()) {
        // A row that is no object yields an empty item id and an undefined rewards value, so the
        // check below catches it without a case of its own.
        StoreProduct product{text(row, "itemid"), row.isObject() ? row.get("rewards") : Value()};
        if (product.itemId.empty() || !product.rewards.isArray()) {
            error = name + ": product \"" + productId + "\" needs an \"itemid\" and a \"rewards\" list";
            return std::nullopt;
        }
        table._products[productId] = std::move(product);
    }
    return table;
}

// The path doubles as the table's name, so a parse error tells which file it came from.
std::optional<StoreProducts> StoreProducts::load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the store table " + path;
        return std::nullopt;
    }
    std::stringstream json;
    json << file.rdbuf();
    return parse(json.str(), path, error);
}

// The pointer refers into this table and is valid only while the table lives; an unknown product
// gives null.
const StoreProduct* StoreProducts::find(const std::string& productId) const {
    const auto found = _products.find(productId);
    return found == _products.end() ? nullptr : &found->second;
}

std::unique_ptr<PaymentRole> PaymentRole::create(asio::io_context& io, Options options, StoreProducts products, Credit credit,
                                                 std::string& error) {
    const auto der = engine::Base64::decode(options.storePublicKey);
    if (!der.ok() || der.bytes.empty()) {
        error = "the store public key is not base64";
        return nullptr;
    }
    // d2i_PUBKEY advances the pointer it is given, so it gets this local one and the decoded
    // buffer stays untouched.
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.bytes.data());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.bytes.size()));
    if (!key) {
        error = "the store public key is not a public key";
        return nullptr;
    }
    // The constructor is private, hence the plain new. The key is set before the role is handed
    // out, so no caller can listen with a role that lacks one.
    std::unique_ptr<PaymentRole> role(new PaymentRole(io, std::move(options), std::move(products), std::move(credit)));
    // The shared pointer keeps EVP_PKEY_free as its deleter even when held as void, which lets the
    // header do without the OpenSSL types.
    role->_key = std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
    return role;
}

PaymentRole::PaymentRole(asio::io_context& io, Options options, StoreProducts products, Credit credit)
    : _options(std::move(options)), _products(std::move(products)), _credit(std::move(credit)) {
    // The settings are read from the member, since the options parameter has already been moved
    // from.
    HttpServer::Options http;
    http.role = "the payment server";
    http.host = _options.host;
    http.port = _options.port;
    http.limits = _options.limits;
    http.requestSeconds = _options.requestSeconds;
    // The HTTP server's explanation is dropped; the client sees only the status, repeated as the
    // result.
    http.refusal = [](int status, const std::string&) { return jsonResult(status, status); };
    // The HTTP server's sessions call the handler only while the server lives, and it goes
    // with the role: a socket callback that comes late never reaches a destroyed role.
    _http = std::make_unique<HttpServer>(io, std::move(http), [this](const HttpRequest& request) { return answer(request); });
}

PaymentRole::~PaymentRole() { stop(); }

bool PaymentRole::listen(std::string& error) { return _http->listen(error); }

void PaymentRole::stop() { _http->stop(); }

HttpResponse PaymentRole::answer(const HttpRequest& request) {
    constexpr std::string_view suffix = "/verifyreceipt";
    const std::string_view path = request.path;
    // The length is compared first because the subtraction is unsigned and would wrap for a short
    // path. "/pay/verifyreceipt" matches, "/verifyreceipt/" does not.
    const bool verifyPath = path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
    if (request.method != "POST" || !verifyPath) return jsonResult(NOT_FOUND, NOT_FOUND);
    const Verdict verdict = verify(request.body);
    return jsonResult(verdict.status, verdict.result);
}

// The signature is checked before anything the purchase data says is acted on, and the order of
// the branches decides which code a receipt with several faults gets.
PaymentRole::Verdict PaymentRole::verify(const std::string& body) {
    const auto refuse = [](int status, std::string why) { return Verdict{status, status, std::move(why)}; };
    const auto parsed = engine::Json::parse(body);
    const Value request = parsed.ok() ? parsed.value : Value();
    const std::string platform = text(request, "platform");
    const std::string productId = text(request, "productId");
    const Value userValue = request.isObject() ? request.get("userid") : Value();
    Verdict verdict;
    if (!request.isObject() || productId.empty() || !(userValue.isString() || userValue.isNumber())) {
        verdict = refuse(BAD_REQUEST, "not a receipt request");
    } else if (platform != "google") {
        verdict = refuse(UNSUPPORTED_STORE, "receipts of the store \"" + platform + "\" cannot be verified here");
    } else {
        const Value receipt = request.get("receipt");
        // The purchase data stays the exact text received, because the signature covers its bytes;
        // parsing and writing it again could change them.
        const std::string data = text(receipt, "data");
        const auto purchase = engine::Json::parse(data);
        const std::string uidText = userValue.toText();
        const std::uint32_t uid = userValue.toUint32();
        // This may be null until the branch that tests it further down. An unknown product with a
        // bad signature therefore answers 403, not 404.
        const StoreProduct* product = _products.find(productId);
        if (data.empty() || !signatureHolds(static_cast<EVP_PKEY*>(_key.get()), data, text(receipt, "signature"))) {
            verdict = refuse(NOT_VERIFIED, "the receipt's signature does not hold");
        } else if (!purchase.ok() || !purchase.value.isObject()) {
            verdict = refuse(BAD_REQUEST, "the purchase data is no object");
        } else if (text(purchase.value, "productId") != productId) {
            verdict = refuse(NOT_VERIFIED, "the receipt is for another product");
        } else if (text(purchase.value, "obfuscatedAccountId") != uidText || uid == 0 || std::to_string(uid) != uidText) {
            // Converting the id to a number and back must give the same text, so a form such as
            // "007" is refused, as is account 0.
            verdict = refuse(NOT_VERIFIED, "the receipt was bought by another account");
        } else if (purchase.value.get("purchaseState").isNumber() && purchase.value.get("purchaseState").number() != 0) {
            verdict = refuse(NOT_VERIFIED, "the purchase is not completed");
        } else if (text(purchase.value, "orderId").empty()) {
            verdict = refuse(BAD_REQUEST, "the receipt names no order");
        } else if (!product) {
            verdict = refuse(NOT_FOUND, "no store product \"" + productId + "\"");
        } else {
            // The order id comes from the signed data and not from the request around it, so
            // sending the receipt again names the same order.
            const int result = _credit(uid, text(purchase.value, "orderId"), *product);
            // Only a missing account becomes a refusal here; other codes from the callback travel
            // as the result under HTTP 200.
            verdict = result == NOT_FOUND ? refuse(NOT_FOUND, "no account " + uidText) : Verdict{200, result, {}};
            if (result == CREDITED) ServerLog::info("purchase of " + productId + " credited to " + uidText);
            if (result == CREDITED_BEFORE) ServerLog::info("purchase of " + productId + " for " + uidText + " was credited before");
        }
    }
    if (verdict.status != 200) ServerLog::warning("receipt refused (" + std::to_string(verdict.result) + "): " + verdict.why);
    return verdict;
}

}  // namespace vortalis::server
