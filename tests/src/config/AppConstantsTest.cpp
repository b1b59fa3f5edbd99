/*
 * Checks how the program's configuration is chosen and what follows from it: the edition and
 * environment, the addresses and file paths built for them, the remote key, and whether HD assets
 * are used. A test supplies settings through overrides, the command line, environment variables or
 * a settings file, calls setupConstants with the loader's address, and then reads the static
 * values of AppConstants. Settings and constants are shared by the whole process, so the base
 * fixture clears them before and after a test. The HD tests add an in-memory local storage that
 * can be reopened to imitate a second run.
 */
#include "config/AppConstants.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "config/AppSettings.h"
#include "config/ApplicationVersion.h"
#include "config/LocalFolders.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "support/LogCapture.h"
#include "support/RepositoryRoot.h"
#include "support/TempFolder.h"
#include "utils/FlashCookies.h"

using vortalis::AppConstants;
using vortalis::AppSettings;
using vortalis::LocalFolders;

namespace {

// Every test starts from an unset configuration, no settings and none of the variables set.
class AppConstantsTest : public testing::Test {
protected:
    // Clearing at both ends keeps a variable from the surrounding shell out of the test, and what
    // the test sets out of the ones that follow.
    AppConstantsTest() { clear(); }
    ~AppConstantsTest() override { clear(); }

    // Only the variables named here are removed. A test that sets another one has to add it to
    // this list, or it stays set for the rest of the process.
    static void clear() {
        for (const char* name : {"VORTALIS_PLATFORM", "VORTALIS_ENVIRONMENT", "VORTALIS_REMOTE_KEY",
                                 "VORTALIS_SETTINGS_FILE", "VORTALIS_DEV_WEB_HOST", "VORTALIS_SYSTEM_CODE"}) {
            ::unsetenv(name);
        }
        AppSettings::reset();
        AppConstants::reset();
    }
    // Puts a program name in front, since a command line holds that at index 0 and the real
    // arguments start after it. The vector is taken by value so that it can be extended.
    static void parse(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "vortalis");
        AppSettings::parseCommandLine(static_cast<int>(arguments.size()), arguments.data());
    }

    vortalis::test::LogCapture log;
};

// Reads the constants without calling setupConstants, so these are the values any code sees that
// runs too early.
TEST_F(AppConstantsTest, BeforeSetupOnlyThePlatformIsSet) {
    EXPECT_EQ(AppConstants::platform, "web");
    EXPECT_EQ(AppConstants::enviroment, "");
    EXPECT_EQ(AppConstants::descriptionFilePath, "");
}

// No setting is given, so this shows the build's own defaults: the standalone edition in the local
// environment, with both balancers on the loopback address.
TEST_F(AppConstantsTest, ThisBuildRunsTheDesktopEditionOnThisMachine) {
    AppConstants::setupConstants("file:///opt/vortalis/vortalis");
    EXPECT_EQ(AppConstants::platform, "standalone");
    EXPECT_EQ(AppConstants::enviroment, "local");
    EXPECT_FALSE(AppConstants::isMobile());
    EXPECT_EQ(AppConstants::protocol, "http://");
    EXPECT_EQ(AppConstants::masterServerLoadBalancer_IP, "127.0.0.1");
    EXPECT_EQ(AppConstants::chatServerLoadBalancer_IP, "127.0.0.1");
    EXPECT_EQ(AppConstants::masterServerLoadBalancer_Port, 5222);
    EXPECT_EQ(AppConstants::chatServerLoadBalancer_Port, 5223);
    // The repository's own data files, and the baked assets of the build this test is part of.
    EXPECT_EQ(AppConstants::descriptionFilePath, vortalis::test::repositoryRoot() + "content/descriptions.json?v=6830");
    EXPECT_EQ(AppConstants::stringsFilePath, vortalis::test::repositoryRoot() + "content/strings/lang_en-US.json?v=6830");
    // buildRoot() comes without a trailing slash, so it is added here, while repositoryRoot()
    // above already ends in one.
    EXPECT_EQ(AppConstants::assetPath, LocalFolders::buildRoot() + "/content/");
    EXPECT_EQ(AppConstants::assetListPath, LocalFolders::buildRoot() + "/");
    EXPECT_EQ(AppConstants::paymentUrl, "https://127.0.0.1:8081/");
    EXPECT_EQ(AppConstants::analyticsEndpoint, "http://127.0.0.1:8082");
    EXPECT_TRUE(AppConstants::bUseTestServer);
    EXPECT_FALSE(AppConstants::isProdOrStaging());
}

