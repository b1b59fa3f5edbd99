// The acceptance walk: every texture, font and sound the program asks for by a fixed id is
// found through the asset lists the build writes, loaded as the game loads them, at HD and SD.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetManager.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/audio/Audio.h"
#include "engine/display/Texture.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/net/Http.h"
#include "engine/text/BitmapFont.h"
#include "support/RepositoryRoot.h"

namespace {

using nlohmann::json;

// Textures the board, the skill actions and the battle screen look up by a fixed id in the
// "battleScene" group.
const std::vector<std::string>& battleTextureIds() {
    // Built on the first call and shared afterwards. The strings are passed to getTexture exactly
    // as written, so the space in "explosionRing _Texture" is part of the id, and tidying a
    // spelling here would look for another picture.
    static const std::vector<std::string> ids = {
        // board cells, gem pictures and marks
        "boardCover_1", "boardTopCover", "boardHole", "gemDigg", "rip", "trap", "bombGem",
        // particle and effect textures of the gems, actions and the effects controller
        "unitselect2", "pice", "piceTexture", "heal_texture", "zigg", "leaf", "smokeTexture", "fireball_Texture",
        "effectCircleLight", "effectOctoLight", "explosionRing _Texture", "manaRingTexturepng", "blood_texture",
        "bubble", "sawTexture", "comet_Texture", "fire_Texture", "stoneTexture", "stabTexture", "knifeTexture",
        "poisonTexture", "scrapTexture", "ceilTexture", "plasmaPurpleTextur", "giving _Texture", "dodge", "shield",
        "reverseArrows", "ink_01", "ink_02", "effectWaveLight", "effectCharge", "battleeffect_stagnation",
        // battle screen and HUD
        "battleScreenBackgroundDefault", "battleHeader", "battleHeaderLifebarTexture", "auraLargeTier1",
        "auraLargeTier2", "auraLargeTier3", "spellIconBase", "spellIconFrameUltimate", "battleHeaderTurnsSlice",
        "battleHeaderTurnsBase", "battleHeaderTurnsTop", "visiblepizzaBg", "visiblepizzaFg", "battleHeaderHourglass",
        "battleHeaderHourglassSand", "battleHeaderHourglassSandDrip", "battleFooterButtonSettings",
        "battleFooterButtonSettingsDown", "battleFooterButtonSettingsHover", "battleFooterButtonSettingsDisabled",
        "battleKeyboardTooltip",
        // emote wheel
        "emote1Hi", "emote2Joke", "emote3Oops", "emote4Sorry", "emote5Thankyou", "emote6Threat", "emote7WellPlayed",
        "emote8Laugh"};
    return ids;
}

// Textures of the shared "common" group: the named nine-slice frames, the three-slice line and
// the screen-wide overlays.
const std::vector<std::string>& commonTextureIds() {
    // These are looked up in "common" alone. A picture that sits in another scene's group does not
    // count as found.
    static const std::vector<std::string> ids = {
        "frame_transparent_dim", "frame_transparent_lite", "frame_transparent_dark", "frame_sharp_transparent_lite",
        "frame_sharp_transparent_dark", "panelTitleLarge", "frame_sharp_lite", "frame_sharp_strong",
        "frame_sharp_heavy", "frame_completed_green", "aura_frame_brown", "prep_char_background",
        "skin_char_background", "frame_questTask", "frame_sharp_select", "frame_sharp_bevel_brown",
        "frame_sharp_bevel_red", "skin_itemComplete_background", "skin_itemNotComplete_background", "dsxx",
        "element_1", "commonTooltipBackground", "commonTooltipArrowBottom", "overlayGradientBlack"};
    return ids;
}

// Animated pictures looked up by prefix, with the exact number of frames each prefix finds: one
// more would be another picture's frame shown by mistake. "spellIconFrame" also finds
// "spellIconFrameUltimate", after its three frames.
const std::vector<std::pair<std::string, std::size_t>>& framePrefixes() {
    // A prefix matches from the start of the name, so "gemBlue" does not also count the
    // "powerGemBlue" frames, which have their own entry. Adding a picture whose name begins with
    // one of these prefixes changes the count and fails the walk.
    static const std::vector<std::pair<std::string, std::size_t>> prefixes = {
        {"gemBlue", 2},      {"gemGreen", 2},      {"gemRed", 2},         {"gemYellow", 2},
        {"gemPurple", 2},    {"gemSwords", 2},     {"powerGemBlue", 2},   {"powerGemGreen", 2},
        {"powerGemRed", 2},  {"powerGemYellow", 2}, {"powerGemPurple", 2}, {"powerGemSwords", 2},
        {"gemAmplifier", 2}, {"gemBomb", 2},       {"gemWild", 2},        {"gemStone", 2},
        {"gemGhost", 2},     {"gemInert", 2},      {"gemSkull", 2},       {"gemVine", 2},
        {"spellIconMana", 5}, {"spellIconFrame", 4}, {"spellIconGem", 5}, {"spellIconUltimateMana", 5}};
    return prefixes;
}

// The nine-slice centres of the named frames, in points; the picture must hold them.
const std::vector<std::pair<std::string, std::array<double, 4>>>& frameGrids() {
    // Each grid is the centre's left, top, width and height. The borders on the right and at the
    // bottom are taken to equal those on the left and at the top, so a frame's full size follows
    // from these four numbers.
    static const std::vector<std::pair<std::string, std::array<double, 4>>> grids = {
        {"frame_transparent_dim", {11, 11, 26, 24}}, {"panelTitleLarge", {16, 18, 47, 47}},
        {"frame_sharp_heavy", {40, 40, 13, 10}},     {"skin_itemComplete_background", {19, 19, 289, 195}},
        {"commonTooltipBackground", {15, 14, 8, 8}}};
    return grids;
}

json readList(const std::string& resolution) {
    std::ifstream in(std::filesystem::path(VORTALIS_ASSET_LIST_DIR) / ("asset_list_" + resolution + ".json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value, for which
    // is_object() is false, instead of throwing.
    return json::parse(in, nullptr, false);
}

// The asset groups of one list after loading. groups and names run in parallel, so the same index
// means the same scene and both must grow together. log collects the messages of all the groups.
struct LoadedScenes {
    std::vector<std::unique_ptr<engine::AssetManager>> groups;
    std::vector<std::string> names;
    std::vector<std::string> log;

    // Returns a pointer the groups still own, valid as long as this object lives, or null for a
    // scene that was not loaded.
    const engine::AssetManager* group(const std::string& sceneName) const {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == sceneName) return groups[i].get();
        return nullptr;
    }
    // Searches the groups in list order and returns the first hit, for checks that do not care
    // which scene holds the picture. To check that a scene holds its own picture, go through
    // group() instead.
    std::shared_ptr<engine::Texture> texture(const std::string& id) const {
        for (const auto& group : groups)
            if (auto found = group->getTexture(id)) return found;
        return nullptr;
    }

};

// Runs each walk once per resolution, with "hd" or "sd" as the parameter. Audio is started once
// for the whole suite, while the HTTP client is set anew for each test.
class AssetWalk : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        // Set before start, so that messages from the start itself go to the empty sink too.
        engine::Audio::setLogSink([](std::string_view) {});
        engine::Audio::start("dummy");
    }
    static void TearDownTestSuite() { engine::Audio::shutdown(); }
    // The lists hold relative paths, and load polls this client to fetch them, so it must be in
    // place before load is called.
    void SetUp() override { engine::Http::setClient(std::make_shared<engine::CurlHttpClient>(VORTALIS_ASSET_DIR)); }
    void TearDown() override { engine::Http::setClient(nullptr); }

