/*
 * Runs AssetManager against scripted HTTP replies and checks which assets end up under which ids,
 * how progress is reported, what is logged on failure and what a stop leaves behind. The base
 * fixture installs the process-wide HTTP client, audio backend and font registry state before
 * building the manager. A test scripts replies, enqueues locations, calls load() and then polls
 * the client, after which the assets, the reports and the logs can be read. The sliced fixture
 * also puts SlicedWork into driven mode, so decoding and uploading move on only as the test runs
 * it frame by frame.
 */
#include "engine/assets/AssetManager.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/AssetTesting.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/TextureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundData.h"
#include "engine/core/SlicedWork.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureUploader.h"
#include "engine/render/SdlRenderer.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "support/MonoFontFixture.h"
#include "support/ParserTesting.h"
#include "support/TempFolder.h"

using namespace engine;
using Reply = ScriptedHttpClient::Reply;

namespace {

// 32 lower-case hex digits, put between an underscore and the extension of a file name. Lookups
// below leave it out: "GemSwap_" + HASH + ".mp3" is found as "GemSwap".
const std::string HASH = "00112233445566778899aabbccddeeff";

// The UI atlas: a 256 x 64 image holding the mono font's page and a button.
const char* const UI_ATLAS =
    "<TextureAtlas imagePath=\"ui.png\">\n"
    "  <SubTexture name=\"mono\" x=\"0\" y=\"0\" width=\"128\" height=\"64\"/>\n"
    "  <SubTexture name=\"button\" x=\"128\" y=\"0\" width=\"20\" height=\"10\"/>\n"
    "</TextureAtlas>\n";

class AssetManagerTest : public ::testing::Test {
protected:
    // The client, the backend and an empty font registry are in place before the manager exists,
    // so nothing an earlier test registered can answer a lookup here.
    void SetUp() override {
        FontRegistry::reset();
        Http::setClient(http);
        Audio::setBackend(std::make_unique<asset_testing::FakeAudioBackend>());
        // The 2 is the scale, pixels per point: a picture 4 pixels wide reports a width of 2.
        manager = std::make_unique<AssetManager>(2);
        manager->setLogHook([this](std::string_view message) { logs.emplace_back(message); });
    }
    // The manager goes first, while the client and the backend it loads through are still
    // installed. It may already be null when a test has dropped it.
    void TearDown() override {
        manager.reset();
        Http::setClient(nullptr);
        Audio::setBackend(nullptr);
        FontRegistry::reset();
    }

    // Loads the queue, recording each report with whether the manager still counted as loading.
    void load() {
        // isLoading() is sampled inside the handler, which shows whether the manager had already
        // stopped loading when it reported 1. The handler dereferences the manager, so a test that
        // drops the manager from within a report passes its own handler instead.
        manager->loadQueue([this](double ratio) { reports.push_back({ratio, manager->isLoading()}); });
    }
    std::vector<double> ratios() const {
        std::vector<double> result;
        for (const auto& report : reports) result.push_back(report.ratio);
        return result;
    }

    struct Report {
        double ratio;
        bool loading;
    };
    // Shared with Http::setClient, so the test keeps its own handle for scripting replies,
    // completing requests by hand and looking at what was sent.
    std::shared_ptr<ScriptedHttpClient> http = std::make_shared<ScriptedHttpClient>();
    // Held by pointer so that a test can destroy the manager in the middle of a load.
    std::unique_ptr<AssetManager> manager;
    std::vector<std::string> logs;
    std::vector<Report> reports;
};

}  // namespace

