// The mobile edition's downloadable assets end to end: the version map read at start-up, the
// files looked for in the application folder and the storage, the missing ones downloaded from a
// local HTTP server once the first screen asks for them, and the asset lists pointed at them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "command/InitAssetsCommand.h"
#include "engine/crypto/Md5.h"
#include "support/AssetTesting.h"
#include "utils/assets/CustomAssetManager.h"

using Route = LoopbackHttpServer::Route;
using vortalis::AppConstants;
using vortalis::AppSettings;
using vortalis::DynamicLoader;
using vortalis::GameAssetManager;
using vortalis::InitAssetsCommand;

namespace {

// Gives a file the name it has in the version map: the stem, an underscore, the MD5 of the content
// and ".json". The digest in the name is what a download is checked against, so the route that
// serves the file has to send exactly the string passed in here.
std::string hashed(const std::string& stem, const std::string& content) {
    return stem + "_" + engine::Md5::hexDigest(content) + ".json";
}

// A mobile start-up against a bundle served on the loopback address.
class DownloadableAssets {
public:
    // The static settings have to be in place before runInitAssets() runs the command, and the
    // bundle address can only be built because the server member already exists. The system code
    // set here goes with the "android" folder in bundleUrl().
    explicit DownloadableAssets(engine::HttpLimits limits = {}) : fixture(limits) {
        AppConstants::platform = std::string(AppConstants::PLATFORM_MOBILE);
        AppSettings::setOverride(AppSettings::SYSTEM_CODE, "AND");
        AppConstants::assetVersionMapPath = "version_map.xml";
        AppConstants::assetBundlePath = server.url("/assets_external/");
    }

    // Names go in unescaped, so they must not hold quotes or backslashes. An empty vector gives
    // "assets": [], a valid list with no files; from the second name on, a comma comes first.
    void writeList(const std::vector<std::string>& battleAssets) {
        std::string list = R"({"scenes": [{"sceneName": "battleScene", "assets": [)";
        for (std::size_t i = 0; i < battleAssets.size(); ++i) list += (i ? ", \"" : "\"") + battleAssets[i] + "\"";
        fixture.write("asset_list_sd.json", list + "]}]}");
    }
    // An empty vector still writes "<list></list>", a readable map without files, which start-up
    // treats differently from a missing one. Paths are not escaped for XML.
    void writeVersionMap(const std::vector<std::string>& paths) {
        std::string map = "<list>";
        for (const std::string& path : paths) map += "<file path=\"" + path + "\"/>";
        fixture.write("version_map.xml", map + "</list>");
    }
    // Runs the step; true when it handed over to the next one.
    bool runInitAssets() {
        // The callback may come inside execute() or during a later pump; the flag covers both, and
        // it is what the caller gets back if the pump gives up.
        bool handedOver = false;
        command->execute(engine::Value::object({{"callback", engine::Value::function([&](const auto&) {
                                                      handedOver = true;
                                                      return engine::Value();
                                                  })},
                                                 {"callbackParam", "checkInternetConnection"}}));
        fixture.pumpUntil([&] { return handedOver; }, &server);
        return handedOver;
    }
    // True means only that no download is pending any more, which also holds after failed ones.
    // Callers check dynamicAssetsReady() or doneCount() to learn whether the files arrived.
    bool downloadAll() {
        fixture.assets().startDownloadDynamicAssets();
        return fixture.pumpUntil([&] { return loader().pendingDownloads() == 0; }, &server);
    }
    DynamicLoader& loader() { return fixture.assets().dynamicLoader(); }
    std::vector<std::string> battleList() {
        return fixture.assets().assetManager(GameAssetManager::BATTLE_SCENE)->mainAssetList();
    }
    // Storage repeats the map's path below "assets", hashed name included.
    std::filesystem::path stored(const std::string& path) const { return fixture.storage.path() / "assets" / path; }
    // Only the path part of the address, as route() takes it; server.url() puts the host in front.
    // The folder must match assetBundlePath from the constructor, or requests would miss the
    // routes.
    std::string bundleUrl(const std::string& path) const { return "/assets_external/android/" + path; }