// The local environment's ports are settings, so that games side by side each reach a server
// of their own; a setting that is no port keeps the default and says so. Other environments
// keep their balancer ports whatever the local settings say.
TEST_F(AppConstantsTest, TheLocalEnvironmentsPortsAreSettings) {
    struct Case {
        const char* environment;
        const char* masterBalancer;
        const char* chatBalancer;
        std::int32_t expectedMaster, expectedChat;
        // Part of the expected warning, or null where the case makes no claim about the log.
        const char* logged;
    };
    // A port must be a whole number from 1 to 65535 with nothing around it, so 0, 65536, -1, a
    // trailing letter, a leading space and an empty text keep the defaults 5222 and 5223. Where
    // both settings are malformed only one of the two warnings is looked for. In the qa row both
    // are valid, but that environment does not use them.
    const Case cases[] = {
        {"local", "40123", "40124", 40123, 40124, nullptr},
        {"local", "0", "65536", 5222, 5223, "localMasterBalancerPort is not a port"},
        {"local", "5300x", "-1", 5222, 5223, "localChatBalancerPort is not a port"},
        {"local", "", " 7", 5222, 5223, "localMasterBalancerPort is not a port"},
        {"qa", "40123", "40124", 5222, 5223, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.masterBalancer + " " + c.chatBalancer);
        clear();
        // The warnings are searched in the whole captured log, so those of the previous case have
        // to go first.
        log.clear();
        // The composed strings are temporaries that live until the end of this statement. They
        // have to be built inside the call, because parse receives bare pointers to them.
        parse({(std::string("--environment=") + c.environment).c_str(),
               (std::string("--local-master-balancer-port=") + c.masterBalancer).c_str(),
               (std::string("--local-chat-balancer-port=") + c.chatBalancer).c_str()});
        AppConstants::setupConstants("file:///opt/vortalis/vortalis");
        EXPECT_EQ(AppConstants::masterServerLoadBalancer_Port, c.expectedMaster);
        EXPECT_EQ(AppConstants::chatServerLoadBalancer_Port, c.expectedChat);
        if (c.logged) {
            EXPECT_TRUE(log.anywhereContains(c.logged));
        }
    }
    // The events go to the sink of the server the game starts, which follows its setting too.
    clear();
    // Only the analytics port is set, and it replaces the 8082 seen in the default configuration.
    parse({"--local-analytics-port=40125"});
    AppConstants::setupConstants("file:///opt/vortalis/vortalis");
    EXPECT_EQ(AppConstants::analyticsEndpoint, "http://127.0.0.1:40125");
}

// Edition and environment: a test override beats the command line, which beats the environment
// variable, which beats the build's default.
TEST_F(AppConstantsTest, EditionAndEnvironmentSelection) {
    ::setenv("VORTALIS_PLATFORM", "mobile", 1);
    ::setenv("VORTALIS_ENVIRONMENT", "prod_bd", 1);
    AppConstants::setupConstants("app:/");
    EXPECT_EQ(AppConstants::platform, "mobile");
    EXPECT_EQ(AppConstants::enviroment, "prod_bd");
    EXPECT_TRUE(AppConstants::isMobile());

    // The variables are still set, so this shows the command line winning over them. An argument
    // without dashes and an option without a value are put in to show that they do not disturb the
    // others.
    parse({"--platform=steam", "--environment=qa", "unrelated", "--no-value"});
    AppConstants::setupConstants("app:/");
    EXPECT_EQ(AppConstants::platform, "steam");
    EXPECT_EQ(AppConstants::enviroment, "qa");

    // Only the edition is overridden. The environment stays qa from the command line, so
    // precedence is decided for each setting separately.
    AppSettings::setOverride(AppSettings::PLATFORM, "arcadion");
    AppConstants::setupConstants("app:/");
    EXPECT_EQ(AppConstants::platform, "arcadion");
    EXPECT_TRUE(AppConstants::isArcadion());
    EXPECT_EQ(AppConstants::enviroment, "qa");
}

// An unknown name must not reach the platform constant. The warning has to contain the rejected
// name so that a typing error can be found.
TEST_F(AppConstantsTest, UnknownEditionFallsBackToTheBuildsWithAWarning) {
    AppSettings::setOverride(AppSettings::PLATFORM, "toaster");
    AppConstants::setupConstants("app:/");
    EXPECT_EQ(AppConstants::platform, "standalone");
    EXPECT_TRUE(log.anywhereContains("toaster"));
}

