/*
 * Builds JSON event documents and posts them through an outbox to the collection service. The
 * constructor fixes the address, user id, platform and a random session id; track and
 * trackPurchase wrap their parameters in the same envelope and end in send. Platform detection
 * also sets the shared transaction server name that purchases report, and the shared screen
 * metrics feed the device type and ratio.
 */
#include "tracking/TrackingDeltaDNA.h"

#include <cmath>
#include <cstdio>

#include "config/AppConstants.h"
#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// Gives up to eight hex digits without zero padding, so the length varies: a draw of 0.5 gives
// "7fffffff". The bound keeps the product within 32 unsigned bits, and the buffer has room to
// spare.
std::string randomHexHalf() {
    constexpr double bound = 4294967295.0;
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(std::floor(engine::UnseededRandom::next() * bound)));
    return text;
}

// A non-object, a missing key and a null entry all lead to the fallback, so callers may pass an
// empty Value.
std::string textOr(const Value& object, std::string_view key, std::string_view fallback) {
    const Value* found = object.isObject() ? object.find(key) : nullptr;
    return found && !found->isNullish() ? found->toText() : std::string(fallback);
}

std::int32_t intOr(const Value& object, std::string_view key, std::int32_t fallback) {
    const Value* found = object.isObject() ? object.find(key) : nullptr;
    return found && !found->isNullish() ? found->toInt32() : fallback;
}

}  // namespace

TrackingDeltaDNA::TrackingDeltaDNA(bool isLive, std::int32_t userId, std::weak_ptr<engine::Juggler> retryClock)
    : _environmentKey(isLive ? AppSettings::get(AppSettings::ANALYTICS_LIVE_KEY, "60418273950162738405917263840517")
                             : AppSettings::get(AppSettings::ANALYTICS_DEV_KEY, "71520493861027354916802735149260")),
      _userId(std::to_string(userId)),
      _platform(GetOS()) {
    const std::string endpoint = AppSettings::get(AppSettings::ANALYTICS_ENDPOINT, AppConstants::analyticsEndpoint);
    // The endpoint must come without a trailing slash, since one is added here. With an empty
    // endpoint the outbox stays null, which send checks for.
    if (!endpoint.empty()) {
        _requestAddress = endpoint + "/collect/api/" + _environmentKey + "/";
        _outbox = TrackingOutbox::create(_requestAddress, std::move(retryClock));
    }
    std::string first = randomHexHalf();  // drawn first, whatever order the compiler evaluates in
    _sessionId = first + "-" + randomHexHalf();
}

// The platform goes into each event ahead of the caller's parameters. Parameters with no name or
// an empty one are skipped in both the document and the trace.
void TrackingDeltaDNA::track(std::string_view eventName, const Param& param1, const Param& param2,
                             const Param& param3, const Param& param4) {
    Value params = Value::object({{"platform", Value(_platform)}});
    std::string trace = "TrackingDeltaDNA track: " + std::string(eventName);
    for (const Param* param : {&param1, &param2, &param3, &param4}) {
        if (!param->name || param->name->empty()) continue;
        params.set(*param->name, param->value);
        trace += " " + *param->name + "=" + param->value.toText();
    }
    send(Value::object({{"eventName", Value(eventName)},
                        {"userID", Value(_userId)},
                        {"sessionID", Value(_sessionId)},
                        {"eventParams", params}}));
    Debug::log(trace, Debug::LOG_CHANNEL_TRACKING, Debug::LOG_LEVEL_VERBOSE);
}