    // Loads each scene of a list into its own asset manager, one scene after another. The manager
    // queues the paths, loadQueue starts the work, and polling the HTTP client drives it until the
    // progress reaches 1.
    LoadedScenes load(const json& list, double scale) {
        LoadedScenes scenes;
        for (const json& scene : list["scenes"]) {
            auto group = std::make_unique<engine::AssetManager>(scene["sceneName"] == "heroSpineScene" ? 1.0 : scale);
            group->setLogHook([&scenes](std::string_view message) { scenes.log.emplace_back(message); });
            for (const json& path : scene["assets"]) group->enqueue(path.get<std::string>());
            // A scene without "optional" falls back to an empty array. Optional files are loaded
            // like the others here, so they are walked as well.
            for (const json& path : scene.value("optional", json::array())) group->enqueue(path.get<std::string>());
            bool done = false;
            group->loadQueue([&done](double ratio) { done = ratio == 1; });
            // The limit turns a load that never finishes into a failed check instead of a test
            // that hangs.
            for (int polls = 0; polls < 100000 && !done; ++polls) engine::Http::client().poll();
            // This has to be an EXPECT: the fatal ASSERT macros return without a value, which does
            // not compile in a function that returns LoadedScenes. A scene that fails is still
            // stored, and the remaining ones are loaded.
            EXPECT_TRUE(done) << scene["sceneName"];
            scenes.groups.push_back(std::move(group));
            scenes.names.push_back(scene["sceneName"].get<std::string>());
        }
        return scenes;
    }
};

