// The heroes' skeletons, atlases and settings as the battle loads them, and preview renders of
// their poses for review by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/PixelBuffer.h"
#include "engine/display/Texture.h"
#include "engine/render/PngFile.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TempFolder.h"
#include "tools/art_baker/ArtBaker.h"
#include "tools/art_baker/HeroBaker.h"

namespace engine::artbaker {
namespace {

using nlohmann::json;

// A path that can't be opened gives an empty string rather than an error. The JSON readers below
// then get a discarded value from nlohmann's parse, because exceptions are turned off there, and
// they test the type before using it.
std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Empty parts are dropped, so "a||b|" gives "a" and "b", and an empty input gives an empty vector.
// Callers that take front() or an index therefore need at least that many non-empty names in the
// list.
std::vector<std::string> split(const std::string& joined) {
    std::vector<std::string> parts;
    std::stringstream in(joined);
    for (std::string part; std::getline(in, part, '|');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Every avatar id the game data gives a hero, a computer opponent or a skin.
std::set<std::string> avatarsOfTheGameData() {
    // With the third argument false, a parse failure yields a discarded value instead of throwing.
    // That value is not an array, so a missing, broken or differently shaped file ends in an empty
    // set.
    const json descriptions = json::parse(readText(VORTALIS_DESCRIPTIONS), nullptr, false);
    std::set<std::string> avatars;
    if (!descriptions.is_array()) return avatars;
    for (const json& entry : descriptions) {
        // The list is copied into a named local because items() keeps a reference to the object it
        // walks; calling it on the temporary returned by value() would leave the loop reading a
        // destroyed object. An entry without the key gives an empty object and adds nothing.
        const json behaviors = entry.value("behavior_list", json::object());
        for (const auto& [behavior, fields] : behaviors.items())
            if (fields.is_object() && fields.contains("avatar") && fields["avatar"].is_string())
                avatars.insert(fields["avatar"].get<std::string>());
    }
    return avatars;
}

// The asset id of a list path: its base name without the extension.
std::string assetId(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// The four files of an avatar as one asset list names them, by the suffix of their ids.
std::map<std::string, std::string> avatarFiles(const std::string& resolution, const std::string& avatar) {
    // The lists differ by resolution through the file name alone: "hd" reads asset_list_hd.json.
    // The paths found here are relative, and the callers join them to VORTALIS_ASSET_DIR.
    const json list = json::parse(readText(std::filesystem::path(VORTALIS_ASSET_LIST_DIR) / ("asset_list_" + resolution + ".json")),
                                  nullptr, false);
    std::map<std::string, std::string> files;
    if (!list.is_object()) return files;
    for (const json& scene : list["scenes"]) {
        if (scene["sceneName"] != "heroSpineScene") continue;
        // The whole id must equal the avatar plus the suffix, so an avatar whose id begins with
        // another avatar's id is not mixed up with it. The map is keyed by suffix: a missing file
        // leaves its key out, and for a repeated id the last path wins.
        for (const json& path : scene["optional"])
            for (const char* suffix : {"-json", "-texture", "-atlas", "-settings"})
                if (assetId(path.get<std::string>()) == avatar + suffix) files[suffix] = path.get<std::string>();
    }
    return files;
}

// The outcome of loadHero. A null data means that loading stopped early, and error then says why,
// so tests check data first and print error. The page is kept beside the skeleton because the
// preview samples its pixels directly.
struct LoadedHero {
    std::string avatar;
    json settings;
    std::shared_ptr<const SkeletonData> data;
    std::vector<std::string> warnings;
    PixelBuffer page;
    std::string error;
};

// Loads an avatar as the hero animation does: the atlas text over the one texture, the skeleton
// at a scale, the settings.
LoadedHero loadHero(const std::string& resolution, const std::string& avatar, double scale) {
    LoadedHero hero;
    hero.avatar = avatar;
    const auto files = avatarFiles(resolution, avatar);
    // The map has at most one entry per suffix, so a size of four means that all of them are there
    // and the at() calls below can't throw. With three listed, the error reads "names 3 of the
    // four files".
    if (files.size() != 4) {
        hero.error = "the " + resolution + " list names " + std::to_string(files.size()) + " of the four files";
        return hero;
    }
    const std::filesystem::path root(VORTALIS_ASSET_DIR);
    // A width of zero is taken as the sign of a failed load, with the reason already written into
    // hero.error. The check must come before the texture is made from the pixels.
    hero.page = PngFile::load((root / files.at("-texture")).string(), &hero.error);
    if (hero.page.width == 0) return hero;
    auto texture = Texture::fromPixels(hero.page.width, hero.page.height, hero.page.rgba);
    const SkeletonAtlasResult atlas = SkeletonAtlas::parse(readText(root / files.at("-atlas")), files.at("-atlas"), texture);
    if (!atlas.ok()) {
        hero.error = atlas.error;
        return hero;
    }
    // The atlas has to be parsed first, since the skeleton reader takes it as an argument. The
    // scale is passed on here, which is why tests that measure poses at scale 1 and tests that
    // load at 0.5 see different coordinates for the same bone.
    const SkeletonJsonResult skeleton =
        SkeletonJson::read(readText(root / files.at("-json")), files.at("-json"), scale, atlas.atlas);
    if (!skeleton.ok()) {
        hero.error = skeleton.error;
        return hero;
    }
    hero.data = skeleton.data;
    hero.warnings = skeleton.warnings;
    // Broken settings do not set error or clear data: they become a discarded JSON value. A
    // non-null data therefore says nothing about whether the settings could be read.
    hero.settings = json::parse(readText(root / files.at("-settings")), nullptr, false);
    return hero;
}

const char* const BATTLE_ANIMATIONS[] = {"idle", "attack", "flinch_light", "flinch_heavy", "victory", "defeat"};

TEST(HeroSkeletons, EveryAvatarOfTheGameDataLoadsWithItsAtlasAtBothScales) {
    const std::set<std::string> avatars = avatarsOfTheGameData();
    // An empty set would make the loops below run zero times and pass, so the count is checked
    // before anything else.
    ASSERT_GE(avatars.size(), 10u);
    for (const char* resolution : {"hd", "sd"})
        for (const std::string& avatar : avatars) {
            SCOPED_TRACE(std::string(resolution) + " " + avatar);
            const LoadedHero hero = loadHero(resolution, avatar, 0.5);
            ASSERT_TRUE(hero.data) << hero.error;
            // The streamed message is evaluated when the expectation fails and not otherwise, so
            // front() is never called on an empty list.
            EXPECT_TRUE(hero.warnings.empty()) << hero.warnings.front();
            // Every slot shows a picture of the atlas.
            ASSERT_FALSE(hero.data->slots.empty());
            for (const SlotData& slot : hero.data->slots) {
                // This has to be an ASSERT: the index is cast to an unsigned type on the next
                // line, where -1 would turn into a huge subscript. It also ends the whole test, so
                // later avatars are not reported after such a failure.
                ASSERT_GE(slot.attachment, 0) << slot.name;
                EXPECT_TRUE(hero.data->attachments[static_cast<std::size_t>(slot.attachment)].hasRegion) << slot.name;
            }
            for (const char* name : BATTLE_ANIMATIONS) EXPECT_NE(hero.data->findAnimation(name), nullptr) << name;
            const json& settings = hero.settings["settings"];
            for (const char* field : {"attachmentBone", "targetBone", "headBone"}) {
                ASSERT_TRUE(settings[field].is_string()) << field;
                EXPECT_GE(hero.data->findBone(settings[field].get<std::string>()), 0) << field;
            }
            // Bones the strike actions look up by name.
            for (const char* bone : {"backHand", "canon"}) EXPECT_GE(hero.data->findBone(bone), 0) << bone;
        }
}

TEST(HeroSkeletons, TheAttackKeysItsEventAtTheSettingsEventTime) {
    for (const std::string& avatar : avatarsOfTheGameData()) {
        SCOPED_TRACE(avatar);
        const LoadedHero hero = loadHero("hd", avatar, 0.5);
        ASSERT_TRUE(hero.data) << hero.error;
        const Animation* attack = hero.data->findAnimation("attack");
        ASSERT_NE(attack, nullptr);
        const double eventAtTime = hero.settings["settings"]["attack"]["eventAtTime"].get<double>();
        EXPECT_GT(eventAtTime, 0);
        EXPECT_LT(eventAtTime, attack->duration);
        std::vector<const SkeletonEvent*> events;
        // The range starts at -1, before the first possible key, so that an event at time 0 would
        // be counted too. It runs to the full duration, which makes the size check below cover the
        // whole animation and not just the part around the strike.
        attack->collectEvents(-1, attack->duration, false, events);
        ASSERT_EQ(events.size(), 1u);
        // The event time is stored twice, once as a key in the skeleton and once in the settings.
        // The tolerance allows for rounding between the two and nothing more, so changing one
        // without the other fails here.
        EXPECT_NEAR(events[0]->time, eventAtTime, 1e-9);
        // The idle and the flinches key no events: the strike actions launch on the first event.
        for (const char* name : {"idle", "flinch_light", "flinch_heavy"}) {
            std::vector<const SkeletonEvent*> none;
            hero.data->findAnimation(name)->collectEvents(-1, 10, true, none);
            EXPECT_TRUE(none.empty()) << name;
        }
    }
}

// The settings as the hero animation reads them: everything under "settings", numbers where it
// takes numbers, an object per animation with "speed" and "mix", the two aspect variants.
TEST(HeroSettings, EverySettingsFileReadsAsTheHeroAnimationExpects) {
    for (const std::string& avatar : avatarsOfTheGameData()) {
        SCOPED_TRACE(avatar);
        const auto files = avatarFiles("hd", avatar);
        ASSERT_EQ(files.count("-settings"), 1u);
        // The settings file lies under battleScene/, in the hero's folder and the skin's folder.
        const std::string& path = files.at("-settings");
        // rfind with position 0 can match at the very start and nowhere else, which makes it a
        // "starts with" test. A path that has battleScene/ further along gives npos and fails.
        EXPECT_EQ(path.rfind("battleScene/", 0), 0u) << path;
        EXPECT_EQ(std::filesystem::path(path).filename().string(), avatar + "-settings.json");
        const json file = json::parse(readText(std::filesystem::path(VORTALIS_ASSET_DIR) / path), nullptr, false);
        ASSERT_TRUE(file.is_object() && file["settings"].is_object());
        const json& settings = file["settings"];
        for (const char* field : {"globalScale", "offsetX", "offsetY", "dimAmount"})
            EXPECT_TRUE(settings[field].is_number()) << field;
        EXPECT_GT(settings["globalScale"].get<double>(), 0);
        for (const char* name : {"idle", "attack", "flinch_light", "flinch_heavy", "victory", "defeat"}) {
            ASSERT_TRUE(settings[name].is_object()) << name;
            // The default of 0.0 makes a missing "speed" or "mix" fail the comparison with a
            // readable message, where a plain get on a missing field would throw and end the test.
            EXPECT_GT(settings[name].value("speed", 0.0), 0) << name;
            EXPECT_GT(settings[name].value("mix", 0.0), 0) << name;
        }
        for (const char* aspect : {"4:3", "16:9"}) {
            ASSERT_TRUE(settings[aspect].is_object()) << aspect;
            EXPECT_GT(settings[aspect].value("scale", 0.0), 0) << aspect;
        }
    }
}

// Poses a fresh skeleton with one animation at a time and returns it.
struct Posed {
    // The skeleton is owned here, so the bones that bone() reads live as long as this object does.
    std::unique_ptr<Skeleton> skeleton;
    Point bone(const char* name) const {
        // An unknown bone gives NaN coordinates. Comparisons with NaN are false, so EXPECT_LT,
        // EXPECT_GT and EXPECT_NEAR all fail on a misspelt name instead of passing on a default of
        // zero.
        const Bone* bone = skeleton->findBone(name);
        return bone ? Point{bone->worldX(), bone->worldY()} : Point{NAN, NAN};
    }
};
// A null animation skips the apply step and leaves the setup pose, which the tests use as their
// reference. Any other name must exist in the skeleton, since the result of findAnimation is used
// without a check. World transforms are updated last because bone() reads world positions, and
// those have to reflect the pose just applied.
Posed pose(const LoadedHero& hero, const char* animation, double time, bool loop = false) {
    Posed posed{std::make_unique<Skeleton>(hero.data)};
    if (animation) hero.data->findAnimation(animation)->apply(*posed.skeleton, -1, time, loop, nullptr, 1, MixBlend::Setup);
    posed.skeleton->updateWorldTransform();
    return posed;
}

TEST(HeroAnimations, PosesDoWhatTheBattleShows) {
    for (const std::string& avatar : avatarsOfTheGameData()) {
        SCOPED_TRACE(avatar);
        const LoadedHero hero = loadHero("hd", avatar, 1);
        ASSERT_TRUE(hero.data) << hero.error;
        const Posed setup = pose(hero, nullptr, 0);
        const std::string handBone = hero.settings["settings"]["attachmentBone"].get<std::string>();
        // The idle loops without a jump and keeps the feet where they stand.
        const Animation* idle = hero.data->findAnimation("idle");
        // The end is sampled a millionth of a second before the duration. In a loop, the duration
        // itself is the start again, and comparing the two would then show no jump even where
        // there is one.
        const Posed idleStart = pose(hero, "idle", 0, true), idleEnd = pose(hero, "idle", idle->duration - 1e-6, true);
        const Posed idleMiddle = pose(hero, "idle", idle->duration / 2, true);
        for (const char* bone : {"head", "frontHand", "backHand"}) {
            EXPECT_NEAR(idleStart.bone(bone).x, idleEnd.bone(bone).x, 0.05) << bone;
            EXPECT_NEAR(idleStart.bone(bone).y, idleEnd.bone(bone).y, 0.05) << bone;
        }
        // An idle that never moves would pass the loop check above, so the head must also have
        // shifted by more than one unit halfway through.
        EXPECT_GT(std::hypot(idleMiddle.bone("head").x - setup.bone("head").x, idleMiddle.bone("head").y - setup.bone("head").y), 1)
            << "the idle breathes";
        // Height alone is checked for the feet: they may slide sideways a little, but they must
        // not sink or lift.
        for (const char* foot : {"frontFoot", "backFoot"}) EXPECT_NEAR(idleMiddle.bone(foot).y, setup.bone(foot).y, 0.01) << foot;
        // At the strike the hero reaches toward the opponent (to the right); the attack and the
        // flinches end where the idle starts.
        const double eventAtTime = hero.settings["settings"]["attack"]["eventAtTime"].get<double>();
        const Posed strike = pose(hero, "attack", eventAtTime);
        // x grows toward the opponent, so the hips have to be more than 5 units further right than
        // in the setup pose.
        EXPECT_GT(strike.bone("hips").x, setup.bone("hips").x + 5);
        for (const char* name : {"attack", "flinch_light", "flinch_heavy"}) {
            // Looping is off, so time 100 asks for the pose that is held once the animation has
            // run out.
            const Posed end = pose(hero, name, 100);
            EXPECT_NEAR(end.bone(handBone.c_str()).x, setup.bone(handBone.c_str()).x, 0.01) << name;
            EXPECT_NEAR(end.bone("head").y, setup.bone("head").y, 0.01) << name;
        }
        // A heavy hit throws the hero back further than a light one.
        const Posed light = pose(hero, "flinch_light", 0.1), heavy = pose(hero, "flinch_heavy", 0.12);
        // Further back means a smaller x. Together the two checks demand the order heavy, light,
        // setup from left to right.
        EXPECT_LT(heavy.bone("head").x, light.bone("head").x);
        EXPECT_LT(light.bone("head").x, setup.bone("head").x);
        // Victory holds the weapon raised, defeat the hero down on a knee.
        EXPECT_LT(pose(hero, "victory", 100).bone("frontHand").y, setup.bone("frontHand").y - 60);
        // y grows downward, so raised means smaller and lowered means larger. If the head stands
        // at -300 in the setup pose, defeat has to bring it below the level of -240.
        EXPECT_GT(pose(hero, "defeat", 100).bone("head").y, setup.bone("head").y + 60);
    }
}

// ----- preview renders -----

// Draws the skeleton's attachments as textured quads on a canvas, in draw order: a small
// software version of what the skeleton view sends to the graphics card.
class PreviewCanvas {
public:
    // Fills the canvas with an opaque backdrop so that later quads have something to blend over.
    // The origin is where the skeleton's own (0, 0) lands, and rows below it are ground: with a
    // height of 680 and originY 640, rows 641 to 679 get the flat colour. Above that a gradient
    // runs by row, so red is 52 at the top and 67 halfway down the full height.
    PreviewCanvas(int width, int height, double originX, double originY)
        : _width(width), _height(height), _originX(originX), _originY(originY),
          _pixels(static_cast<std::size_t>(width) * height * 4) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double t = static_cast<double>(y) / height;
                const bool ground = y > originY;
                set(x, y, ground ? 44 : 52 + 30 * t, ground ? 40 : 60 + 26 * t, ground ? 36 : 84 + 20 * t);
            }
    }

    void draw(const Skeleton& skeleton, const PixelBuffer& page, double offsetX) {
        // Slots are painted back to front, each over what is already there, so the order of this
        // loop decides which part covers which. offsetX moves the whole figure sideways, and that
        // lets several heroes share one canvas.
        for (const Slot* slot : skeleton.drawOrder()) {
            const RegionAttachment* attachment = slot->attachment();
            if (!attachment || !attachment->hasRegion) continue;
            std::array<Point, 4> corners;
            for (int i = 0; i < 4; ++i) {
                const Point p = slot->bone().localToWorld(attachment->corners[i].x, attachment->corners[i].y);
                corners[i] = {p.x + _originX + offsetX, p.y + _originY};
            }
            // Slot and skeleton colours multiply channel by channel, alpha included: a slot at
            // half alpha on a skeleton at half alpha is drawn at a quarter.
            const SkeletonColor tint{slot->color.r * skeleton.color.r, slot->color.g * skeleton.color.g,
                                     slot->color.b * skeleton.color.b, slot->color.a * skeleton.color.a};
            quad(corners, attachment->uvs, page, tint);
        }
    }

    bool save(const std::filesystem::path& path) const {
        std::filesystem::create_directories(path.parent_path());
        PixelBuffer buffer(_width, _height);
        // Both buffers hold four channels per pixel in the same row order, so they can be copied
        // index by index. Values are rounded and then clamped, because a bare cast to a byte would
        // wrap: 1.2 gives 306, which becomes 255 and not 50. The bounds are written as long to
        // match what lround returns, since clamp needs a single type.
        for (std::size_t i = 0; i < _pixels.size(); ++i)
            buffer.rgba[i] = static_cast<std::uint8_t>(std::clamp(std::lround(_pixels[i] * 255), 0L, 255L));
        return PngFile::save(buffer, path.string());
    }

private:
    void set(int x, int y, double r, double g, double b) {
        // There is no bounds check, so the caller has to pass a pixel inside the canvas. Channels
        // come in as 0 to 255 and are stored as 0 to 1.
        float* p = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
        p[0] = static_cast<float>(r / 255), p[1] = static_cast<float>(g / 255), p[2] = static_cast<float>(b / 255), p[3] = 1;
    }

    // The region's corners are a parallelogram: each pixel's place in it gives the point of the
    // picture to sample.
    void quad(const std::array<Point, 4>& c, const std::array<Point, 4>& uv, const PixelBuffer& page, const SkeletonColor& tint) {
        // Corner 0 is the origin of the parallelogram, and corners 1 and 2 end its two edges.
        // Corner 3 follows from them and is used for the bounding box alone.
        const Point u{c[1].x - c[0].x, c[1].y - c[0].y}, v{c[2].x - c[0].x, c[2].y - c[0].y};
        const double det = u.x * v.y - u.y * v.x;
        // The determinant is the signed area of the quad. A part scaled down to a line has none,
        // and the divisions below would then produce infinities or NaN.
        if (std::abs(det) < 1e-9) return;
        double minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
        for (const Point& p : c) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // The bounding box is cut to the canvas, so parts reaching past the edge are clipped and
        // every index below stays in range. The upper end gets one added because the loop excludes
        // it: a maxX of 12.3 must still visit pixel 12.
        for (int y = std::max(0, static_cast<int>(minY)); y < std::min(_height, static_cast<int>(maxY) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(minX)); x < std::min(_width, static_cast<int>(maxX) + 1); ++x) {
                const double px = x + 0.5 - c[0].x, py = y + 0.5 - c[0].y;
                // Solves a*u + b*v = p for the pixel's centre. With u = (10, 0), v = (0, 20) and p
                // = (5, 5) the determinant is 200, so a is 0.5 and b is 0.25. Both lie between 0
                // and 1 exactly when the centre is inside. A mirrored part has a negative
                // determinant, but the signs cancel in the division.
                const double a = (px * v.y - py * v.x) / det, b = (u.x * py - u.y * px) / det;
                if (a < 0 || a > 1 || b < 0 || b > 1) continue;
                // Follows the uv corners along the same two edges, so a region lying rotated in
                // the atlas is read correctly. The half is taken off because texel centres sit at
                // halves: a page position of 0.5 becomes 0, which is texel 0 with no share of its
                // neighbour.
                const double s = (uv[0].x + a * (uv[1].x - uv[0].x) + b * (uv[2].x - uv[0].x)) * page.width - 0.5;
                const double t = (uv[0].y + a * (uv[1].y - uv[0].y) + b * (uv[2].y - uv[0].y)) * page.height - 0.5;
                float colour[4];
                sample(page, s, t, colour);
                const float alpha = colour[3] * static_cast<float>(tint.a);
                if (alpha <= 0) continue;
                float* d = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 4];
                const double channels[3] = {tint.r, tint.g, tint.b};
                // The sampled colour already carries its own alpha, so it is multiplied by the
                // tint's alpha and not by the combined one. A half transparent white sample of 0.5
                // over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6. The canvas alpha is left alone and stays
                // 1.
                for (int k = 0; k < 3; ++k)
                    d[k] = colour[k] * static_cast<float>(channels[k]) * static_cast<float>(tint.a) + d[k] * (1 - alpha);
            }
    }

    // Bilinear, premultiplied.
    static void sample(const PixelBuffer& page, double s, double t, float out[4]) {
        // floor is needed because positions go down to -0.5 at the page edge. It gives -1 with a
        // fraction of 0.5, where a cast would give 0 and a negative fraction.
        const int x0 = static_cast<int>(std::floor(s)), y0 = static_cast<int>(std::floor(t));
        const float fx = static_cast<float>(s - x0), fy = static_cast<float>(t - y0);
        std::fill(out, out + 4, 0.0f);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // Neighbours off the page repeat its edge texel, so the four weights still add up
                // to 1.
                const int x = std::clamp(x0 + i, 0, page.width - 1), y = std::clamp(y0 + j, 0, page.height - 1);
                const std::uint8_t* p = &page.rgba[(static_cast<std::size_t>(y) * page.width + x) * 4];
                // Each texel is multiplied by its own alpha before it is averaged. The colour
                // stored in a fully transparent texel therefore adds nothing, and outlines get no
                // dark or tinted fringe.
                const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy), a = p[3] / 255.0f;
                for (int k = 0; k < 3; ++k) out[k] += w * p[k] / 255.0f * a;
                out[3] += w * a;
            }
    }

