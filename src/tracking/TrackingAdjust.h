#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vortalis {

// The attribution SDK of the phone editions, behind a layer of our own. Where there is no SDK
// (desktop, web, a developer machine) the default does nothing; tests install a recorder.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    // environment: "production" or "sandbox"; logLevel: "verbose".
    virtual void start(std::string_view appToken, std::string_view environment, std::string_view logLevel) = 0;
    // Sends one event under its token; the revenue, when given, is in `currency`.
    virtual void trackEvent(std::string_view eventToken, std::optional<double> revenue, std::string_view currency) = 0;
};

// Hands the five attributed kinds of events (battle won or lost, levels, purchase, social
// connect) to the attribution SDK, each under the token of the build's settings.
class TrackingAdjust {
public:
    // The revenue that means "none".
    static constexpr double NO_REVENUE = std::numeric_limits<double>::max();
    static constexpr std::string_view DEFAULT_AURA = "aura-ConcentrationAura";

    // Starts the SDK.
    explicit TrackingAdjust(bool isLive);

    void track(std::string_view eventName, const std::optional<std::string>& subtype1name = {},
               const std::optional<std::string>& subtype1 = {}, const std::optional<std::string>& subtype2name = {},
               const std::optional<std::string>& subtype2 = {}, const std::optional<std::string>& subtype3name = {},
               const std::optional<std::string>& subtype3 = {}, double revenue = NO_REVENUE);

    // The token of an event name; empty for events the SDK never sees.
    static std::string eventToken(std::string_view eventName);

    static IAttributionSdk& sdk();
    // nullptr restores the default that does nothing.
    static void setSdk(std::shared_ptr<IAttributionSdk> sdk);

    const std::string& environment() const noexcept { return _environment; }

private:
    std::string _appToken;
    std::string _environment;
};

}  // namespace vortalis
