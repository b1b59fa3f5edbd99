#include "PaymentRole.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <array>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include "Listener.h"
#include "ServerLog.h"
#include "engine/core/Json.h"
#include "engine/crypto/Base64.h"

namespace vortalis::server {

using engine::Value;

namespace {

std::string text(const Value& object, const char* key) {
    const Value value = object.isObject() ? object.get(key) : Value();
    return value.isString() ? value.toText() : std::string();
}

// RSA with SHA-1 over the data, as the store signs its purchase data.
bool signatureHolds(EVP_PKEY* key, const std::string& data, const std::string& signatureBase64) {
    const auto signature = engine::Base64::decode(signatureBase64);
    if (!signature.ok() || signature.bytes.empty()) return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) return false;
    bool holds = EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, key) == 1 &&
                 EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.bytes.data()),
                                  signature.bytes.size(), reinterpret_cast<const unsigned char*>(data.data()),
                                  data.size()) == 1;
    EVP_MD_CTX_free(context);
    return holds;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        default: return "Not Implemented";
    }
}

}  // namespace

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
        StoreProduct product{text(row, "itemid"), row.isObject() ? row.get("rewards") : Value()};
        if (product.itemId.empty() || !product.rewards.isArray()) {
            error = name + ": product \"" + productId + "\" needs an \"itemid\" and a \"rewards\" list";
            return std::nullopt;
        }
        table._products[productId] = std::move(product);
    }
    return table;
}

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

const StoreProduct* StoreProducts::find(const std::string& productId) const {
    const auto found = _products.find(productId);
    return found == _products.end() ? nullptr : &found->second;
}

// One HTTP exchange: the request read within its bounds, one answer, the socket closed.
class PaymentRole::Session : public std::enable_shared_from_this<Session> {
public:
    Session(PaymentRole& role, asio::ip::tcp::socket socket)
        : _role(role), _socket(std::move(socket)), _timer(role._io) {}

    void start() {
        _timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_role._options.requestSeconds)));
        _timer.async_wait([weak = weak_from_this()](const asio::error_code& error) {
            auto self = weak.lock();
            if (self && !error) self->answer(408, Value::object({{"result", 408}}));
        });
        readMore();
    }

    void close() {
        asio::error_code ignored;
        _timer.cancel();
        _socket.close(ignored);
    }

private:
    void readMore() {
        _socket.async_read_some(asio::buffer(_chunk), [self = shared_from_this()](const asio::error_code& error, std::size_t bytes) {
            if (self->_done) return;
            if (error) return self->finish();
            self->_request.append(self->_chunk.data(), bytes);
            self->onData();
        });
    }

    void onData() {
        const RequestRead read = readRequest(_request, _role._options.maxRequestBytes);
        if (read.kind == RequestRead::Kind::More) return readMore();
        if (read.kind == RequestRead::Kind::Refused) return answer(read.status, Value::object({{"result", read.status}}));
        const Verdict verdict = _role.verify(read.body);
        answer(verdict.status, Value::object({{"result", verdict.result}}));
    }

    void answer(int status, const Value& body) {
        if (_done) return;
        _done = true;
        _timer.cancel();
        const std::string json = engine::Json::stringify(body);
        _response = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
                    "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(json.size()) +
                    "\r\nConnection: close\r\n\r\n" + json;
        asio::async_write(_socket, asio::buffer(_response), [self = shared_from_this()](const asio::error_code&, std::size_t) {
            self->finish();
        });
    }

    void finish() {
        _done = true;
        close();
        _role._sessions.erase(shared_from_this());
    }

    PaymentRole& _role;
    asio::ip::tcp::socket _socket;
    asio::steady_timer _timer;
    std::array<char, 4096> _chunk{};
    std::string _request;
    std::string _response;
    bool _done = false;
};

PaymentRole::RequestRead PaymentRole::readRequest(const std::string& bytes, std::size_t maxBytes) {
    using Kind = RequestRead::Kind;
    if (bytes.size() > maxBytes) return {Kind::Refused, 413, {}};
    const auto headerEnd = bytes.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return {};
    std::istringstream lines(bytes.substr(0, headerEnd));
    std::string method, path, line;
    lines >> method >> path;
    std::getline(lines, line);
    std::optional<std::size_t> length;
    while (std::getline(lines, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "content-length") continue;
        // Digits only: a sign, a second number or a value past the bound is no length.
        const auto first = line.find_first_not_of(" \t", colon + 1);
        const auto last = line.find_last_not_of(" \t\r");
        if (first == std::string::npos || last < first || last - first > 9) return {Kind::Refused, 400, {}};
        std::size_t value = 0;
        for (std::size_t i = first; i <= last; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(line[i]))) return {Kind::Refused, 400, {}};
            value = value * 10 + static_cast<std::size_t>(line[i] - '0');
        }
        if (length && *length != value) return {Kind::Refused, 400, {}};
        length = value;
    }
    const std::string suffix = "/verifyreceipt";
    const bool verifyPath = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    if (method != "POST" || !verifyPath) return {Kind::Refused, 404, {}};
    if (!length) return {Kind::Refused, 400, {}};
    const std::size_t bodyStart = headerEnd + 4;
    if (*length > maxBytes || bodyStart + *length > maxBytes) return {Kind::Refused, 413, {}};
    if (bytes.size() < bodyStart + *length) return {};
    return {Kind::Complete, 200, bytes.substr(bodyStart, *length)};
}

