/*
 * Connects the device to the push service and turns an incoming challenge notification into an
 * event. init tests what the service reports about itself before setupPushService registers the
 * handlers and tags the device. A challenge then arrives in onNotification, which fills _pending,
 * and checkPending empties it and dispatches. A newer challenge replaces one that was not yet
 * handed over.
 */
#include "manager/NotificationManager.h"

#include <cctype>

#include "config/AppSettings.h"
#include "engine/core/Json.h"
#include "platform/PlatformServices.h"
#include "server/RemoteUserData.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

void log(const std::string& text) { Debug::log(text, NotificationManager::LOG_CHANNEL); }

// 32 hexadecimal digits in groups of 8, 4, 4, 4 and 12.
bool isUuid(const std::string& text) {
    // 32 digits and 4 dashes make 36 characters. The dash positions follow from the groups: 8,
    // then 8 + 1 + 4 = 13, then 18 and 23.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can
        // be.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

bool isDigits(const std::string& text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

void NotificationManager::init() {
    const auto push = PlatformServices::pushService();
    if (!push || !push->supported()) {
        log("Push notifications are not supported on this platform.");
        return;
    }
    if (!push->available()) {
        log("Notifications are not available!");
        return;
    }
    if (!push->enabled()) {
        log("Notifications are disabled!");
        return;
    }
    setupPushService();
}

void NotificationManager::setupPushService() {
    const auto push = PlatformServices::pushService();
    // Once set up, a further call does nothing. A call that failed on the settings leaves the flag
    // unset, so it can be repeated.
    if (!push || _pushEnabled) return;
    const std::string appId = AppSettings::get(AppSettings::PUSH_APP_ID, "");
    const std::string sender = AppSettings::get(AppSettings::PUSH_SENDER_NUMBER, "");
    // A malformed setting would register the device with a service that never delivers to it.
    if (!isUuid(appId) || !isDigits(sender, 12)) {
        Debug::warning("Push notifications are not set up: the settings \"pushAppId\" (a UUID) and "
                       "\"pushSenderNumber\" (12 digits) are required.");
        return;
    }
    // The notification handler captures this and could be called after the manager is gone. _alive
    // dies with the manager, so the expired weak pointer stops the call before this is used. The
    // other handlers capture nothing and need no such test.
    std::weak_ptr<int> alive = _alive;
    IPushService::Handlers handlers;
    handlers.notification = [this, alive](std::string_view kind, const std::string& payload, int badge,
                                          const std::string& title) {
        if (!alive.expired()) onNotification(kind, payload, badge, title);
    };
    handlers.alertDismissed = [] { log("Push alert dismissed."); };
    handlers.tokenRegistered = [](const std::string&) {
        // The token addresses this device: it is not written to the log.
        log("Push token registered.");
    };
    handlers.tokenFailed = [](const std::string& errorId, const std::string& message) {
        log("Push token registration failed: " + errorId + " " + message);
    };
    push->setup(appId, sender, false, std::move(handlers));
    // Without a login name or id the tag is sent as empty text.
    push->sendTags({{"username", RemoteUserData::userLogin.value_or("")}, {"userid", RemoteUserData::userId.value_or("")}});
    _pushEnabled = true;
    log("Push notifications enabled");
}

void NotificationManager::onNotification(std::string_view kind, const std::string& payload, int badge,
                                         const std::string& title) {
    log("Notification " + std::string(kind) + ": " + payload + " badge: " + std::to_string(badge) + " title: " + title);
    const auto parsed = engine::Json::parse(payload);
    // A payload that is not a JSON object is dropped, and an earlier pending challenge stays.
    if (!parsed.ok() || !parsed.value.isObject()) return;
    // The challenge may be wrapped: {"custom": {"a": {"sender": 7, "mode": 1, "type": 2}}} is
    // unwrapped twice, down to the object with "sender". A missing wrapper skips its step, so a
    // flat payload is read as it is.
    Value fields = parsed.value;
    // Copied out before the holder is replaced: the pointers point into it.
    if (const Value* custom = DataUtils::find(fields, "custom")) fields = Value(*custom);
    if (const Value* inner = DataUtils::find(fields, "a")) fields = Value(*inner);
    const Value* sender = DataUtils::find(fields, "sender");
    const Value* mode = DataUtils::find(fields, "mode");
    const Value* type = DataUtils::find(fields, "type");
    // These three are required; only the sender's name has a substitute.
    if (!sender || !mode || !type) return;
    PendingChallenge challenge;
    challenge.uid = sender->toUint32();
    challenge.mode = mode->toUint32();
    challenge.type = type->toUint32();
    const Value* name = DataUtils::find(fields, "senderName");
    challenge.username = name && !name->isNullish() ? name->toText() : std::string(DEFAULT_OPPONENT_NAME);
    _pending = std::move(challenge);
}

void NotificationManager::checkPending() {
    if (!_pending) return;
    // Cleared before the dispatch: a listener that checks again finds nothing.
    const PendingChallenge challenge = *_pending;
    _pending.reset();
    // The numbers travel as doubles, which hold each 32-bit unsigned value exactly.
    dispatchEventWith(PENDING_OFFLINE_CHALLENGE, false,
                      Value::object({{"uid", static_cast<double>(challenge.uid)},
                                     {"mode", static_cast<double>(challenge.mode)},
                                     {"type", static_cast<double>(challenge.type)},
                                     {"username", challenge.username}}));
}

}  // namespace vortalis
