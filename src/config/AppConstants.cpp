/*
 * Works out, once per setupConstants call, where the program finds its data, assets and servers,
 * and keeps the results in static fields of AppConstants. Settings choose the environment and the
 * platform; a table row then gives the hosts and the file layout, unless the caller asks for local
 * files, which have their own short set of rules. The version tag, environment and protocol must
 * be set before either path runs, because both build their addresses from them. The HD decision
 * and the cipher key are worked out separately, each time they are asked for.
 */
#include "config/AppConstants.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "config/AppSettings.h"
#include "config/ApplicationVersion.h"
#include "config/LocalFolders.h"
#include "config/LocalPorts.h"
#include "engine/core/NumberText.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace vortalis {

namespace {

// Both balancer ports are the same for every remote environment; only the local-content layout
// replaces them, with the ports from LocalPorts.
constexpr std::int32_t MASTER_LOAD_BALANCER_PORT = LocalPorts::DEFAULT_MASTER_BALANCER_PORT;
constexpr std::int32_t CHAT_LOAD_BALANCER_PORT = LocalPorts::DEFAULT_CHAT_BALANCER_PORT;
constexpr std::int32_t PAYMENT_SERVER_PORT = 8081;

// Deployment defaults. The remote environments' hosts are names under the reserved ".example"
// domain, which never resolve: a deployment sets the real ones. "local" is this machine.
constexpr std::string_view LOOPBACK = "127.0.0.1";

// Pairs a setting with its default. value() asks AppSettings each time, so a changed setting shows
// at the next setupConstants and not in fields already filled.
struct HostSetting {
    const AppSettings::Setting& setting;
    std::string_view defaultValue;
    std::string value() const { return AppSettings::get(setting, defaultValue); }
};

const HostSetting DEV_WEB_HOST{AppSettings::DEV_WEB_HOST, "dev.vortalis.example"};
const HostSetting MAIN_WEB_HOST{AppSettings::MAIN_WEB_HOST, "www.vortalis.example"};
const HostSetting EU_WEB_HOST{AppSettings::EU_WEB_HOST, "eu.vortalis.example"};
const HostSetting ASIA_WEB_HOST{AppSettings::ASIA_WEB_HOST, "asia.vortalis.example"};
const HostSetting LOCAL_WEB_HOST{AppSettings::LOCAL_WEB_HOST, LOOPBACK};
const HostSetting DEV_PAYMENT_HOST{AppSettings::DEV_PAYMENT_HOST, "pay-dev.vortalis.example"};
const HostSetting TEST_PAYMENT_HOST{AppSettings::TEST_PAYMENT_HOST, "pay-test.vortalis.example"};
const HostSetting PRODUCTION_PAYMENT_HOST{AppSettings::PRODUCTION_PAYMENT_HOST, "pay.vortalis.example"};
const HostSetting LOCAL_PAYMENT_HOST{AppSettings::LOCAL_PAYMENT_HOST, LOOPBACK};
const HostSetting DEV_LOAD_BALANCER{AppSettings::DEV_LOAD_BALANCER, "lb-dev.vortalis.example"};
const HostSetting LOCAL_LOAD_BALANCER{AppSettings::LOCAL_LOAD_BALANCER, LOOPBACK};
const HostSetting QA_LOAD_BALANCER{AppSettings::QA_LOAD_BALANCER, "lb-qa.vortalis.example"};
const HostSetting STAGING_LOAD_BALANCER{AppSettings::STAGING_LOAD_BALANCER, "lb-staging.vortalis.example"};
const HostSetting PROD_NA_LOAD_BALANCER{AppSettings::PROD_NA_LOAD_BALANCER, "lb-na.vortalis.example"};
const HostSetting PROD_EU_LOAD_BALANCER{AppSettings::PROD_EU_LOAD_BALANCER, "lb-eu.vortalis.example"};
const HostSetting PROD_BD_LOAD_BALANCER{AppSettings::PROD_BD_LOAD_BALANCER, "lb-bd.vortalis.example"};
const HostSetting PROD_AS_LOAD_BALANCER{AppSettings::PROD_AS_LOAD_BALANCER, "lb-as.vortalis.example"};

// The layout decides the folder, the extension and the name of the two data files, and with them
// where the assets are looked for.
enum class DataFiles {
    Compressed,     // <enviromentPath>/data/<name>.json.gz, raw DEFLATE
    Plain,          // <enviromentPath>/data/<name>.json
    ConsoleFolder,  // <enviromentPath>/cms/admin/server/public/admin/data/<name>.json
    HostRoot,       // <domain>/data/<name>.json, strings as "strings.json"
    LocalContent,   // the game's own files on this machine
};

// The hosts are kept as pointers so that their settings are read when a row is applied, not when
// the table is built. The folder is used only by the Compressed, Plain and ConsoleFolder layouts;
// the other two ignore it.
struct EnvironmentRow {
    std::string_view name;
    const HostSetting* webHost;
    std::string_view folder;
    DataFiles dataFiles;
    const HostSetting* loadBalancer;
    const HostSetting* paymentHost;
    bool useTestServer;
};

// The first row also serves every name the table does not hold.
const std::array<EnvironmentRow, 8> ENVIRONMENTS{{
    {AppConstants::ENVIRONMENT_DEV, &DEV_WEB_HOST, "/vrt-dev", DataFiles::Compressed, &DEV_LOAD_BALANCER, &DEV_PAYMENT_HOST, true},
    {AppConstants::ENVIRONMENT_LOCAL, &LOCAL_WEB_HOST, "", DataFiles::LocalContent, &LOCAL_LOAD_BALANCER, &LOCAL_PAYMENT_HOST, true},
    {AppConstants::ENVIRONMENT_QA, &DEV_WEB_HOST, "/vrt-qa", DataFiles::Compressed, &QA_LOAD_BALANCER, &TEST_PAYMENT_HOST, true},
    {AppConstants::ENVIRONMENT_STAGING, &MAIN_WEB_HOST, "/vrt-staging", DataFiles::Compressed, &STAGING_LOAD_BALANCER, &PRODUCTION_PAYMENT_HOST, false},
    {AppConstants::ENVIRONMENT_PROD_NA, &MAIN_WEB_HOST, "/vrt", DataFiles::ConsoleFolder, &PROD_NA_LOAD_BALANCER, &PRODUCTION_PAYMENT_HOST, false},
    {AppConstants::ENVIRONMENT_PROD_EU, &EU_WEB_HOST, "/vrt-eu", DataFiles::Compressed, &PROD_EU_LOAD_BALANCER, &PRODUCTION_PAYMENT_HOST, false},
    {AppConstants::ENVIRONMENT_PROD_BD, &MAIN_WEB_HOST, "/vrt-bd", DataFiles::Compressed, &PROD_BD_LOAD_BALANCER, &PRODUCTION_PAYMENT_HOST, false},
    {AppConstants::ENVIRONMENT_PROD_AS, &ASIA_WEB_HOST, "", DataFiles::HostRoot, &PROD_AS_LOAD_BALANCER, &TEST_PAYMENT_HOST, false},
}};

// The match is exact, including case. For an unknown name only the hosts and paths come from the
// first row; AppConstants::enviroment keeps the name as it was set.
const EnvironmentRow& environmentRow(std::string_view name) {
    for (const auto& row : ENVIRONMENTS) {
        if (row.name == name) return row;
    }
    return ENVIRONMENTS[0];
}

// A platform setting is accepted only if it is in this list, so a new edition has to be added here
// as well.
constexpr std::array<std::string_view, 6> PLATFORMS{
    AppConstants::PLATFORM_MOBILE, AppConstants::PLATFORM_TABLET,     AppConstants::PLATFORM_WEB,
    AppConstants::PLATFORM_STEAM,  AppConstants::PLATFORM_STANDALONE, AppConstants::PLATFORM_ARCADION,
};

std::string chosenPlatform() {
    auto chosen = AppSettings::get(AppSettings::PLATFORM, "");
    if (chosen.empty()) return std::string(AppConstants::BUILD_PLATFORM);
    if (std::find(PLATFORMS.begin(), PLATFORMS.end(), chosen) == PLATFORMS.end()) {
        // Every reader branches on the edition names; an unknown one would match no branch.
        Debug::warning("Unknown platform setting \"" + chosen + "\"; using \"" +
                       std::string(AppConstants::BUILD_PLATFORM) + "\".");
        return std::string(AppConstants::BUILD_PLATFORM);
    }
    return chosen;
}

// Unlike the platform, the name is not checked here, because environmentRow has a fallback for
// names it does not know.
std::string chosenEnvironment() {
    auto chosen = AppSettings::get(AppSettings::ENVIRONMENT, "");
    return chosen.empty() ? std::string(AppConstants::BUILD_ENVIRONMENT) : chosen;
}

// The tag makes the address differ for each revision, so a cached copy from another one is not
// taken for this file. With revision 57, "descriptions" and ".json.gz" give
// "descriptions.json.gz?v=57". versiontag has to be set first.
std::string dataFileName(std::string_view name, std::string_view extension) {
    return std::string(name) + std::string(extension) + "?" + AppConstants::versiontag;
}

// Writes the common values first and lets the layout overwrite some of them, so the switch has to
// stay below the defaults.
void applyEnvironmentRow(const EnvironmentRow& row) {
    AppConstants::masterServerLoadBalancer_Port = MASTER_LOAD_BALANCER_PORT;
    AppConstants::chatServerLoadBalancer_Port = CHAT_LOAD_BALANCER_PORT;
    AppConstants::paymentServer_Port = PAYMENT_SERVER_PORT;
    AppConstants::paymentPath = "/";

    AppConstants::domain = AppConstants::protocol + row.webHost->value();
    AppConstants::assetPath = "./assets/";
    AppConstants::assetVersionMapPath = "./version_map.xml";
    AppConstants::assetListPath = "./";

    switch (row.dataFiles) {
        case DataFiles::Compressed:
        case DataFiles::Plain:
        // For "qa" the strings file becomes the domain followed by
        // "/vrt-qa/data/lang_en-US.json.gz?" and the tag. "prodNA"-style rows with ConsoleFolder
        // take the long console folder and plain ".json" instead.
        case DataFiles::ConsoleFolder: {
            AppConstants::enviromentPath = AppConstants::domain + std::string(row.folder);
            const std::string extension = row.dataFiles == DataFiles::Compressed ? ".json.gz" : ".json";
            const std::string folder = AppConstants::enviromentPath +
                (row.dataFiles == DataFiles::ConsoleFolder ? "/cms/admin/server/public/admin/data/" : "/data/");
            AppConstants::descriptionFilePath = folder + dataFileName("descriptions", extension);
            AppConstants::stringsFilePath = folder + dataFileName("lang_en-US", extension);
            AppConstants::assetBundlePath = AppConstants::enviromentPath + "/assets_external/";
            // This layout also takes the assets from the web host; the other web layouts keep
            // "./assets/".
            if (row.dataFiles == DataFiles::ConsoleFolder) AppConstants::assetPath = AppConstants::enviromentPath + "/assets/";
            break;
        }
        // The files lie directly under the domain, so enviromentPath stays empty, as clearFields
        // left it.
        case DataFiles::HostRoot:
            AppConstants::descriptionFilePath = AppConstants::domain + "/data/" + dataFileName("descriptions", ".json");
            AppConstants::stringsFilePath = AppConstants::domain + "/data/" + dataFileName("strings", ".json");
            AppConstants::assetBundlePath = AppConstants::domain + "/assets_external/";
            break;
        case DataFiles::LocalContent: {
            // This machine's own files: the game data and strings from the repository's content
            // folder, the baked assets and their lists from the build, the servers on the
            // loopback address.
            const auto root = AppSettings::get(AppSettings::LOCAL_CONTENT_ROOT, LocalFolders::contentRoot());
            // Content and build have separate roots: the data files come from the first, while the
            // assets, their version map and their lists come from the second.
            const auto build = AppSettings::get(AppSettings::LOCAL_BUILD_ROOT, LocalFolders::buildRoot());
            AppConstants::enviromentPath = root;
            AppConstants::descriptionFilePath = root + "/" + dataFileName("descriptions", ".json");
            AppConstants::stringsFilePath = root + "/strings/" + dataFileName("lang_en-US", ".json");
            AppConstants::assetPath = build + "/content/";
            AppConstants::assetBundlePath = build + "/assets_external/";
            AppConstants::assetVersionMapPath = build + "/version_map.xml";
            AppConstants::assetListPath = build + "/";
            const LocalPorts ports = LocalPorts::fromSettings();
            AppConstants::masterServerLoadBalancer_Port = ports.masterBalancer;
            AppConstants::chatServerLoadBalancer_Port = ports.chatBalancer;
            // No other layout sets this field, so an empty analyticsEndpoint means that none was
            // chosen. The port falls back to its default when the settings give none.
            AppConstants::analyticsEndpoint = "http://" + LOCAL_LOAD_BALANCER.value() + ":" +
                engine::NumberText::format(ports.analytics.value_or(LocalPorts::DEFAULT_ANALYTICS_PORT));
            break;
        }
    }

    AppConstants::masterServerLoadBalancer_IP = row.loadBalancer->value();
    // Master and chat balancers share one host and are told apart by their ports.
    AppConstants::chatServerLoadBalancer_IP = AppConstants::masterServerLoadBalancer_IP;
    // Payment uses https whatever protocol the loader address had.
    AppConstants::paymentDomain = "https://" + row.paymentHost->value();
    AppConstants::bUseTestServer = row.useTestServer;
}

// Data files from the program's own folder; only the asset path, the payment host and, for
// "dev" and "qa", the load balancers still depend on the environment.
void applyLocalFiles() {
    AppConstants::enviromentPath = ".";
    AppConstants::descriptionFilePath = dataFileName("descriptions", ".json");
    // The strings file has no version tag here, unlike the descriptions.
    AppConstants::stringsFilePath = "strings.json";
    AppConstants::domain = AppConstants::protocol + DEV_WEB_HOST.value();
    AppConstants::masterServerLoadBalancer_Port = MASTER_LOAD_BALANCER_PORT;
    AppConstants::chatServerLoadBalancer_Port = CHAT_LOAD_BALANCER_PORT;
    AppConstants::paymentServer_Port = PAYMENT_SERVER_PORT;
    AppConstants::paymentPath = "/create";

    // These choices do not come from the environment table: "dev" uses the staging balancer here,
    // while its table row names the dev one. Names without a branch keep the test payment host and
    // "./assets/".
    const auto& name = AppConstants::enviroment;
    const HostSetting* paymentHost = &TEST_PAYMENT_HOST;
    AppConstants::assetPath = "./assets/";
    if (name == AppConstants::ENVIRONMENT_DEV) {
        AppConstants::masterServerLoadBalancer_IP = STAGING_LOAD_BALANCER.value();
        paymentHost = &DEV_PAYMENT_HOST;
    } else if (name == AppConstants::ENVIRONMENT_QA) {
        AppConstants::masterServerLoadBalancer_IP = QA_LOAD_BALANCER.value();
    } else if (name == AppConstants::ENVIRONMENT_PROD_NA) {
        AppConstants::assetPath = AppConstants::protocol + MAIN_WEB_HOST.value() + "/vrt/assets/";
        paymentHost = &PRODUCTION_PAYMENT_HOST;
    }
    AppConstants::chatServerLoadBalancer_IP = AppConstants::masterServerLoadBalancer_IP;
    AppConstants::paymentDomain = "https://" + paymentHost->value();
}

// The built-in cipher key. Only its recipe is kept: nine rows of hexadecimal digits and a small
// generator that picks, for each of the 32 positions, the row whose character at that position
// is taken. The servers encipher the saved state with the key this recipe yields.
constexpr std::array<std::string_view, 9> REMOTE_KEY{
    "d846790434b9af970d59eb63f635a7d5", "2c4048d6b9974665d9761659426905f3", "7bc615aaae735faab4f147b49fc2e6ef",
    "6638a0cff7dc9328e3e15b4ba1b356b4", "b213c9c4a273818f7e590fe0d8cea2d8", "7dc5255fc8dcc78280cb19b4b2370833",
    "45007f80deecfc3432ab52f2a1ea56f2", "6a4c695f3ad421d8123d610c76c9716d", "9f76e2bfd0391413bc0668be6a3bb407",
};
// The seed, the two generator constants and the rows belong together: a change to any of them can
// yield another key, and state enciphered with the present one could no longer be read.
constexpr std::uint32_t REMOTE_KEY_SEED = 0x529a0b2cu;
constexpr std::uint32_t REMOTE_KEY_MULTIPLIER = 1103515245u;
constexpr std::uint32_t REMOTE_KEY_ADDEND = 12345u;
constexpr std::size_t REMOTE_KEY_LENGTH = 32;

// Each round advances the generator, takes 15 of its upper bits and reduces them to a row from 0
// to 8; the column is the position itself. A number of 20, for example, picks row 2, since 20 % 9
// is 2. The rounds must run in order, because each state follows from the one before.
std::string builtInRemoteKey() {
    std::uint32_t state = REMOTE_KEY_SEED;
    std::string key;
    key.reserve(REMOTE_KEY_LENGTH);
    for (std::size_t position = 0; position < REMOTE_KEY_LENGTH; ++position) {
        // The type must stay an unsigned 32-bit one: the wrap is part of the recipe, and a wider
        // type would give other rows.
        state = REMOTE_KEY_MULTIPLIER * state + REMOTE_KEY_ADDEND;  // wraps at 32 bits
        const std::uint32_t number = (state >> 16) & 0x7fffu;
        key += REMOTE_KEY[number % REMOTE_KEY.size()][position];
    }
    return key;
}

// Accepts exactly 32 hexadecimal digits in either case. The cast matters because std::isxdigit is
// undefined for negative char values.
bool isKeyText(std::string_view text) {
    return text.size() == REMOTE_KEY_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The iPhone test has to come before the plain Apple one, since __APPLE__ is defined on both.
// TARGET_OS_IPHONE comes from TargetConditionals.h, included above for Apple builds only.
constexpr std::string_view compiledSystemCode() {
#if defined(__ANDROID__)
    return "AND";
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return "IOS";
#elif defined(__APPLE__)
    return "MAC";
#elif defined(_WIN32)
    return "WIN";
#else
    return "LNX";
#endif
}

// The same key as PreInitCommand::HD_SUPPORT_STATUS_CHECK; the two must change together, or the
// mark written there would not be found here.
constexpr std::string_view HD_STATUS_KEY = "hdSupportStatusCheck";

}  // namespace

std::string AppConstants::FACEBOOK_APP_ID() {
    return AppSettings::get(AppSettings::FACEBOOK_APP_ID, "");
}

void AppConstants::setupConstants(std::string_view loaderUrl, bool localFiles) {
    // Starting from empty fields keeps values of an earlier setup from showing through where the
    // chosen path sets nothing, such as analyticsEndpoint.
    clearFields();
    versiontag = "v=" + std::string(ApplicationVersion::revision);
    enviroment = chosenEnvironment();
    platform = chosenPlatform();
    protocol = loaderUrl.starts_with("https") ? "https://" : "http://";
    if (localFiles) {
        applyLocalFiles();
    } else {
        applyEnvironmentRow(environmentRow(enviroment));
    }
    // Joined last, from parts that both paths fill. The result ends in ":8081/" for a table row
    // and in ":8081/create" for local files.
    paymentUrl = paymentDomain + ":" + engine::NumberText::format(paymentServer_Port) + paymentPath;
}

// Only the mobile edition counts; the tablet edition is a platform of its own.
bool AppConstants::isMobile() { return platform == PLATFORM_MOBILE; }

// The compiled code is only the default, so a setting can make isAndroid() true on another system.
std::string AppConstants::systemCode() {
    return AppSettings::get(AppSettings::SYSTEM_CODE, compiledSystemCode());
}

bool AppConstants::isAndroid() { return systemCode() == SYSTEM_CODE_ANDROID; }

bool AppConstants::isArcadion() { return platform == PLATFORM_ARCADION; }

// Tests the chosen name itself, so an unknown environment gives false here even though it is
// served by the first table row.
bool AppConstants::isProdOrStaging() {
    return enviroment == ENVIRONMENT_PROD_NA || enviroment == ENVIRONMENT_PROD_AS || enviroment == ENVIRONMENT_PROD_EU ||
           enviroment == ENVIRONMENT_PROD_BD || enviroment == ENVIRONMENT_STAGING || enviroment == ENVIRONMENT_MARKETING;
}

// This is more than a query: it may store "fail" for good. Ask before PreInitCommand marks its own
// load, because a call while that load is running would take the fresh "inProgress" for the trace
// of a run that died.
bool AppConstants::usingHDAssets() {
    const auto stored = FlashCookies::data(std::string(HD_STATUS_KEY));
    const std::string status = stored.isString() ? stored.string() : std::string();
    bool failed = status == "fail";
    if (status == "inProgress") {
        // The previous run began loading the common assets in HD and never finished: the device
        // cannot take them, for good.
        FlashCookies::setData(std::string(HD_STATUS_KEY), "fail");
        failed = true;
    }
    // The factor must be above 1.0: 2.0 with "success" or no status gives HD, while 2.0 with
    // "fail", or exactly 1.0, gives SD. The Steam edition gets HD in every case, even after a
    // failed check.
    const bool result = (_contentScaleFactor > 1.0 && !failed) || platform == PLATFORM_STEAM;
    Debug::log("SETTING UP HD vs SD:");
    Debug::log(engine::NumberText::format(_contentScaleFactor));
    Debug::log("  HD status check: " + status);
    Debug::log("   usingHDAssets will return: " + std::string(result ? "true" : "false") + ".");
    return result;
}

// setupConstants leaves the factor alone, so it may be set before or after it; only reset() puts
// it back to 1.0.
void AppConstants::setContentScaleFactor(double factor) { _contentScaleFactor = factor; }

double AppConstants::contentScaleFactor() { return _contentScaleFactor; }

std::string AppConstants::remoteKey() {
    if (auto configured = AppSettings::find(AppSettings::REMOTE_KEY)) {
        if (isKeyText(*configured)) return *configured;
        // A malformed setting throws instead of falling back to the built-in key, so the mistake
        // shows here and not later as state that cannot be read.
        throw RemoteKeyError("The remoteKey setting is not 32 hexadecimal characters; the saved state cannot be deciphered");
    }
    return builtInRemoteKey();
}

void AppConstants::reset() {
    clearFields();
    _contentScaleFactor = 1.0;
}

// A field added to the class needs a line here too, or its old value survives the next setup.
void AppConstants::clearFields() {
    enviroment.clear();
    // The platform is never left empty, because callers branch on the edition names; web is the
    // resting value.
    platform = std::string(PLATFORM_WEB);
    versiontag.clear();
    protocol.clear();
    domain.clear();
    enviromentPath.clear();
    descriptionFilePath.clear();
    stringsFilePath.clear();
    assetPath.clear();
    assetBundlePath.clear();
    assetVersionMapPath.clear();
    assetListPath.clear();
    masterServerLoadBalancer_IP.clear();
    masterServerLoadBalancer_Port = 0;
    chatServerLoadBalancer_IP.clear();
    chatServerLoadBalancer_Port = 0;
    paymentDomain.clear();
    paymentServer_Port = 0;
    paymentPath.clear();
    paymentUrl.clear();
    analyticsEndpoint.clear();
    bUseTestServer = false;
}

}  // namespace vortalis