TEST_F(AssetManagerTest, KeepsEveryKindOfFileUnderItsAssetId) {
    const std::map<std::string, std::string> files = {
        {"assets/hero.png", asset_testing::pngOfColor(4, 2, 0xFF0000FF)},
        {"assets/ui_" + HASH + ".png", asset_testing::pngOfColor(256, 64, 0xFFFFFFFF)},
        {"assets/ui.xml", UI_ATLAS},
        {"assets/mono.fnt", vortalis::test::monoFontText("mono.png")},
        {"assets/level.json", "{\"rows\": 7}"},
        {"assets/level_7x7.xml", "<map rows=\"7\"/>"},
        {"assets/hero-skeleton.atlas", "hero.png\nsize: 4,2"},
        {"assets/GemSwap_" + HASH + ".mp3", "SNDab"},
        {"https://cdn.example.com/pic.png?size=large", asset_testing::pngOfColor(2, 2, 0x00FF00FF)},
    };
    // The map hands out locations in sorted order, not as written above: mono.fnt comes before
    // ui.xml, and ui.xml before the hashed ui picture, because '.' sorts before '_'. The font and
    // the atlas are therefore queued ahead of the picture they depend on, and the load has to cope
    // with that.
    for (const auto& [location, body] : files) {
        http->script(location, Reply::ok(body));
        // The remote picture gets an explicit name, and the lookup below uses that name, not an id
        // derived from its URL.
        if (location.starts_with("https:"))
            manager->enqueueWithName(location, "profile_42");
        else
            manager->enqueue(location);
    }
    EXPECT_EQ(manager->numQueuedAssets(), files.size());
    load();
    // loadQueue takes over the queued entries at once, so the queue is empty while the load itself
    // is still running.
    EXPECT_EQ(manager->numQueuedAssets(), 0u);
    EXPECT_TRUE(manager->isLoading());
    http->poll();

    EXPECT_TRUE(logs.empty()) << logs.front();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().ratio, 1);
    EXPECT_FALSE(manager->isLoading());

    auto hero = manager->getTexture("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->width(), 2);  // 4 pixels at the manager's scale 2
    // nativeWidth counts pixels and ignores the scale, so the picture 2 pixels wide gives 2 here;
    // its width in points would be 1.
    EXPECT_EQ(manager->getTexture("profile_42")->nativeWidth(), 2);

    // The atlas takes its image's place under the image's id, hash cut.
    auto atlas = manager->getTextureAtlas("ui");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->texture()->nativeWidth(), 256);
    // getTexture also finds atlas regions by name. Shared pointers compare by address, so this
    // asks for the very same object the atlas hands out. The region is 20 pixels wide, hence 10
    // points at scale 2.
    EXPECT_EQ(manager->getTexture("button"), atlas->getTexture("button"));
    EXPECT_EQ(manager->getTexture("button")->width(), 10);

    // The font found its page in the atlas and is there for text fields.
    auto font = manager->getBitmapFont("mono");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontRegistry::font("mono"), font);
    // The font text names "mono.png" as its page, and no such file is queued; the name resolves to
    // the atlas region "mono".
    EXPECT_EQ(font->pages().at(0), atlas->getTexture("mono"));

    EXPECT_EQ(manager->getObject("level").get("rows").toNumber(), 7);
    EXPECT_TRUE(manager->getObject("nothing").isUndefined());
    // "_7x7" is not a version hash, so it stays part of the id and the XML does not mix with
    // "level", the JSON file.
    ASSERT_NE(manager->getXml("level_7x7"), nullptr);
    EXPECT_EQ(manager->getXml("level_7x7")->child("map").attribute("rows").as_int(), 7);
    // A .atlas file is not turned into a texture atlas: its bytes are kept unchanged under the
    // base name.
    ASSERT_NE(manager->getByteArray("hero-skeleton"), nullptr);
    EXPECT_EQ(
        std::string(manager->getByteArray("hero-skeleton")->begin(), manager->getByteArray("hero-skeleton")->end()),
        "hero.png\nsize: 4,2");
    ASSERT_NE(manager->getSound("GemSwap"), nullptr);
    // "SNDab" has two bytes after the marker, and the fake backend makes 100 ms of silence for
    // each.
    EXPECT_EQ(manager->getSound("GemSwap")->durationMs(), 200);
    EXPECT_EQ(manager->getSoundNames(), (std::vector<std::string>{"GemSwap"}));

    // The format asked of the client follows the extension: JSON, XML and font descriptions as
    // text, and everything else queued here, the .atlas file included, as binary.
    for (const auto& sent : http->requests()) {
        const bool text = sent.request.url.ends_with(".json") || sent.request.url.ends_with(".xml") ||
                          sent.request.url.ends_with(".fnt");
        EXPECT_EQ(sent.request.format, text ? HttpDataFormat::Text : HttpDataFormat::Binary) << sent.request.url;
    }
}