    // The order matters: the server is built first and destroyed last, so the fixture and the
    // command do not outlive the server they download from.
    LoopbackHttpServer server;
    vortalis::test::AssetFixture fixture;
    std::shared_ptr<InitAssetsCommand> command = std::make_shared<InitAssetsCommand>();
};

TEST(DownloadableAssetsTest, MissingFilesAreDownloadedCheckedAndUsedFromStorage) {
    DownloadableAssets start;
    // Each content is different, so the value read back at the end tells which file was loaded for
    // an id.
    const std::string swap = "{\"sound\":\"GemSwap\"}", packaged = "{\"in\":\"package\"}",
                      stored = "{\"in\":\"storage\"}", shipped = "{\"in\":\"hashed package\"}";
    const std::string swapFile = "battleScene/" + hashed("GemSwap", swap);
    const std::string packagedFile = "battleScene/" + hashed("Packaged", packaged);
    const std::string storedFile = "battleScene/" + hashed("Stored", stored);
    const std::string shippedFile = "battleScene/" + hashed("Shipped", shipped);
    // The list uses plain names, while the map below uses hashed ones; start-up has to match the
    // two. NotMapped is left out of the map and keeps its packaged path.
    start.writeList({"battleScene/GemSwap.json", "battleScene/Packaged.json", "battleScene/Stored.json",
                     "battleScene/Shipped.json", "battleScene/NotMapped.json"});
    start.writeVersionMap({swapFile, packagedFile, storedFile, shippedFile});
    start.fixture.write("assets/battleScene/Packaged.json", packaged);  // the unhashed file ships
    start.fixture.write("assets/" + storedFile, stored, true);         // downloaded in an earlier run
    start.fixture.write("assets/" + shippedFile, shipped);             // ships under its hashed name
    // Just two files get a route: GemSwap is nowhere on the device, and Packaged is there only
    // under its plain name. Stored and Shipped already exist under their hashed names.
    start.server.route(start.bundleUrl(swapFile), Route::answer(swap));
    start.server.route(start.bundleUrl(packagedFile), Route::answer(packaged));

    ASSERT_TRUE(start.runInitAssets());
    EXPECT_FALSE(start.fixture.assets().dynamicAssetsReady());
    EXPECT_TRUE(start.server.received().empty());  // nothing before the first screen asks
    // GemSwap already points at its storage path although the file arrives only with the download,
    // so the scene must not be preloaded before that. Packaged stays on the plain file that ships.
    EXPECT_THAT(start.battleList(),
                testing::ElementsAre(start.stored(swapFile).string(), "assets/battleScene/Packaged.json",
                                     start.stored(storedFile).string(), "assets/" + shippedFile,
                                     "assets/battleScene/NotMapped.json"));
    EXPECT_TRUE(start.fixture.log.anywhereContains("Stored.json is in app storage"));
    EXPECT_TRUE(start.fixture.log.anywhereContains(" CANT't update: assets/battleScene/NotMapped.json"));

    bool complete = false;
    // Added before the downloads start, since the event could otherwise fire with nobody
    // listening.
    start.loader().addEventListener(DynamicLoader::DOWNLOAD_COMPLETE, [&] { complete = true; });
    ASSERT_TRUE(start.downloadAll());
    EXPECT_TRUE(complete);
    EXPECT_TRUE(start.fixture.assets().dynamicAssetsReady());
    // One request for each routed file; Stored and Shipped cost none.
    EXPECT_EQ(start.server.received().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(start.stored(swapFile)));
    EXPECT_FALSE(std::filesystem::exists(start.fixture.storage.path() / "tmp"));
    EXPECT_TRUE(start.fixture.log.anywhereContains("All files ready."));

    // Only now do all listed paths exist. The pump below gets no server, because everything is
    // read from disk.
    start.fixture.assets().preloadMainAssetsForScene(GameAssetManager::BATTLE_SCENE);
    ASSERT_TRUE(start.fixture.pumpUntil([&] { return !start.fixture.assets().isLoading(); }));
    const auto& assets = start.fixture.assets();
    EXPECT_EQ(assets.getJson("GemSwap").get("sound").toText(), "GemSwap");  // the id drops the hash
    EXPECT_EQ(assets.getJson("Packaged").get("in").toText(), "package");
    EXPECT_EQ(assets.getJson("Stored").get("in").toText(), "storage");
    EXPECT_EQ(assets.getJson("Shipped").get("in").toText(), "hashed package");
}

// One way for a download to fail, with a fragment of the log line that must name the reason.
struct BadDownloadCase {
    const char* name;
    engine::HttpLimits limits;
    Route route;
    const char* logged;
};

// Whatever goes wrong, nothing reaches the file's final name and the assets stay not ready.
TEST(DownloadableAssetsTest, ABadDownloadIsNeverStored) {
    // Larger than the size cap below, unlike the asset list and the version map.
    const std::string content = "{\"sound\":\"GemSwap\",\"pad\":\"" + std::string(2000, 'x') + "\"}";
    const engine::HttpLimits defaults;
    // The second limit belongs to the two cases where the server falls silent, the third is the
    // size cap: 1000 bytes against a body of more than 2000.
    const BadDownloadCase cases[] = {
        {"content that does not match the MD5 of its name", defaults, Route::answer("{\"sound\":\"tampered\"}"),
         "is not the"},
        {"a server that accepts and never answers", engine::HttpLimits{0, 200, 0}, Route::stalled(), "no data from"},
        {"a server that stops half-way", engine::HttpLimits{0, 200, 0}, Route::answer(content).hangAfterBytes(5),
         "no data from"},
        {"an answer above the size cap", engine::HttpLimits{0, 0, 1000}, Route::answer(content), "larger than 1000 bytes"},
        {"an error status", defaults, Route::answer("gone", 404), "HTTP status 404"},
    };
    // Limits are taken only at construction, so each case gets its own start-up, with its own
    // server and storage.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadableAssets start(c.limits);
        // The name carries the digest of the good content in every case, so the "tampered" body
        // fails on the comparison and not on its address.
        const std::string file = "battleScene/" + hashed("GemSwap", content);
        start.writeList({"battleScene/GemSwap.json"});
        start.writeVersionMap({file});
        start.server.route(start.bundleUrl(file), c.route);
        ASSERT_TRUE(start.runInitAssets());
        // A failed download has to stop being pending too, or this wait would not end in success.
        ASSERT_TRUE(start.downloadAll());
        EXPECT_FALSE(start.fixture.assets().dynamicAssetsReady());
        EXPECT_FALSE(std::filesystem::exists(start.stored(file)));
        EXPECT_TRUE(start.fixture.log.anywhereContains("Download Fail " + start.server.url(start.bundleUrl(file))));
        EXPECT_TRUE(start.fixture.log.anywhereContains(c.logged));
        // Failures leave the pending count without entering the done count: both are 0 here.
        EXPECT_EQ(start.loader().doneCount(), 0);
    }
}

