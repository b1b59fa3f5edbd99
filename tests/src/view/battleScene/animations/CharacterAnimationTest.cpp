/*
 * Drives CharacterAnimation with a small hand-written skeleton whose key times and angles are
 * known, so expected poses, colours and event times can be worked out by hand. A helper puts the
 * skeleton, atlas, texture and settings into the asset store and owns the gameplay clock for its
 * lifetime. Tests then create a hero from that store, advance the clock in 1/60 s frames and read
 * the hero's skeleton, events or bone positions. The asset manager and the juggler controller are
 * shared singletons, so the helper has to exist before the hero is created and resets what it set
 * up when it goes. The strike test is the exception: it brings its own clocks and reaches the hero
 * through a minimal player view.
 */
#include "view/battleScene/animations/CharacterAnimation.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controller/JugglerController.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Json.h"
#include "engine/display/Texture.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonView.h"
#include "minigames/LayoutHelper.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/SkeletonFixture.h"
#include "tests/support/StrikeBattleFixture.h"
#include "minigames/common/actions/DamageStrikeBase.h"
#include "minigames/interfaces/IPlayerView.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::test {
namespace {

// The fixture skeleton's bones and slots with a hero's animations: the idle sways the body, the
// attack raises the arm over one second with a keyed "strike" at 0.6, the flinches lean back,
// the victory turns the arm a full quarter and stays.
constexpr std::string_view HERO_JSON = R"({
  "skeleton": {"spine": "3.8.99", "width": 40, "height": 70},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "length": 40, "y": 20, "rotation": 90},
    {"name": "arm", "parent": "body", "length": 20, "x": 40, "rotation": -90}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso"},
    {"name": "arm", "bone": "arm", "attachment": "hand"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"torso": {"x": 16, "rotation": -90, "width": 32, "height": 32}},
    "arm": {"hand": {"x": 10, "width": 16, "height": 8}}
  }}],
  "events": {"strike": {}},
  "animations": {
    "idle": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}, {"time": 2, "angle": 0}]}}},
    "attack": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 60}]}},
               "events": [{"time": 0.6, "name": "strike"}]},
    "flinch_heavy": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -30}]}}},
    "flinch_light": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -10}]}}},
    "victory": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 90}]}}}
  }
})";

// The hero's assets in the "heroSpineScene" store, and a gameplay clock, while it lives.
class HeroAssets {
public:
    explicit HeroAssets(std::string_view settings = R"({"settings": {}})", int stageWidth = 1024, int stageHeight = 576,
                        bool ownClocks = true)
        : _ownClocks(ownClocks) {
        // The blend of the aspect variants depends on the stage's shape, so the size is set before
        // a hero can be created: 1024 by 768 is 4:3, 1024 by 576 is 16:9.
        LayoutHelper::setStageSize(stageWidth, stageHeight);
        // A caller whose own fixture already runs on the juggler controller passes false, because
        // a reset here would replace that controller underneath it.
        if (_ownClocks) {
            JugglerController::resetInstance();
            JugglerController::instance().init();
        }
        auto store = vortalis::CustomAssetManager::create();
        store->addObject("hero-json", json(HERO_JSON));
        const std::string_view atlas = SKELETON_FIXTURE_ATLAS;
        store->addByteArray("hero-atlas", std::make_shared<const std::vector<std::uint8_t>>(atlas.begin(), atlas.end()));
        store->addTexture("hero-texture", engine::Texture::fromColor(64, 32, 0xFFFFFFFF));
        // With no settings text the entry is left out of the store altogether, which is how the
        // case without a settings file is made.
        if (!settings.empty()) store->addObject("hero-settings", json(settings));
        // Registered under the scene key the hero's assets are looked up by, so this must happen
        // before hero() is called.
        GameAssetManager::instance().setAssetManager(CharacterAnimation::SCENE, store);
    }
    // Locals are destroyed in reverse order, so a test's hero, declared after the assets, gives up
    // its reference before the shared managers are reset. The reset also keeps one table case's
    // settings from reaching the next.
    ~HeroAssets() {
        GameAssetManager::resetInstance();
        if (_ownClocks) JugglerController::resetInstance();
    }
    std::shared_ptr<CharacterAnimation> hero(const std::shared_ptr<Player>& player = nullptr) const {
        return CharacterAnimation::create(player, "hero");
    }
    // Frames of 1/60 s on the gameplay clock.
    void advance(double seconds) const {
        const double frame = 1.0 / 60;
        // The last frame is shortened so the frames add up to the requested time: 0.025 s becomes
        // one frame of 1/60 and one of about 0.0083. The 1e-9 stops rounding in the running sum
        // from adding a sliver of a frame at the end.
        for (double done = 0; done + 1e-9 < seconds; done += frame)
            JugglerController::instance().gameplay()->advanceTime(std::min(frame, seconds - done));
    }

private:
    // Kept for the destructor, which may reset the juggler controller only if the constructor set
    // it up.
    bool _ownClocks;
};