// Three files end in three ways: a.json arrives in four steps, b.json gives no usable size, and
// c.json has no script, so it stays open until the test completes it by hand. This spreads the
// reports over several polls.
TEST_F(AssetManagerTest, ProgressRisesBelowOneAndEndsWithOneOnceNoLongerLoading) {
    http->script("a.json", Reply::ok("[1, 2, 3, 4]").inSteps(4));
    http->script("b.json", Reply::ok("{}").announcing(0));  // size unknown: no share until it is done
    manager->enqueue("a.json");
    manager->enqueue("b.json");
    manager->enqueue("c.json");
    load();
    http->poll();
    const auto requests = http->requests();
    // Requests are listed in the order the files were queued, so index 2 is c.json.
    http->complete(requests.at(2).id, Reply::ok("\"c\""));
    http->poll();

    const std::vector<double> seen = ratios();
    ASSERT_GE(seen.size(), 3u);
    // Covers all reports but the last, which is checked on its own below. Writing i + 1 < size()
    // avoids the unsigned wrap that size() - 1 would give on an empty list.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_LT(seen[i], seen[i + 1]);
        EXPECT_LT(seen[i], 1);
        EXPECT_TRUE(reports[i].loading);
    }
    EXPECT_EQ(seen.back(), 1);
    EXPECT_FALSE(reports.back().loading);
    EXPECT_EQ(manager->getObject("c").string(), "c");
}

// Each loadQueue call starts a load of its own with its own handler, while isLoading() speaks for
// the manager as a whole.
TEST_F(AssetManagerTest, LoadsRunSideBySideAndEachEndsOnItsOwn) {
    std::vector<std::string> ends;
    manager->enqueue("first.json");
    manager->loadQueue([&](double ratio) {
        if (ratio == 1) ends.push_back(manager->isLoading() ? "first while another runs" : "first last");
    });
    manager->enqueue("second.json");
    manager->loadQueue([&](double ratio) {
        if (ratio == 1) ends.push_back(manager->isLoading() ? "second while another runs" : "second last");
    });
    const auto requests = http->requests();
    ASSERT_EQ(requests.size(), 2u);
    // The replies come in reverse order. The second load ends while the first is still open, so
    // its handler sees isLoading() true; the first ends last and sees false.
    http->complete(requests[1].id, Reply::ok("2"));
    http->poll();
    http->complete(requests[0].id, Reply::ok("1"));
    http->poll();
    EXPECT_EQ(ends, (std::vector<std::string>{"second while another runs", "first last"}));

    // Nothing queued: done at once.
    bool done = false;
    // The handler is called with 1 before loadQueue returns, without a poll, so code that waits
    // for the end also works when there is nothing to load.
    manager->loadQueue([&](double ratio) { done = ratio == 1; });
    EXPECT_TRUE(done);
}

TEST_F(AssetManagerTest, FailuresGoToTheLogAndTheRestLoads) {
    const std::pair<std::string, Reply> files[] = {
        {"assets/missing.png", Reply::withStatus(404)},
        {"assets/offline.json", Reply::networkFailure("could not resolve host")},
        {"assets/bad.png", Reply::ok("not a picture")},
        {"assets/broken.json", Reply::ok("{\"a\": ")},
        {"assets/broken.xml", Reply::ok("<map>\n<cell></map>")},
        {"assets/lonely.xml", Reply::ok("<TextureAtlas imagePath=\"nowhere.png\"/>")},
        {"assets/pageless.fnt", Reply::ok(vortalis::test::monoFontText("absent.png"))},
        {"assets/garbled.fnt", Reply::ok("info size=x")},
        {"assets/noise.mp3", Reply::ok("MP3?")},
        {"assets/compressed0-hd.atf", Reply::ok("ATF")},
        {"assets/good.json", Reply::ok("true")},
    };
    // Scripted and queued in array order, which the expected log below relies on.
    for (const auto& [location, reply] : files) {
        http->script(location, reply);
        manager->enqueue(location);
    }
    load();
    http->poll();

    // A failed file still counts as finished, so a load with failures reaches 1 like any other.
    ASSERT_EQ(reports.back().ratio, 1);
    EXPECT_EQ(manager->getObject("good").boolean(), true);
    // One message per failing file, in the order they are logged; good.json adds none. lonely.xml
    // is sixth in the queue but eighth here, because the atlas and font messages follow those of
    // all the other files.
    const std::string expected[] = {
        "Cannot load assets/missing.png: HTTP status 404",
        "Cannot load assets/offline.json: could not resolve host",
        "assets/bad.png: cannot decode image: …",
        "assets/broken.json: …",
        "assets/broken.xml line 2: column …",
        "Cannot load assets/noise.mp3: not a sound",
        "Cannot load assets/compressed0-hd.atf: compressed ATF textures are not supported",
        // Atlases and fonts are made last, once the whole load is in.
        "Cannot create atlas assets/lonely.xml: texture 'nowhere' is missing",
        "Cannot create bitmap font assets/pageless.fnt: texture 'absent' is missing",
        "assets/garbled.fnt line 1: info size is not a number: \"x\"",
    };
    // An assertion that ends the test, because the loop below indexes both lists up to the size of
    // the log.
    ASSERT_EQ(logs.size(), std::size(expected));
    for (std::size_t i = 0; i < logs.size(); ++i) vortalis::test::expectMessage(logs[i], expected[i]);
    EXPECT_EQ(manager->getTexture("missing"), nullptr);
    EXPECT_EQ(manager->getXml("broken"), nullptr);
}