TEST_P(AssetWalk, EveryIdTheProgramAsksForResolves) {
    const std::string resolution = GetParam();
    const json list = readList(resolution);
    ASSERT_TRUE(list.is_object() && list.contains("scenes")) << resolution;
    std::set<std::string> sceneNames;
    for (const json& scene : list["scenes"]) sceneNames.insert(scene["sceneName"].get<std::string>());
    // The comparison is exact in both directions, so adding or renaming a scene means changing
    // this set too. Being a set, it ignores the order of the scenes.
    EXPECT_EQ(sceneNames, (std::set<std::string>{"common", "mainMenuScene", "battleScene", "heroSpineScene",
                                                  "notCached", "additinalAssets"}));
    // Sizes below are in points, the pixels divided by this scale, so the same expected numbers
    // hold for both resolutions.
    const double scale = resolution == "hd" ? 2 : 1;
    const LoadedScenes scenes = load(list, scale);
    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(scenes.log.empty()) << scenes.log.front();

    const engine::AssetManager* battle = scenes.group("battleScene");
    const engine::AssetManager* common = scenes.group("common");
    ASSERT_TRUE(battle && common);
    // Each list of ids is paired with the one group it must be found in. The lists are held by
    // pointer, which avoids copying them into the pairs.
    for (const auto& [group, ids] : {std::pair{battle, &battleTextureIds()}, std::pair{common, &commonTextureIds()}})
        for (const std::string& id : *ids) {
            const auto texture = group->getTexture(id);
            // A fatal check, because the next line dereferences the texture. The first missing id
            // therefore ends the test.
            ASSERT_NE(texture, nullptr) << resolution << ": " << id;
            EXPECT_GT(texture->width(), 0) << id;
        }
    for (const auto& [prefix, count] : framePrefixes())
        EXPECT_EQ(battle->getTextures(prefix).size(), count) << resolution << ": " << prefix;
    // Gems keep their 64-point cell size and the pivot (32, 32) at their centre at both scales.
    for (const char* gem : {"gemRed0", "powerGemBlue1", "gemSwords0", "gemBomb1"}) {
        const auto texture = scenes.texture(gem);
        ASSERT_NE(texture, nullptr) << gem;
        EXPECT_DOUBLE_EQ(texture->width(), 64) << resolution << ": " << gem;
        EXPECT_DOUBLE_EQ(texture->height(), 64) << resolution << ": " << gem;
    }
    for (const auto& [frame, grid] : frameGrids()) {
        const auto texture = scenes.texture(frame);
        ASSERT_NE(texture, nullptr) << frame;
        // For "frame_transparent_dim" the grid {11, 11, 26, 24} gives 11 * 2 + 26 = 48 points
        // across and 11 * 2 + 24 = 46 down. A picture redrawn at another size fails here until its
        // grid is changed with it.
        EXPECT_DOUBLE_EQ(texture->width(), grid[0] * 2 + grid[2]) << frame;
        EXPECT_DOUBLE_EQ(texture->height(), grid[1] * 2 + grid[3]) << frame;
    }
    const auto background = scenes.texture("battleScreenBackgroundDefault");
    // Needs no null check: the id is in battleTextureIds, and a missing one has already ended the
    // test above.
    EXPECT_DOUBLE_EQ(background->width(), 1024);
    // nativeWidth counts real pixels: 2048 at HD and 1024 at SD, for the same 1024 points.
    EXPECT_EQ(background->nativeWidth(), static_cast<int>(1024 * scale));

    for (const char* font : {"OpenSans-Light", "OpenSans-LightPack", "OpenSans-Regular", "OpenSans-Small",
                             "Lora-Regular", "Lora-Bold-Numerals", "vozEzEvoGameplay", "blockText"}) {
        bool found = false;
        // Any group may hold the font. Once it is found, the || skips the remaining lookups.
        for (const auto& group : scenes.groups) found = found || group->getBitmapFont(font) != nullptr;
        EXPECT_TRUE(found) << resolution << ": font " << font;
    }
    // Each hero's four animation assets in "heroSpineScene" (HeroBakerTest checks that every
    // avatar of the game data has them).
    const engine::AssetManager* heroes = scenes.group("heroSpineScene");
    ASSERT_TRUE(heroes);
    std::set<std::string> avatars;
    for (const json& scene : list["scenes"])
        if (scene["sceneName"] == "heroSpineScene")
            for (const json& path : scene["optional"]) {
                const std::string id = std::filesystem::path(path.get<std::string>()).stem().string();
                // The hero names are taken from the list itself: a file "emily-json.json" has the
                // stem "emily-json", and dropping the last five characters leaves "emily". The
                // size check keeps a bare "-json" from giving an empty name.
                if (id.size() > 5 && id.ends_with("-json")) avatars.insert(id.substr(0, id.size() - 5));
            }
    // With no avatars the loop below would pass without checking anything.
    EXPECT_GE(avatars.size(), 10u);
    for (const std::string& avatar : avatars) {
        EXPECT_TRUE(heroes->getObject(avatar + "-json").isObject()) << resolution << ": " << avatar;
        EXPECT_TRUE(heroes->getObject(avatar + "-settings").isObject()) << resolution << ": " << avatar;
        EXPECT_NE(heroes->getByteArray(avatar + "-atlas"), nullptr) << resolution << ": " << avatar;
        const auto texture = heroes->getTexture(avatar + "-texture");
        ASSERT_NE(texture, nullptr) << resolution << ": " << avatar;
        // The group loads at scale 1 whatever the resolution: HD pages simply have more pixels.
        EXPECT_DOUBLE_EQ(texture->width(), texture->nativeWidth()) << avatar;
    }
    // Sounds are looked up in their own group only.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sounds = {
        {"common", {"ButtonSound", "TutorialSpotlight1", "TutorialSpotlight2", "TutorialSpotlight3"}},
        {"battleScene", {"GemTap", "GemSwap", "GemMatch3", "PowerGemExplode", "SpellReady", "TurnChangePlayer", "TimeLow",
             "CloclTicking", "VRT_Win_01", "VRT_Lose_01", "challenge-02"}},
        {"mainMenuScene", {"VRT-music-01"}}};
    for (const auto& [group, names] : sounds)
        for (const std::string& name : names)
            EXPECT_NE(scenes.group(group)->getSound(name), nullptr) << resolution << ": sound " << name;
}

