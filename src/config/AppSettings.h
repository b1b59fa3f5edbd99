#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

// One setting: its name and where it may come from.
struct AppSetting {
    std::string_view key;     // "remoteKey"; the settings file uses it as is
    std::string_view option;  // "remote-key"; empty: no command-line option
    bool secret = false;
};

// Deployment settings: values the code must not carry as its only source (keys, hosts, ids) and
// the choices a developer makes per run (edition, environment). A setting is looked up, first
// match wins, in:
//   1. a test override (setOverride);
//   2. a command-line option "--<option>=<value>" (never for secrets: a process list shows them);
//   3. the environment variable "VORTALIS_<KEY IN UPPER SNAKE CASE>";
//   4. the settings file, a JSON object of key to text, named by "--settings=" or
//      VORTALIS_SETTINGS_FILE;
//   5. the caller's built-in default.
// Secret values are never written to the log.
class AppSettings {
public:
    using Setting = AppSetting;

    static constexpr Setting PLATFORM{"platform", "platform"};
    static constexpr Setting ENVIRONMENT{"environment", "environment"};
    static constexpr Setting SYSTEM_CODE{"systemCode", "system-code"};
    static constexpr Setting REMOTE_KEY{"remoteKey", "", true};
    static constexpr Setting FACEBOOK_APP_ID{"facebookAppId", "facebook-app-id"};
    // The host of the social network's profile pictures (friend records); none is built in.
    static constexpr Setting SOCIAL_PICTURE_HOST{"socialPictureHost", "social-picture-host"};
    // The push service's application id (a UUID) and the phone platform's push-messaging sender
    // (12 digits); none is built in.
    static constexpr Setting PUSH_APP_ID{"pushAppId", "push-app-id"};
    static constexpr Setting PUSH_SENDER_NUMBER{"pushSenderNumber", "push-sender-number"};
    // The "local" environment's files: the repository's content folder (descriptions.json,
    // strings/) and the build folder (the baked assets under content/ and the asset lists).
    // Unset, both are found from the program's own place in the build.
    static constexpr Setting LOCAL_CONTENT_ROOT{"localContentRoot", "local-content-root"};
    static constexpr Setting LOCAL_BUILD_ROOT{"localBuildRoot", "local-build-root"};
    // The "local" environment's ports: the two load balancers the game knocks on, the master,
    // chat and game servers the server it starts on its own names to it, and that server's
    // analytics sink and file server (LocalPorts).
    static constexpr Setting LOCAL_MASTER_BALANCER_PORT{"localMasterBalancerPort", "local-master-balancer-port"};
    static constexpr Setting LOCAL_CHAT_BALANCER_PORT{"localChatBalancerPort", "local-chat-balancer-port"};
    static constexpr Setting LOCAL_MASTER_PORT{"localMasterPort", "local-master-port"};
    static constexpr Setting LOCAL_CHAT_PORT{"localChatPort", "local-chat-port"};
    static constexpr Setting LOCAL_GAME_PORT{"localGamePort", "local-game-port"};
    static constexpr Setting LOCAL_ANALYTICS_PORT{"localAnalyticsPort", "local-analytics-port"};
    static constexpr Setting LOCAL_FILE_PORT{"localFilePort", "local-file-port"};
    // The hosts behind each role of the environment table.
    static constexpr Setting DEV_WEB_HOST{"devWebHost", "dev-web-host"};
    static constexpr Setting MAIN_WEB_HOST{"mainWebHost", "main-web-host"};
    static constexpr Setting EU_WEB_HOST{"euWebHost", "eu-web-host"};
    static constexpr Setting ASIA_WEB_HOST{"asiaWebHost", "asia-web-host"};
    static constexpr Setting LOCAL_WEB_HOST{"localWebHost", "local-web-host"};
    static constexpr Setting DEV_PAYMENT_HOST{"devPaymentHost", "dev-payment-host"};
    static constexpr Setting TEST_PAYMENT_HOST{"testPaymentHost", "test-payment-host"};
    static constexpr Setting PRODUCTION_PAYMENT_HOST{"productionPaymentHost", "production-payment-host"};
    static constexpr Setting LOCAL_PAYMENT_HOST{"localPaymentHost", "local-payment-host"};
    static constexpr Setting DEV_LOAD_BALANCER{"devLoadBalancer", "dev-load-balancer"};
    static constexpr Setting LOCAL_LOAD_BALANCER{"localLoadBalancer", "local-load-balancer"};
    static constexpr Setting QA_LOAD_BALANCER{"qaLoadBalancer", "qa-load-balancer"};
    static constexpr Setting STAGING_LOAD_BALANCER{"stagingLoadBalancer", "staging-load-balancer"};
    static constexpr Setting PROD_NA_LOAD_BALANCER{"prodNaLoadBalancer", "prod-na-load-balancer"};
    static constexpr Setting PROD_EU_LOAD_BALANCER{"prodEuLoadBalancer", "prod-eu-load-balancer"};
    static constexpr Setting PROD_BD_LOAD_BALANCER{"prodBdLoadBalancer", "prod-bd-load-balancer"};
    static constexpr Setting PROD_AS_LOAD_BALANCER{"prodAsLoadBalancer", "prod-as-load-balancer"};
    // Limits of every HTTP request (HttpSettings): milliseconds to connect, milliseconds without
    // a byte of the answer, and the largest answer in bytes.
    static constexpr Setting HTTP_CONNECT_TIMEOUT_MS{"httpConnectTimeoutMs", "http-connect-timeout-ms"};
    static constexpr Setting HTTP_STALL_TIMEOUT_MS{"httpStallTimeoutMs", "http-stall-timeout-ms"};
    static constexpr Setting HTTP_MAX_RESPONSE_BYTES{"httpMaxResponseBytes", "http-max-response-bytes"};

