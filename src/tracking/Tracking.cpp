/*
 * Fans usage events out to a collection client and an attribution client, both held as class-wide
 * state that init creates and reset drops. trackEvent is the centre: the service adapter and
 * trackValues turn their input into its three pairs, and it passes them to both clients. Purchases
 * go to the collection client alone and fake revenue to the attribution client alone, while a few
 * reports end in the log. Calls that need a client are dropped with a warning until init has run;
 * the log-only reports and the timestamps work without it.
 */
#include "tracking/Tracking.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/ObjectTracer.h"

namespace vortalis {

using engine::Value;

namespace {

void trackingLog(const std::string& text) { Debug::log(text, Debug::LOG_CHANNEL_TRACKING, Debug::LOG_LEVEL_NORMAL); }

std::optional<std::string> textOf(const Value& value) { return value.toTextOrNull(); }

// Holds no state of its own, so all instances act on the same static Tracking data and one may be
// handed out before init.
class TrackingService final : public ITrackingService {
public:
    void trackEvent(std::string_view eventName, const std::vector<Subtype>& subtypes,
                    std::optional<double> value) override {
        // Subtypes past the third are dropped. Slots left unfilled have no name, and trackEvent's
        // receivers skip those; an absent value becomes an undefined Value, so no "value"
        // parameter is sent.
        Tracking::Pair pairs[3];
        for (std::size_t i = 0; i < subtypes.size() && i < 3; ++i) pairs[i] = {subtypes[i].first, Value(subtypes[i].second)};
        Tracking::trackEvent(eventName, pairs[0], pairs[1], pairs[2], value ? Value(*value) : Value());
    }
    void trackAdjustFakeRevenue(std::string_view eventName, double revenue) override {
        Tracking::trackAdjustFakeRevenue(eventName, revenue);
    }
};

}  // namespace

void Tracking::init(bool useTestServer, std::weak_ptr<engine::Juggler> retryClock) {
    const Value stored = FlashCookies::data(STORAGE_KEY);
    if (stored.isObject() && !stored.asObject().empty()) {
        const Value* id = stored.find("id");
        _trackingId = id ? id->toInt32() : 0;
    } else {
        // Scales the draw to the positive 32-bit range and cuts the fraction: a draw of 0.5 gives
        // 1073741823.
        _trackingId = static_cast<std::int32_t>(std::trunc(engine::UnseededRandom::next() * 2147483647.0));
        // The id stays for this run even when the store could not take it.
        if (!FlashCookies::setData(STORAGE_KEY, Value::object({{"id", Value(_trackingId)}})))
            Debug::warning("Tracking: the tracking id could not be stored; it holds for this run only");
    }
    const bool live = !useTestServer;
    // The id must be settled before this line, because the client turns it into its user id text
    // on construction and does not look at _trackingId again.
    _deltaDNA = std::make_unique<TrackingDeltaDNA>(live, _trackingId, std::move(retryClock));
    _adjust = std::make_unique<TrackingAdjust>(live);
}

// Gate for the calls that reach a client. Events refused here are not queued, so init does not
// send them later.
bool Tracking::ready(std::string_view operation) {
    if (_deltaDNA && _adjust) return true;
    Debug::warning("Tracking: " + std::string(operation) + " before init; not sent");
    return false;
}

void Tracking::trackEvent(std::string_view eventName, const Pair& subtype1, const Pair& subtype2,
                          const Pair& subtype3, const Value& value) {
    // Written before the checks, so refused events show up in the log too. An event "craft" with
    // the pair item/sword logs "trackEvent: craft", a line break, then "item&sword: ".
    std::string line = "trackEvent: " + std::string(eventName) + "\n";
    for (const Pair* pair : {&subtype1, &subtype2, &subtype3})
        if (pair->name) line += *pair->name + "&" + pair->value.toText() + ": ";
    trackingLog(line);
    if (eventName.empty()) {
        Debug::warning("Invalid event data." + std::string(eventName));
        return;
    }
    if (!ready("trackEvent")) return;
    TrackingDeltaDNA::Param p1{subtype1.name, subtype1.value}, p2{subtype2.name, subtype2.value},
        p3{subtype3.name, subtype3.value};
    // The number travels as a fourth parameter named "value", after the three pairs; without one
    // the parameter is left out rather than sent as zero.
    if (!value.isNullish())
        _deltaDNA->track(eventName, p1, p2, p3, {std::string("value"), Value(static_cast<std::int32_t>(value.toInt32()))});
    else
        _deltaDNA->track(eventName, p1, p2, p3);
    // The attribution client gets the pairs but not the number. Their positions matter: it
    // compares the second value with the default aura, so swapping pairs changes which battles are
    // reported.
    _adjust->track(eventName, subtype1.name, textOf(subtype1.value), subtype2.name, textOf(subtype2.value),
                   subtype3.name, textOf(subtype3.value));
}

// Anything but an object leaves all three pairs nameless, and the event then goes out with its
// number alone.
void Tracking::trackValues(std::string_view eventName, const Value& pairs, double value) {
    Pair given[3];
    if (pairs.isObject()) {
        std::size_t i = 0;
        for (const auto& [name, entry] : pairs.asObject()) {
            if (i == 3) break;
            given[i++] = {name, entry};
        }
    }
    trackEvent(eventName, given[0], given[1], given[2], Value(value));
}

void Tracking::trackPurchase(std::string_view transactionName, std::string_view transactionID,
                             std::string_view transactorID, std::string_view productID,
                             std::string_view transactionReceipt, const Value& recvdObj, const Value& spentObj) {
    if (!ready("trackPurchase")) return;
    _deltaDNA->trackPurchase(transactionName, transactionID, transactorID, productID, transactionReceipt, recvdObj,
                             spentObj);
}

void Tracking::trackRevenue(double value, const Value& params) {
    if (!ready("trackRevenue")) return;
    _deltaDNA->trackPurchase("trackRevenue-transactionName", "transactionID", "transactorID", "productID",
                             "transactionReceipt");
    trackingLog("trackRevenue: " + std::to_string(_trackingId) + " value: " + Value(value).toText() + "\n" +
                ObjectTracer::toStringObject(params));
}

// Passes no subtypes, so the default aura check cannot hold the event back. An event name without
// a token is still logged here but goes no further.
void Tracking::trackAdjustFakeRevenue(std::string_view eventName, double revenue) {
    trackingLog("trackAdjustFakeRevenue: " + std::string(eventName) + " revenue " + Value(revenue).toText());
    if (!ready("trackAdjustFakeRevenue")) return;
    _adjust->track(eventName, {}, {}, {}, {}, {}, {}, revenue);
}

void Tracking::trackAppAdded(const Value& params) {
    trackingLog("trackAppAdded: " + std::to_string(_trackingId) + "\n" + ObjectTracer::toStringObject(params));
}

void Tracking::trackUserSource(std::string_view type, const Value& params) {
    trackingLog("trackUserSource: " + std::string(type) + "\n" + ObjectTracer::toStringObject(params));
}

void Tracking::trackUserInformation(const Value& params) {
    trackingLog("trackUserInformation: " + std::to_string(_trackingId) + "\n" + ObjectTracer::toStringObject(params));
}

void Tracking::trackPageRequest(const Value& params) {
    trackingLog("trackPageRequest: " + std::to_string(_trackingId) + "\n" + ObjectTracer::toStringObject(params));
}

// Subtracting a saved stamp from the current time gives a duration: saved 1000, now 4500, so 3500
// ms. A name never saved gives NaN, which carries through the subtraction instead of looking like
// a real duration.
double Tracking::getTimestamp(std::string_view timestampId) {
    if (timestampId.empty()) return engine::Clock::source().epochMs();
    auto it = _timestamps.find(timestampId);
    return it == _timestamps.end() ? std::nan("") : it->second;
}

// Saving under a name already in use replaces the earlier stamp.
void Tracking::saveTimestamp(std::string_view timestampId, double timestamp) {
    _timestamps.insert_or_assign(std::string(timestampId), timestamp);
}

void Tracking::deleteTimestamp(std::string_view timestampId) {
    auto it = _timestamps.find(timestampId);
    if (it != _timestamps.end() && it->second != 0 && !std::isnan(it->second)) _timestamps.erase(it);
}

std::shared_ptr<ITrackingService> Tracking::service() { return std::make_shared<TrackingService>(); }

// Leaves the stored id in FlashCookies and the installed attribution SDK as they are, so a later
// init can pick up the same id again.
void Tracking::reset() {
    _trackingId = 0;
    _deltaDNA.reset();
    _adjust.reset();
    _timestamps.clear();
}

}  // namespace vortalis