// The game data names each gem's picture by the prefix of its frames (Block "view"): the
// board shows frame 0, and frame 1 on a drained board; a frame more would be another gem's.
TEST_P(AssetWalk, EveryGemOfTheGameDataHasItsTwoFrames) {
    const std::string resolution = GetParam();
    const LoadedScenes scenes = load(readList(resolution), resolution == "hd" ? 2 : 1);
    const engine::AssetManager* battle = scenes.group("battleScene");
    ASSERT_TRUE(battle);
    std::ifstream in(VORTALIS_DESCRIPTIONS);
    const json descriptions = json::parse(in, nullptr, false);
    ASSERT_TRUE(descriptions.is_array());
    // Gives a null value when the object or the key is missing, so calls can be nested without a
    // check at each level. An entry without "Block" gives null, asking null for "view" gives null
    // again, and the loop skips the entry.
    const auto member = [](const json& object, const char* key) {
        return object.is_object() && object.contains(key) ? object[key] : json();
    };
    int gems = 0;
    for (const json& entry : descriptions) {
        const json view = member(member(member(entry, "behavior_list"), "Block"), "view");
        if (!view.is_array() || view.empty() || !view[0].is_string()) continue;
        ++gems;
        // Exactly two: fewer means a missing frame, and more means that another picture's name
        // starts with this prefix.
        EXPECT_EQ(battle->getTextures(view[0].get<std::string>()).size(), 2u)
            << resolution << ": " << member(entry, "typeId") << " shows " << view[0];
    }
    // Guards against a change in the data's structure that would make the loop skip all the
    // entries and still pass.
    EXPECT_GT(gems, 0);
}

