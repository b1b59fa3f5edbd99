/*
 * Tests the art baker from single pixels up to whole bakes. JSON built in memory goes through
 * artOf into an ArtSet, drawPicture turns one description into RGBA pixels, pack lays finished
 * pictures out on pages, and atlasXml writes the regions down. The bake tests work on real files
 * in temporary folders instead, while the list tests call buildAssetList with small JSON values.
 * Failure is read from a bool or report.ok together with an error text, which is searched for the
 * words that lead to the mistake. The tests share no mutable state, so their order does not
 * matter.
 */
#include "tools/art_baker/ArtBaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace engine::artbaker {
namespace {

using nlohmann::json;

// One contour with corners running right, down, left and back up in y-down coordinates. The
// winding matters where a second contour is added, because a hole has to run the other way round.
Outline square(double x0, double y0, double x1, double y1) { return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}; }

TEST(ArtRaster, EdgePixelsGetTheirExactCoveredFraction) {
    CoverageMask mask(8, 4);
    // The box spans x from 0.5 to 6.25 over the full height. Pixel 0 is covered from 0.5 to 1,
    // which is 0.5, pixel 6 from 6 to 6.25, which is 0.25, and pixel 7 is not reached.
    mask.fill(square(0.5, 0, 6.25, 4));
    EXPECT_FLOAT_EQ(mask.at(0, 1), 0.5f);
    EXPECT_FLOAT_EQ(mask.at(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(mask.at(6, 3), 0.25f);
    EXPECT_FLOAT_EQ(mask.at(7, 0), 0.0f);

    // A diagonal through a pixel's corners covers half of it; a shape wound the other way is
    // the same shape.
    CoverageMask triangle(4, 4);
    // The corners run down first and then right, opposite to square(). The filled half lies below
    // the line y = x, so (1, 1) is cut corner to corner, (0, 3) is inside and (3, 0) is outside.
    triangle.fill({{{0, 0}, {0, 4}, {4, 4}}});
    EXPECT_NEAR(triangle.at(1, 1), 0.5, 1e-6);
    EXPECT_NEAR(triangle.at(0, 3), 1.0, 1e-6);
    EXPECT_NEAR(triangle.at(3, 0), 0.0, 1e-6);
}

TEST(ArtRaster, CircleCoversItsAreaAndHolesCancel) {
    OutlineBuilder builder({});
    // The circle spans 5 to 35 on a 40-pixel canvas, so nothing is cut off and the coverages must
    // add up to its area, about 706.86 pixels. The tolerance of 0.5 is for the whole sum, not for
    // one pixel.
    builder.ellipse({20, 20}, 15, 15);
    CoverageMask mask(40, 40);
    mask.fill(builder.take());
    double sum = 0;
    for (float v : mask.values()) sum += v;
    EXPECT_NEAR(sum, std::numbers::pi * 15 * 15, 0.5);

    // A ring: the inner contour wound backwards cuts the hole.
    Outline ring = square(0, 0, 10, 10);
    // These corners run down, right and up, against the direction of square(0, 0, 10, 10), so the
    // two windings cancel inside 3 to 7. Wound the same way, the contours would not cancel and (5,
    // 5) would no longer be the hole this test expects.
    ring.push_back({{3, 3}, {3, 7}, {7, 7}, {7, 3}});
    CoverageMask holed(10, 10);
    holed.fill(ring);
    EXPECT_FLOAT_EQ(holed.at(5, 5), 0.0f);
    EXPECT_FLOAT_EQ(holed.at(1, 5), 1.0f);
}

TEST(ArtRaster, ShapesReachingPastTheCanvasKeepExactCoverageInside) {
    CoverageMask mask(4, 4);
    // The left, top and bottom edges all lie off the canvas, yet they still decide what is inside:
    // pixel (0, 0) must be full. The right edge at 2.5 halves column 2 and leaves column 3 empty.
    mask.fill(square(-10, -10, 2.5, 20));
    EXPECT_FLOAT_EQ(mask.at(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(mask.at(2, 3), 0.5f);
    EXPECT_FLOAT_EQ(mask.at(3, 3), 0.0f);
}

// Builds the art set a test needs without any file. The loop takes each picture by value, so
// filling in a missing "atlas" changes the copy and not the caller's JSON.
ArtSet artOf(const json& pictures, const json& defs = json::object()) {
    ArtSet art;
    art.defs = defs.get<std::map<std::string, json>>();
    for (json picture : pictures) {
        if (!picture.contains("atlas")) picture["atlas"] = "test";
        art.pictures.push_back(picture);
    }
    return art;
}

std::array<int, 4> pixel(const Picture& picture, int x, int y) {
    // Pixels are stored row by row with four bytes each: (8, 8) in a 16-pixel-wide picture starts
    // at byte (8 * 16 + 8) * 4 = 544. The cast makes the multiplication run in std::size_t rather
    // than int. The coordinates are not checked.
    const std::uint8_t* p = &picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(ArtDrawing, GradientsRunFromTheirFirstToTheirLastStopAndSdIsDrawnAtHalfScale) {
    const json description = {{"name", "ramp"}, {"size", {32, 4}},
                              {"layers", {{{"rect", {0, 0, 32, 4}},
                                           {"fill", {{"linear", {0, 0, 32, 0}}, {"stops", {{0, "#ff0000"}, {1, "#0000ff"}}}}}}}}};
    const ArtSet art = artOf(json::array({description}));
    Picture hd, sd;
    std::string error;
    ASSERT_TRUE(drawPicture(art, description, 2, hd, error)) << error;
    ASSERT_TRUE(drawPicture(art, description, 1, sd, error)) << error;
    EXPECT_EQ(hd.width, 64);
    EXPECT_EQ(sd.width, 32);
    // The samples sit at pixel centres. Pixel 0 of 64 is 0.5 / 64 along the ramp, so red is about
    // 253. Pixel 16 of 32 is 16.5 / 32 = 0.516 along, which leaves red at about 255 * 0.484 = 124,
    // hence that number rather than 128.
    const auto left = pixel(hd, 0, 2), right = pixel(hd, 63, 2), middle = pixel(sd, 16, 1);
    EXPECT_GE(left[0], 250);
    EXPECT_LE(left[2], 5);
    EXPECT_LE(right[0], 5);
    EXPECT_GE(right[2], 250);
    EXPECT_NEAR(middle[0], 124, 3);
    EXPECT_EQ(middle[3], 255);
}

TEST(ArtDrawing, DefsTakeTheirColoursAndBasesAndFiltersCompose) {
    // The def leaves its fill open as $main, and the picture that uses it supplies the colour.
    // "grey" has no layers of its own: its pixels come from its base "red", found by name in the
    // same ArtSet, and then pass through the filter.
    const json defs = {{"dot", {{{"circle", {8, 8, 6}}, {"fill", "$main"}}}}};
    const json pictures = {
        {{"name", "red"}, {"size", {16, 16}}, {"layers", {{{"use", "dot"}, {"colors", {{"main", "#ff0000"}}}}}}},
        {{"name", "grey"}, {"size", {16, 16}}, {"base", "red"}, {"filter", "drained"}}};
    const ArtSet art = artOf(pictures, defs);
    Picture red, grey;
    std::string error;
    ASSERT_TRUE(drawPicture(art, art.pictures[0], 1, red, error)) << error;
    ASSERT_TRUE(drawPicture(art, art.pictures[1], 1, grey, error)) << error;
    EXPECT_EQ(pixel(red, 8, 8), (std::array<int, 4>{255, 0, 0, 255}));
    const auto g = pixel(grey, 8, 8);
    // The filter may change colours but not alpha: the centre stays opaque, and the corner, about
    // 10.6 from the circle's centre against a radius of 6, stays transparent.
    EXPECT_EQ(g[3], 255);
    EXPECT_NEAR(g[0], g[1], 3);
    EXPECT_LT(g[0], 100);
    EXPECT_EQ(pixel(grey, 0, 0)[3], 0);
}

TEST(ArtDrawing, BadDescriptionsNameThePictureTheLayerAndTheField) {
    struct Case {
        const char* what;
        json layers;
        std::string expected;
    };
    // Each case breaks one thing in an 8 x 8 picture and gives a part of the message that must
    // appear. Layers are counted from 1, which the "bad path" case shows: its first layer is
    // sound, so the error has to name layer 2.
    const std::vector<Case> cases = {
        {"bad colour", {{{"circle", {4, 4, 3}}, {"fill", "#12"}}}, "picture 'bad', layer 1: \"fill\""},
        {"no shape", {{{"fill", "#ffffff"}}}, "picture 'bad', layer 1: \"shape\" is missing"},
        {"short circle", {{{"circle", {4, 4}}, {"fill", "#ffffff"}}}, "\"circle\" needs 3 numbers"},
        {"unknown def", {{{"use", "nothing"}}}, "\"use\" names the unknown def 'nothing'"},
        {"missing colour name", {{{"circle", {4, 4, 3}}, {"fill", "$main"}}}, "names the colour $main"},
        {"bad path", {{{"circle", {4, 4, 3}}, {"fill", "#fff"}}, {{"path", "M 0 0 X 3"}, {"fill", "#fff"}}},
         "picture 'bad', layer 2: \"path\" has the unknown command 'X'"},
        {"clip first", {{{"circle", {4, 4, 3}}, {"fill", "#fff"}, {"clip", true}}}, "\"clip\" needs an earlier layer"},
        {"gradient without stops", {{{"circle", {4, 4, 3}}, {"fill", {{"linear", {0, 0, 1, 1}}}}}}, "\"fill.stops\""},
        {"far away", {{{"circle", {1e300, 4, 3}}, {"fill", "#fff"}}}, "\"circle\" must lie within"},
        {"clip not a flag", {{{"circle", {4, 4, 3}}, {"fill", "#fff"}, {"clip", "yes"}}}, "picture 'bad'"},
        {"stroke without width", {{{"circle", {4, 4, 3}}, {"stroke", {{"fill", "#fff"}}}}}, "\"width\" is missing"},
    };
    for (const Case& c : cases) {
        const json description = {{"name", "bad"}, {"size", {8, 8}}, {"layers", c.layers}};
        Picture out;
        std::string error;
        EXPECT_FALSE(drawPicture(artOf(json::array({description})), description, 1, out, error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    const json noSize = {{"name", "sizeless"}, {"layers", json::array()}};
    Picture out;
    std::string error;
    EXPECT_FALSE(drawPicture(artOf(json::array({noSize})), noSize, 1, out, error));
    // A fault of the picture itself names no layer. This compares the whole message, where the
    // cases above look for a part of it.
    EXPECT_EQ(error, "picture 'sizeless', \"size\" is missing");
}

TEST(ArtPacking, TrimmedPicturesKeepTheirFrameAndEdgesAreExtruded) {
    // The buffer must hold width * height * 4 bytes: 10 * 10 * 4 = 400 here, and 20 * 30 * 4 =
    // 2400 for the block. The loops fill x 2 to 5 and y 3 to 4, so trimming has a 4 x 2 region to
    // find in an otherwise transparent picture.
    Picture dot{"dot", "a", true, std::nullopt, 10, 10, std::vector<std::uint8_t>(400, 0)};
    for (int y = 3; y < 5; ++y)
        for (int x = 2; x < 6; ++x) {
            std::uint8_t* p = &dot.pixels[(static_cast<std::size_t>(y) * 10 + x) * 4];
            p[0] = 200, p[3] = 255;
        }
    Picture block{"block", "a", false, std::nullopt, 20, 30, std::vector<std::uint8_t>(2400, 255)};
    const PackedAtlas atlas = pack({dot, block}, 2048, 2);
    ASSERT_EQ(atlas.pages.size(), 1u);
    // A power of two shares no bit with the number below it, as in 64 & 63 = 0.
    EXPECT_EQ(atlas.pageSizes[0].first & (atlas.pageSizes[0].first - 1), 0);
    ASSERT_EQ(atlas.placements.size(), 2u);
    // The dot is passed first but placed second, so placements do not follow the order of the
    // input.
    const Placement& d = atlas.placements[1];
    EXPECT_EQ(d.name, "dot");
    EXPECT_TRUE(d.trimmed);
    EXPECT_EQ(d.width, 4);
    EXPECT_EQ(d.height, 2);
    // The frame is the untrimmed picture seen from the region's corner. The region starts at (2,
    // 3) inside the picture, so the frame starts at (-2, -3) and keeps the full size of 10.
    EXPECT_EQ(d.frameX, -2);
    EXPECT_EQ(d.frameY, -3);
    EXPECT_EQ(d.frameWidth, 10);
    const auto& page = atlas.pages[0];
    const int w = atlas.pageSizes[0].first;
    // The pixel left of the region repeats its first column.
    EXPECT_EQ(page[(static_cast<std::size_t>(d.y) * w + d.x - 1) * 4 + 3], 255);
    // Two pixels to the left the alpha is zero again: the repeated edge is one pixel wide, and no
    // neighbour's edge reaches this spot.
    EXPECT_EQ(page[(static_cast<std::size_t>(d.y) * w + d.x - 2) * 4 + 3], 0);
    const std::string xml = atlasXml(atlas, 0, "a0-hd.png");
    EXPECT_NE(xml.find("<SubTexture name=\"dot\" x=\"" + std::to_string(d.x) + "\" y=\"" + std::to_string(d.y) +
                       "\" width=\"4\" height=\"2\" frameX=\"-2\" frameY=\"-3\" frameWidth=\"10\" frameHeight=\"10\"/>"),
              std::string::npos)
        << xml;
    // An untrimmed picture gets no frame attributes, so the element closes straight after its
    // height.
    EXPECT_NE(xml.find("<SubTexture name=\"block\" x=\"2\" y=\"2\" width=\"20\" height=\"30\"/>"), std::string::npos) << xml;
}

// Cuts a list at each '|' and keeps empty parts: "a|b" gives two entries, "a|" gives "a" and an
// empty one, and an empty list gives one empty entry. The <= in the loop lets that last empty part
// through, since substr accepts a start equal to the size.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find('|', start);
        out.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Maps each file's path inside root to its content. Relative paths let two different folders
// compare equal, the map's sorting removes the order in which the directory is read, and binary
// mode keeps the bytes unchanged. Directories themselves leave no entry.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(ArtBake, TwoBakesOfTheGameArtAreByteIdentical) {
    // The full-screen backgrounds take most of a bake's time and add no code path of their own.
    TempFolder first, second, sources;
    std::vector<std::string> artFiles;
    for (const std::string& file : split(VORTALIS_ART_FILES))
        if (file.find("backgrounds") == std::string::npos) artFiles.push_back(file);
    const std::filesystem::path listSource = sources.path() / "lists.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before bake reads it.
    std::ofstream(listSource) << R"({"scenes": [{"sceneName": "common", "atlases": ["common"]},
                                                {"sceneName": "battleScene", "atlases": ["battle"]},
                                                {"sceneName": "heroSpineScene"}]})";
    for (const TempFolder* folder : {&first, &second}) {
        BakeOptions options;
        options.artFiles = artFiles;
        options.assetListSource = listSource.string();
        options.fontList = VORTALIS_FONT_LIST;
        options.soundList = VORTALIS_SOUND_LIST;
        options.voiceList = VORTALIS_VOICE_LIST;
        // The group shot shows the heroes.
        options.heroRig = VORTALIS_HERO_RIG;
        options.heroFiles = split(VORTALIS_HERO_FILES);
        // The baked files and the lists both land inside this folder, so folderBytes compares the
        // two kinds together.
        options.outputDirectory = (folder->path() / "content").string();
        options.listDirectory = folder->path().string();
        const BakeReport report = bake(options);
        ASSERT_TRUE(report.ok) << report.error;
    }
    const auto a = folderBytes(first.path()), b = folderBytes(second.path());
    // Two empty folders would also be equal, so the comparison below needs proof that something
    // was written.
    EXPECT_GT(a.size(), 6u);
    // A mismatch prints just that the maps differ. EXPECT_EQ would print the binary content of the
    // files.
    EXPECT_TRUE(a == b);
}

TEST(ArtBake, ABadDescriptionFileStopsTheBakeWithItsName) {
    TempFolder folder;
    const std::filesystem::path broken = folder.path() / "broken.json";
    std::ofstream(broken) << R"({"atlas": "x", "pictures": [{"name": "a", "size": [4, 4], "layers": [{"circle": [2, 2, 1], "fill": "#zz0000"}]}]})";
    const std::filesystem::path twice = folder.path() / "twice.json";
    std::ofstream(twice) << R"({"atlas": "x", "pictures": [{"name": "a", "size": [4, 4]}, {"name": "a", "size": [4, 4]}]})";
    const std::filesystem::path escaping = folder.path() / "escaping.json";
    std::ofstream(escaping) << R"({"atlas": "", "pictures": [{"name": "../../outside", "size": [4, 4]}]})";
    const std::filesystem::path notJson = folder.path() / "notjson.json";
    std::ofstream(notJson) << "{\"atlas\": ";
    struct Case {
        std::filesystem::path file;
        std::string expected;
    };
    // Each file is baked alone, so one file's error cannot hide another's. The four stop for
    // different reasons: a colour that is not hexadecimal, a repeated name, JSON cut off in the
    // middle, and a name that would climb out of the output folder.
    for (const Case& c : {Case{broken, "picture 'a', layer 1: \"fill\" must be a colour"},
                          Case{twice, "picture 'a' is described twice"}, Case{notJson, "is not valid JSON"},
                          Case{escaping, "picture '../../outside' has a name that cannot name a file"}}) {
        BakeOptions options;
        options.artFiles = {c.file.string()};
        options.assetListSource = VORTALIS_ART_LIST_SOURCE;
        options.fontList = VORTALIS_FONT_LIST;
        options.soundList = VORTALIS_SOUND_LIST;
        options.voiceList = VORTALIS_VOICE_LIST;
        options.outputDirectory = (folder.path() / "out").string();
        options.listDirectory = (folder.path() / "out").string();
        const BakeReport report = bake(options);
        EXPECT_FALSE(report.ok);
        EXPECT_NE(report.error.find(c.expected), std::string::npos) << report.error;
    }
}

TEST(ArtBake, BoardLayoutsAreCopiedAndListedUnderTheSceneThatNamesTheirFolder) {
    TempFolder folder;
    const std::filesystem::path art = folder.path() / "art.json";
    std::ofstream(art) << R"({"atlas": "", "pictures": [{"name": "dot", "size": [4, 4]}]})";
    const std::filesystem::path levels = folder.path() / "levels";
    std::filesystem::create_directories(levels);
    const std::string level = "<level><cell id=\"1\"/></level>\n";
    std::ofstream(levels / "level_3x3.xml") << level;
    std::ofstream(levels / "notes.txt") << "not a level";
    struct Case {
        std::string listSource;
        std::string expectedError;  // empty: the bake succeeds
    };
    // The level folder is the same in both cases and just the list source differs. Without
    // "layoutFolders" no scene claims the level, and the bake must fail rather than leave a file
    // that no list mentions.
    for (const Case& c : {Case{R"({"scenes": [{"sceneName": "battleScene", "layoutFolders": ["levels"]}]})", ""},
                          Case{R"({"scenes": [{"sceneName": "battleScene"}]})", "'levels/level_3x3.xml' is in no scene"}}) {
        const std::filesystem::path listSource = folder.path() / "lists.json";
        std::ofstream(listSource) << c.listSource;
        const std::filesystem::path out = folder.path() / "out";
        // Clears what the previous case wrote, so that a file left from it cannot satisfy the
        // checks.
        std::filesystem::remove_all(out);
        BakeOptions options;
        options.artFiles = {art.string()};
        options.assetListSource = listSource.string();
        options.fontList = VORTALIS_FONT_LIST;
        options.soundList = VORTALIS_SOUND_LIST;
        options.voiceList = VORTALIS_VOICE_LIST;
        options.levelDirectory = levels.string();
        options.outputDirectory = (out / "content").string();
        options.listDirectory = out.string();
        const BakeReport report = bake(options);
        if (!c.expectedError.empty()) {
            EXPECT_FALSE(report.ok);
            EXPECT_NE(report.error.find(c.expectedError), std::string::npos) << report.error;
            continue;
        }
        ASSERT_TRUE(report.ok) << report.error;
        std::ifstream copied(out / "content" / "levels" / "level_3x3.xml", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), std::istreambuf_iterator<char>()), level);
        EXPECT_FALSE(std::filesystem::exists(out / "content" / "levels" / "notes.txt"));
        std::ifstream listFile(out / "asset_list_sd.json");
        const json list = json::parse(listFile);
        // The listed path is relative to the content folder and starts with the level folder's own
        // name.
        EXPECT_EQ(list["scenes"][0]["assets"], json({"levels/level_3x3.xml"}));
    }
}

TEST(ArtAssetList, UnknownNamesInTheListSourceAreRefused) {
    const json fonts = {{"fonts", {{{"id", "Body"}}}}};
    const json sounds = {{"effects", {{"Tap", json::object()}}}, {"music", json::object()}};
    // The number is the atlas's page count: 2 gives battle0 and battle1, each with a png and an
    // xml. The resolution appears in both the folder and the file name, while fonts and sounds
    // carry none.
    const std::map<std::string, int> atlases = {{"battle", 2}};
    json list;
    std::string error;
    ASSERT_TRUE(buildAssetList({{"scenes", {{{"sceneName", "battleScene"}, {"atlases", {"battle"}}, {"fonts", {"Body"}},
                                             {"sounds", {"Tap"}}, {"optionalSounds", {"Tap"}}}}}},
                               atlases, {}, fonts, sounds, "sd", list, error))
        << error;
    EXPECT_EQ(list["scenes"][0]["assets"],
              json({"art/sd/battle0-sd.png", "art/sd/battle0-sd.xml", "art/sd/battle1-sd.png", "art/sd/battle1-sd.xml",
                    "fonts/Body.png", "fonts/Body.fnt", "sounds/Tap.wav"}));
    EXPECT_EQ(list["scenes"][0]["optional"], json({"sounds/Tap.wav"}));
    // Each scene names one thing the inputs do not hold, and the call must fail with that name in
    // the message instead of listing a file that does not exist.
    for (const auto& [scene, expected] : std::vector<std::pair<json, std::string>>{
             {{{"sceneName", "common"}, {"atlases", {"nope"}}}, "no atlas 'nope'"},
             {{{"sceneName", "common"}, {"fonts", {"Nope"}}}, "the font 'Nope'"},
             {{{"sceneName", "common"}, {"sounds", {"Nope"}}}, "the sound 'Nope'"},
             {{{"sceneName", "common"}, {"pictures", {"nope"}}}, "no single picture 'nope'"}}) {
        EXPECT_FALSE(buildAssetList({{"scenes", {scene}}}, atlases, {}, fonts, sounds, "hd", list, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST(ArtAssetList, LayoutsGoToTheSceneOfTheirFolder) {
    const json sounds = {{"effects", {{"Tap", json::object()}}}, {"music", json::object()}};
    // The leading folder of a path decides its scene: "hud/hudMobile.json" goes to the scene that
    // lists "hud". Within a scene the layouts come before the sounds.
    const std::vector<std::string> layouts = {"hud/hudMobile.json", "mainMenu/play.json", "toast/defaultToast.json"};
    const json source = {{"scenes",
                          {{{"sceneName", "common"}, {"layoutFolders", {"hud", "toast"}}, {"sounds", {"Tap"}}},
                           {{"sceneName", "mainMenuScene"}, {"layoutFolders", {"mainMenu"}}}}}};
    json list;
    std::string error;
    ASSERT_TRUE(buildAssetList(source, {}, {}, json::object(), sounds, "hd", list, error, layouts)) << error;
    EXPECT_EQ(list["scenes"][0]["assets"], json({"hud/hudMobile.json", "toast/defaultToast.json", "sounds/Tap.wav"}));
    EXPECT_EQ(list["scenes"][1]["assets"], json({"mainMenu/play.json"}));

    // No scene names the folder "popups", so the whole list is refused, although the other layout
    // has a place.
    const std::vector<std::string> stray = {"hud/hudMobile.json", "popups/lost.json"};
    EXPECT_FALSE(buildAssetList(source, {}, {}, json::object(), sounds, "hd", list, error, stray));
    EXPECT_NE(error.find("'popups/lost.json' is in no scene"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine::artbaker