    int _width, _height;
    double _originX, _originY;
    std::vector<float> _pixels;
};

// One idle and one attack frame per avatar at HD, and a sheet of every hero's two poses.
TEST(HeroPreview, RendersEveryHerosIdleAndAttackPose) {
    const std::filesystem::path folder = std::filesystem::path(VORTALIS_ART_PREVIEW_DIR) / "heroes";
    const std::set<std::string> avatars = avatarsOfTheGameData();
    const int cell = 600;
    int index = 0;
    // Each hero gets a column 420 wide with its feet 180 in from the left. The third one, at index
    // 2, is shifted by 840 and stands at x = 1020. The set is sorted, so columns follow the avatar
    // ids.
    PreviewCanvas all(420 * static_cast<int>(avatars.size()), 700, 180, 650);
    PreviewCanvas allAttack(420 * static_cast<int>(avatars.size()), 700, 180, 650);
    for (const std::string& avatar : avatars) {
        SCOPED_TRACE(avatar);
        const LoadedHero hero = loadHero("hd", avatar, 1);
        ASSERT_TRUE(hero.data) << hero.error;
        const double eventAtTime = hero.settings["settings"]["attack"]["eventAtTime"].get<double>();
        for (const auto& [animation, time, file] :
             {std::tuple{"idle", 0.0, avatar + "-idle.png"}, std::tuple{"attack", eventAtTime, avatar + "-attack.png"}}) {
            // The feet stand at x = 260 of 600, left of the middle, which leaves more room on the
            // side the strike reaches toward.
            PreviewCanvas canvas(cell, 680, cell / 2 - 40, 640);
            const Posed posed = pose(hero, animation, time);
            canvas.draw(*posed.skeleton, hero.page, 0);
            EXPECT_TRUE(canvas.save(folder / file)) << file;
            (std::string(animation) == "idle" ? all : allAttack).draw(*posed.skeleton, hero.page, 420.0 * index);
        }
        ++index;
    }
    EXPECT_TRUE(all.save(folder / "all-idle.png"));
    EXPECT_TRUE(allAttack.save(folder / "all-attack.png"));
}