// A player view that only carries its hero, as the battle's strikes reach it.
class HeroView final : public IPlayerView {
public:
    // Inside the initialiser the name in the parentheses is the parameter, not the member, so the
    // passed pointer is moved into the field. The view then shares ownership of the hero.
    explicit HeroView(std::shared_ptr<CharacterAnimation> hero) : hero(std::move(hero)) {}
    void updateHealth(double, double, double) override {}
    void showAbsorbedDamage() override {}
    void showBlockedDamage() override {}
    void playAnim(std::string_view name) override { hero->playAnim(name); }
    void defenseMode(bool) override {}
    void setMyTurn(bool myTurn) override { hero->setMyTurn(myTurn); }
    void freeze() override {}
    void unfreeze() override {}
    void hookUpTooltip(engine::DisplayObject&, std::string_view, std::string_view, std::string_view) override {}
    void unhookTooltip(engine::DisplayObject&) override {}
    std::optional<HeroFrame> heroFrame() const override { return HeroFrame{hero->position(), hero->width(), hero->height()}; }
    // Holds no value when the skeleton has no bone of the configured name, so callers must check
    // before using the point.
    std::optional<engine::Point> attachmentBonePosition() const override {
        return hero->boneWorldPosition(hero->attachmentBone());
    }
    // A borrowed pointer: it stays valid while the hero is owned by this view or by someone else.
    ICharacterAnimation* getAnim() const override { return hero.get(); }
    void clean() override { hero->clean(); }
    std::shared_ptr<CharacterAnimation> hero;
};

// ---- Settings ---------------------------------------------------------------------------

struct BlendCase {
    const char* name;
    const char* settings;
    int stageHeight;
    // The expected skeleton scale and the skeleton view's position inside the hero.
    double scale, offsetX, offsetY;
};
// The expected scale is half the blended globalScale: 0.8657 / 2 = 0.43285 on the 768-high stage,
// within the 1e-4 tolerance of 0.4328, and 0.7124 / 2 = 0.3562 on the 576-high one. Without
// settings it is 0.5. Offsets lose their fraction toward zero, so a blend a hair short of 45 gives
// 44 and one a hair short of -35 gives -34.
const BlendCase kBlendCases[] = {
    {"scale blended toward 16:9 at 4:3", R"({"settings": {"globalScale": 0.8657, "16:9": {"scale": 0.7124}}})", 768,
     0.4328, 0, 0},
    {"scale blended at 16:9", R"({"settings": {"globalScale": 0.8657, "16:9": {"scale": 0.7124}}})", 576, 0.3562, 0, 0},
    {"offsets cut toward zero at 4:3",
     R"({"settings": {"offsetX": 45, "offsetY": -35, "16:9": {"offsetX": 39, "offsetY": -15}}})", 768, 0.5, 44, -34},
    {"offsets cut toward zero at 16:9",
     R"({"settings": {"offsetX": 45, "offsetY": -35, "16:9": {"offsetX": 39, "offsetY": -15}}})", 576, 0.5, 38, -14},
    {"a 0 in a variant is the base value", R"({"settings": {"offsetY": 10, "16:9": {"offsetY": 0}}})", 576, 0.5, 0, 10},
    {"no settings file: every default", "", 576, 0.5, 0, 0},
    {"no settings object: every default", R"({"other": 1})", 576, 0.5, 0, 0},
};