// The purge meets both kinds of entry: a.json is already requested, while waiting.json is queued
// but not yet started.
TEST_F(AssetManagerTest, PurgeQueueStopsRunningLoadsForGood) {
    manager->enqueue("a.json");
    load();
    manager->enqueue("waiting.json");
    manager->purgeQueue();
    EXPECT_FALSE(manager->isLoading());
    EXPECT_EQ(manager->numQueuedAssets(), 0u);
    // Only a.json was ever sent; the purge dropped waiting.json before any load picked it up.
    ASSERT_EQ(http->requests().size(), 1u);
    EXPECT_FALSE(http->isOpen(http->requests()[0].id));  // withdrawn from the client

    // A reply that turns up after the purge must have no effect: no report reaches the handler and
    // no object is stored.
    http->complete(http->requests()[0].id, Reply::ok("1"));
    http->poll();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(manager->getObject("a").isUndefined());
}

TEST_F(AssetManagerTest, PurgeDropsEveryAssetAndOnlyItsOwnFonts) {
    http->script("mono.png", Reply::ok(asset_testing::pngOfColor(256, 128, 0xFFFFFFFF)));
    http->script("mono.fnt", Reply::ok(vortalis::test::monoFontText()));
    http->script("data.bin", Reply::ok("\x01\x02"));
    manager->enqueue("mono.png");
    manager->enqueue("mono.fnt");
    manager->enqueue("data.bin");
    // Added by hand and not by a load; purge() drops it along with the loaded assets.
    manager->addObject("settings", Value::object({{"on", true}}));
    load();
    http->poll();
    ASSERT_NE(FontRegistry::font("mono"), nullptr);

    // A font someone else registered under another name stays.
    auto foreign = manager->getBitmapFont("mono");
    // The same font object is now registered twice. purge() removes the name the manager
    // registered, "mono", and leaves "borrowed" pointing at the font, which the registry still
    // holds.
    FontRegistry::registerFont("borrowed", foreign);
    manager->purge();
    EXPECT_EQ(manager->getTexture("mono"), nullptr);
    EXPECT_EQ(manager->getBitmapFont("mono"), nullptr);
    EXPECT_EQ(manager->getByteArray("data"), nullptr);
    EXPECT_TRUE(manager->getObject("settings").isUndefined());
    EXPECT_EQ(FontRegistry::font("mono"), nullptr);
    EXPECT_EQ(FontRegistry::font("borrowed"), foreign);
}

TEST_F(AssetManagerTest, TexturesByPrefixMixPlainTexturesAndAtlasRegionsInNameOrder) {
    auto atlas = std::make_shared<TextureAtlas>(Texture::fromColor(64, 64, 0xFFFFFFFF));
    // The regions go in out of order, and the last frame is a plain texture, so the sorted result
    // below cannot come from insertion order or from listing one source after the other.
    atlas->addRegion("loader_0002", {0, 0, 8, 8});
    atlas->addRegion("loader_0001", {8, 0, 8, 8});
    atlas->addRegion("other", {16, 0, 8, 8});
    manager->addTextureAtlas("spinner", atlas);
    auto plain = Texture::fromColor(4, 4, 0xFFFFFFFF);
    manager->addTexture("loader_0003", plain);

    EXPECT_EQ(manager->getTextureNames("loader_"),
              (std::vector<std::string>{"loader_0001", "loader_0002", "loader_0003"}));
    const auto frames = manager->getTextures("loader_");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], atlas->getTexture("loader_0001"));
    EXPECT_EQ(frames[2], plain);
    // A prefix that matches nothing gives an empty list and logs nothing.
    EXPECT_TRUE(manager->getTextures("nothing").empty());
    EXPECT_TRUE(logs.empty());

    // Adding under a taken id replaces.
    auto replacement = Texture::fromColor(2, 2, 0xFFFFFFFF);
    manager->addTexture("loader_0003", replacement);
    EXPECT_EQ(manager->getTexture("loader_0003"), replacement);
}