// ----- the bake itself -----

HeroArt readSources() {
    HeroArt art;
    std::string error;
    // gtest's ASSERT macros return without a value and so can't be used in a function that returns
    // one. A failed read is recorded here, and the caller carries on with whatever art was filled
    // in.
    EXPECT_TRUE(readHeroArt(VORTALIS_HERO_RIG, {split(VORTALIS_HERO_FILES).front()}, art, error)) << error;
    return art;
}

TEST(HeroBake, TwoBakesOfAHeroAreByteIdentical) {
    const HeroArt art = readSources();
    std::vector<BakedAvatar> first, second;
    std::string error;
    ASSERT_TRUE(bakeAvatars(art, first, error)) << error;
    ASSERT_TRUE(bakeAvatars(art, second, error)) << error;
    // The loop indexes both vectors by the size of the first, so differing lengths have to stop
    // the test here.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].skeletonJson, second[i].skeletonJson);
        EXPECT_EQ(first[i].settingsJson, second[i].settingsJson);
        EXPECT_EQ(first[i].hd.atlasText, second[i].hd.atlasText);
        EXPECT_TRUE(first[i].hd.rgba == second[i].hd.rgba);
        EXPECT_TRUE(first[i].sd.rgba == second[i].sd.rgba);
        // SD is half of HD, region for region.
        EXPECT_LE(first[i].sd.width, first[i].hd.width);
    }
}