    // Analytics: the event-collection service (scheme and host), its live and development
    // environment keys, and the attribution SDK's app token and event tokens.
    static constexpr Setting ANALYTICS_ENDPOINT{"analyticsEndpoint", "analytics-endpoint"};
    static constexpr Setting ANALYTICS_LIVE_KEY{"analyticsLiveKey", "", true};
    static constexpr Setting ANALYTICS_DEV_KEY{"analyticsDevKey", "", true};
    static constexpr Setting ATTRIBUTION_APP_TOKEN{"attributionAppToken", "", true};
    static constexpr Setting ATTRIBUTION_BATTLE_TOKEN{"attributionBattleToken", "attribution-battle-token"};
    static constexpr Setting ATTRIBUTION_PLAYER_LEVEL_TOKEN{"attributionPlayerLevelToken", "attribution-player-level-token"};
    static constexpr Setting ATTRIBUTION_HERO_LEVEL_TOKEN{"attributionHeroLevelToken", "attribution-hero-level-token"};
    static constexpr Setting ATTRIBUTION_PURCHASE_TOKEN{"attributionPurchaseToken", "attribution-purchase-token"};
    static constexpr Setting ATTRIBUTION_CONNECT_TOKEN{"attributionConnectToken", "attribution-connect-token"};

    // The developers' console password (development builds only).
    static constexpr Setting CONSOLE_PASSWORD{"consolePassword", "", true};

    static constexpr std::string_view SETTINGS_FILE_OPTION = "settings";
    static constexpr std::string_view SETTINGS_FILE_VARIABLE = "VORTALIS_SETTINGS_FILE";

    // Keeps every "--name=value" argument; anything else is left to other readers. A later
    // option of the same name replaces an earlier one.
    static void parseCommandLine(int argc, const char* const* argv);

    // The value from the first source that has one, else the default.
    static std::string get(const Setting& setting, std::string_view defaultValue);
    // The value from the first source that has one; nothing when no source has it.
    static std::optional<std::string> find(const Setting& setting);

    // "remoteKey" -> "VORTALIS_REMOTE_KEY".
    static std::string environmentVariableName(std::string_view key);

    // Tests choose any value, above every other source.
    static void setOverride(const Setting& setting, std::string value);
    // Forgets overrides, options and the loaded settings file; the next read looks again.
    static void reset();

private:
    static const std::map<std::string, std::string, std::less<>>& fileSettings();

    static inline std::map<std::string, std::string, std::less<>> _overrides;
    static inline std::map<std::string, std::string, std::less<>> _options;
    static inline std::optional<std::map<std::string, std::string, std::less<>>> _file;
};

}  // namespace vortalis