TEST(CharacterAnimation, SettingsBlendTheAspectVariants) {
    for (const auto& c : kBlendCases) {
        SCOPED_TRACE(c.name);
        HeroAssets assets(c.settings, 1024, c.stageHeight);
        auto hero = assets.hero();
        EXPECT_NEAR(hero->skeletonScale(), c.scale, 1e-4);
        ASSERT_NE(hero->skeletonView(), nullptr);
        EXPECT_EQ(hero->skeletonView()->x(), c.offsetX);
        EXPECT_EQ(hero->skeletonView()->y(), c.offsetY);
        // Checked for all the cases, including those without a settings object: the defaults have
        // to be filled in beside whatever the file gives.
        const engine::Value settings = hero->animSettings().get("settings");
        EXPECT_EQ(settings.get("dimAmount").toNumber(), 0.6);
        EXPECT_EQ(settings.get("defense").get("speed").toNumber(), 1);
        // Takes the hero off the gameplay clock while the clock still exists; the assets reset it
        // at the end of the round.
        hero->clean();
    }
}

// Both heroes read the same stored settings object. A blend written back into it would change the
// stored 45 and give the second hero a different starting value.
TEST(CharacterAnimation, TwoHeroesOfOneAvatarBlendFromTheFilesValues) {
    HeroAssets assets(R"({"settings": {"offsetX": 45, "16:9": {"offsetX": 39}}})");
    auto first = assets.hero();
    auto second = assets.hero();
    EXPECT_EQ(first->skeletonView()->x(), 38);
    EXPECT_EQ(second->skeletonView()->x(), 38) << "the second hero does not blend the first one's result again";
    EXPECT_EQ(GameAssetManager::instance().getJson("hero-settings").get("settings").get("offsetX").toNumber(), 45);
}

// ---- Events and the projectile's moment ---------------------------------------------------

struct Heard {
    // Seconds on the test's own counter, which is set back to 0 when a new action is measured.
    double at;
    std::string name;
};

TEST(CharacterAnimation, AttackRaisesItsEventsAtTheSettingsTimeOnItsOwnClock) {
    HeroAssets assets(R"({"settings": {"attack": {"eventAtTime": 0.5, "speed": 2}, "defense": {"speed": 1}}})");
    auto hero = assets.hero();
    std::vector<Heard> heard;
    double clock = 0;
    hero->addEventListener([&](int track, std::string_view name) {
        EXPECT_EQ(track, 0);
        heard.push_back({clock, std::string(name)});
    });
    auto step = [&](double seconds) {
        for (double done = 0; done + 1e-9 < seconds; done += 1.0 / 60) {
            // The counter moves before the frame runs, so an event raised during a frame is
            // stamped with that frame's end. That is why the time checks allow one frame of
            // difference.
            clock += 1.0 / 60;
            assets.advance(1.0 / 60);
        }
    };
    hero->playAnim("offensive");
    // 0.6 s at double speed is 1.2 s of the attack, past its end, so exactly two entries also
    // shows that neither event is raised twice. The keyed strike at 0.6 is heard at 0.6 / 2 = 0.3.
    step(0.6);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].name, "customEvent");
    EXPECT_NEAR(heard[0].at, 0.25, 1.0 / 60 + 1e-9) << "0.5 on a clock running at double speed";
    EXPECT_EQ(heard[1].name, "strike");
    EXPECT_NEAR(heard[1].at, 0.3, 1.0 / 60 + 1e-9);

    // A defence after the attack, played with the attack's animation, fires the armed event again
    // 0.5 into its own clock; after the idle it never fires.
    heard.clear();
    // Set back together with the list so the defence's times count from its own start. Its speed
    // is 1, so the event set for 0.5 is heard at 0.5 rather than 0.25.
    clock = 0;
    hero->playAnim("defensive");
    step(0.7);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard[0].name, "customEvent");
    EXPECT_NEAR(heard[0].at, 0.5, 1.0 / 60 + 1e-9);
    hero->playAnim("idle");
    // Cleared after the switch to the idle, so the check below covers just what is raised while
    // the idle plays.
    heard.clear();
    step(1);
    EXPECT_TRUE(heard.empty());

    // A listener that removes itself while called hears nothing more.
    CharacterAnimation::ListenerId once = 0;
    int calls = 0;
    // The id is captured by reference because it is assigned after the lambda is built and read
    // when the lambda runs. The attack carries both the custom event and the keyed strike, so a
    // listener that stayed registered would count 2.
    once = hero->addEventListener([&](int, std::string_view) {
        ++calls;
        hero->removeEventListener(once);
    });
    hero->playAnim("attack");
    step(1);
    EXPECT_EQ(calls, 1);
}

