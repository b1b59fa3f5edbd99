/*
 * Checks how a gem shows itself on the board: its image, the effects, texts, hints and extra
 * graphics hung on its over and under clips, and the spring that moves the drawn image. Gems come
 * from the board's factory, which the fixture points at the atlas images, and time moves only when
 * a test advances the fixture's clock. Whether an effect is still in use is read from its parent
 * clip, its disposed flag and its membership in the gameplay juggler. Many expected values are
 * computed from the particle presets, so they follow a changed preset while the factors applied to
 * it stay pinned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "config/particle/PexConfigs.h"
#include "engine/core/Json.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/text/TextField.h"
#include "minigames/match3/animations/Animation.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/display/BlockImage.h"
#include "minigames/match3/managers/display/BlockParticleEffects.h"
#include "minigames/match3/managers/objects/Block.h"
#include "support/GemAtlasFixture.h"
#include "support/Match3BoardFixture.h"
#include "support/ParticleTesting.h"

namespace vortalis {
namespace {

using Effects = BlockParticleEffects;

// The test gem set with own effects: fire and swords name one, earth names none that exists.
std::string gemSetWithEffects() {
    // Writing to the value that get returns changes the set itself, so the three names end up in
    // the text produced at the end. The other records pass through unchanged.
    engine::Value set = engine::Json::parse(test::GEM_SET_JSON).value;
    set.get("block-fire").set("particles", "vines");
    set.get("block-swords").set("particles", "magic");
    set.get("block-earth").set("particles", "sparkles");
    return engine::Json::stringify(set);
}

// Gems under test are made one at a time through gem() and stay off the board. The mana colour
// source set here is static state, so each test installs it and takes it away again.
class BlockDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the first gem, because the factory asks the source for the image while
        // it builds one. The tests that cast a graphic to BlockImage rely on this source.
        board.factory().setImageSource(BlockAssets::imageSource());
        // The battle's mana colours of the two types these tests use.
        Effects::setManaColorSource([](std::string_view type) -> std::uint32_t {
            // The key is the match type, "fire", not the type id "block-fire". The result has no
            // alpha byte: the effect adds its own, so 0xDA3332 is expected below as 0x88DA3332.
            if (type == "fire") return 0xDA3332;
            if (type == "water") return 0x0066FF;
            return 0xFFFFFF;
        });
    }
    // The source would otherwise outlive the fixture and colour the gems of tests that run later
    // in the same process.
    void TearDown() override { Effects::setManaColorSource({}); }

    // The cast is unchecked and holds only as long as the board's factory builds Block objects. It
    // is needed because the tests use members of Block beyond the factory's gem interface.
    std::shared_ptr<Block> gem(const std::string& type) {
        return std::static_pointer_cast<Block>(board.factory().generateBlock(type));
    }
    engine::Juggler& gameplay() const { return clock.clock(); }
    // An effect moves only while the gameplay juggler advances it, so membership there tells a
    // running effect from one that was merely made.
    bool onClock(const std::shared_ptr<engine::ParticleSystem>& effect) const { return gameplay().contains(effect); }
    std::shared_ptr<engine::Texture> texture(std::string_view name) const { return atlas.assets().getTexture(name); }
    // Takes the expected colour packed as alpha, red, green, blue and prints it in hex when the
    // comparison fails, so the message can be matched with the literal in the test.
    static void expectColor(const engine::ParticleColor& actual, std::uint32_t argb) {
        EXPECT_EQ(actual, Effects::colorFromArgb(argb)) << std::hex << argb;
    }

    // Members are built in this order and destroyed in reverse, so the clock, the atlas and the
    // gem set are in place before the board exists and are still there when it goes.
    test::GameplayClockFixture clock;
    test::GemAtlasFixture atlas;
    test::GemSetFixture gems{gemSetWithEffects()};
    // Only the factory and the settings of this board are used; its own four gems play no part in
    // the tests.
    test::BoardFixture board = test::BoardFixture::fromText("RG\nBY");
};

TEST_F(BlockDisplayTest, TheImageIsCentredAndTheTouchAreaTakesTheTouches) {
    auto fire = gem("block-fire");
    auto* image = dynamic_cast<BlockImage*>(fire->graphic().get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getFrameTexture(0), texture("gemRed0"));
    EXPECT_EQ(image->currentFrame(), 0);
    EXPECT_EQ(image->pivotX(), Block::IMAGE_PIVOT);
    EXPECT_EQ(image->pivotY(), Block::IMAGE_PIVOT);
    // The image lies above the touch area, which is child 0. If it were touchable it would take
    // the hits first, and the tests against the touch area below would fail.
    EXPECT_FALSE(image->touchable());

    ASSERT_NE(fire->touchArea(), nullptr);
    EXPECT_EQ(fire->getChildAt(0), fire->touchArea());
    // Fully transparent, yet the hit tests below still find it: the area is there for touches, not
    // for show.
    EXPECT_EQ(fire->touchArea()->alpha(), 0);
    // A 64 by 64 square around the gem's origin, so it runs from -32 to 32 on both axes. The point
    // (-31, 31) is therefore just inside and (33, 0) just outside.
    EXPECT_EQ(fire->touchArea()->getBounds(fire.get()), (engine::Rectangle{-32, -32, 64, 64}));
    EXPECT_EQ(fire->hitTest({0, 0}), fire->touchArea().get());
    EXPECT_EQ(fire->hitTest({-31, 31}), fire->touchArea().get());
    EXPECT_EQ(fire->hitTest({33, 0}), nullptr);

    // A drained board shows every new gem's second frame.
    board.settings().setDrainColor(true);
    // The setting is switched on first because the frame is chosen while the gem is built.
    auto drained = gem("block-water");
    // Casting to a reference throws std::bad_cast when the graphic is no BlockImage, so a wrong
    // type ends the test instead of reading through null.
    EXPECT_EQ(dynamic_cast<BlockImage&>(*drained->graphic()).currentFrame(), 1);
}

TEST_F(BlockDisplayTest, TheOwnEffectTakesTheManaColourOfItsType) {
    struct OwnEffectCase {
        const char* name;
        const char* type;
        // Held by reference, so the preset has to outlive the table; the ones used are constants
        // of PexConfigs.
        const engine::ParticlePreset& preset;
        std::uint32_t color;
        std::uint32_t variance;
    };
    const OwnEffectCase cases[] = {
        {"a fire gem is red with no variance", "block-fire", PexConfigs::VINES_PEX, 0x88DA3332, 0x00000000},
        {"a type without a mana colour is white, white variance too", "block-swords", PexConfigs::BURST, 0x88FFFFFF,
         0x88FFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = gem(c.type);
        const auto& effect = block->ownEffect();
        ASSERT_NE(effect, nullptr);
        // The preset is converted in the same way as for the effect, so the lines below test only
        // what the own effect changes: lifespan times 3, speed times 1.3, the colours and the
        // capacity.
        const auto preset = engine::ParticleSettings::fromPreset(c.preset);
        const auto& settings = effect->settings();
        expectColor(settings.startColor, c.color);
        expectColor(settings.endColor, c.color);
        expectColor(settings.startColorVariance, c.variance);
        expectColor(settings.endColorVariance, c.variance);
        EXPECT_EQ(effect->capacity(), Block::OWN_EFFECT_PARTICLES);
        EXPECT_DOUBLE_EQ(settings.lifespan, preset.lifespan * 3);
        EXPECT_DOUBLE_EQ(settings.speed, preset.speed * 1.3);
        EXPECT_EQ(effect->emitterX(), 0);
        // The emitter sits 15 above the gem's centre, since y grows downwards.
        EXPECT_EQ(effect->emitterY(), -15);
        EXPECT_EQ(effect->parent(), block->overClip().get());
        EXPECT_TRUE(effect->isEmitting());
        EXPECT_TRUE(onClock(effect));
    }
    // A name outside the table makes no effect, and nothing fails.
    EXPECT_EQ(gem("block-earth")->ownEffect(), nullptr);
    // Unlike block-earth, block-water is given no effect name at all, and the result is the same
    // null.
    EXPECT_EQ(gem("block-water")->ownEffect(), nullptr);
}

TEST_F(BlockDisplayTest, EachNamedEffectComesFromItsPresetAndTexture) {
    struct NamedEffect {
        std::string_view name;
        const engine::ParticlePreset& preset;
        const char* texture;
        bool asPreset;  // no changes after making
    };
    const NamedEffect table[] = {
        {Effects::SELECTING, PexConfigs::SELECT_PEX, "unitselect2", true},
        {Effects::DESTROY, PexConfigs::SMALL_EXPLOSION, "pice", true},
        {Effects::POWER_BLOCK, PexConfigs::SELECT_GEM_1_PEX, "unitselect2", true},
        {Effects::MAGIC, PexConfigs::BURST, "heal_texture", true},
        {Effects::NEAR_BY, PexConfigs::SMALL_EXPLOSION, "zigg", true},
        {Effects::HALLUCINOGEN, PexConfigs::HEAL, "heal_texture", false},
        {Effects::VINES, PexConfigs::VINES_PEX, "leaf", true},
        {Effects::TIME_BOMB, PexConfigs::BURST_NO_COLOR, "smokeTexture", false},
        {Effects::IMMUNE, PexConfigs::PRETZEL, "fireball_Texture", false},
    };
    // Declared before any effect is made, because IMMUNE draws a random angle while it is being
    // made. A draw of 0.5 out of a full turn of 2 pi adds exactly pi, which the last check needs.
    test::SteadyRandom halfway(0.5);
    auto block = gem("block-water");
    for (const auto& named : table) {
        SCOPED_TRACE(std::string(named.name));
        // The arguments after the name choose the over clip, the running time and whether the gem
        // registers the effect. With registration off, the effects of this loop can pile up on one
        // gem without removing each other.
        auto effect = block->addParticle(named.name, true, 0.3, false);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->texture(), texture(named.texture));
        EXPECT_TRUE(onClock(effect));
        EXPECT_TRUE(effect->isEmitting());
        const auto preset = engine::ParticleSettings::fromPreset(named.preset);
        // The three changed effects share only the texture and clock checks with the rest; their
        // own numbers are checked one by one after the loop.
        if (!named.asPreset) continue;
        EXPECT_EQ(effect->capacity(), static_cast<int>(named.preset.maxParticles));
        EXPECT_EQ(effect->settings().speed, preset.speed);
        EXPECT_EQ(effect->settings().startSize, preset.startSize);
        EXPECT_EQ(effect->settings().startColor, preset.startColor);
    }

    const auto heal = engine::ParticleSettings::fromPreset(PexConfigs::HEAL);
    auto hallucinogen = block->addParticle(Effects::HALLUCINOGEN, true, 1, false);
    // The preset's count is rounded down before and after scaling. A count of 59.9, for example,
    // becomes 59, then 2.95, and the effect holds 2 particles.
    EXPECT_EQ(hallucinogen->capacity(), static_cast<int>(std::floor(std::floor(PexConfigs::HEAL.maxParticles) * 0.05)));
    EXPECT_DOUBLE_EQ(hallucinogen->settings().speed, heal.speed * 0.4);
    EXPECT_DOUBLE_EQ(hallucinogen->settings().minRadius, heal.minRadius * 0.3);
    EXPECT_DOUBLE_EQ(hallucinogen->settings().maxRadius, heal.maxRadius * 0.1);
    // The variance is set to zero rather than scaled like the radii, so the maximum radius is the
    // same for each particle.
    EXPECT_EQ(hallucinogen->settings().maxRadiusVariance, 0);

    auto timeBomb = block->addParticle(Effects::TIME_BOMB, true, 1, false);
    // The colours are fixed by the effect and not taken from the preset. Their alpha byte 0x77 is
    // 119 of 255, a little under half opaque.
    expectColor(timeBomb->settings().startColor, 0x77BC0003);
    expectColor(timeBomb->settings().endColor, 0x77ED6E00);

    const auto pretzel = engine::ParticleSettings::fromPreset(PexConfigs::PRETZEL);
    auto immune = block->addParticle(Effects::IMMUNE, true, 1, false);
    EXPECT_EQ(immune->capacity(), static_cast<int>(std::floor(std::floor(PexConfigs::PRETZEL.maxParticles) * 0.2)));
    // The emitter stands 30 to the right of the gem's centre, where the own effect of a gem keeps
    // it at 0.
    EXPECT_EQ(immune->emitterX(), 30);
    EXPECT_DOUBLE_EQ(immune->settings().startSize, pretzel.startSize / 2);
    EXPECT_DOUBLE_EQ(immune->settings().endSize, pretzel.endSize / 2);
    // The unseeded draw of 0.5 turns the emission half a turn.
    EXPECT_DOUBLE_EQ(immune->settings().emitAngle, pretzel.emitAngle + std::numbers::pi);
}

TEST_F(BlockDisplayTest, RegisteredAndAdditionalEffectsAreOneEach) {
    auto block = gem("block-water");
    // With the name alone the effect goes to the under clip and is registered, which the next
    // lines check.
    auto first = block->addParticle(Effects::MAGIC);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(block->registeredEffect(), first);
    EXPECT_EQ(first->parent(), block->underClip().get());
    // New effects go in at the back of the clip, so whatever the clip already holds is drawn over
    // them.
    EXPECT_EQ(block->underClip()->getChildIndex(first.get()), 0);

    // Registering an additional effect also removes the registered effect.
    auto immune = block->addParticle(Effects::IMMUNE, true, engine::ParticleSystem::ENDLESS, true, true);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(onClock(first));
    EXPECT_EQ(block->registeredEffect(), nullptr);
    EXPECT_EQ(block->additionalEffect(), immune);
    EXPECT_EQ(immune->parent(), block->overClip().get());

    // The additional slot holds one effect: registering the next disposes the one before.
    auto vines = block->addParticle(Effects::VINES, true, engine::ParticleSystem::ENDLESS, true, true);
    EXPECT_TRUE(immune->isDisposed());
    EXPECT_EQ(block->additionalEffect(), vines);

    // An unregistered effect is the caller's: the gem keeps no hold of it.
    auto selecting = block->addParticle(Effects::SELECTING);
    // The fourth argument leaves this effect unregistered, so selecting keeps its slot, and
    // clearing the gem's slots is not what ends burst.
    auto burst = block->addParticle(Effects::DESTROY, false, 0.1, false);
    EXPECT_EQ(block->registeredEffect(), selecting);
    // Burst was added after selecting and still has index 0, so it lies behind it.
    EXPECT_EQ(block->underClip()->getChildIndex(burst.get()), 0);
    EXPECT_FALSE(burst->isDisposed());

    // Without an argument only the registered effect goes and vines stays. Passing true, as below,
    // clears the additional one.
    block->clearParticle();
    EXPECT_TRUE(selecting->isDisposed());
    EXPECT_EQ(block->registeredEffect(), nullptr);
    EXPECT_EQ(block->additionalEffect(), vines);
    block->clearParticle(true);
    EXPECT_TRUE(vines->isDisposed());
    EXPECT_EQ(block->additionalEffect(), nullptr);

    // An unknown name gives null instead of an error, so callers have to check the result before
    // using it.
    EXPECT_EQ(block->addParticle("sparkles"), nullptr);
}

TEST_F(BlockDisplayTest, ExtraGraphicsAreKeptOnePerId) {
    auto block = gem("block-water");
    auto trap = engine::DisplayObjectContainer::create();
    auto secondTrap = engine::DisplayObjectContainer::create();
    auto tombstone = engine::DisplayObjectContainer::create();
    block->addGraphics("trap", trap, true);
    EXPECT_EQ(trap->parent(), block->overClip().get());
    // The same id replaces the earlier graphic even though the two go to different clips: trap
    // leaves the over clip and is disposed, and secondTrap goes to the back of the under clip.
    block->addGraphics("trap", secondTrap, false);
    EXPECT_TRUE(trap->isDisposed());
    EXPECT_EQ(trap->parent(), nullptr);
    EXPECT_EQ(block->extraGraphic("trap"), secondTrap);
    EXPECT_EQ(block->underClip()->getChildIndex(secondTrap.get()), 0);

    block->addGraphics("tombstone", tombstone, true);
    // Naming an id removes that graphic alone, so tombstone must still be found afterwards.
    block->removeGraphics("trap");
    EXPECT_TRUE(secondTrap->isDisposed());
    EXPECT_EQ(block->extraGraphic("tombstone"), tombstone);
    // Without an id the call clears what is left, here tombstone. The gem disposes the graphics it
    // was given, so a caller must not use one again after removing it.
    block->removeGraphics();
    EXPECT_TRUE(tombstone->isDisposed());
    EXPECT_EQ(block->extraGraphic("tombstone"), nullptr);
}

TEST_F(BlockDisplayTest, TheHintIsMadeOnceAndReused) {
    auto block = gem("block-water");
    block->addHint();
    // hint() gives a more general type, so the cast is needed to reach the particle settings and
    // also checks that the hint is a particle system.
    auto hint = std::dynamic_pointer_cast<engine::ParticleSystem>(block->hint());
    ASSERT_NE(hint, nullptr);
    const auto circle = engine::ParticleSettings::fromPreset(PexConfigs::SCALE_CIRCLE);
    EXPECT_EQ(hint->texture(), texture("effectCircleLight"));
    EXPECT_DOUBLE_EQ(hint->settings().startSize, circle.startSize / 1.5);
    EXPECT_DOUBLE_EQ(hint->settings().endSize, circle.endSize / 1.5);
    EXPECT_EQ(hint->parent(), block->overClip().get());
    // The clock has not moved yet, so these particles were put in while the hint was made and it
    // is visible at once. With a capacity of 3, for example, 3 would be expected instead of 4.
    EXPECT_EQ(hint->numParticles(), std::min(4, hint->capacity()));
    EXPECT_TRUE(onClock(hint));

    block->addHint();  // shown again: the same effect, once
    EXPECT_EQ(block->hint(), hint);
    EXPECT_EQ(block->overClip()->numChildren(), 1);

    // Removal takes the hint off its clip and off the clock but does not dispose it. That is what
    // lets the next addHint show the same object again.
    block->removeHint();
    EXPECT_EQ(hint->parent(), nullptr);
    EXPECT_FALSE(onClock(hint));
    EXPECT_FALSE(hint->isDisposed());
    block->addHint();
    EXPECT_EQ(block->hint(), hint);
    EXPECT_EQ(hint->parent(), block->overClip().get());
}

TEST_F(BlockDisplayTest, SelectionScalesTheImageAndShowsTheSelectingEffect) {
    auto block = gem("block-water");
    block->select();
    // Advancing by exactly SELECT_TIME brings the scale tween to its end, so the final scale can
    // be compared without a margin.
    clock.advance(Block::SELECT_TIME);
    EXPECT_DOUBLE_EQ(block->graphic()->scaleX(), Block::SELECT_SCALE);
    ASSERT_NE(block->registeredEffect(), nullptr);
    EXPECT_EQ(block->registeredEffect()->texture(), texture("unitselect2"));
    // Selection hangs the effect over the gem, while addParticle by default hangs one under it, as
    // MAGIC shows in the registration test.
    EXPECT_EQ(block->registeredEffect()->parent(), block->overClip().get());
    // Undoes both halves of the selection: the scale tweens back to 1 and the registered effect is
    // cleared.
    block->unSelect();
    clock.advance(Block::SELECT_TIME);
    EXPECT_DOUBLE_EQ(block->graphic()->scaleX(), 1);
    EXPECT_EQ(block->registeredEffect(), nullptr);
}

// The image body, frame by frame: v = v x damping + (force - pull x offset) / 1.5, offset += v.
TEST_F(BlockDisplayTest, APushSpringsBackExactlyToRest) {
    auto block = gem("block-water");
    block->setPosition(100, 50);
    block->addEffectForce({20, 0});
    // The push itself puts the gem on the gameplay clock; a gem made by the factory needs no other
    // call to start moving.
    EXPECT_TRUE(gameplay().contains(std::static_pointer_cast<engine::IAnimatable>(block)));
    // These values fit a damping of 0.5 and a pull of 0.1, with the force acting in the first
    // frame only. Frame one: 20 / 1.5 = 13.333. Frame two: v = 13.333 x 0.5 - 0.1 x 13.333 / 1.5 =
    // 5.778, offset 19.111. Frame three: v = 2.889 - 1.274 = 1.615, offset 20.726.
    const double expected[] = {13.333333, 19.111111, 20.725926};
    for (double offset : expected) {
        clock.advance(1.0 / 60);
        EXPECT_NEAR(block->imageOffset().x, offset, 1e-5);
        EXPECT_EQ(block->imageOffset().y, 0);
        // Both clips must sit at the gem's position plus the image's offset, or effects and extra
        // graphics would come apart from the image while it swings.
        EXPECT_DOUBLE_EQ(block->overClip()->x(), 100 + block->imageOffset().x);
        EXPECT_DOUBLE_EQ(block->underClip()->x(), 100 + block->imageOffset().x);
    }
    // By the formula alone the offset would shrink without reaching zero in 300 frames, so an
    // exact 0 shows that the gem snaps to rest once it is close. The limit makes a spring that
    // never settles fail instead of hang.
    for (int frame = 0; frame < 300 && block->imageOffset().x != 0; ++frame) clock.advance(1.0 / 60);
    EXPECT_EQ(block->imageOffset().x, 0);
    EXPECT_EQ(block->imageOffset().y, 0);
    EXPECT_EQ(block->overClip()->x(), 100);
    EXPECT_EQ(block->overClip()->y(), 50);
    // At rest the gem leaves the clock.
    clock.advance(1.0 / 60);
    EXPECT_FALSE(gameplay().contains(std::static_pointer_cast<engine::IAnimatable>(block)));
}

TEST_F(BlockDisplayTest, WithoutSpringBackAPushDrifts) {
    auto block = gem("block-water");
    // Turns off the pull towards the centre. The damping is weaker too: each step keeps 0.91 of
    // the one before, where the sprung gem keeps 0.5.
    block->setUseBackForce(false);
    block->addEffectForce({0, 15});
    double previous = 0;
    double step = 0;
    for (int frame = 0; frame < 4; ++frame) {
        clock.advance(1.0 / 60);
        const double travelled = block->imageOffset().y - previous;
        if (frame == 0) {
            // The first step is the force over 1.5, so 15 gives 10. The steps after it are 9.1,
            // 8.281 and about 7.536.
            EXPECT_DOUBLE_EQ(travelled, 10);
        } else {
            EXPECT_NEAR(travelled, step * 0.91, 1e-9);
        }
        step = travelled;
        previous = block->imageOffset().y;
    }
    for (int frame = 0; frame < 100; ++frame) clock.advance(1.0 / 60);
    // The image has gone on in the same direction and the gem is still on the clock, unlike the
    // sprung gem, which leaves once its offset is back at zero.
    EXPECT_GT(block->imageOffset().y, previous);
    EXPECT_TRUE(gameplay().contains(std::static_pointer_cast<engine::IAnimatable>(block)));
}

TEST_F(BlockDisplayTest, TheClipsFollowTheDrawnPosition) {
    auto block = gem("block-water");
    // The clips carry the gem's own coordinates, so a change of position has to be copied to them.
    // Each setter is used alone here, because setting one axis must be enough to move them.
    block->setX(10);
    block->setY(-4);
    EXPECT_EQ(block->overClip()->x(), 10);
    EXPECT_EQ(block->underClip()->y(), -4);
    // Board animations tween the gem; the clips come along.
    gameplay().tween(std::static_pointer_cast<engine::DisplayObject>(block), 0.1, {{"x", 74}, {"y", 60}});
    clock.advance(0.1);
    EXPECT_EQ(block->overClip()->x(), 74);
    EXPECT_EQ(block->underClip()->y(), 60);
}

TEST_F(BlockDisplayTest, TheClipsFollowEveryStepOfABoardAnimation) {
    // From the second step on a step's writes reach the gem together; the clips must still
    // follow each step, straight or along via-points, and stay where the gem ends.
    struct Case {
        const char* name;
        std::vector<engine::Point> via;
    };
    const Case cases[] = {{"straight", {}}, {"along via-points", {{0, 40}, {30, 40}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = gem("block-water");
        block->setPosition(0, 0);
        auto prototype = Animation::create(AnimationID::DROP_ANIMATION, 0.18, 0, "easeAccel");
        AnimationProperties properties;
        properties.x = 30;
        properties.y = 128;
        properties.alpha = 1;
        // Set only when there are points, so that the straight case leaves the property as it was
        // made.
        if (!c.via.empty()) properties.viaPoints = c.via;
        // The prototype holds the timing, and this call binds it to one gem and its target. The
        // drop runs on the controller's gameplay juggler, so the fixture's clock has to be the one
        // driving that juggler.
        auto drop = prototype->getAnimation(block, properties, JugglerController::instance().gameplay());
        drop->start();
        // The drop takes 0.18 seconds, about 11 frames. The remaining frames check that the clips
        // stay with the gem after it has landed.
        for (int frame = 0; frame < 40; ++frame) {
            clock.advance(1.0 / 60);
            ASSERT_DOUBLE_EQ(block->overClip()->x(), block->x() + block->imageOffset().x) << "frame " << frame;
            ASSERT_DOUBLE_EQ(block->underClip()->y(), block->y() + block->imageOffset().y) << "frame " << frame;
        }
        EXPECT_EQ(block->x(), 30);
        EXPECT_EQ(block->y(), 128);
        EXPECT_EQ(block->overClip()->y(), 128);
    }
}

TEST_F(BlockDisplayTest, AFadingImageChangeKeepsThePlaceAndTheOffset) {
    auto block = gem("block-fire");
    const auto old = block->graphic();
    const int place = block->getChildIndex(old.get());
    const auto oldOwnEffect = block->ownEffect();
    // Gives the image an offset before the change: one frame of a push of 3 moves it by 3 / 1.5 =
    // 2.
    block->addEffectForce({3, 0});
    clock.advance(1.0 / 60);
    const engine::Point offset = block->imageOffset();

    auto replacement = BlockAssets::instance().createImage("gemBlue");
    block->changeGraphic(replacement, true);
    EXPECT_EQ(block->graphic(), replacement);
    // The new image takes the old one's index, which keeps its order against the gem's other
    // children such as the touch area.
    EXPECT_EQ(block->getChildIndex(replacement.get()), place);
    EXPECT_EQ(block->getChildIndex(old.get()), place + 1);  // drawn over the new one while it fades
    EXPECT_EQ(old->blendMode(), engine::BlendMode::of(engine::BlendMode::Kind::Add));
    EXPECT_EQ(replacement->pivotX(), Block::IMAGE_PIVOT);
    // The new image starts at the current offset and not at 0, otherwise it would jump in the
    // middle of a swing.
    EXPECT_EQ(replacement->x(), offset.x);
    // The own effect is made again.
    EXPECT_NE(block->ownEffect(), oldOwnEffect);
    EXPECT_TRUE(oldOwnEffect->isDisposed());
    ASSERT_NE(block->ownEffect(), nullptr);
    // The old image stays a child of the gem for the length of the fade and is taken off at its
    // end.
    clock.advance(Block::CHANGE_GRAPHIC_FADE_TIME);
    EXPECT_EQ(old->parent(), nullptr);

    // Without the fade the old image goes at once; a drained board shows the second frame.
    board.settings().setDrainColor(true);
    auto drained = BlockAssets::instance().createImage("gemGreen");
    block->changeGraphic(drained);
    EXPECT_EQ(replacement->parent(), nullptr);
    EXPECT_EQ(dynamic_cast<BlockImage&>(*drained).currentFrame(), 1);
}

TEST_F(BlockDisplayTest, ChangingTheTypeRebuildsTheOwnEffectFromTheNewRecord) {
    auto block = gem("block-fire");
    const auto old = block->graphic();
    // Made only for its record, which changeType takes over together with a new image.
    auto swords = gem("block-swords");
    block->changeType(swords->blockData(), BlockAssets::instance().createImage("gemSwords"));
    EXPECT_EQ(old->parent(), nullptr);
    ASSERT_NE(block->ownEffect(), nullptr);
    // The swords record names "magic", and this is the texture of that effect.
    EXPECT_EQ(block->ownEffect()->texture(), texture("heal_texture"));
    block->changeType(gem("block-water")->blockData());
    EXPECT_EQ(block->ownEffect(), nullptr);
}

TEST_F(BlockDisplayTest, ResetAndReleaseTakeTheEffectsAway) {
    auto block = gem("block-fire");
    const auto own = block->ownEffect();
    // Has to come before MAGIC: registering an additional effect clears the registered one, so the
    // other order would leave only one of them for poolClean to deal with.
    auto additional = block->addParticle(Effects::IMMUNE, true, engine::ParticleSystem::ENDLESS, true, true);
    auto magic = block->addParticle(Effects::MAGIC);
    auto tombstone = engine::DisplayObjectContainer::create();
    block->addGraphics("tombstone", tombstone, true);
    block->addHint();
    // Disposes the own effect, the registered effect and the extra graphics. The hint is only
    // taken off its clip, and the additional effect is left alone.
    block->poolClean();
    EXPECT_TRUE(own->isDisposed());
    EXPECT_TRUE(magic->isDisposed());
    EXPECT_TRUE(tombstone->isDisposed());
    EXPECT_EQ(block->hint()->parent(), nullptr);
    EXPECT_EQ(block->ownEffect(), nullptr);
    EXPECT_EQ(block->additionalEffect(), additional);
    // A reset gem is off the clock: a push no longer moves it.
    block->addEffectForce({5, 5});
    EXPECT_FALSE(gameplay().contains(std::static_pointer_cast<engine::IAnimatable>(block)));

    // Goes further than poolClean: it also disposes the additional effect and empties the gem,
    // touch area and image included.
    block->clean();
    EXPECT_TRUE(additional->isDisposed());
    EXPECT_EQ(block->numChildren(), 0);
}

TEST_F(BlockDisplayTest, TextsRiseOrFallOverTheGemAndGo) {
    struct TextCase {
        const char* name;
        bool floating;
        std::uint32_t colour;
        // The sign of the expected movement in y, -1 for up. Multiplying by it lets one check
        // serve both cases: a text that moved by -10 gives (-10) x (-1) = 10, which is above 0.
        double direction;
    };
    const TextCase cases[] = {{"floating text rises", true, 0xFFFFFF, -1}, {"dropping text falls", false, 0xFF2020, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto block = gem("block-water");
        if (c.floating) {
            block->addFloatingText("+3");
        } else {
            block->addDroppingText("-2", c.colour);
        }
        // Holds because block-water has no own effect, which would otherwise be a child of the
        // over clip too.
        ASSERT_EQ(block->overClip()->numChildren(), 1);
        auto text = std::dynamic_pointer_cast<engine::TextField>(block->overClip()->getChildAt(0));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->format().color, c.colour);
        const double start = text->y();
        clock.advance(Block::TEXT_TIME / 2);
        EXPECT_GT((text->y() - start) * c.direction, 0);
        EXPECT_LT(text->alpha(), 1);
        // The extra 0.02 seconds carry the clock safely past the end of the text's time, so that
        // rounding cannot leave the text on the clip.
        clock.advance(Block::TEXT_TIME / 2 + 0.02);
        EXPECT_EQ(block->overClip()->numChildren(), 0);
    }
}

}  // namespace
}  // namespace vortalis