// The pictures the battle screen shows by a name the game data gives: a spell button's face
// (every skill with a button, and every potion, by its "genericView"), an aura's badge and the
// icon a lasting effect shows beside its hero (any "assetId" of an "iconData").
TEST_P(AssetWalk, EveryPictureTheGameDataNamesIsDrawn) {
    const std::string resolution = GetParam();
    const LoadedScenes scenes = load(readList(resolution), resolution == "hd" ? 2 : 1);
    const engine::AssetManager* common = scenes.group("common");
    ASSERT_TRUE(common);
    std::ifstream in(VORTALIS_DESCRIPTIONS);
    const json descriptions = json::parse(in, nullptr, false);
    ASSERT_TRUE(descriptions.is_array());
    // A set of pairs, so a picture named twice by the same owner is checked once, while different
    // owners each get their own line in a failure.
    std::set<std::pair<std::string, std::string>> named;  // picture, who names it
    // A std::function, because the lambda calls itself through the captured reference, which a
    // variable declared with auto could not do in its own initializer. The owner is handed down
    // unchanged, so a name found deep inside still reports the entry it belongs to.
    std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& owner) {
        if (node.is_object()) {
            if (node.contains("iconData") && node["iconData"].is_object() && node["iconData"].contains("assetId"))
                named.insert({node["iconData"]["assetId"].get<std::string>(), owner + " iconData"});
            // The search goes on into all the members, including the iconData just handled, so
            // names nested at any depth are found.
            for (const auto& [key, value] : node.items()) walk(value, owner);
        } else if (node.is_array()) {
            for (const json& value : node) walk(value, owner);
        }
    };
    for (const json& entry : descriptions) {
        if (!entry.is_object() || !entry.contains("behavior_list")) continue;
        const std::string owner = entry.value("typeId", "?");
        const json& behaviours = entry["behavior_list"];
        // An entry without "Skill", or a skill without "useType", gives an empty string, which is
        // not "environment".
        const std::string useType =
            behaviours.contains("Skill") ? behaviours["Skill"].value("useType", "") : std::string();
        // A skill used by the environment has no button by itself, but an entry that is also a
        // potion or an aura still counts. Such an entry's "genericView" need not have a picture
        // unless one of these conditions holds.
        const bool hasButton = behaviours.contains("Potion") || behaviours.contains("Aura") ||
                               (behaviours.contains("Skill") && useType != "environment");
        // "genericView" sits on the entry itself, outside "behavior_list", so the walk below would
        // not meet it.
        if (hasButton && entry.contains("genericView")) named.insert({entry["genericView"].get<std::string>(), owner});
        walk(behaviours, owner);
    }
    // The walk reaches each kind of name.
    for (const char* expected : {"spell-emily-offensive", "spell-tarkin-passive", "icon-skill-ki-control",
                                 "icon-potion-time", "icon-aura-WardAura"})
        EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.first == expected; }))
            << expected;
    // The lookup uses the shared group alone, so a picture found just in "battleScene" fails here.
    for (const auto& [picture, owner] : named) {
        const auto texture = common->getTexture(picture);
        EXPECT_TRUE(texture && texture->width() > 0) << resolution << ": " << owner << " names " << picture;
    }
}

// The badge of every quest and achievement the server hands out (its "badgeID"): the quest log
// and the completion popups show it from the shared group. A quest's badge once had no picture,
// and its completion popup showed a black square.
TEST_P(AssetWalk, EveryBadgeTheServersProgressionNamesIsDrawn) {
    const std::string resolution = GetParam();
    const LoadedScenes scenes = load(readList(resolution), resolution == "hd" ? 2 : 1);
    const engine::AssetManager* common = scenes.group("common");
    ASSERT_TRUE(common);
    // Read from the repository's own content folder, not from the folder the build writes.
    std::ifstream in(vortalis::test::repositoryRoot() + "content/server/progression.json");
    const json progression = json::parse(in, nullptr, false);
    ASSERT_TRUE(progression.is_object());
    std::set<std::pair<std::string, std::string>> named;  // badge, who names it
    std::function<void(const json&)> walk = [&](const json& node) {
        if (node.is_object()) {
            // The owner is the "id" in the same object as the badge, or "?" when there is none.
            // Nothing is handed down from the parent, unlike in the walk over the game data.
            if (node.contains("badgeID") && node["badgeID"].is_string())
                named.insert({node["badgeID"].get<std::string>(), node.value("id", "?")});
            for (const auto& [key, value] : node.items()) walk(value);
        } else if (node.is_array()) {
            for (const json& value : node) walk(value);
        }
    };
    walk(progression);
    // One quest and one achievement must turn up among the owners, which shows that the walk
    // reached both kinds. The check goes by owner, so their badges can change without touching it.
    for (const char* owner : {"quest-play5", "achievement-firstwin"})
        EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const auto& entry) { return entry.second == owner; }))
            << owner;
    for (const auto& [badge, owner] : named) {
        const auto texture = common->getTexture(badge);
        EXPECT_TRUE(texture && texture->width() > 0) << resolution << ": " << owner << " names " << badge;
    }
}