// Other pictures (the menus' group shot) show a hero by its figure: every part in its setup
// pose, feet on the point the picture names. Each hero's defs are its own, so a picture of one
// hero draws the same whichever other heroes share the art.
TEST(HeroBake, AFigureDrawsTheHeroWithItsOwnPartsWhateverHeroesShareTheArt) {
    HeroArt art;
    std::string error;
    const auto files = split(VORTALIS_HERO_FILES);
    ASSERT_GE(files.size(), 2u);
    ASSERT_TRUE(readHeroArt(VORTALIS_HERO_RIG, {files[0], files[1]}, art, error)) << error;
    std::vector<BakedAvatar> avatars;
    ASSERT_TRUE(bakeAvatars(art, avatars, error)) << error;
    ASSERT_EQ(avatars.size(), 2u);

    const auto figureOf = [](const std::vector<const BakedAvatar*>& shared, const std::string& avatar) {
        // Puts the figure definitions of the given avatars into one set and draws a picture that
        // uses one of them. emplace reports false for a name already present, so two heroes
        // defining the same name fail here instead of one silently drawing with the other's part.
        ArtSet set;
        for (const BakedAvatar* baked : shared)
            for (const auto& [name, layers] : baked->figureDefs) EXPECT_TRUE(set.defs.emplace(name, layers).second) << name;
        // Trimming is off so that the picture keeps its full 700 by 700 and pixel positions can be
        // compared with the point (350, 650) the figure is moved to.
        const json description = {{"name", "shot"}, {"size", {700, 700}}, {"trim", false},
                                  {"layers", {{{"use", avatar}, {"transform", {{"translate", {350, 650}}}}}}}};
        Picture picture;
        std::string drawError;
        EXPECT_TRUE(drawPicture(set, description, 1.0, picture, drawError)) << drawError;
        return picture;
    };
    for (const BakedAvatar& avatar : avatars) {
        SCOPED_TRACE(avatar.avatar);
        const Picture alone = figureOf({&avatar}, avatar.avatar);
        const Picture together = figureOf({&avatars[0], &avatars[1]}, avatar.avatar);
        EXPECT_TRUE(alone.pixels == together.pixels);
        // Painted around the feet's point: from above it down to it, on both sides of it.
        int top = 700, bottom = -1, left = 700, right = -1;
        // The bounds start inside out, so the first painted pixel sets all four. If nothing is
        // painted, bottom stays at -1 and the check against 650 fails.
        for (int y = 0; y < alone.height; ++y)
            for (int x = 0; x < alone.width; ++x)
                if (alone.pixels[(static_cast<std::size_t>(y) * alone.width + x) * 4 + 3] > 0) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        EXPECT_NEAR(bottom, 650, 12);
        EXPECT_LT(top, 650 - 250) << "a whole figure, not one part";
        EXPECT_LT(left, 350);
        EXPECT_GT(right, 350);
    }
    // Guards the comparison above: if every avatar drew the same picture, alone and together would
    // match without proving anything.
    EXPECT_FALSE(figureOf({&avatars[0]}, avatars[0].avatar).pixels == figureOf({&avatars[1]}, avatars[1].avatar).pixels);
}

