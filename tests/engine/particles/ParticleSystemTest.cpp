/*
 * Drives ParticleSystem with fixed random draws and fixed time steps, so that counts, positions,
 * colours and completion frames can be worked out by hand and compared. Most tests build an
 * emitter from steadyPreset(), start it or add a burst, advance it by frames of 1/32 s, and then
 * read its particles, its vertices or what a render pass draws. The random source has to be in
 * place before particles are born, because births take their draws from it. RecordingSink and
 * BatchRecorder catch the output at two depths of rendering, and CompletionLog notes the frame in
 * which an emitter reports that it is done. The later tests compare particles read late with
 * particles read after each frame, which must agree to the last bit.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Sprite.h"
#include "engine/render/MeshBatcher.h"
#include "support/AllocationCounting.h"
#include "support/ParticleTesting.h"
#include "support/ScriptedRandom.h"

using namespace engine;
using vortalis::test::advanceFrames;
using vortalis::test::SteadyRandom;

namespace {

// 32 frames make exactly one second, and 4 frames make the 1/8 s between two births of the steady
// preset.
constexpr double FRAME = 1.0 / 32;  // a binary fraction, so frame times add up exactly
constexpr double PI = std::numbers::pi;

// Eight white particles of a second: one is born every 1/8 s.
ParticlePreset steadyPreset(EmitterType type = EmitterType::Gravity) {
    // Settings not assigned here stay at zero. Without speed, acceleration or spread a particle
    // rests where it was born, so a test sees only the effect of what it changes.
    ParticlePreset p;
    p.emitterType = type;
    // Capacity and life together set the birth rate: 8 places over 1 s of life give 8 births a
    // second. Changing either one shifts the frame numbers the tests expect.
    p.maxParticles = 8;
    p.particleLifeSpan = 1;
    p.startParticleSize = 10;
    p.finishParticleSize = 10;
    p.startColor = {1, 1, 1, 1};
    p.finishColor = {1, 1, 1, 1};
    p.blendFuncSource = 770;
    p.blendFuncDestination = 1;
    return p;
}

// The mesh pointer only identifies what was drawn and owns nothing. State and vertex count are
// copied during the draw call, so they still describe that moment after the emitter has changed.
struct DrawRecord {
    const Mesh* mesh;
    RenderState state;
    std::size_t vertices;
};

struct RecordingSink : IRenderSink {
    std::vector<DrawRecord> draws;
    // The room is taken up front so that recording a draw does not allocate while the allocation
    // test is counting. clear() on a vector keeps its capacity, so the room survives between
    // frames.
    RecordingSink() { draws.reserve(16); }
    void drawMesh(const Mesh& mesh, const RenderState& state) override {
        draws.push_back({&mesh, state, mesh.vertices().size()});
    }
};

// Counts "complete" and the frame each came in.
struct CompletionLog {
    std::vector<int> frames;
    int frame = 0;
    // The listener holds a bare pointer to this log, so the log must stay in place, neither moved
    // nor destroyed, for as long as the emitter can still report completion.
    void attach(ParticleSystem& emitter) {
        emitter.addEventListener(Event::COMPLETE, [this] { frames.push_back(frame); });
    }
    void run(ParticleSystem& emitter, int count) {
        for (int i = 0; i < count; ++i) {
            // Counted before the advance, because the event arrives from inside advanceTime and
            // must log the number of the frame being run. Frames therefore count from 1, and the
            // count runs on across several run() calls.
            ++frame;
            emitter.advanceTime(FRAME);
        }
    }
};

}  // namespace

TEST(ParticleSystem, TakesItsSettingsFromThePresetInRadians) {
    ParticlePreset preset = steadyPreset(EmitterType::Radial);
    preset.maxParticles = 100.17;
    preset.angle = 270;
    preset.angleVariance = 360;
    preset.rotatePerSecond = 90;
    preset.rotationEnd = 180;
    preset.rotationEndVariance = -142.11;
    preset.minRadiusVariance = 126.92;
    preset.sourcePositionX = 160;
    preset.sourcePositionY = 262.8;
    preset.duration = 0.01;
    preset.textureName = "texture.png";
    preset.blendFuncSource = 1;
    preset.blendFuncDestination = 771;
    auto emitter = ParticleSystem::create(preset, nullptr);

    // The fraction is dropped: 100.17 becomes 100 places.
    EXPECT_EQ(emitter->capacity(), 100);
    const ParticleSettings& s = emitter->settings();
    EXPECT_EQ(s.emitterType, EmitterType::Radial);
    // Angles are given in degrees and kept in radians, spreads included: 270 degrees becomes 1.5
    // pi. Lengths such as minRadiusVariance are taken over unchanged.
    EXPECT_DOUBLE_EQ(s.emitAngle, 1.5 * PI);
    EXPECT_DOUBLE_EQ(s.emitAngleVariance, 2 * PI);
    EXPECT_DOUBLE_EQ(s.rotatePerSecond, PI / 2);
    EXPECT_DOUBLE_EQ(s.endRotation, PI);
    EXPECT_DOUBLE_EQ(s.endRotationVariance, -142.11 * PI / 180);
    EXPECT_EQ(s.minRadiusVariance, 126.92);
    EXPECT_EQ(emitter->blendMode(), BlendMode::custom(1, 771));
    // The canvas position and the duration are the designer's, not the emitter's.
    EXPECT_EQ(emitter->emitterX(), 0);
    EXPECT_EQ(emitter->emitterY(), 0);
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_FALSE(emitter->touchable());
}

TEST(ParticleSystem, CapacityKeepsItsWholePartWithinLimits) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    emitter->start();
    // At frame 32 the first particle dies and seven remain; the birth at frame 33 makes eight
    // again, so the emitter is full before it is cut down.
    advanceFrames(*emitter, 33, FRAME);
    ASSERT_EQ(emitter->numParticles(), 8);

    // Shrinking drops the surplus particles at once and the vertices with them: 3 places of 4
    // corners leave 12. Requests outside the range are clamped, so -4 gives 0 and 1 << 20 gives
    // MAX_CAPACITY.
    emitter->setCapacity(3);
    EXPECT_EQ(emitter->capacity(), 3);
    EXPECT_EQ(emitter->numParticles(), 3);
    EXPECT_EQ(emitter->vertices().size(), 12u);
    emitter->setCapacity(-4);
    EXPECT_EQ(emitter->capacity(), 0);
    emitter->setCapacity(1 << 20);
    EXPECT_EQ(emitter->capacity(), ParticleSystem::MAX_CAPACITY);
}

struct CountCase {
    const char* name;
    EmitterType type;
    double lifespan;
    double lifespanVariance;
    // The one value each random draw returns. A draw of 0.5 leaves a setting at its middle value;
    // 0.75 adds half the spread, so a life of 1 with spread 0.5 becomes 1.25 s.
    double draw;
    std::vector<std::pair<int, int>> framesAndCounts;  // after that many frames of 1/32 s
};

TEST(ParticleSystem, CountsOverTime) {
    // A particle is already one frame old at the end of the frame it is born in. Born in frame 1
    // with a life of 1 s, it dies in frame 32, and the next birth comes in frame 33: hence 7 and
    // then 8. With lives of 1.25 s the births due at frames 33 and 37 find no room; the first
    // death comes at frame 40 and the next birth at 41.
    const CountCase cases[] = {
        {"gravity: births every 1/8 s, deaths after 1 s",
         EmitterType::Gravity, 1, 0, 0.5, {{1, 1}, {4, 1}, {5, 2}, {32, 7}, {33, 8}, {64, 7}, {65, 8}}},
        {"radial emitters count alike", EmitterType::Radial, 1, 0, 0.5, {{1, 1}, {5, 2}, {32, 7}, {33, 8}}},
        // Lives of 1.25 s fill the emitter; births that find it full are skipped, not made up.
        {"a life spread that overfills", EmitterType::Gravity, 1, 0.5, 0.75, {{1, 1}, {32, 8}, {40, 7}, {41, 8}}},
        {"a life of no length fills every free place", EmitterType::Gravity, 0, 0, 0.5, {{1, 8}, {2, 8}}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        SteadyRandom random(c.draw);
        ParticlePreset preset = steadyPreset(c.type);
        preset.particleLifeSpan = c.lifespan;
        preset.particleLifespanVariance = c.lifespanVariance;
        auto emitter = ParticleSystem::create(preset, nullptr);
        emitter->start();
        int frames = 0;
        for (const auto& [frame, count] : c.framesAndCounts) {
            // Frame numbers in the table count from the start, so only the difference is advanced:
            // from 32 to 33 that is one frame. The entries must be in ascending order.
            advanceFrames(*emitter, frame - frames, FRAME);
            frames = frame;
            EXPECT_EQ(emitter->numParticles(), count) << "after " << frame << " frames";
        }
    }
}

TEST(ParticleSystem, EmitsForTheGivenTimeOnly) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    // The end of the time is exclusive: a birth would fall due at 0.25 s as well, but only the two
    // before it happen. The 16 frames checked span 0.5 s, less than a life, so neither has died
    // yet.
    emitter->start(0.25);  // births at 0 and 1/8 s
    advanceFrames(*emitter, 16, FRAME);
    EXPECT_EQ(emitter->numParticles(), 2);
    EXPECT_FALSE(emitter->isEmitting());
    // A negative duration or NaN does not start emission at all, whereas start() without an
    // argument runs until stopped.
    emitter->start(-1);
    EXPECT_FALSE(emitter->isEmitting());
    emitter->start(std::nan(""));
    EXPECT_FALSE(emitter->isEmitting());

    emitter->setCapacity(0);  // nothing to emit, but the time runs all the same
    emitter->start(0.1);
    // Four frames are 0.125 s, just past the 0.1 s asked for.
    advanceFrames(*emitter, 4, FRAME);
    EXPECT_FALSE(emitter->isEmitting());
}

struct MotionCase {
    const char* name;
    // Changes a fresh steadyPreset() for the one case, so nothing carries over from row to row.
    std::function<void(ParticlePreset&)> adjust;
    int frames;
    double x, y, tolerance;
};

TEST(ParticleSystem, MovesTheFirstParticle) {
    // Halfway through its life the particle is halfway from radius 50 to radius 10, which is 30,
    // and 0.5 s at 90 degrees a second has turned it by 45 degrees. There x and y are equal, about
    // 21.2.
    const double root = 30 * std::cos(PI / 4);
    const MotionCase cases[] = {
        {"along its direction at its speed",
         [](ParticlePreset& p) {
             p.speed = 100;
             p.angle = 0;
         },
         16, 50, 0, 1e-9},
        {"90 degrees point down the screen",
         [](ParticlePreset& p) {
             p.speed = 100;
             p.angle = 90;
         },
         16, 0, 50, 1e-9},
        {"a positive gravity y pulls down", [](ParticlePreset& p) { p.gravityY = 100; }, 16, 0, 12.5,
         100 * 0.5 * FRAME},
        {"born within the spawn spread", [](ParticlePreset& p) { p.sourcePositionVarianceX = 20; }, 1, 10, 0, 1e-9},
        {"a radial acceleration pushes away from where the emitter was",
         [](ParticlePreset& p) {
             // The birth offset of +10 is needed here, since a particle lying exactly on the
             // emitter has no direction to be pushed away in. After 8 frames, 0.25 s, the push
             // adds 0.5 x 100 x 0.0625 = 3.125. The tolerance covers the gap between stepwise
             // motion and this formula.
             p.sourcePositionVarianceX = 20;
             p.radialAcceleration = 100;
         },
         8, 10 + 0.5 * 100 * 0.25 * 0.25, 0, 100 * 0.25 * FRAME},
        {"a tangential acceleration turns clockwise on screen",
         [](ParticlePreset& p) {
             p.sourcePositionVarianceX = 20;
             // The particle starts to the right of the emitter, so clockwise on a screen whose y
             // grows downwards means a positive y. The direction turns as the particle moves,
             // which is why x may also drift a little from 10.
             p.tangentialAcceleration = 100;
         },
         8, 10, 0.5 * 100 * 0.25 * 0.25, 1},
        {"radial: on a circle from the birth radius to the death radius",
         [](ParticlePreset& p) {
             p.emitterType = EmitterType::Radial;
             p.maxRadius = 50;
             p.minRadius = 10;
             p.rotatePerSecond = 90;
         },
         16, root, root, 1e-9},
        {"radial ignores speed, gravity and the spawn spread",
         [](ParticlePreset& p) {
             p.emitterType = EmitterType::Radial;
             p.maxRadius = 20;
             p.minRadius = 20;
             // These settings would carry a gravity particle far away, with speed alone adding 250
             // px in 16 frames. The expected point is simply radius 20 at 90 degrees.
             p.speed = 500;
             p.gravityY = 1000;
             p.sourcePositionVarianceX = 40;
             p.angle = 90;
         },
         16, 0, 20, 1e-9},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A draw of 0.75 takes every value plus half its spread (a spawn offset of +10 for 20).
        SteadyRandom random(0.75);
        ParticlePreset preset = steadyPreset();
        c.adjust(preset);
        auto emitter = ParticleSystem::create(preset, nullptr);
        emitter->start();
        advanceFrames(*emitter, c.frames, FRAME);
        ASSERT_GT(emitter->numParticles(), 0);
        // No case runs as long as the 32 frames of a life, so index 0 is still the particle born
        // first.
        const Particle& first = emitter->particleAt(0);
        EXPECT_NEAR(first.x, c.x, c.tolerance);
        EXPECT_NEAR(first.y, c.y, c.tolerance);
    }
}

TEST(ParticleSystem, TheEmitterPositionPlacesNewParticlesAndCentresRadialOnes) {
    SteadyRandom random(0.5);
    ParticlePreset gravity = steadyPreset();
    gravity.speed = 32;
    auto straight = ParticleSystem::create(gravity, nullptr);
    straight->setEmitterPosition(10, 20);
    straight->start();
    straight->advanceTime(FRAME);
    straight->setEmitterPosition(500, 500);
    straight->advanceTime(FRAME);
    EXPECT_DOUBLE_EQ(straight->particleAt(0).x, 12);  // born at 10, moved 2 px, left where it was
    EXPECT_DOUBLE_EQ(straight->particleAt(0).y, 20);

    ParticlePreset circling = steadyPreset(EmitterType::Radial);
    circling.maxRadius = 5;
    circling.minRadius = 5;
    auto orbit = ParticleSystem::create(circling, nullptr);
    orbit->start();
    orbit->advanceTime(FRAME);
    // A radial particle is placed around the emitter's present position, so it follows the move:
    // radius 5 at angle 0 around (100, -40) is (105, -40). The gravity particle above took the
    // position only at birth.
    orbit->setEmitterPosition(100, -40);
    orbit->advanceTime(FRAME);
    EXPECT_DOUBLE_EQ(orbit->particleAt(0).x, 105);
    EXPECT_DOUBLE_EQ(orbit->particleAt(0).y, -40);
}

TEST(ParticleSystem, DrawsEachSpreadInTheDocumentedOrder) {
    // One birth: the 22 draws, each named; a draw u gives value + spread x (2u - 1).
    ScriptedRandom random({
        0.75,  // life 1 ± 0.4 -> 1.2
        1.0,   // spawn x ± 10 -> +10
        0.0,   // spawn y ± 10 -> -10
        0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5,  // direction, speed, accelerations, radii, angular speed
        0.75,  // birth size 20 ± 8 -> 24
        0.25,  // death size 20 ± 8 -> 16
        1.0, 0.5, 0.5, 0.5,  // birth colour: red 0.5 ± 0.4 -> 0.9
        0.5, 0.5, 0.0, 0.5,  // death colour: blue 1 ± 0.5 -> 0.5
        0.5, 0.5,            // rotations
    });
    ParticlePreset preset = steadyPreset();
    preset.particleLifespanVariance = 0.4;
    preset.particleLifeSpan = 1;
    preset.sourcePositionVarianceX = 10;
    preset.sourcePositionVarianceY = 10;
    preset.startParticleSize = 20;
    preset.startParticleSizeVariance = 8;
    preset.finishParticleSize = 20;
    preset.finishParticleSizeVariance = 8;
    preset.startColor = {0.5, 0, 0, 1};
    preset.startColorVariance = {0.4, 0, 0, 0};
    preset.finishColor = {0, 0, 1, 1};
    preset.finishColorVariance = {0, 0, 0.5, 0};
    auto emitter = ParticleSystem::create(preset, nullptr);
    emitter->populate(1);
    // A setting without spread uses up its draw all the same. If it did not, later draws would
    // slide onto the wrong settings, and the scripted values would no longer match their names.
    EXPECT_EQ(random.draws(), 22);
    // The reference is taken once and read again after the advance below, where it must show the
    // new values without another particleAt().
    const Particle& p = emitter->particleAt(0);
    EXPECT_DOUBLE_EQ(p.life, 1.2);
    EXPECT_DOUBLE_EQ(p.x, 10);
    EXPECT_DOUBLE_EQ(p.y, -10);
    EXPECT_DOUBLE_EQ(p.size, 24);
    EXPECT_DOUBLE_EQ(p.color.red, 0.9);
    // Size runs from 24 to 16 and stands at 20, red from 0.9 to 0 at 0.45, and blue from 0 to 0.5
    // at 0.25.
    emitter->advanceTime(0.6);  // half its life
    EXPECT_DOUBLE_EQ(p.size, 20);
    EXPECT_NEAR(p.color.red, 0.45, 1e-12);
    EXPECT_NEAR(p.color.blue, 0.25, 1e-12);
}

TEST(ParticleSystem, ColoursAndSizesChangeLinearlyAndAreCutWhenDrawn) {
    SteadyRandom random(0.75);
    ParticlePreset preset = steadyPreset();
    preset.startColor = {1, 0, 0, 1};
    preset.startColorVariance = {0.5, 0, 0, 0};  // 1.25 at birth: drawn as full red
    preset.finishColor = {0, 0, 1, 0};
    preset.startParticleSize = 40;
    preset.finishParticleSize = 0;
    auto emitter = ParticleSystem::create(preset, Texture::fromColor(40, 20, 0xFFFFFFFF));
    emitter->populate(1);
    EXPECT_EQ(emitter->vertices()[0].color, 0xFF0000u);
    EXPECT_FLOAT_EQ(emitter->vertices()[0].alpha, 1);

    emitter->advanceTime(0.5);
    const Particle& p = emitter->particleAt(0);
    // The cut applies to the drawn colour only, while the particle keeps its 1.25. Halfway to 0
    // that gives 0.625; cutting the particle itself at birth would have given 0.5.
    EXPECT_DOUBLE_EQ(p.color.red, 0.625);
    EXPECT_DOUBLE_EQ(p.color.blue, 0.5);
    EXPECT_DOUBLE_EQ(p.color.alpha, 0.5);
    EXPECT_DOUBLE_EQ(p.size, 20);
    const Vertex& corner = emitter->vertices()[0];
    // 0.625 x 255 = 159.4 rounds to 159, or 0x9F, and 0.5 x 255 = 127.5 rounds up to 128, or 0x80.
    EXPECT_EQ(corner.color, 0x9F0080u);  // 0.625 and 0.5 of 255, rounded
    EXPECT_FLOAT_EQ(corner.alpha, 0.5);
}

TEST(ParticleSystem, EachParticleIsAQuadOfItsSizeCentredOnItAndTurnedByItsRotation) {
    SteadyRandom random(0.5);
    ParticlePreset preset = steadyPreset();
    preset.startParticleSize = 20;
    preset.finishParticleSize = 20;
    auto atlas = Texture::fromColor(80, 40, 0xFFFFFFFF);
    // The picture is the top right quarter of the atlas, so its texture coordinates run from 0.5
    // to 1 across and from 0 to 0.5 down.
    auto picture = Texture::fromTexture(atlas, {40, 0, 40, 20});
    auto emitter = ParticleSystem::create(preset, picture);
    emitter->setEmitterPosition(100, 50);
    emitter->populate(1);
    const auto& v = emitter->vertices();
    // The size is the width, and the height follows the picture's proportions: 20 wide by 10 high,
    // centred on (100, 50). Corner 0 is the top left and corner 3 the bottom right.
    EXPECT_FLOAT_EQ(v[0].x, 90);
    EXPECT_FLOAT_EQ(v[0].y, 45);
    EXPECT_FLOAT_EQ(v[3].x, 110);
    EXPECT_FLOAT_EQ(v[3].y, 55);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[3].u, 1);
    EXPECT_FLOAT_EQ(v[3].v, 0.5f);

    preset.rotationStart = 90;
    preset.rotationEnd = 90;
    auto turned = ParticleSystem::create(preset, picture);
    turned->populate(1);
    // A quarter turn swaps the sides, so the 20 by 10 quad measures 10 by 20. Birth and death
    // rotation are both 90, which leaves the angle constant.
    const Rectangle bounds = turned->getBounds(turned.get());
    EXPECT_NEAR(bounds.width, 10, 1e-5);
    EXPECT_NEAR(bounds.height, 20, 1e-5);
}

TEST(ParticleSystem, ABurstAddsExactlyTheCountThereIsRoomFor) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    emitter->setEmitterPosition(7, 9);
    emitter->populate(5);
    EXPECT_EQ(emitter->numParticles(), 5);
    EXPECT_FALSE(emitter->isEmitting());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(emitter->particleAt(i).x, 7);
        EXPECT_EQ(emitter->particleAt(i).age, 0);
    }
    emitter->populate(0);
    emitter->populate(-3);
    EXPECT_EQ(emitter->numParticles(), 5);
    // Only three of the eight places are free, so three are added and the other seven requested
    // are dropped without an error.
    emitter->populate(10);
    EXPECT_EQ(emitter->numParticles(), 8);
    EXPECT_THROW(emitter->particleAt(8), std::out_of_range);
}

TEST(ParticleSystem, ALifeOfNoLengthStillShowsTheBurst) {
    SteadyRandom random(0.5);
    ParticlePreset preset = steadyPreset();
    preset.particleLifeSpan = 0;
    auto emitter = ParticleSystem::create(preset, nullptr);
    // A burst is born at age 0 and waits for the next advance to grow older, so even a life of
    // zero is there to be drawn once. That next advance then removes it.
    emitter->populate(4);
    EXPECT_EQ(emitter->numParticles(), 4);
    emitter->advanceTime(FRAME);
    EXPECT_EQ(emitter->numParticles(), 0);
}

TEST(ParticleSystem, CompletesOnceAfterEmissionEndsAndTheLastParticleDies) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    CompletionLog log;
    log.attach(*emitter);

    log.run(*emitter, 8);  // never started: nothing to complete
    EXPECT_TRUE(log.frames.empty());

    emitter->start();
    log.run(*emitter, 16);  // births at frames 1, 5, 9 and 13 (0 to 0.375 s)
    emitter->stop();
    // Stopping ends only the births. The four particles live on, and completion waits for the last
    // of them.
    EXPECT_EQ(emitter->numParticles(), 4);
    log.run(*emitter, 64);
    // The last one, born at 0.375 s, dies at 1.375 s: frame 8 + 44.
    EXPECT_EQ(log.frames, (std::vector<int>{52}));

    // 88 frames have passed by now. In 0.1 s only the birth at time 0 happens, and that particle
    // dies after 32 frames, at 88 + 32 = 120.
    emitter->start(0.1);  // a new run completes again, once
    log.run(*emitter, 64);
    EXPECT_EQ(log.frames, (std::vector<int>{52, 120}));
}

TEST(ParticleSystem, CompletionOfBurstsAndClearedEmitters) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    CompletionLog log;
    log.attach(*emitter);

    emitter->populate(3, false);  // a standing emitter's burst: no notice
    log.run(*emitter, 40);
    EXPECT_TRUE(log.frames.empty());

    emitter->populate(3);
    log.run(*emitter, 40);
    EXPECT_EQ(log.frames, (std::vector<int>{72}));  // the burst of frame 40 dies at frame 40 + 32

    emitter->start();
    log.run(*emitter, 4);
    // Clearing removes the particles at once, but the notice waits for the next advance: 80 frames
    // before start(), 4 after it, then frame 85. The second frame of the run below adds no further
    // notice.
    emitter->stop(true);
    EXPECT_EQ(emitter->numParticles(), 0);
    log.run(*emitter, 2);
    EXPECT_EQ(log.frames, (std::vector<int>{72, 85}));
}

TEST(ParticleSystem, AnEmitterKeptEmptyStaysEmptyYetRunsAndCompletes) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    CompletionLog log;
    log.attach(*emitter);
    emitter->start();
    log.run(*emitter, 8);
    ASSERT_EQ(emitter->numParticles(), 2);

    // Takes away the two living particles and all room for new ones, but not the emission itself.
    // Timing, position and completion go on working, so whoever waits for the end of the effect is
    // still told.
    emitter->keepEmpty();
    EXPECT_EQ(emitter->numParticles(), 0);
    // What a skill does to the emitter it made finds no room.
    emitter->setCapacity(50);
    emitter->populate(3);
    emitter->setEmitterPosition(40, 20);
    log.run(*emitter, 16);
    EXPECT_EQ(emitter->capacity(), 0);
    EXPECT_EQ(emitter->numParticles(), 0);
    EXPECT_TRUE(emitter->isEmitting());
    EXPECT_EQ(emitter->emitterX(), 40);
    EXPECT_TRUE(log.frames.empty());

    emitter->stop();
    // Nothing is alive, so the first advance after stop() completes: 8 + 16 + 1 = 25.
    log.run(*emitter, 1);
    EXPECT_EQ(log.frames, (std::vector<int>{25}));
}

TEST(ParticleSystem, AnEmitterMadeKeptEmptyNeverTakesRoom) {
    SteadyRandom random(0.5);
    // The third argument has the same effect as keepEmpty(), but from creation on, so the preset's
    // 8 places are not granted even at first.
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr, true);
    EXPECT_TRUE(emitter->keptEmpty());
    EXPECT_EQ(emitter->capacity(), 0);
    CompletionLog log;
    log.attach(*emitter);
    emitter->setCapacity(50);
    emitter->start();
    log.run(*emitter, 8);
    EXPECT_EQ(emitter->capacity(), 0);
    EXPECT_EQ(emitter->numParticles(), 0);
    EXPECT_TRUE(emitter->isEmitting());
    emitter->stop();
    log.run(*emitter, 1);
    EXPECT_EQ(log.frames.size(), 1u);
}

TEST(ParticleSystem, AListenerMayRetireTheEmitterItHears) {
    SteadyRandom random(0.5);
    auto clock = std::make_shared<Juggler>();
    auto layer = DisplayObjectContainer::create();
    std::weak_ptr<ParticleSystem> watched;
    {
        auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
        watched = emitter;
        layer->addChild(emitter);
        clock->add(emitter);
        // The listener captures a bare pointer because the emitter owns its listeners. Capturing
        // the shared pointer would make the emitter keep itself alive, and the weak pointer would
        // not expire.
        ParticleSystem* raw = emitter.get();
        emitter->addEventListener(Event::COMPLETE, [raw, &clock] {
            // Both holders let go of the emitter while it is still inside its own advance, telling
            // its listeners. The advance must not depend on anything but itself keeping the
            // emitter alive.
            clock->remove(static_cast<const IAnimatable*>(raw));
            raw->removeFromParent(true);
        });
        emitter->start(0.1);
    }
    // The single particle dies in frame 32, so 40 frames include the completion. By then the test
    // itself holds only the weak pointer.
    for (int i = 0; i < 40; ++i) clock->advanceTime(FRAME);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST(ParticleSystem, ADisposedEmitterIsDroppedByItsClock) {
    auto clock = std::make_shared<Juggler>();
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    clock->add(emitter);
    emitter->start();
    clock->advanceTime(FRAME);
    // Clears the particles and ends the emission, but the clock is not told directly. The test's
    // own pointer keeps the object alive, so it is disposal, not destruction, that makes the clock
    // drop it by the next advance.
    emitter->dispose();
    EXPECT_EQ(emitter->numParticles(), 0);
    EXPECT_FALSE(emitter->isEmitting());
    clock->advanceTime(FRAME);
    EXPECT_FALSE(clock->contains(emitter));
}

TEST(ParticleSystem, OddStepsNeitherHangNorMoveBackwards) {
    SteadyRandom random(0.5);
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    emitter->start();
    // At 8 births a second this step spans eight billion births, so the time taken must not grow
    // with the number that fall due.
    emitter->advanceTime(1e9);
    EXPECT_LE(emitter->numParticles(), 8);
    advanceFrames(*emitter, 40, FRAME);
    const int count = emitter->numParticles();
    const double age = emitter->particleAt(0).age;
    // Neither a negative step nor NaN may change anything. A NaN that reached the age would also
    // be caught, since NaN does not equal itself.
    emitter->advanceTime(-1);
    emitter->advanceTime(std::nan(""));
    EXPECT_EQ(emitter->numParticles(), count);
    EXPECT_EQ(emitter->particleAt(0).age, age);
}

TEST(ParticleSystem, DrawsOneBatchWithItsBlendModeAndNothingWhenEmpty) {
    SteadyRandom random(0.5);
    auto layer = DisplayObjectContainer::create();
    auto emitter = ParticleSystem::create(steadyPreset(), Texture::fromColor(8, 8, 0xFFFFFFFF));
    layer->addChild(emitter);
    RecordingSink sink;
    RenderTraversal traversal(sink);

    traversal.render(*layer);
    EXPECT_TRUE(sink.draws.empty());

    emitter->start();
    advanceFrames(*emitter, 12, FRAME);  // three alive
    traversal.render(*layer);
    ASSERT_EQ(sink.draws.size(), 1u);
    EXPECT_EQ(sink.draws[0].mesh, emitter.get());
    EXPECT_EQ(sink.draws[0].state.blendMode, BlendMode::custom(770, 1));
    // The mesh keeps a quad for each of its 8 places, 32 corners, although only three particles
    // are alive and use the first 12.
    EXPECT_EQ(sink.draws[0].vertices, 32u);
    // Places beyond the living particles are empty quads: no area, no colour.
    for (std::size_t i = 12; i < 32; ++i) {
        EXPECT_EQ(emitter->vertices()[i].x, 0);
        EXPECT_EQ(emitter->vertices()[i].alpha, 0);
    }
    // The living quads cover this very point, yet the emitter is not hit, as it does not take
    // touches.
    EXPECT_EQ(emitter->hitTest({0, 0}), nullptr);

    emitter->setBlendFactors(1, 771);
    sink.draws.clear();
    traversal.render(*layer);
    EXPECT_EQ(sink.draws[0].state.blendMode, BlendMode::custom(1, 771));
}

// What a back end is handed: the frame's batches, in output pixels.
class BatchRecorder : public MeshBatcher {
public:
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

protected:
    // The spans are valid only during the call, so their contents are copied out. Appending keeps
    // the quads in order over several batches.
    void submitBatch(const BatchKey&, const std::shared_ptr<Texture>&, std::span<SDL_Vertex> batchVertices,
                     std::span<int> batchIndices) override {
        vertices.insert(vertices.end(), batchVertices.begin(), batchVertices.end());
        indices.insert(indices.end(), batchIndices.begin(), batchIndices.end());
    }
    void applyClip(const Rectangle*) override {}
};

// The empty places beyond the living particles cost a rasteriser their corners and triangles
// though they show nothing: the back end gets the living particles' quads only, drawn live or
// baked into a flattened layer, and each quad still centred on its particle.
TEST(ParticleSystem, OnlyTheLivingParticlesReachTheBackEnd) {
    SteadyRandom random(0.5);
    for (bool flattened : {false, true}) {
        SCOPED_TRACE(flattened ? "baked into a flattened layer" : "drawn live");
        auto layer = Sprite::create();
        layer->setPosition(40, 30);
        auto emitter = ParticleSystem::create(steadyPreset(), Texture::fromColor(8, 8, 0xFFFFFFFF));
        layer->addChild(emitter);
        // Set before the first birth, as a particle takes its speed when it is born. Births 1/8 s
        // apart then lie 2 px apart, so quads handed over in the wrong order would show in the
        // position checks.
        emitter->settings().speed = 16;
        emitter->start(0.5);
        // Four are born in half a second, of eight places; then they die one by one.
        for (int frames : {12, 8, 20, 8, 20}) {
            // The totals are 12, 20, 40, 48 and 68 frames, which leave 3, 4, 1, 0 and 0 particles.
            // The last two rounds check that an emitter that has run empty sends nothing.
            advanceFrames(*emitter, frames, FRAME);
            const int living = emitter->numParticles();
            SCOPED_TRACE(testing::Message() << living << " living");
            // Flattened again after each advance, so that the baked picture is taken from the same
            // particles it is compared with.
            if (flattened) layer->flatten();
            BatchRecorder recorder;
            RenderTraversal(recorder).render(*layer);
            // Batches are held back to be joined with later ones, so without this call the last of
            // them would not be recorded.
            recorder.flush();
            ASSERT_EQ(recorder.vertices.size(), static_cast<std::size_t>(living) * 4);
            ASSERT_EQ(recorder.indices.size(), static_cast<std::size_t>(living) * 6);
            for (int q = 0; q < living; ++q) {
                const SDL_Vertex* quad = &recorder.vertices[static_cast<std::size_t>(q) * 4];
                const Particle& particle = emitter->particleAt(q);
                EXPECT_NEAR((quad[0].position.x + quad[3].position.x) / 2, 40 + particle.x, 1e-3);
                EXPECT_NEAR((quad[0].position.y + quad[3].position.y) / 2, 30 + particle.y, 1e-3);
                EXPECT_NEAR(quad[3].position.x - quad[0].position.x, 10, 1e-3);
            }
        }
        EXPECT_EQ(emitter->numParticles(), 0);
    }
}

TEST(ParticleSystem, MovingTheDisplayObjectMovesEveryParticle) {
    SteadyRandom random(0.5);
    auto layer = DisplayObjectContainer::create();
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    layer->addChild(emitter);
    emitter->populate(1);
    const Rectangle before = emitter->getBounds(layer.get());
    emitter->setPosition(300, 40);
    // Mirrors the display object around its own origin. The quad is centred there, so its bounds
    // stay the same apart from the shift, and the width must come out as 10, not -10.
    emitter->setScaleX(-1);
    const Rectangle after = emitter->getBounds(layer.get());
    EXPECT_DOUBLE_EQ(after.x, before.x + 300);
    EXPECT_DOUBLE_EQ(after.y, before.y + 40);
    EXPECT_DOUBLE_EQ(after.width, 10);
}

TEST(ParticleSystem, TweensReachTheEmitterPositionAndTheSettings) {
    auto clock = std::make_shared<Juggler>();
    auto emitter = ParticleSystem::create(steadyPreset(), nullptr);
    // One tween reaches three kinds of property by name: the emitter position, the particle
    // settings and the display object's own x. After 16 frames, half the second, each is halfway:
    // startSize goes from 10 to 25 on its way to 40.
    clock->tween(emitter, 1, {{ParticleSystem::EMITTER_X, -170}, {"startSize", 40}, {"emitAngle", PI}, {"x", 5}});
    for (int i = 0; i < 16; ++i) clock->advanceTime(FRAME);
    EXPECT_DOUBLE_EQ(emitter->emitterX(), -85);
    EXPECT_DOUBLE_EQ(emitter->settings().startSize, 25);
    EXPECT_DOUBLE_EQ(emitter->settings().emitAngle, PI / 2);
    EXPECT_DOUBLE_EQ(emitter->x(), 2.5);
    EXPECT_EQ(emitter->tweenPropertyId("noSuchSetting"), ITweenTarget::UNKNOWN_PROPERTY);
}

TEST(ParticleSystem, AdvancingAndDrawingAllocateNothing) {
    SteadyRandom random(0.5);
    ParticlePreset preset = steadyPreset();
    preset.maxParticles = 500;
    preset.speed = 100;
    preset.angleVariance = 360;
    preset.gravityY = 50;
    preset.rotationEnd = 360;
    auto layer = DisplayObjectContainer::create();
    auto emitter = ParticleSystem::create(preset, Texture::fromColor(8, 8, 0xFFFFFFFF));
    layer->addChild(emitter);
    RecordingSink sink;
    RenderTraversal traversal(sink);
    emitter->start();
    // The warm-up fills the emitter and renders once before the count begins, so buffers that grow
    // on first use have already grown.
    advanceFrames(*emitter, 40, FRAME);
    traversal.render(*layer);
    sink.draws.clear();

    vortalis::test::AllocationCount allocations;
    for (int i = 0; i < 100; ++i) {
        emitter->advanceTime(FRAME);
        if (i % 10 == 0) emitter->populate(20);
        traversal.render(*layer);
        sink.draws.clear();
    }
    EXPECT_EQ(allocations.count(), 0u);
    // Shows that the loop really carried a heavy load; an almost empty emitter would pass the
    // allocation check without proving anything.
    EXPECT_GT(emitter->numParticles(), 400);
}

TEST(ParticleSystem, RadialParticlesLieOnTheirCircleAtAnyAngle) {
    SteadyRandom random(0.5);
    for (double degrees : {-720.5, -100.0, -45.0, 0.0, 30.0, 89.999, 135.0, 180.0, 270.0, 1000.0, 1e6, 1e12}) {
        SCOPED_TRACE(degrees);
        ParticlePreset preset = steadyPreset(EmitterType::Radial);
        preset.maxRadius = 100;
        preset.angle = degrees;
        auto emitter = ParticleSystem::create(preset, nullptr);
        emitter->populate(1);
        // Must round exactly as the emitter's own conversion does. At 1e12 degrees neighbouring
        // doubles are about 4e-6 radians apart, which on a radius of 100 is some 4e-4 px, far more
        // than the tolerance.
        const double radians = degrees * PI / 180;
        EXPECT_NEAR(emitter->particleAt(0).x, 100 * std::cos(radians), 1e-9);
        EXPECT_NEAR(emitter->particleAt(0).y, 100 * std::sin(radians), 1e-9);
    }
}

namespace {

// The same draws for every emitter a test builds: a small linear congruential source.
class RepeatableRandom {
public:
    RepeatableRandom() { restart(); }
    // Removes the source, whose function holds a bare pointer to this object and would otherwise
    // outlive it.
    ~RepeatableRandom() { UnseededRandom::setSource({}); }
    void restart() {
        _state = 12345;
        UnseededRandom::setSource([this] {
            // The product wraps around at 64 bits by the rules of unsigned arithmetic. The top 53
            // bits, scaled by 2 to the power of -53, fill a double exactly and give a value from 0
            // up to but not including 1.
            _state = _state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<double>(_state >> 11) * 0x1.0p-53;
        });
    }

private:
    std::uint64_t _state = 0;
};

struct LateReadCase {
    const char* name;
    ParticlePreset preset;
    int frames;
    // Called before each frame's advance: moves the emitter, changes its settings, stops it.
    std::function<void(ParticleSystem&, int frame)> script;
};

ParticlePreset restlessPreset(EmitterType type, double life) {
    ParticlePreset p = steadyPreset(type);
    p.maxParticles = 12;
    p.particleLifeSpan = life;
    // Lives spread from half to one and a half times the given length, so particles do not die in
    // the order of their birth. For a life of 200 s the shortest is 100 s, and none dies within
    // the 47 s that case runs.
    p.particleLifespanVariance = life / 2;
    p.speed = 40;
    p.speedVariance = 30;
    p.angleVariance = 180;
    p.gravityX = 5;
    p.gravityY = -12;
    p.radialAcceleration = 7;
    p.radialAccelVariance = 9;
    p.tangentialAcceleration = -3;
    p.tangentialAccelVariance = 11;
    p.maxRadius = 50;
    p.maxRadiusVariance = 20;
    p.minRadius = 5;
    p.rotatePerSecond = 120;
    p.rotatePerSecondVariance = 60;
    p.rotationStart = 10;
    p.rotationEnd = 300;
    p.finishParticleSizeVariance = 4;
    p.finishColor = {0.2, 0.4, 0.6, 0};
    return p;
}

void wander(ParticleSystem& emitter, int frame) {
    emitter.setEmitterPosition(3.0 * frame, 100 - 2.0 * frame);
    // Living particles have steps behind them under the old gravity. Steps worked out late must
    // still use the value that held when each was taken.
    if (frame == 40) emitter.settings().gravityY = 30;
}

void expectSameParticle(const Particle& a, const Particle& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.velocityX, b.velocityX);
    EXPECT_EQ(a.velocityY, b.velocityY);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.radius, b.radius);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.rotation, b.rotation);
    EXPECT_EQ(a.color.red, b.color.red);
    EXPECT_EQ(a.color.alpha, b.color.alpha);
    EXPECT_EQ(a.age, b.age);
}

}  // namespace

// An emitter whose particles nobody looks at until the end must end exactly where one looked
// at after every advance does: same particles, same values to the last bit, same quads.
TEST(ParticleSystem, ParticlesReadLateMatchParticlesReadEveryFrame) {
    const LateReadCase cases[] = {
        {"gravity, accelerations, a wandering emitter and a gravity change",
         restlessPreset(EmitterType::Gravity, 1), 90, wander},
        {"radial around a wandering emitter", restlessPreset(EmitterType::Radial, 1), 90, wander},
        {"lives far longer than the steps kept", restlessPreset(EmitterType::Gravity, 200), 1500, wander},
        {"stopped and cleared, then started again", restlessPreset(EmitterType::Gravity, 1), 80,
         [](ParticleSystem& emitter, int frame) {
             wander(emitter, frame);
             // Steps not yet worked out at this point belong to particles that are gone, and must
             // not reach those born after frame 35.
             if (frame == 30) emitter.stop(true);
             if (frame == 35) emitter.start();
         }},
        {"switched from gravity to radial mid-run", restlessPreset(EmitterType::Gravity, 2), 60,
         [](ParticleSystem& emitter, int frame) {
             wander(emitter, frame);
             if (frame == 25) emitter.settings().emitterType = EmitterType::Radial;
         }},
    };
    RepeatableRandom random;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&](bool readEveryFrame) {
            // Gives both runs the same draws from the beginning, so any difference comes from when
            // the particles were read.
            random.restart();
            auto emitter = ParticleSystem::create(c.preset, nullptr);
            emitter->start();
            for (int frame = 0; frame < c.frames; ++frame) {
                c.script(*emitter, frame);
                emitter->advanceTime(FRAME);
                // The flag is tested first, so the late run does not even ask for the count. The
                // count guards particleAt(0), which throws on an emitter without particles, as
                // between the clearing and the new start.
                if (readEveryFrame && emitter->numParticles() > 0) (void)emitter->particleAt(0);
            }
            return emitter;
        };
        const auto watched = run(true);
        const auto late = run(false);
        // Two empty emitters would agree without proving anything. The equal counts checked next
        // keep the index loop within both emitters.
        ASSERT_GT(late->numParticles(), 0);
        ASSERT_EQ(late->numParticles(), watched->numParticles());
        EXPECT_EQ(late->vertices().size(), watched->vertices().size());
        // The vertices are compared before particleAt() is called on the late emitter, so reading
        // the quads alone must bring its particles up to date.
        for (std::size_t i = 0; i < late->vertices().size(); ++i) {
            EXPECT_EQ(late->vertices()[i].x, watched->vertices()[i].x) << "vertex " << i;
            EXPECT_EQ(late->vertices()[i].y, watched->vertices()[i].y) << "vertex " << i;
            EXPECT_EQ(late->vertices()[i].color, watched->vertices()[i].color) << "vertex " << i;
        }
        for (int i = 0; i < late->numParticles(); ++i) {
            SCOPED_TRACE(i);
            expectSameParticle(late->particleAt(i), watched->particleAt(i));
        }
    }
}

TEST(ParticleSystem, AParticleHeldByReferenceFollowsLaterAdvances) {
    SteadyRandom random(0.5);
    ParticlePreset preset = steadyPreset();
    preset.speed = 64;  // to the right, 2 px a frame
    auto emitter = ParticleSystem::create(preset, nullptr);
    emitter->populate(1);
    const Particle& held = emitter->particleAt(0);
    // Nothing reads the emitter through a method between this and the checks, so the advance
    // itself must keep a particle current once it has been handed out.
    advanceFrames(*emitter, 4, FRAME);
    EXPECT_DOUBLE_EQ(held.x, 8);
    EXPECT_DOUBLE_EQ(held.age, 4 * FRAME);
}