// The first report destroys the manager while its own code is still on the call stack, inside the
// client's poll. After the handler returns, neither the manager nor its remaining requests may be
// used.
TEST_F(AssetManagerTest, AHandlerMayDropTheManager) {
    http->script("a.json", Reply::ok("1").inSteps(3));
    http->script("b.json", Reply::ok("2"));
    manager->enqueue("a.json");
    manager->enqueue("b.json");
    int calls = 0;
    // The handler captures only the test's own variables, which outlive the manager it destroys.
    manager->loadQueue([&](double) {
        ++calls;
        manager.reset();
    });
    http->poll();
    // Further reports would follow from the remaining steps of a.json and from b.json; one call
    // shows that none came after the manager was gone.
    EXPECT_EQ(calls, 1);
    // Destroying the manager also withdraws its open requests from the client.
    EXPECT_EQ(http->activeCount(), 0u);
}

// Works without the fixture: a curl client rooted at a temporary folder reads real files, so
// paths, queries and decoding are tested together.
TEST(AssetManagerLocalFiles, ReadsFilesFromTheLocalFolder) {
    TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed and flushed at the end of the statement, so the whole
        // file is on disk before anything loads it.
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
    };
    write("splash.png", asset_testing::pngOfColor(3, 3, 0x336699FF));
    write("strings.json", "{\"HELLO\": \"Hello\"}");
    Http::setClient(std::make_shared<CurlHttpClient>(folder.path()));
    {
        // The inner block ends the manager's life before the client is taken away below.
        AssetManager manager;
        // The query takes no part in finding the file or in its id: splash.png is read and kept as
        // "splash".
        manager.enqueue("splash.png?v=6830");
        manager.enqueue("strings.json");
        bool done = false;
        manager.loadQueue([&](double ratio) { done = ratio == 1; });
        // The number of polls is capped, so a load that never ends fails the assertion below and
        // does not hang the run.
        for (int polls = 0; polls < 1000 && !done; ++polls) Http::client().poll();
        ASSERT_TRUE(done);
        ASSERT_NE(manager.getTexture("splash"), nullptr);
        EXPECT_EQ(manager.getTexture("splash")->nativeWidth(), 3);
        EXPECT_EQ(manager.getObject("strings").get("HELLO").string(), "Hello");
    }
    Http::setClient(nullptr);
}

