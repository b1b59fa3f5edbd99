/*
 * Compares the sounds and avatar assets that the helper lists for a battle with what the game
 * content provides. A test builds a game configuration for two heroes or for a level, asks the
 * helper for its list, and looks up the entries in the sound recipes and in the battle scene's
 * optional sounds. Those two come from JSON files under the repository root, while heroes, skins
 * and levels come from the resource manager's descriptions. The last test leaves the helper aside
 * and checks the spoken lines named by the content against the voice recipes.
 */
#include "controller/battleScene/BattleSceneAssetsHelper.h"

#include <algorithm>
#include <regex>

#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "engine/core/Json.h"
#include "manager/TutorialManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/tutorial/TutorialStepFactory.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchFlowFixture.h"

namespace vortalis::test {
namespace {

class BattleSceneAssetsHelperTest : public MatchFlowFixture {
protected:
    static bool contains(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    // Every sound the recipes bake, by name: effects, music and spoken lines.
    std::vector<std::string> bakedSounds() {
        const auto recipes = engine::Json::parse(*readFile(repositoryRoot() + "/content/sounds/sounds.json"));
        std::vector<std::string> names = voiceLines();
        for (const char* section : {"effects", "music"})
            for (const auto& [name, recipe] : recipes.value.get(section).asObject()) names.push_back(name);
        return names;
    }
    // The recipes are keyed by line name. The last test also reads the speaker and text of an
    // entry, which is why the whole object is returned and not just the names.
    static engine::Value voiceRecipes() {
        return engine::Json::parse(*readFile(repositoryRoot() + "/content/sounds/voices.json")).value.get("lines");
    }
    static std::vector<std::string> voiceLines() {
        std::vector<std::string> names;
        const engine::Value recipes = voiceRecipes();
        for (const auto& [name, recipe] : recipes.asObject()) names.push_back(name);
        return names;
    }
    // Names no hero, only the level, so whatever the helper lists for it has to be worked out from
    // that.
    static std::shared_ptr<GameConfig> levelConfig(const std::string& level) {
        auto config = std::make_shared<GameConfig>();
        config->gameData().set("gameType", GameConfig::SINGLE_PLAYER);
        config->gameData().set("levelTypeId", level);
        return config;
    }
    // The optional sounds the asset-list source gives the battle scene.
    std::vector<std::string> battleOptionalSounds() {
        const auto lists = engine::Json::parse(*readFile(repositoryRoot() + "/content/art/asset_lists.json"));
        const engine::Value scenes = lists.value.get("scenes");
        std::vector<std::string> names;
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            // Sounds that only another scene lists do not count, as the tests ask what the battle
            // itself has listed.
            if (scenes.at(i).get("sceneName").toText() != "battleScene") continue;
            const engine::Value optional = scenes.at(i).get("optionalSounds");
            for (std::size_t n = 0; n < optional.size(); ++n) names.push_back(optional.at(n).toText());
        }
        return names;
    }
};

TEST_F(BattleSceneAssetsHelperTest, ABattleOfTwoHeroesListsBothSidesOnceEach) {
    auto config = practiceConfig("emily", "bot-ember");
    const auto sounds = BattleSceneAssetsHelper::getDynamicSoundAssets(config);
    // Side 1 before side 2; spells, voice lines and emotes of each.
    for (const char* id : {"spell-emily-offensive", "emily-hello", "emily-emote-greeting", "bot-ember-hello"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(contains(sounds, id));
    }
    // Compares positions in the list. Both ids were found above, so neither position is the end.
    EXPECT_LT(std::find(sounds.begin(), sounds.end(), "emily-hello"), std::find(sounds.begin(), sounds.end(), "bot-ember-hello"));
    // adjacent_find sees only neighbouring duplicates, hence the sorting. It is done on a copy
    // because the order of the list itself matters above.
    auto sorted = sounds;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a sound is listed twice";

    // A mirror match: the same four animation ids twice.
    auto mirror = practiceConfig("emily", "emily");
    // Unlike the sounds, avatar assets are not reduced to one of each: two sides with four ids
    // give eight entries, side by side and in this order.
    const auto avatars = BattleSceneAssetsHelper::getDynamicAvatarAssets(mirror);
    EXPECT_EQ(avatars, (std::vector<std::string>{"anim-emily-texture", "anim-emily-json", "anim-emily-atlas", "anim-emily-settings",
                                                 "anim-emily-texture", "anim-emily-json", "anim-emily-atlas",
                                                 "anim-emily-settings"}));
    EXPECT_TRUE(BattleSceneAssetsHelper::getDynamicSoundAssets(nullptr).empty());
}

TEST_F(BattleSceneAssetsHelperTest, EverySoundABattleCanNameIsInTheBattlesOptionalAssets) {
    const auto listed = battleOptionalSounds();
    const auto baked = bakedSounds();
    std::vector<std::string> heroes;
    for (const auto& description : ResourceManager::instance()->getAllDescriptions())
        if (description->heroBehavior()) heroes.push_back(description->typeId());
    // Without a hero the loops below would check nothing and still pass, and heroes.front() would
    // have no element to return.
    ASSERT_FALSE(heroes.empty());
    for (const std::string& hero : heroes) {
        for (const char* aura : {"aura-ConcentrationAura", "aura-FuryAura", "aura-WardAura"}) {
            // The opponent stays the same, since each hero takes the first side in its turn. With
            // the three auras, two heroes would make six configurations.
            auto config = practiceConfig(hero, heroes.front());
            config->gameData().set("aura", aura);
            for (const std::string& sound : BattleSceneAssetsHelper::getDynamicSoundAssets(config)) {
                SCOPED_TRACE(hero + " " + sound);
                // Either check can fail alone: a recipe may exist for a sound the battle does not
                // list, and a listed sound may have no recipe.
                EXPECT_TRUE(contains(baked, sound)) << "no recipe bakes it";
                EXPECT_TRUE(contains(listed, sound)) << "the battle's asset list lacks it";
            }
        }
    }
}

TEST_F(BattleSceneAssetsHelperTest, ATutorialBattleLoadsItsCoachsVoiceOvers) {
    const auto sounds = BattleSceneAssetsHelper::getDynamicSoundAssets(levelConfig("level-tutorial-01"));
    // The lesson's own steps, and a situational hint that may start beside it.
    for (const char* id : {"tut-01-01", "tut-01-07", "tut-powerBlockCreated-01", "emily-hello"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(contains(sounds, id));
    }
    EXPECT_FALSE(contains(sounds, "tut-02-01")) << "another lesson's line";

    // With tutorial voice-over off in the game's configuration, the coach's lines stay unloaded.
    ResourceManager::instance()->addResourceDescription(
        describe(R"({"typeId": "config-quiet", "behavior_list": {"Config": {"tutorialVOenabled": false}}})"));
    ResourceManager::instance()->makeCurrent();
    // Stops the test if the quiet configuration is not the one in force, as the lists below would
    // then say nothing about the switch.
    ASSERT_FALSE(ResourceManager::config()->tutorialVOenabled());
    const auto quiet = BattleSceneAssetsHelper::getDynamicSoundAssets(levelConfig("level-tutorial-01"));
    // The switch concerns the coach's lines only; the hero's own voice must stay in the list.
    EXPECT_TRUE(contains(quiet, "emily-hello"));
    // rfind with position 0 can match only at the start, so this tests for the prefix: "tut-01-01"
    // counts, while an id with "tut-" further in does not.
    EXPECT_TRUE(std::none_of(quiet.begin(), quiet.end(), [](const std::string& id) { return id.rfind("tut-", 0) == 0; }));
    const auto listed = battleOptionalSounds();
    const auto baked = bakedSounds();
    for (const auto& description : ResourceManager::instance()->getAllDescriptions()) {
        if (!description->levelBehavior()) continue;
        for (const std::string& sound : BattleSceneAssetsHelper::getDynamicSoundAssets(levelConfig(description->typeId()))) {
            SCOPED_TRACE(description->typeId() + " " + sound);
            EXPECT_TRUE(contains(baked, sound)) << "no recipe bakes it";
            EXPECT_TRUE(contains(listed, sound)) << "the battle's asset list lacks it";
        }
    }
}

// The sound list is made before the battle's pictures load: reading the coach's voice-overs
// builds none of its cards, which would each complain of the pictures they lack.
TEST_F(BattleSceneAssetsHelperTest, ListingATutorialsVoiceOversComplainsOfNoPicture) {
    LogCapture log;
    for (const char* level : {"level-tutorial-07", "level-tutorial-01"}) {
        SCOPED_TRACE(level);
        // Each level is judged by its own log lines, so a complaint is reported under the level
        // that caused it.
        log.clear();
        // A list with entries shows that the work was done; otherwise a silent log could simply
        // mean that nothing was read.
        EXPECT_FALSE(BattleSceneAssetsHelper::getDynamicSoundAssets(levelConfig(level)).empty());
        for (const auto& line : log.output()) {
            EXPECT_EQ(line.find("ERROR: "), std::string::npos) << line;
            EXPECT_EQ(line.find("WARNING: "), std::string::npos) << line;
        }
    }
}

// Whatever the content has a hero, bot, skin, emote or tutorial step say is a spoken line of its
// own (played in the voice group), and the coach says what the step's text says.
TEST_F(BattleSceneAssetsHelperTest, EveryLineTheContentSpeaksHasAVoiceRecipe) {
    const engine::Value recipes = voiceRecipes();
    // Uses EXPECT, so one run reports each missing recipe along with the content that names it,
    // instead of stopping at the first.
    auto expectVoiced = [&](const std::string& name, const std::string& where) {
        EXPECT_TRUE(recipes.has(name)) << where << " names the voice line \"" << name << "\", which has no recipe";
    };
    auto emoteSounds = [&](const engine::Value& emotions, const std::string& where) {
        // A hero or skin whose emotions are not an object has no emote lines to check.
        if (!emotions.isObject()) return;
        for (const auto& [emote, data] : emotions.asObject()) {
            const engine::Value list = data.get("sounds");
            for (std::size_t i = 0; i < list.size(); ++i) expectVoiced(list.at(i).toText(), where + " emote " + emote);
        }
    };
    // These step lists are named here directly; those that levels name are added in the loop
    // below.
    std::vector<std::optional<std::string>> listNames = {"steps-07", "firstLevel", "auraStep"};
    std::size_t speakers = 0;
    for (const auto& description : ResourceManager::instance()->getAllDescriptions()) {
        const std::string where = description->typeId();
        if (auto hero = description->heroBehavior()) {
            // Counts heroes only. The check after the loop fails if no hero was there to be
            // examined.
            ++speakers;
            for (const std::string& line : SoundProxy::parseSoundData(hero->soundsData())) expectVoiced(line, where);
            emoteSounds(hero->emotions(), where);
        }
        // Not an else branch: a description with several behaviors has each of them checked.
        if (auto skin = description->skinBehavior()) {
            for (const std::string& line : SoundProxy::parseSoundData(skin->soundData())) expectVoiced(line, where);
            emoteSounds(skin->emotions(), where);
        }
        if (auto level = description->levelBehavior(); level && level->tutorialSteps())
            listNames.push_back(level->tutorialSteps());
    }
    EXPECT_GT(speakers, 0u);
    std::vector<TutorialSteps> lists;
    for (const auto& name : listNames)
        if (auto steps = TutorialStepFactory::createSteps(name)) lists.push_back(std::move(*steps));
    const auto& situational = TutorialManager::SITUATIONAL_TUTORIAL_NAMES;
    const auto& preRegister = TutorialManager::PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES;
    std::vector<std::string> hintNames(situational.begin(), situational.end());
    hintNames.insert(hintNames.end(), preRegister.begin(), preRegister.end());
    // Both groups of hints are created in one call. Their steps are moved out, so the hints must
    // not be used after the loop.
    if (auto hints = TutorialStepFactory::createparallelSteps(hintNames))
        for (auto& [name, steps] : *hints) lists.push_back(std::move(steps));
    const auto strings = engine::Json::parse(*readFile(repositoryRoot() + "/content/strings/lang_en-US.json")).value;
    // The names found here serve as keys twice: into the voice recipes and into the English
    // strings.
    const std::vector<std::string> voiceOvers = TutorialController::findSoundsInSteps(lists);
    EXPECT_FALSE(voiceOvers.empty());
    for (const std::string& line : voiceOvers) {
        SCOPED_TRACE(line);
        expectVoiced(line, "a tutorial step");
        // The missing recipe has already been reported. Going on would only add failures about a
        // speaker and text that do not exist.
        if (!recipes.has(line)) continue;
        EXPECT_EQ(recipes.get(line).get("speaker").toText(), "merchant");
        // The card shows colour tags; the coach says the words.
        const std::string shown = std::regex_replace(strings.get(line).toText(), std::regex("<[^>]*>"), "");
        // The comparison is exact once the tags are gone: "Tap <b>here</b>" must be spoken as "Tap
        // here". Spaces and punctuation count too, so a change to the string needs the same change
        // in the recipe.
        EXPECT_EQ(recipes.get(line).get("text").toText(), shown) << "the coach says another text";
    }
}

}  // namespace
}  // namespace vortalis::test
