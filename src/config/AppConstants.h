#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vortalis {

// The build configuration: which edition runs, which server environment it talks to and where
// its data files and asset bundles lie. The entry object fills it once (setupConstants) before
// anything reads it. Edition and environment are chosen by the settings "platform" and
// "environment" (AppSettings: command line, environment variable, settings file), defaulting to
// the desktop edition on the "local" environment; hosts and keys are settings too, so nothing a
// deployment must keep to itself lives only in the code.
class AppConstants {
public:
    AppConstants() = delete;

    static constexpr std::string_view PLATFORM_MOBILE = "mobile";
    static constexpr std::string_view PLATFORM_TABLET = "tablet";
    static constexpr std::string_view PLATFORM_WEB = "web";
    static constexpr std::string_view PLATFORM_STEAM = "steam";
    static constexpr std::string_view PLATFORM_STANDALONE = "standalone";
    static constexpr std::string_view PLATFORM_ARCADION = "arcadion";

    static constexpr std::string_view ENVIRONMENT_DEV = "dev";
    static constexpr std::string_view ENVIRONMENT_QA = "qa";
    static constexpr std::string_view ENVIRONMENT_STAGING = "staging";
    static constexpr std::string_view ENVIRONMENT_PROD_NA = "prod_na";
    static constexpr std::string_view ENVIRONMENT_PROD_EU = "prod_eu";
    static constexpr std::string_view ENVIRONMENT_PROD_BD = "prod_bd";
    static constexpr std::string_view ENVIRONMENT_PROD_AS = "prod_as";
    static constexpr std::string_view ENVIRONMENT_LOCAL = "local";
    // Not in the environment table (setupConstants gives it the "dev" row) but a production
    // environment all the same.
    static constexpr std::string_view ENVIRONMENT_MARKETING = "marketing";

    // What this build runs when no setting chooses otherwise.
    static constexpr std::string_view BUILD_PLATFORM = PLATFORM_STANDALONE;
    static constexpr std::string_view BUILD_ENVIRONMENT = ENVIRONMENT_LOCAL;

    // The operating-system code that marks Android.
    static constexpr std::string_view SYSTEM_CODE_ANDROID = "AND";

    // Configuration fields. An empty text is a field the chosen configuration leaves unset.
    static inline std::string enviroment;
    static inline std::string platform{PLATFORM_WEB};
    static inline std::string versiontag;
    static inline std::string protocol;
    static inline std::string domain;
    static inline std::string enviromentPath;
    static inline std::string descriptionFilePath;
    static inline std::string stringsFilePath;
    static inline std::string assetPath;
    static inline std::string assetBundlePath;
    static inline std::string assetVersionMapPath;
    static inline std::string assetListPath;
    static inline std::string masterServerLoadBalancer_IP;
    static inline std::int32_t masterServerLoadBalancer_Port = 0;
    static inline std::string chatServerLoadBalancer_IP;
    static inline std::int32_t chatServerLoadBalancer_Port = 0;
    static inline std::string paymentDomain;
    static inline std::int32_t paymentServer_Port = 0;
    static inline std::string paymentPath;
    static inline std::string paymentUrl;
    // The event-collection service's scheme and host when no "analyticsEndpoint" setting names
    // one; only "local" has one of its own, the server program's analytics sink.
    static inline std::string analyticsEndpoint;
    static inline bool bUseTestServer = false;

    // The social-network application id, a setting read at each call (it is needed before
    // setupConstants runs).
    static std::string FACEBOOK_APP_ID();

    // loaderUrl: the address the program was loaded from; only its scheme is read.
    // localFiles: read the data files from the program's own folder.
    static void setupConstants(std::string_view loaderUrl, bool localFiles = false);

    static bool isMobile();
    // The operating system, independent of the edition: the setting "systemCode" or the code of
    // the system this was compiled for ("AND", "IOS", "WIN", "MAC", "LNX").
    static bool isAndroid();
    static std::string systemCode();
    static bool isArcadion();
    static bool isProdOrStaging();
    // Whether the HD asset set is used; settles a check interrupted by a previous run as failed
    // (writes local storage). The display start-up reports the content scale factor.
    static bool usingHDAssets();
    static void setContentScaleFactor(double factor);
    static double contentScaleFactor();
    static constexpr bool isAir() { return true; }
    static constexpr bool storeAvailable() { return false; }
    static constexpr bool putPlacehoder() { return false; }

    // A "remoteKey" setting that is not 32 hexadecimal characters. Falling back to the built-in
    // key would decipher the saved state with a key the operator did not choose, so the setting
    // is refused; the message never repeats it.
    class RemoteKeyError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // The 32 hexadecimal characters of the saved-state cipher key: the setting "remoteKey" when
    // it is set, else the key built into this program. Throws RemoteKeyError when the setting
    // is malformed. Never log it.
    static std::string remoteKey();

    // Back to the state before setupConstants (tests).
    static void reset();

private:
    static void clearFields();

    static inline double _contentScaleFactor = 1.0;
};

}  // namespace vortalis