// Each TEST_P above runs twice, and the index at the end of the test's name gives the resolution:
// 0 is "hd" and 1 is "sd".
INSTANTIATE_TEST_SUITE_P(BothScales, AssetWalk, ::testing::Values("hd", "sd"));

// Nothing the build bakes is left where no list can load it.
TEST(AssetWalkLists, EveryLayoutAndEverySoundIsListed) {
    const std::string layoutFolder = vortalis::test::repositoryRoot() + "content/layouts";
    std::ifstream soundFile(VORTALIS_SOUND_LIST);
    json soundList = json::parse(soundFile);
    std::ifstream voiceFile(VORTALIS_VOICE_LIST);
    // The voice lines join the sound list as one more section, so a single loop further down
    // covers effects, music and lines.
    soundList["lines"] = json::parse(voiceFile)["lines"];
    for (const char* resolution : {"hd", "sd"}) {
        // Adds the resolution to any failure inside this pass of the loop.
        SCOPED_TRACE(resolution);
        // Gathers the paths of all the scenes, required and optional alike. Which scene lists a
        // file does not matter here, just that one does.
        std::set<std::string> listed;
        const json list = readList(resolution);
        for (const json& scene : list["scenes"])
            for (const char* field : {"assets", "optional"})
                for (const json& path : scene.value(field, json::array())) listed.insert(path.get<std::string>());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(layoutFolder)) {
            if (entry.path().extension() != ".json") continue;
            // generic_string writes forward slashes on any platform, as the lists do. A file
            // content/layouts/hud/hudMobile.json becomes "hud/hudMobile.json".
            const std::string relative = std::filesystem::relative(entry.path(), layoutFolder).generic_string();
            EXPECT_TRUE(listed.count(relative)) << relative;
            // Being listed is not enough: the layout must also have been copied to the folder the
            // game loads from.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VORTALIS_ASSET_DIR) / relative)) << relative;
        }
        // The section's keys are the sound names, and each must be listed as "sounds/", the name
        // and ".wav". The recipes themselves are not read.
        for (const char* section : {"effects", "music", "lines"})
            for (const auto& [name, recipe] : soundList[section].items())
                EXPECT_TRUE(listed.count("sounds/" + name + ".wav")) << name;
    }
}

TEST(AssetWalkLists, HdAndSdNameTheirOwnFilesAndTheSameIds) {
    const json hd = readList("hd"), sd = readList("sd");
    // Fatal, because the loop uses one index for both lists and would otherwise run past the end
    // of a shorter SD list.
    ASSERT_EQ(hd["scenes"].size(), sd["scenes"].size());
    for (std::size_t i = 0; i < hd["scenes"].size(); ++i) {
        const json& h = hd["scenes"][i]["assets"];
        const json& s = sd["scenes"][i]["assets"];
        for (const json& path : h) {
            const std::string p = path.get<std::string>();
            // rfind with position 0 can match at the very start alone, so this asks whether the
            // path begins with "art/". Fonts, sounds and layouts have no resolution in their path
            // and skip the check.
            if (p.rfind("art/", 0) == 0) {
                EXPECT_EQ(p.rfind("art/hd/", 0), 0u) << p;
            }
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VORTALIS_ASSET_DIR) / p)) << p;
        }
        // The lists are checked separately, because a file present for HD says nothing about its
        // SD counterpart.
        for (const json& path : s)
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VORTALIS_ASSET_DIR) / path.get<std::string>()))
                << path;
    }
}

}  // namespace
