/*
 * Filters events by name and forwards those that have a token to a process-wide attribution SDK,
 * which does nothing until setSdk installs another. Constructing the client starts whichever SDK
 * is installed at that moment, so a replacement has to be set before that.
 */
#include "tracking/TrackingAdjust.h"

#include "config/AppSettings.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

class SilentAttributionSdk final : public IAttributionSdk {
public:
    void start(std::string_view, std::string_view, std::string_view) override {}
    void trackEvent(std::string_view, std::optional<double>, std::string_view) override {}
};

// Returns the holder itself by reference so that setSdk can swap its content. Being a local
// static, it is built on first use and does not depend on initialization order across files.
std::shared_ptr<IAttributionSdk>& installedSdk() {
    static std::shared_ptr<IAttributionSdk> sdk = std::make_shared<SilentAttributionSdk>();
    return sdk;
}

}  // namespace

IAttributionSdk& TrackingAdjust::sdk() { return *installedSdk(); }

// Does not call start on the new SDK. References taken earlier from sdk() may dangle after the
// swap.
void TrackingAdjust::setSdk(std::shared_ptr<IAttributionSdk> sdk) {
    installedSdk() = sdk ? std::move(sdk) : std::make_shared<SilentAttributionSdk>();
}

// Names must match exactly, and both battle results share one token.
std::string TrackingAdjust::eventToken(std::string_view eventName) {
    if (eventName == "battlewin" || eventName == "battlelose") return AppSettings::get(AppSettings::ATTRIBUTION_BATTLE_TOKEN, "q3e8wd");
    if (eventName == "playerlevelup") return AppSettings::get(AppSettings::ATTRIBUTION_PLAYER_LEVEL_TOKEN, "z5u1kp");
    if (eventName == "herolevelup") return AppSettings::get(AppSettings::ATTRIBUTION_HERO_LEVEL_TOKEN, "r9m2yb");
    if (eventName == "purchase") return AppSettings::get(AppSettings::ATTRIBUTION_PURCHASE_TOKEN, "k6d3fj");
    if (eventName == "fbconnect") return AppSettings::get(AppSettings::ATTRIBUTION_CONNECT_TOKEN, "w2g7lc");
    return {};
}

TrackingAdjust::TrackingAdjust(bool isLive)
    : _appToken(AppSettings::get(AppSettings::ATTRIBUTION_APP_TOKEN, "m4k7r2t9z5pq")),
      _environment(isLive ? "production" : "sandbox") {
    sdk().start(_appToken, _environment, "verbose");
}

void TrackingAdjust::track(std::string_view eventName, const std::optional<std::string>&,
                           const std::optional<std::string>&, const std::optional<std::string>&,
                           const std::optional<std::string>& subtype2, const std::optional<std::string>&,
                           const std::optional<std::string>&, double revenue) {
    const std::string token = eventToken(eventName);
    if (token.empty()) return;
    // Battles fought with the default aura say nothing about the player's spending.
    if ((eventName == "battlewin" || eventName == "battlelose") && subtype2 && *subtype2 == DEFAULT_AURA) return;
    // Zero counts as a real amount and is sent; just the NO_REVENUE marker leaves the amount
    // empty.
    std::optional<double> amount;
    if (revenue != NO_REVENUE) amount = revenue;
    Debug::log("TrackingAdjust: " + std::string(eventName) + " token " + token, Debug::LOG_CHANNEL_TRACKING);
    sdk().trackEvent(token, amount, "USD");
}

}  // namespace vortalis