// The scheme of the loader's address is taken over for the web domain, and a second setupConstants
// call works it out anew. The payment domain keeps https after the http call as well.
TEST_F(AppConstantsTest, ProtocolFollowsTheLoaderAddressPaymentIsAlwaysSecure) {
    AppSettings::setOverride(AppSettings::ENVIRONMENT, "dev");
    AppSettings::setOverride(AppSettings::DEV_WEB_HOST, "web.dev");
    AppSettings::setOverride(AppSettings::DEV_PAYMENT_HOST, "pay.dev");
    AppConstants::setupConstants("https://cdn.example/vortalis.swf");
    EXPECT_EQ(AppConstants::domain, "https://web.dev");
    AppConstants::setupConstants("http://cdn.example/vortalis.swf");
    EXPECT_EQ(AppConstants::domain, "http://web.dev");
    EXPECT_EQ(AppConstants::paymentDomain, "https://pay.dev");
    EXPECT_EQ(AppConstants::paymentUrl, "https://pay.dev:8081/");
}

// One row of expected results: what setupConstants must produce for an environment when the hosts
// have the short names from setShortHostNames.
struct EnvironmentCase {
    // Only the part before the first space is the environment's name; the rest is a note for
    // whoever reads the table.
    const char* environment;
    // Empty for prod_as, although its file paths still begin with the Asia host. This value is
    // therefore not a reliable prefix for the other paths.
    const char* enviromentPath;
    const char* descriptionFilePath;
    const char* stringsFilePath;
    const char* assetPath;
    const char* assetBundlePath;
    // One value for two constants: the master and the chat balancer share the same host in these
    // rows.
    const char* loadBalancer;
    const char* paymentDomain;
    bool useTestServer;
};

// Host settings are given short names so each row reads as the table it comes from.
const EnvironmentCase kEnvironments[] = {
    {"dev", "http://dev/vrt-dev", "http://dev/vrt-dev/data/descriptions.json.gz?v=6830",
     "http://dev/vrt-dev/data/lang_en-US.json.gz?v=6830", "./assets/", "http://dev/vrt-dev/assets_external/", "lb.dev",
     "https://pay.dev", true},
    {"qa", "http://dev/vrt-qa", "http://dev/vrt-qa/data/descriptions.json.gz?v=6830",
     "http://dev/vrt-qa/data/lang_en-US.json.gz?v=6830", "./assets/", "http://dev/vrt-qa/assets_external/", "lb.qa",
     "https://pay.test", true},
    {"staging", "http://main/vrt-staging", "http://main/vrt-staging/data/descriptions.json.gz?v=6830",
     "http://main/vrt-staging/data/lang_en-US.json.gz?v=6830", "./assets/", "http://main/vrt-staging/assets_external/",
     "lb.staging", "https://pay.prod", false},
    {"prod_na", "http://main/vrt", "http://main/vrt/cms/admin/server/public/admin/data/descriptions.json?v=6830",
     "http://main/vrt/cms/admin/server/public/admin/data/lang_en-US.json?v=6830", "http://main/vrt/assets/",
     "http://main/vrt/assets_external/", "lb.na", "https://pay.prod", false},
    {"prod_eu", "http://eu/vrt-eu", "http://eu/vrt-eu/data/descriptions.json.gz?v=6830",
     "http://eu/vrt-eu/data/lang_en-US.json.gz?v=6830", "./assets/", "http://eu/vrt-eu/assets_external/", "lb.eu",
     "https://pay.prod", false},
    {"prod_bd", "http://main/vrt-bd", "http://main/vrt-bd/data/descriptions.json.gz?v=6830",
     "http://main/vrt-bd/data/lang_en-US.json.gz?v=6830", "./assets/", "http://main/vrt-bd/assets_external/", "lb.bd",
     "https://pay.prod", false},
    {"prod_as", "", "http://asia/data/descriptions.json?v=6830", "http://asia/data/strings.json?v=6830", "./assets/",
     "http://asia/assets_external/", "lb.as", "https://pay.test", false},
    {"local", "/srv/vortalis/content", "/srv/vortalis/content/descriptions.json?v=6830",
     "/srv/vortalis/content/strings/lang_en-US.json?v=6830", "/srv/build/content/", "/srv/build/assets_external/",
     "lb.local", "https://pay.local", true},
    {"marketing (not in the table: the dev row)", "http://dev/vrt-dev",
     "http://dev/vrt-dev/data/descriptions.json.gz?v=6830", "http://dev/vrt-dev/data/lang_en-US.json.gz?v=6830",
     "./assets/", "http://dev/vrt-dev/assets_external/", "lb.dev", "https://pay.dev", true},
};