namespace {

// A picture of noise: deflate cannot shrink it, so its decode takes many slices.
std::string noisePicture(int width, int height) {
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    std::uint32_t state = 12345;
    // A linear congruential generator: the unsigned product wraps at 32 bits by definition, and
    // the fixed start value gives the same picture on every run.
    for (auto& pixel : pixels) pixel = state = state * 1664525u + 1013904223u;
    return asset_testing::imageBytes(width, height, pixels);
}

// Decoding happens in SlicedWork here and not within the poll, so a load stays open after every
// file has arrived, until the test has run enough slices.
class SlicedAssetManagerTest : public AssetManagerTest {
protected:
    void SetUp() override {
        AssetManagerTest::SetUp();
        SlicedWork::instance().setDriven(true);
    }
    // The base teardown destroys the manager first, so that it can withdraw its work before the
    // shared SlicedWork instance is replaced. The uploader is cleared last, so that no renderer
    // carries over into the next test.
    void TearDown() override {
        AssetManagerTest::TearDown();
        SlicedWork::resetInstance();
        ITextureUploader::setCurrent({});
    }
    // Frames starved of time: each run makes one call.
    int runUntilLoaded() {
        // Returns the number of runs used. The loop also ends when the manager has been dropped,
        // and after 10,000 runs, so a stuck load shows up in the caller's checks and does not
        // hang.
        int runs = 0;
        for (; manager && manager->isLoading() && runs < 10'000; ++runs) SlicedWork::instance().run({});
        return runs;
    }
};

}  // namespace

TEST_F(SlicedAssetManagerTest, PicturesAndSoundsDecodeOverFramesIntoTheSameAssets) {
    const std::string big = noisePicture(400, 300);
    http->script("big.png", Reply::ok(big));
    http->script("big.xml", Reply::ok("<TextureAtlas imagePath=\"big.png\">"
                                      "<SubTexture name=\"corner\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                                      "</TextureAtlas>"));
    http->script("bad.png", Reply::ok("not a picture"));
    http->script("tone.wav", Reply::ok("SND12"));
    http->script("noise.mp3", Reply::ok("MP3?"));
    http->script("a.json", Reply::ok("1"));
    for (const char* location : {"big.png", "big.xml", "bad.png", "tone.wav", "noise.mp3", "a.json"})
        manager->enqueue(location);
    load();
    http->poll();
    // Every file is in; the pictures and sounds wait for the frames.
    EXPECT_TRUE(manager->isLoading());
    // The atlas file is in, but atlases are made once the whole load is done, and big.png is not
    // yet decoded. The JSON object needs no slicing and can already be read.
    EXPECT_EQ(manager->getTexture("corner"), nullptr);
    EXPECT_EQ(manager->getObject("a").number(), 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_LT(reports.back().ratio, 1);

    // More than four runs shows that the decoding really was spread over frames and not done in
    // one call.
    EXPECT_GT(runUntilLoaded(), 4);
    ASSERT_FALSE(manager->isLoading());
    ASSERT_EQ(reports.back().ratio, 1);
    EXPECT_FALSE(reports.back().loading);
    for (std::size_t i = 1; i < reports.size(); ++i) EXPECT_GT(reports[i].ratio, reports[i - 1].ratio);

    const auto atlas = manager->getTextureAtlas("big");
    ASSERT_NE(atlas, nullptr);
    // The reference: the same bytes decoded in one go at the same scale. The sliced load has to
    // match its pixels exactly.
    const auto oneShot = TextureFactory::fromImageBytes({reinterpret_cast<const std::uint8_t*>(big.data()), big.size()}, 2);
    ASSERT_TRUE(oneShot.ok());
    // root() is the whole picture a region is cut from, so the width is 400 although the region is
    // only 10 pixels wide.
    EXPECT_EQ(atlas->getTexture("corner")->root().nativeWidth(), 400);
    EXPECT_TRUE(*atlas->getTexture("corner")->root().pixels() == *oneShot.texture->pixels());
    EXPECT_EQ(atlas->getTexture("corner")->root().scale(), 2);
    ASSERT_NE(manager->getSound("tone"), nullptr);
    EXPECT_EQ(manager->getSound("tone")->durationMs(), 200);
    ASSERT_EQ(logs.size(), 2u);
    vortalis::test::expectMessage(logs[0], "bad.png: cannot decode image: …");
    EXPECT_EQ(logs[1], "Cannot load noise.mp3: not a sound");
}

// Tries both ways of stopping at both moments, four rounds in all. Each round calls SetUp() and
// TearDown() itself to get a fresh manager and SlicedWork; the client object is the same
// throughout, so the reply is scripted anew each time.
TEST_F(SlicedAssetManagerTest, AStoppedLoadLeavesNoWorkBehind) {
    const std::string big = noisePicture(300, 300);
    // A renderer takes the pictures ahead of their first draw: a stop during the upload must
    // leave no half-filled copy there either.
    const auto renderer = SdlRenderer::createOffscreen(8, 8);
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"the queue purged", [&] { manager->purgeQueue(); }},
        {"the manager dropped", [&] { manager.reset(); }},
    };
    // Tells when the round may stop the load. Decoding counts as reached at once; uploading is
    // reached when the renderer holds its first texture.
    const std::pair<const char*, std::function<bool()>> moments[] = {
        {"while decoding", [] { return true; }},
        {"while uploading", [&] { return renderer->textureCount() == 1; }},
    };
    for (const auto& [name, stop] : stops) {
        for (const auto& [moment, reached] : moments) {
            SCOPED_TRACE(std::string(name) + " " + moment);
            SetUp();
            // Set after SetUp() and in every round, because TearDown() clears the current
            // uploader.
            ITextureUploader::setCurrent(renderer);
            http->script("big.png", Reply::ok(big));
            manager->enqueue("big.png");
            load();
            http->poll();
            // One run before the moment is checked, so that "while decoding" stops work that has
            // already begun.
            SlicedWork::instance().run({});
            for (int runs = 0; !reached() && manager->isLoading() && runs < 10'000; ++runs) SlicedWork::instance().run({});
            // These two make sure the stop hits a load in progress; with the load already
            // finished, the checks after it would prove nothing.
            ASSERT_TRUE(manager->isLoading());
            ASSERT_FALSE(SlicedWork::instance().empty());
            // Forgets the reports made so far, so that any found later must have come after the
            // stop.
            reports.clear();
            stop();
            EXPECT_TRUE(SlicedWork::instance().empty());
            EXPECT_EQ(renderer->textureCount(), 0) << "no half-uploaded copy left";
            // A generous time budget gives any work left behind the chance to run and show itself
            // as a report or a texture.
            SlicedWork::instance().run(std::chrono::seconds(10));
            EXPECT_TRUE(reports.empty());
            if (manager) {
                EXPECT_EQ(manager->getTexture("big"), nullptr);
            }
            TearDown();
        }
    }
}

// With a renderer to take them, the pictures a load brings are uploaded before the load ends,
// into what the late upload of a first draw makes; drawing them then uploads nothing.
TEST_F(SlicedAssetManagerTest, PicturesAreUploadedAheadIntoWhatALateUploadMakes) {
    const std::string big = noisePicture(400, 300);
    const auto oneShot = TextureFactory::fromImageBytes({reinterpret_cast<const std::uint8_t*>(big.data()), big.size()}, 2);
    ASSERT_TRUE(oneShot.ok());
    auto renderer = SdlRenderer::createOffscreen(400, 300);
    const auto draw = [&](const std::shared_ptr<Texture>& texture) {
        auto image = Image::create(texture);
        image->setScale(2);  // the texture's points are half its pixels
        renderer->beginFrame(0x204060);
        renderer->drawTree(*image);
        renderer->endFrame();
        return renderer->readPixels();
    };
    // Drawn before the renderer becomes the current uploader, so this picture comes from an upload
    // at first draw and serves as the reference.
    const PixelBuffer late = draw(oneShot.texture);

    ITextureUploader::setCurrent(renderer);
    http->script("big.png", Reply::ok(big));
    http->script("big.xml", Reply::ok("<TextureAtlas imagePath=\"big.png\">"
                                      "<SubTexture name=\"whole\" x=\"0\" y=\"0\" width=\"400\" height=\"300\"/>"
                                      "</TextureAtlas>"));
    http->script("small.png", Reply::ok(asset_testing::pngOfColor(3, 2, 0x11223344)));
    for (const char* location : {"big.png", "big.xml", "small.png"}) manager->enqueue(location);
    load();
    http->poll();
    runUntilLoaded();
    ASSERT_FALSE(manager->isLoading());
    const auto region = manager->getTexture("whole");
    const auto small = manager->getTexture("small");
    ASSERT_TRUE(region && small);
    // Three files but two uploads: the atlas XML brings no picture of its own, and its region uses
    // the texture of big.png.
    EXPECT_EQ(renderer->statistics().preloads, 2);
    EXPECT_FALSE(region->needsUpload());
    EXPECT_FALSE(small->needsUpload());
    EXPECT_TRUE(*region->root().pixels() == *oneShot.texture->pixels());

    // Clears the counters so that the zero below covers the draw alone and not the uploads made
    // during the load.
    renderer->resetStatistics();
    const PixelBuffer early = draw(region);
    EXPECT_EQ(renderer->statistics().uploads, 0);
    EXPECT_TRUE(early.rgba == late.rgba);
    // No renderer to take them: loaded as before, uploaded when first drawn.
    renderer.reset();
    // The same bytes under a new name, so the lookup below cannot find the texture uploaded
    // earlier.
    http->script("other.png", Reply::ok(big));
    manager->enqueue("other.png");
    load();
    http->poll();
    runUntilLoaded();
    ASSERT_NE(manager->getTexture("other"), nullptr);
    EXPECT_TRUE(manager->getTexture("other")->needsUpload());
}