// A skin is one entry: the same rig and animations, its own colours and parts.
TEST(HeroBake, ASkinRecoloursAndSwapsPartsOfTheSameSkeleton) {
    HeroArt art = readSources();
    ASSERT_EQ(art.heroes.size(), 1u);
    // The skin is added to the parsed description in memory, after reading and before baking, so
    // no source file changes. It overrides three colours and adds one part on a bone the rig
    // already has.
    art.heroes[0]["skins"].push_back({{"avatar", "anim-recoloured"},
                                      {"folder", "recoloured"},
                                      {"colors", {{"cloth", "#20a040"}, {"clothDark", "#106020"}, {"clothLight", "#60e080"}}},
                                      {"parts", {{{"name", "badge"}, {"bone", "chest"}, {"after", "torso"},
                                                  {"layers", {{{"anchor", "chest"}, {"star", {0, 0, 14, 6}}, {"fill", "#ffd000"}}}}}}}});
    std::vector<BakedAvatar> avatars;
    std::string error;
    ASSERT_TRUE(bakeAvatars(art, avatars, error)) << error;
    // One avatar comes out for each skin. The added skin was pushed last, so it is expected at the
    // back, with the hero's first skin at the front.
    ASSERT_EQ(avatars.size(), art.heroes[0]["skins"].size());
    const BakedAvatar& base = avatars.front();
    const BakedAvatar& skin = avatars.back();
    EXPECT_EQ(skin.folder, "recoloured");
    EXPECT_EQ(avatarAssetPaths(skin, "sd")[0], "battleScene/" + base.hero + "/recoloured/anim-recoloured-settings.json");
    const json a = json::parse(base.skeletonJson), b = json::parse(skin.skeletonJson);
    EXPECT_EQ(a["bones"], b["bones"]);
    EXPECT_EQ(a["animations"]["attack"]["events"], b["animations"]["attack"]["events"]);
    // The one extra slot is the badge; bones and attack events must stay equal, since the skin
    // shares the rig and the motion.
    EXPECT_EQ(b["slots"].size(), a["slots"].size() + 1);
    // The line breaks on both sides make this match a line holding the bare name, so a longer name
    // that contains "badge" does not count.
    EXPECT_NE(skin.hd.atlasText.find("\nbadge\n"), std::string::npos);
    EXPECT_FALSE(base.hd.rgba == skin.hd.rgba);
}