TEST(CharacterAnimation, AnEventTimeOnTheFirstFrameFiresOnlyForTheFirstAttack) {
    HeroAssets assets(R"({"settings": {"attack": {"eventAtTime": 0.01}}})");
    auto hero = assets.hero();
    int custom = 0;
    // The comparison adds 1 for the custom event and 0 for other names, so the keyed strike does
    // not disturb the count.
    hero->addEventListener([&](int, std::string_view name) { custom += name == ICharacterAnimation::CUSTOM_EVENT; });
    hero->playAnim("attack");
    // One frame is about 0.0167 s, already past the event time of 0.01.
    assets.advance(1.0 / 60);
    EXPECT_EQ(custom, 1);
    assets.advance(0.5);
    hero->playAnim("attack");
    assets.advance(1.0 / 60);
    EXPECT_EQ(custom, 1) << "its first frame already reaches the time, so the mark is never cleared";
}

// A strike launches its projectile on the caster's first event after the cast: the moment the
// hero's settings give, on the attack's own clock, or the attack's own keyed event.
TEST(CharacterAnimation, AStrikesProjectileLeavesAtTheMomentTheSettingsGive) {
    struct LaunchCase {
        const char* name;
        const char* settings;
        // Seconds from the cast to the moment the projectile leaves; at double speed that is 0.5 /
        // 2 = 0.25.
        double launchAt;
    };
    const LaunchCase cases[] = {
        {"the settings' event time", R"({"settings": {"attachmentBone": "arm", "attack": {"eventAtTime": 0.45}}})", 0.45},
        {"on a clock at double speed", R"({"settings": {"attack": {"eventAtTime": 0.5, "speed": 2}}})", 0.25},
        {"no event time: the attack's keyed event", R"({"settings": {}})", 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrikeBattleFixture strike;
        // The strike fixture is built first and keeps its clocks, hence the false. Being declared
        // later, the assets are also torn down before it.
        HeroAssets assets(c.settings, 1024, 576, false);
        auto hero = assets.hero(strike.battle.a);
        hero->setX(150);
        hero->setY(400);
        // The strike finds the hero through the caster's view, so the view is set before the
        // action is executed.
        strike.battle.a->setView(std::make_shared<HeroView>(hero));
        DamageStrikeBase action(json(R"({"value": 10, "travelTime": 1})"), strike.battle.minigamePtr());
        strike.startTimeline();
        // No time passes between starting the animation and executing the strike, so the attack's
        // clock and the measured timeline begin together.
        hero->playAnim("offensive");
        action.execute(nullptr, json(R"({"useType": "offensive"})"));
        // Runs half a second past the expected hit, long enough to expose a second projectile. In
        // the first case the keyed strike at 0.6 follows the event at 0.45, and a launch on it
        // would land at 1.6, inside the 1.95 s run.
        strike.runUntil(c.launchAt + 1.5);
        ASSERT_EQ(strike.hits.size(), 1u);
        EXPECT_NEAR(strike.hits[0].at, c.launchAt + 1, StrikeBattleFixture::ON_TIME);
        action.clean();
        hero->clean();
    }
}

// ---- Colour, poses, head point -------------------------------------------------------------

TEST(CharacterAnimation, TurnColourDimsTheWaitingHero) {
    struct ColourCase {
        const char* name;
        const char* settings;
        // Without a value the hero keeps its untinted colour.
        std::optional<engine::SkeletonColor> tint;
        double waiting, onTurn;
    };
    // A waiting hero shows 1 - dimAmount: 1 - 0.6 = 0.4, or 1 - 0.3 = 0.7. The tint is applied to
    // the already dimmed colour, 0.4 * 0.5 = 0.2, and the expected turn value lies dimAmount above
    // that, 0.2 + 0.6 = 0.8, not at the tint's own 0.5.
    const ColourCase cases[] = {
        {"default dimming", R"({"settings": {}})", std::nullopt, 0.4, 1},
        {"its own dimming", R"({"settings": {"dimAmount": 0.3}})", std::nullopt, 0.7, 1},
        {"a tint of red 0.5", R"({"settings": {}})", engine::SkeletonColor{0.5, 1, 1, 1}, 0.2, 0.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroAssets assets(c.settings);
        auto hero = assets.hero();
        if (c.tint) hero->tint(*c.tint);
        assets.advance(1.0 / 60);
        EXPECT_NEAR(hero->skeleton()->color.r, c.waiting, 1e-9) << "every hero starts dimmed";
        // No frame is run between the turn changes and the checks, so the colour has to change at
        // once.
        hero->setMyTurn(true);
        EXPECT_NEAR(hero->skeleton()->color.r, c.onTurn, 1e-9);
        hero->setMyTurn(false);
        EXPECT_NEAR(hero->skeleton()->color.r, c.waiting, 1e-9);
    }
}

// The arm's own angle as animations key it (degrees added to its setup rotation).
double armRotation(const CharacterAnimation& hero) { return hero.skeleton()->findBone("arm")->pose.rotation; }

TEST(CharacterAnimation, ActionsFadeBackToTheIdleButTheLastPoseHolds) {
    HeroAssets assets;
    auto hero = assets.hero();
    // Later checks are relative to this angle. The idle keys the body and not the arm, so its sway
    // cannot shift the value.
    const double rest = armRotation(*hero);
    hero->playAnim("attack");
    assets.advance(0.6);
    // The arm is keyed from 0 to 60 degrees over one second, about 36 at 0.6 s; the bound of 20
    // leaves room for a fade in from the idle.
    EXPECT_GT(armRotation(*hero), rest + 20) << "the arm is raised";
    assets.advance(1);
    EXPECT_NEAR(armRotation(*hero), rest, 1e-6) << "faded out: the idle's pose again";

    hero->playAnim("victory");
    assets.advance(3);
    EXPECT_NEAR(armRotation(*hero), rest + 90, 1e-6) << "holds its last frame";
    // The flinch keys the body alone. The arm would drop to its rest angle if the end of the
    // flinch faded the whole skeleton back to the idle.
    hero->playAnim("flinch_light");
    assets.advance(3);
    EXPECT_NEAR(armRotation(*hero), rest + 90, 1e-6) << "a later flinch does not move the raised arm back";
    hero->playAnim("potion");  // no animation of its own: only restarts the clock
    assets.advance(0.1);
    EXPECT_NEAR(armRotation(*hero), rest + 90, 1e-6);
}

TEST(CharacterAnimation, HeadPointFollowsTheHeadBoneAndCleanLetsGo) {
    BattleFixture battle;
    // The names under removeBones are matched to slots, and one that matches nothing must be
    // passed over without failing. The arm serves as head bone as well, which shows that emptying
    // its slot leaves the bone working.
    HeroAssets assets(R"({"settings": {"headBone": "arm", "removeBones": ["arm", "noSuchSlot"]}})");
    auto hero = assets.hero(battle.a);
    hero->setX(200);
    hero->setY(300);
    int updates = 0;
    hero->addUpdateListener([&updates] { ++updates; });
    assets.advance(1.0 / 60);
    const auto arm = hero->boneWorldPosition("arm");
    ASSERT_TRUE(arm.has_value());
    // Bone positions are relative to the hero, so the player's head point is the hero's place plus
    // the bone's: 200 and 300 are added here.
    EXPECT_NEAR(battle.a->headPoint().x, 200 + arm->x, 1e-9);
    EXPECT_NEAR(battle.a->headPoint().y, 300 + arm->y, 1e-9);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(hero->skeleton()->findSlot("arm")->attachment(), nullptr) << "removed slots draw nothing";
    EXPECT_FALSE(hero->boneWorldPosition("noSuchBone").has_value());

    // After this the hero has no children, gets no more frames and answers bone queries without a
    // value, so a second half second of clock time must leave the update count at 1.
    hero->clean();
    EXPECT_EQ(hero->numChildren(), 0);
    assets.advance(0.5);
    EXPECT_EQ(updates, 1) << "off the clock";
    EXPECT_FALSE(hero->boneWorldPosition("arm").has_value());
}

TEST(CharacterAnimation, MissingSkeletonDrawsNothingAndNeverFails) {
    HeroAssets assets;
    // Replaces the filled store with an empty one before the hero is created, so its skeleton
    // cannot be found. The calls below must then do nothing rather than reach for a skeleton that
    // is null.
    GameAssetManager::instance().setAssetManager(CharacterAnimation::SCENE, vortalis::CustomAssetManager::create());
    auto hero = assets.hero();
    EXPECT_EQ(hero->skeletonView(), nullptr);
    hero->playAnim("attack");
    hero->setMyTurn(true);
    assets.advance(1);
    EXPECT_FALSE(hero->boneWorldPosition("arm").has_value());
    EXPECT_EQ(hero->attachmentBone(), "");
}

}  // namespace
}  // namespace vortalis::test