// Overrides the host and folder settings that the address tables depend on, so that the expected
// texts do not change with the real host names. Call it before setupConstants, which builds the
// addresses from the settings.
void setShortHostNames() {
    const std::pair<const AppSettings::Setting*, const char*> hosts[] = {
        {&AppSettings::DEV_WEB_HOST, "dev"},
        {&AppSettings::MAIN_WEB_HOST, "main"},
        {&AppSettings::EU_WEB_HOST, "eu"},
        {&AppSettings::ASIA_WEB_HOST, "asia"},
        {&AppSettings::DEV_PAYMENT_HOST, "pay.dev"},
        {&AppSettings::TEST_PAYMENT_HOST, "pay.test"},
        {&AppSettings::PRODUCTION_PAYMENT_HOST, "pay.prod"},
        {&AppSettings::LOCAL_PAYMENT_HOST, "pay.local"},
        {&AppSettings::DEV_LOAD_BALANCER, "lb.dev"},
        {&AppSettings::LOCAL_LOAD_BALANCER, "lb.local"},
        {&AppSettings::QA_LOAD_BALANCER, "lb.qa"},
        {&AppSettings::STAGING_LOAD_BALANCER, "lb.staging"},
        {&AppSettings::PROD_NA_LOAD_BALANCER, "lb.na"},
        {&AppSettings::PROD_EU_LOAD_BALANCER, "lb.eu"},
        {&AppSettings::PROD_BD_LOAD_BALANCER, "lb.bd"},
        {&AppSettings::PROD_AS_LOAD_BALANCER, "lb.as"},
        {&AppSettings::LOCAL_CONTENT_ROOT, "/srv/vortalis/content"},
        {&AppSettings::LOCAL_BUILD_ROOT, "/srv/build"},
    };
    for (const auto& [setting, value] : hosts) AppSettings::setOverride(*setting, value);
}

TEST_F(AppConstantsTest, EnvironmentTable) {
    setShortHostNames();
    for (const auto& c : kEnvironments) {
        SCOPED_TRACE(c.environment);
        std::string name = c.environment;
        // "marketing (not in ...)" becomes "marketing". Without a space find returns npos, and
        // substr then keeps the whole name.
        name = name.substr(0, name.find(' '));
        // Setting the same override again replaces the previous row's name, so the rows need no
        // clearing in between.
        AppSettings::setOverride(AppSettings::ENVIRONMENT, name);
        AppConstants::setupConstants("app:/");
        EXPECT_EQ(AppConstants::enviroment, name);
        EXPECT_EQ(AppConstants::versiontag, "v=6830");
        EXPECT_EQ(AppConstants::enviromentPath, c.enviromentPath);
        EXPECT_EQ(AppConstants::descriptionFilePath, c.descriptionFilePath);
        EXPECT_EQ(AppConstants::stringsFilePath, c.stringsFilePath);
        EXPECT_EQ(AppConstants::assetPath, c.assetPath);
        EXPECT_EQ(AppConstants::assetBundlePath, c.assetBundlePath);
        EXPECT_EQ(AppConstants::masterServerLoadBalancer_IP, c.loadBalancer);
        EXPECT_EQ(AppConstants::chatServerLoadBalancer_IP, c.loadBalancer);
        EXPECT_EQ(AppConstants::paymentDomain, c.paymentDomain);
        EXPECT_EQ(AppConstants::paymentUrl, std::string(c.paymentDomain) + ":8081/");
        // Only this machine has a collection service of its own: the server program's sink.
        EXPECT_EQ(AppConstants::analyticsEndpoint.empty(), name != "local");
        EXPECT_EQ(AppConstants::bUseTestServer, c.useTestServer);
    }
}