TEST(HeroBake, ABadHeroDescriptionGivesAnErrorNamingThePlace) {
    // Each case is a small hero description with one thing wrong, and expected is a fragment of
    // the message, so the wording around it can change without breaking the test.
    struct Case {
        const char* name;
        json hero;
        const char* expected;
    };
    // The array is spelled out because nlohmann reads a brace list of name and value pairs as an
    // object.
    const json skins = json::array({{{"avatar", "anim-test"}}});
    const Case cases[] = {
        {"a part on a bone the rig lacks",
         {{"hero", "test"}, {"skins", skins}, {"parts", {{{"name", "cape"}, {"bone", "tail"}, {"layers", json::array()}}}}},
         "part 'cape': \"bone\" names no bone 'tail'"},
        {"a limb between unknown joints",
         {{"hero", "test"}, {"skins", skins},
          {"parts", {{{"name", "torso"}, {"layers", {{{"limb", {"hips", "elbow9", 10, 10}}, {"fill", "#ffffff"}}}}}}}},
         "names the unknown joint \"elbow9\""},
        {"a part that paints nothing",
         {{"hero", "test"}, {"skins", skins},
          {"parts", {{{"name", "torso"}, {"layers", {{{"circle", {5000, 5000, 4}}, {"fill", "#ffffff"}}}}}}}},
         "part 'torso': paints nothing"},
        {"a bad colour in a part", {{"hero", "test"}, {"skins", skins}, {"colors", {{"cloth", "#12"}}}}, "must be a colour \"#rrggbb\""},
        {"an unknown attack style", {{"hero", "test"}, {"skins", skins}, {"motion", {{"attack", "sneeze"}}}},
         "\"attack\" must be cast, swing, thrust, throw or slam"},
        {"a settings bone the rig lacks", {{"hero", "test"}, {"skins", skins}, {"settings", {{"headBone", "hat"}}}},
         "\"headBone\" names no bone 'hat'"},
    };
    const TempFolder temp;
    const std::filesystem::path& folder = temp.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / "test.json";
        // The stream is a temporary that is destroyed at the end of this statement. That flushes
        // and closes the file before readHeroArt opens it, and each case overwrites the one
        // before.
        std::ofstream(file) << c.hero.dump();
        HeroArt art;
        std::string error;
        // These descriptions have to pass the reading step: their mistakes are found while baking,
        // so a failure here would mean that the case no longer tests what it is for.
        ASSERT_TRUE(readHeroArt(VORTALIS_HERO_RIG, {file.string()}, art, error)) << error;
        std::vector<BakedAvatar> avatars;
        EXPECT_FALSE(bakeAvatars(art, avatars, error));
        // Every message must name the hero and the skin as well as the mistake, since one bake can
        // cover many of both.
        EXPECT_NE(error.find("hero 'test', skin 'anim-test'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    // Two skins of one avatar id, and a folder that would leave the asset folder.
    for (const json& badSkins : {json::array({{{"avatar", "anim-test"}}, {{"avatar", "anim-test"}}}),
                                 json::array({{{"avatar", "anim-test"}, {"folder", "../up"}}})}) {
        const std::filesystem::path file = folder / "skins.json";
        std::ofstream(file) << json{{"hero", "test"}, {"skins", badSkins}}.dump();
        HeroArt art;
        std::string error;
        // These two mistakes are refused while reading, before anything is baked, so the message
        // is expected to name the file rather than a hero and skin.
        EXPECT_FALSE(readHeroArt(VORTALIS_HERO_RIG, {file.string()}, art, error));
        EXPECT_NE(error.find("skins.json"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace engine::artbaker