void TrackingDeltaDNA::trackPurchase(std::string_view transactionName, std::string_view transactionID,
                                     std::string_view transactorID, std::string_view productID,
                                     std::string_view transactionReceipt, const Value& recvdObj,
                                     const Value& spentObj) {
    // Missing details are filled in one by one: recvdObj {name: "gems", amount: 50} with an empty
    // spentObj reports 50 gems received and USD 199 spent.
    const std::string receivedName = textOr(recvdObj, "name", "receivedObj");
    const std::int32_t receivedAmount = intOr(recvdObj, "amount", 0);
    const std::string currency = textOr(spentObj, "realCurrencyType", "USD");
    const std::int32_t spentAmount = intOr(spentObj, "realCurrencyAmount", 199);

    Value virtualCurrency = Value::object({{"virtualCurrencyName", Value(receivedName)},
                                           {"virtualCurrencyType", Value("GRIND")},
                                           {"virtualCurrencyAmount", Value(receivedAmount)}});
    // The nesting is part of the document's format: products received hold an array of wrapped
    // virtual currencies, while products spent hold a single real currency object.
    Value params = Value::object({
        {"transactionName", Value(transactionName)},
        {"transactionID", Value(transactionID)},
        {"transactorID", Value(transactorID)},
        {"productID", Value(productID)},
        {"transactionServer", Value(_transactionServer)},
        {"transactionReceipt", Value(transactionReceipt)},
        {"transactionType", Value("PURCHASE")},
        {"productsReceived",
         Value::object({{"virtualCurrencies", Value::array({Value::object({{"virtualCurrency", virtualCurrency}})})}})},
        {"productsSpent", Value::object({{"realCurrency", Value::object({{"realCurrencyType", Value(currency)},
                                                                         {"realCurrencyAmount", Value(spentAmount)}})}})},
        {"platform", Value(_platform)},
    });
    // The event name is fixed to "transaction"; the caller's transactionName travels inside the
    // parameters.
    send(Value::object({{"eventName", Value("transaction")},
                        {"userID", Value(_userId)},
                        {"sessionID", Value(_sessionId)},
                        {"eventParams", params}}));
    Debug::log("TrackingDeltaDNA trackPurchase: " + std::string(transactionName) + " " + currency + " " +
                   std::to_string(spentAmount) + " " + receivedName + " " + std::to_string(receivedAmount),
               Debug::LOG_CHANNEL_TRACKING, Debug::LOG_LEVEL_VERBOSE);
}

void TrackingDeltaDNA::send(const Value& document) {
    if (!_outbox) {
        // Without an endpoint setting there is nowhere to send; the document is dropped, visibly.
        Debug::log("TrackingDeltaDNA: no \"analyticsEndpoint\" setting, event not sent", Debug::LOG_CHANNEL_TRACKING,
                   Debug::LOG_LEVEL_VERBOSE);
        return;
    }
    // The document is turned into text here, so later changes to the Value cannot alter what was
    // posted.
    _outbox->post(engine::Json::stringify(document), document.get("eventName").toText());
}

// Not a plain getter: each call also sets _transactionServer, which trackPurchase reads. The
// constructor's call makes sure it is set before the first purchase.
std::string TrackingDeltaDNA::GetOS() {
    const std::string code = AppConstants::systemCode();
    if (code == "IOS") {
        _transactionServer = "APPLE";
        return "IOS";
    }
    if (code == "AND") {
        _transactionServer = "GOOGLE";
        return "ANDROID";
    }
    // Any other system code, desktop included, ends up here.
    _transactionServer = "VALVE";
    return "WEB";
}

std::string TrackingDeltaDNA::GetDeviceType() {
    const double width = _screenWidth / _screenDpi;
    const double height = _screenHeight / _screenDpi;
    // Rounds the diagonal in inches to two decimals before the comparison, so 6.996 becomes 7 and
    // counts as a tablet. A 2048 by 1536 screen at 264 dpi gives 9.7.
    const double diagonal = std::floor(std::sqrt(width * width + height * height) * 100 + 0.5) / 100;
    if (GetOS() == "WEB") return "PC";
    return diagonal >= 7 ? "TABLET" : "MOBILE_PHONE";
}

// Width over height, so a portrait screen gives less than 1: 1536 by 2048 is 0.75.
std::string TrackingDeltaDNA::GetDeviceRatio() { return Value(_screenWidth / _screenHeight).toText(); }

void TrackingDeltaDNA::setScreen(double widthPixels, double heightPixels, double dotsPerInch) {
    // Written as negated comparisons so that NaN is refused as well, which "<= 0" would let
    // through. Either all three metrics change or none does, and the divisions above never meet a
    // zero from here.
    if (!(widthPixels > 0) || !(heightPixels > 0) || !(dotsPerInch > 0)) {
        Debug::warning("TrackingDeltaDNA: screen metrics must be positive; kept the previous ones");
        return;
    }
    _screenWidth = widthPixels;
    _screenHeight = heightPixels;
    _screenDpi = dotsPerInch;
}

}  // namespace vortalis