std::unique_ptr<PaymentRole> PaymentRole::create(asio::io_context& io, Options options, StoreProducts products, Credit credit,
                                                 std::string& error) {
    const auto der = engine::Base64::decode(options.storePublicKey);
    if (!der.ok() || der.bytes.empty()) {
        error = "the store public key is not base64";
        return nullptr;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.bytes.data());
    EVP_PKEY* key = d2i_PUBKEY(nullptr, &bytes, static_cast<long>(der.bytes.size()));
    if (!key) {
        error = "the store public key is not a public key";
        return nullptr;
    }
    std::unique_ptr<PaymentRole> role(new PaymentRole(io, std::move(options), std::move(products), std::move(credit)));
    role->_key = std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
    return role;
}

PaymentRole::PaymentRole(asio::io_context& io, Options options, StoreProducts products, Credit credit)
    : _io(io), _options(std::move(options)), _products(std::move(products)), _credit(std::move(credit)), _acceptor(io) {}

PaymentRole::~PaymentRole() { stop(); }

bool PaymentRole::listen(std::string& error) {
    if (!listenOn(_acceptor, _options.host, _options.port, "the payment server", error)) return false;
    _port = _acceptor.local_endpoint().port();
    ServerLog::info("payment server listening on " + _options.host + ":" + std::to_string(_port));
    acceptNext();
    return true;
}

void PaymentRole::acceptNext() {
    _acceptor.async_accept([this, alive = std::weak_ptr<char>(_alive)](const asio::error_code& error, asio::ip::tcp::socket socket) {
        if (alive.expired() || !_acceptor.is_open()) return;
        if (!error) {
            auto session = std::make_shared<Session>(*this, std::move(socket));
            _sessions.insert(session);
            session->start();
        }
        acceptNext();
    });
}

void PaymentRole::stop() {
    asio::error_code ignored;
    _acceptor.close(ignored);
    for (const auto& session : std::set<std::shared_ptr<Session>>(_sessions)) session->close();
    _sessions.clear();
}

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
        const std::string data = text(receipt, "data");
        const auto purchase = engine::Json::parse(data);
        const std::string uidText = userValue.toText();
        const std::uint32_t uid = userValue.toUint32();
        const StoreProduct* product = _products.find(productId);
        if (data.empty() || !signatureHolds(static_cast<EVP_PKEY*>(_key.get()), data, text(receipt, "signature"))) {
            verdict = refuse(NOT_VERIFIED, "the receipt's signature does not hold");
        } else if (!purchase.ok() || !purchase.value.isObject()) {
            verdict = refuse(BAD_REQUEST, "the purchase data is no object");
        } else if (text(purchase.value, "productId") != productId) {
            verdict = refuse(NOT_VERIFIED, "the receipt is for another product");
        } else if (text(purchase.value, "obfuscatedAccountId") != uidText || uid == 0 || std::to_string(uid) != uidText) {
            verdict = refuse(NOT_VERIFIED, "the receipt was bought by another account");
        } else if (purchase.value.get("purchaseState").isNumber() && purchase.value.get("purchaseState").number() != 0) {
            verdict = refuse(NOT_VERIFIED, "the purchase is not completed");
        } else if (text(purchase.value, "orderId").empty()) {
            verdict = refuse(BAD_REQUEST, "the receipt names no order");
        } else if (!product) {
            verdict = refuse(NOT_FOUND, "no store product \"" + productId + "\"");
        } else {
            const int result = _credit(uid, text(purchase.value, "orderId"), *product);
            verdict = result == NOT_FOUND ? refuse(NOT_FOUND, "no account " + uidText) : Verdict{200, result, {}};
            if (result == CREDITED) ServerLog::info("purchase of " + productId + " credited to " + uidText);
            if (result == CREDITED_BEFORE) ServerLog::info("purchase of " + productId + " for " + uidText + " was credited before");
        }
    }
    if (verdict.status != 200) ServerLog::warning("receipt refused (" + std::to_string(verdict.result) + "): " + verdict.why);
    return verdict;
}

}  // namespace vortalis::server