// An environment can count as production whatever addresses it uses: "marketing" does, although
// the table above gives it the dev hosts. The comparison respects letter case, so "PROD_BD" does
// not count while "prod_bd" does.
TEST_F(AppConstantsTest, ProductionEnvironments) {
    const std::pair<const char*, bool> cases[] = {
        {"prod_na", true}, {"prod_eu", true}, {"prod_bd", true}, {"prod_as", true}, {"staging", true},
        {"marketing", true}, {"dev", false}, {"qa", false}, {"local", false}, {"PROD_BD", false},
    };
    for (const auto& [environment, production] : cases) {
        SCOPED_TRACE(environment);
        AppSettings::setOverride(AppSettings::ENVIRONMENT, environment);
        AppConstants::setupConstants("app:/");
        EXPECT_EQ(AppConstants::isProdOrStaging(), production);
    }
}

// Holds only what differs between environments in the local files variant. The values that are the
// same for all rows are written out in the test.
struct LocalFilesCase {
    const char* environment;
    const char* assetPath;
    const char* loadBalancer;
    const char* paymentDomain;
};

// Here dev uses the staging balancer, and the two production rows and local have none at all.
// Payment goes to the test host for prod_bd and local, unlike in the main table.
const LocalFilesCase kLocalFiles[] = {
    {"dev", "./assets/", "lb.staging", "https://pay.dev"},
    {"qa", "./assets/", "lb.qa", "https://pay.test"},
    {"prod_na", "https://main/vrt/assets/", "", "https://pay.prod"},
    {"prod_bd", "./assets/", "", "https://pay.test"},
    {"local", "./assets/", "", "https://pay.test"},
};

TEST_F(AppConstantsTest, LocalFilesVariant) {
    setShortHostNames();
    for (const auto& c : kLocalFiles) {
        SCOPED_TRACE(c.environment);
        AppSettings::setOverride(AppSettings::ENVIRONMENT, c.environment);
        // The second argument selects the variant that reads its data files from the working
        // folder. The https address also decides the scheme of the domain and of the prod_na asset
        // path.
        AppConstants::setupConstants("https://host/app", true);
        EXPECT_EQ(AppConstants::enviromentPath, ".");
        EXPECT_EQ(AppConstants::descriptionFilePath, "descriptions.json?v=6830");
        EXPECT_EQ(AppConstants::stringsFilePath, "strings.json");
        EXPECT_EQ(AppConstants::domain, "https://dev");
        EXPECT_EQ(AppConstants::assetPath, c.assetPath);
        EXPECT_EQ(AppConstants::masterServerLoadBalancer_IP, c.loadBalancer);
        // In this variant the payment address ends in "/create", not in the bare slash of the
        // regular one.
        EXPECT_EQ(AppConstants::paymentUrl, std::string(c.paymentDomain) + ":8081/create");
        EXPECT_EQ(AppConstants::assetListPath, "");
        // False for dev, qa and local too, which do use the test server in the regular setup.
        EXPECT_FALSE(AppConstants::bUseTestServer);
    }
}

TEST_F(AppConstantsTest, SettingsFileIsBelowTheEnvironmentVariables) {
    TempFolder folder;
    const auto file = folder.path() / "settings.json";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before setupConstants reads it.
    std::ofstream(file) << R"({"environment": "dev", "devWebHost": "from-file", "remoteKey": "0123456789abcdef0123456789ABCDEF"})";
    ::setenv("VORTALIS_SETTINGS_FILE", file.c_str(), 1);
    AppConstants::setupConstants("app:/");
    // Two settings from the file work together here: "environment" selects dev, and "devWebHost"
    // gives the host of its domain.
    EXPECT_EQ(AppConstants::domain, "http://from-file");
    // The key comes back with its mixed upper and lower case unchanged.
    EXPECT_EQ(AppConstants::remoteKey(), "0123456789abcdef0123456789ABCDEF");

    ::setenv("VORTALIS_DEV_WEB_HOST", "from-variable", 1);
    AppConstants::setupConstants("app:/");
    // The file is still in use and still selects dev; only the host is replaced by the variable.
    EXPECT_EQ(AppConstants::domain, "http://from-variable");
}

// The text stops in the middle of an object. The program has to carry on with the build's
// defaults, hence "local", and say why in the log.
TEST_F(AppConstantsTest, BrokenSettingsFileIsReportedAndIgnored) {
    TempFolder folder;
    const auto file = folder.path() / "settings.json";
    std::ofstream(file) << R"({"environment": )";
    parse({("--settings=" + file.string()).c_str()});
    AppConstants::setupConstants("app:/");
    EXPECT_EQ(AppConstants::enviroment, "local");
    EXPECT_TRUE(log.anywhereContains("Settings file is not a JSON object"));
}