// A version map that start-up cannot use, and the log text that says why.
struct BadVersionMapCase {
    const char* name;
    const char* content;  // nullptr: no file
    const char* logged;
};

// A version map that cannot be read is an error, and start-up goes on without downloads.
TEST(DownloadableAssetsTest, AnUnreadableVersionMapIsAnErrorNotAWait) {
    // The first two share a message, as a missing file and broken XML both count as unreadable.
    // The third is well-formed and has a plausible entry, so only its root name can be the reason.
    const BadVersionMapCase cases[] = {
        {"no file", nullptr, "version_map.xml cannot be read"},
        {"not XML", "<list><file path=", "version_map.xml cannot be read"},
        {"another root", "<files><file path=\"a_0123456789abcdef0123456789abcdef.json\"/></files>",
         "version_map.xml has no root \"list\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadableAssets start;
        start.writeList({"battleScene/GemSwap.json"});
        if (c.content) start.fixture.write("version_map.xml", c.content);
        ASSERT_TRUE(start.runInitAssets());
        EXPECT_FALSE(start.fixture.assets().dynamicAssetsReady());
        EXPECT_TRUE(start.fixture.log.anywhereContains(c.logged));
        // Without a usable map the list keeps its packaged path.
        EXPECT_THAT(start.battleList(), testing::ElementsAre("assets/battleScene/GemSwap.json"));
        // Nothing is pending and still the assets are not ready, so readiness cannot be read from
        // this count alone.
        EXPECT_EQ(start.loader().pendingDownloads(), 0u);
    }
}

// Two maps that lead to no request but end differently: an empty one leaves the assets ready, one
// with a refused entry does not.
TEST(DownloadableAssetsTest, NothingToDownloadIsReadyAtOnceAndUnsafePathsAreRefused) {
    {
        DownloadableAssets start;
        start.writeList({});
        start.writeVersionMap({});
        bool complete = false;
        // With nothing to download the event comes during the init step itself, so the listener
        // must be there before it.
        start.loader().addEventListener(DynamicLoader::DOWNLOAD_COMPLETE, [&] { complete = true; });
        ASSERT_TRUE(start.runInitAssets());
        EXPECT_TRUE(complete);
        EXPECT_TRUE(start.fixture.assets().dynamicAssetsReady());
    }
    {
        DownloadableAssets start;
        start.writeList({});
        // The name has the usual form with 32 hex digits, which leaves the climb out of the folder
        // as the reason for the refusal.
        const std::string evil = "../../outside_0123456789abcdef0123456789abcdef.json";
        start.writeVersionMap({evil});
        ASSERT_TRUE(start.runInitAssets());
        // Returns at once with nothing pending, because the refused path was not queued; the
        // checks below show that no request went out.
        ASSERT_TRUE(start.downloadAll());
        EXPECT_TRUE(start.server.received().empty());
        EXPECT_FALSE(start.fixture.assets().dynamicAssetsReady());
        EXPECT_TRUE(start.fixture.log.anywhereContains("unsafe path, refused: \"" + evil + "\""));
    }
}

}  // namespace