// With no setting in place this reads the built-in key, without setupConstants having been called.
// 32 hexadecimal digits make 16 bytes.
TEST_F(AppConstantsTest, RemoteKeyIsStableAndReadableAsSixteenBytes) {
    const std::string key = AppConstants::remoteKey();
    EXPECT_EQ(key, AppConstants::remoteKey());
    ASSERT_EQ(key.size(), 32u);
    // The cast is needed because isxdigit is undefined for negative values, which a plain char can
    // hold.
    for (char c : key) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << c;
}

TEST_F(AppConstantsTest, RemoteKeySetting) {
    // Read before the variable is set, to be compared at the end, once the variable is gone again.
    const std::string builtIn = AppConstants::remoteKey();
    ::setenv("VORTALIS_REMOTE_KEY", "ffffffffffffffffffffffffffffffff", 1);
    EXPECT_EQ(AppConstants::remoteKey(), "ffffffffffffffffffffffffffffffff");

    // Not a usable key: an error, never the built-in key, and the rejected text is not repeated.
    for (const char* malformed : {"not-a-key-but-maybe-a-secret", "fffffffffffffffffffffffffffffff", ""}) {
        // A text that is not hexadecimal, a run of digits of the wrong length, and a variable that
        // is set but empty. The empty one is an error as well and does not count as unset.
        SCOPED_TRACE(malformed);
        ::setenv("VORTALIS_REMOTE_KEY", malformed, 1);
        try {
            const std::string key = AppConstants::remoteKey();
            // Reached only if no exception was thrown. The message leaves out the key itself.
            ADD_FAILURE() << "a malformed setting gave a key";
        } catch (const AppConstants::RemoteKeyError& error) {
            EXPECT_NE(std::string(error.what()).find("remoteKey setting"), std::string::npos);
            // An empty text is found at position 0 of any string, so the check that the message
            // does not repeat the value would fail for it.
            if (*malformed) {
                EXPECT_EQ(std::string(error.what()).find(malformed), std::string::npos);
            }
        }
    }
    EXPECT_FALSE(log.anywhereContains("not-a-key-but-maybe-a-secret"));

    // A secret is never taken from the command line, where a process list shows it.
    ::unsetenv("VORTALIS_REMOTE_KEY");
    // Tries both the setting's own name and the dashed form that other options use. Neither may
    // have an effect, so the built-in key is expected again.
    parse({"--remoteKey=eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "--remote-key=eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"});
    EXPECT_EQ(AppConstants::remoteKey(), builtIn);
}

// The edition and the operating system are independent: mobile alone is not Android, and with the
// system code "AND" even the web edition is.
TEST_F(AppConstantsTest, AndroidIsTheOperatingSystemNotTheEdition) {
    AppSettings::setOverride(AppSettings::PLATFORM, "mobile");
    AppConstants::setupConstants("app:/");
    EXPECT_FALSE(AppConstants::isAndroid());
    AppSettings::setOverride(AppSettings::SYSTEM_CODE, "AND");
    // True without another setupConstants call, so the system code is looked up when asked for and
    // not stored during setup.
    EXPECT_TRUE(AppConstants::isAndroid());
    AppSettings::setOverride(AppSettings::PLATFORM, "web");
    AppConstants::setupConstants("app:/");
    EXPECT_TRUE(AppConstants::isAndroid());
}

TEST_F(AppConstantsTest, FixedAnswersOfThisBuild) {
    EXPECT_TRUE(AppConstants::isAir());
    EXPECT_FALSE(AppConstants::storeAvailable());
    EXPECT_FALSE(AppConstants::putPlacehoder());
    // This number is also the "v=6830" in the expected paths of this file, so a new revision means
    // changing those texts too.
    EXPECT_EQ(vortalis::ApplicationVersion::revision, "6830");
    EXPECT_EQ(vortalis::ApplicationVersion::buildID, "930");
    EXPECT_EQ(vortalis::ApplicationVersion::minServerVersion, 0);
}

// The name is the prefix VORTALIS_ plus the setting in capitals, with "_" before each capital of
// the original: prodNaLoadBalancer gives PROD_NA_LOAD_BALANCER. The list in clear() has to use
// these results.
TEST_F(AppConstantsTest, EnvironmentVariableNames) {
    EXPECT_EQ(AppSettings::environmentVariableName("platform"), "VORTALIS_PLATFORM");
    EXPECT_EQ(AppSettings::environmentVariableName("remoteKey"), "VORTALIS_REMOTE_KEY");
    EXPECT_EQ(AppSettings::environmentVariableName("prodNaLoadBalancer"), "VORTALIS_PROD_NA_LOAD_BALANCER");
}

namespace hd {

using engine::MemoryLocalStorage;
using vortalis::FlashCookies;

// The HD decision reads and settles the check state that local storage keeps between runs.
class UsingHDAssetsTest : public AppConstantsTest {
protected:
    // The disk is created by its member initializer before this body runs, so restart can already
    // use it.
    UsingHDAssetsTest() { restart(); }
    // Takes the storage away first; the base class then clears the settings and constants.
    ~UsingHDAssetsTest() override {
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
    }
    // A new run over the same disk.
    void restart() {
        // FlashCookies lets go of the old storage before the provider is replaced, and is
        // initialised only once the new one is in place.
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<MemoryLocalStorage>(disk));
        FlashCookies::init("Vrt_Account");
    }
    // Kept apart from the storage object, so that what one run wrote is still there when restart
    // creates a new storage over it.
    std::shared_ptr<MemoryLocalStorage::Disk> disk = std::make_shared<MemoryLocalStorage::Disk>();
};

// One starting situation for the HD decision, with the expected answer and the check state that
// must remain stored after asking.
struct HdCase {
    const char* name;
    engine::Value stored;  // undefined: nothing stored
    double scale;
    const char* platform;
    bool expected;
    const char* storedAfter;
};

TEST_F(UsingHDAssetsTest, Decision) {
    // An "inProgress" left in storage means an earlier check did not finish, so asking turns it
    // into "fail". Steam answers true regardless, yet the stored state is settled in the same way.
    // Without a stored result the scale decides: 2 gives HD and 1 does not.
    const HdCase cases[] = {
        {"interrupted check fails for good", "inProgress", 2, "mobile", false, "fail"},
        {"the desktop store always takes HD", "inProgress", 2, "steam", true, "fail"},
        {"failed before", "fail", 2, "mobile", false, "fail"},
        {"succeeded before", "success", 2, "mobile", true, "success"},
        {"never checked", engine::Value(), 2, "mobile", true, ""},
        {"one device pixel per unit", engine::Value(), 1, "mobile", false, ""},
        {"a stored number reads as no text", 5, 2, "mobile", true, ""},
        {"steam regardless of the scale", "fail", 1, "steam", true, "fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlashCookies::clear();
        // An undefined value is not written at all, so that the case really starts with no entry.
        if (!c.stored.isUndefined()) FlashCookies::setData("hdSupportStatusCheck", c.stored);
        AppSettings::setOverride(AppSettings::PLATFORM, c.platform);
        AppConstants::setupConstants("app:/");
        AppConstants::setContentScaleFactor(c.scale);
        EXPECT_EQ(AppConstants::usingHDAssets(), c.expected);
        const auto after = FlashCookies::data("hdSupportStatusCheck");
        // Anything that is not a text is compared as empty. For the stored number 5 this means
        // only that no text was written, not that the entry was removed.
        EXPECT_EQ(after.isString() ? after.string() : "", c.storedAfter);
    }
}

TEST_F(UsingHDAssetsTest, FailureOutlivesTheRunAndIsLogged) {
    FlashCookies::setData("hdSupportStatusCheck", "inProgress");
    AppSettings::setOverride(AppSettings::PLATFORM, "mobile");
    AppConstants::setupConstants("app:/");
    AppConstants::setContentScaleFactor(2);
    // The expectation below lists the complete log, so the messages from the setup have to be
    // dropped first.
    log.clear();
    EXPECT_FALSE(AppConstants::usingHDAssets());
    EXPECT_THAT(log.output(), testing::ElementsAre("SETTING UP HD vs SD:", "2", "  HD status check: inProgress",
                                                   "   usingHDAssets will return: false."));
    restart();
    // Only the storage is renewed by restart; the edition and the scale are still set. The answer
    // now comes from the stored "fail", since the first call no longer left "inProgress" behind.
    EXPECT_FALSE(AppConstants::usingHDAssets());
    EXPECT_EQ(FlashCookies::data("hdSupportStatusCheck").toText(), "fail");
}

}  // namespace hd

}  // namespace
