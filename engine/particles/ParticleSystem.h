#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleColor.h"
#include "engine/particles/ParticlePreset.h"
#include "engine/particles/ParticleSettings.h"

namespace engine {

// One living particle, in the emitter's own space.
struct Particle {
    double x = 0, y = 0;
    double velocityX = 0, velocityY = 0;
    double originX = 0, originY = 0;  // the emitter position at birth: centre of the accelerations
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double angle = 0, angularSpeed = 0;  // radial emitters: place on the circle, radians per second
    double radius = 0, radiusDelta = 0;  // radial emitters: distance, its change per second
    double size = 0, sizeDelta = 0;
    double rotation = 0, rotationDelta = 0;
    ParticleColor color, colorDelta;
    double age = 0, life = 0;
};

// A particle emitter: a display object drawing its particles as one batch of textured quads,
// driven by whichever clock it is added to.
//
// Emission: while emitting, a particle is born every lifespan / capacity seconds (so a full
// emitter renews its whole capacity once per lifespan), the first one at the start; births
// that find the emitter full are skipped. A lifespan of 0 or less has no such pace: every free
// place is filled on each advance. Particles live while their age is below their drawn life;
// one born during an advance has already aged by the time since its birth, and one whose life
// ended within that advance is never shown. Particles added at once (`populate`) are shown at
// their birth state until the next advance.
//
// Motion: gravity emitters move particles by their speed in their direction, the gravity and
// the radial and tangential accelerations; radial emitters place them on a circle around the
// current emitter position (the spawn spread does not apply). Positions stay in the emitter's
// own space, so moving the display object moves every particle, while moving the emitter
// position only changes where new ones are born (and the centre of radial ones).
//
// Randomness comes from the unseeded source only (tests set it through UnseededRandom). Each
// birth takes 22 draws, each turned into a spread factor 2u - 1, in this order: life, spawn
// offset x, spawn offset y, direction, speed, radial acceleration, tangential acceleration,
// birth radius, death radius, angular speed, birth size, death size, birth red, green, blue,
// alpha, death red, green, blue, alpha, birth rotation, death rotation.
//
// "complete" (Event::COMPLETE) is raised once per run: after a start or a burst that asks for
// it, on the first advance that finds emission over and no particle left.
//
// The particles and their quads live in buffers sized by the capacity, so advancing and
// drawing allocate nothing in the steady state; only a change of capacity reallocates. Places
// beyond the living particles hold empty quads. Particles take no touches.
//
// Nothing a particle's motion decides is seen until something reads it (a particle, the
// quads, the bounds, a drawing), so the motion waits: each advance records its step (its time,
// the emitter position and the gravity it moved with) and a read replays the steps a particle
// has not taken yet, in order and with the same arithmetic, so it ends exactly where moving it
// on every advance would have put it. Ages, lives, births and "complete" are never deferred.
// An emitter nobody reads (a headless battle) thus only ages its particles; the record holds
// the steps of the oldest living particle and is replayed early past a bound. Once a particle
// has been asked for, the emitter moves its particles on every advance again, so a particle
// held by reference stays current.
class ParticleSystem final : public Mesh, public IAnimatable {
public:
    static constexpr double ENDLESS = std::numeric_limits<double>::infinity();
    static constexpr int MAX_CAPACITY = static_cast<int>(ParticlePreset::MAX_PARTICLES_LIMIT);

    // Tween properties beyond a display object's: the emitter position and every number of
    // the settings, by the names of ParticleSettings' fields.
    static constexpr std::string_view EMITTER_X = "emitterX";
    static constexpr std::string_view EMITTER_Y = "emitterY";

    // The description's settings, its whole particle count (capacity) and its blend factors;
    // no texture draws plain squares. `keptEmpty` makes it kept empty from the start (see
    // keepEmpty), without ever taking room for the description's particles.
    ParticleSystem(const ParticlePreset& preset, std::shared_ptr<Texture> texture, bool keptEmpty = false);
    static std::shared_ptr<ParticleSystem> create(const ParticlePreset& preset, std::shared_ptr<Texture> texture,
                                                  bool keptEmpty = false) {
        return std::make_shared<ParticleSystem>(preset, std::move(texture), keptEmpty);
    }

    ParticleSettings& settings() { return _settings; }
    const ParticleSettings& settings() const { return _settings; }

    // Most particles alive at once, kept within 0 to MAX_CAPACITY. Lowering it drops the
    // particles beyond the new count.
    int capacity() const { return static_cast<int>(_particles.size()); }
    void setCapacity(int capacity);
    // For an emitter nothing will ever draw (a battle without an effects layer): its capacity
    // drops to 0 and stays there whatever is asked later, so it spawns no particle and draws no
    // number, while its position, motion, run time and completion go on as before.
    void keepEmpty();
    bool keptEmpty() const { return _keptEmpty; }

    // OpenGL blend-factor numbers; setting them sets the display object's blend mode.
    std::uint32_t blendFactorSource() const { return _blendFactorSource; }
    std::uint32_t blendFactorDestination() const { return _blendFactorDestination; }
    void setBlendFactors(std::uint32_t source, std::uint32_t destination);

    // Where particles are born, in the emitter's own space.
    double emitterX() const { return _emitterX; }
    double emitterY() const { return _emitterY; }
    void setEmitterX(double x) { _emitterX = x; }
    void setEmitterY(double y) { _emitterY = y; }
    void setEmitterPosition(double x, double y) {
        _emitterX = x;
        _emitterY = y;
    }

    // Emits for `duration` seconds (not a number or below 0: none) from the next advance;
    // starting while emitting only sets the time left. Arms "complete".
    void start(double duration = ENDLESS);
    // Ends emission; the living particles finish their lives unless cleared.
    void stop(bool clearParticles = false);
    // Adds up to `count` particles at once at the emitter position (as many as there is room
    // for), without emitting further. `notifyCompletion` false leaves "complete" unarmed, for
    // standing emitters that are filled again and again and never retire.
    void populate(int count, bool notifyCompletion = true);
    bool isEmitting() const { return _emissionTime > 0; }

    int numParticles() const { return _count; }
    // The living particle at that index (0 to numParticles() - 1); the order changes as
    // particles die. Throws std::out_of_range for any other index.
    const Particle& particleAt(int index) const;

    void advanceTime(double seconds) override;
    // A disposed emitter is done: clocks drop it.
    bool isFinished() const override { return isDisposed(); }

    void setTexture(std::shared_ptr<Texture> texture) override;
    // The living particles' quads.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;
    // Only the living particles' quads are drawn: the empty places cost a rasteriser their
    // corners and triangles all the same.
    std::size_t drawnVertexCount() const override { return static_cast<std::size_t>(_count) * 4; }
    std::size_t drawnIndexCount() const override { return static_cast<std::size_t>(_count) * 6; }
    // Stops emission and clears the particles before releasing listeners.
    void dispose() override;

    int tweenPropertyId(std::string_view name) const override;
    double tweenProperty(int id) const override;
    void setTweenProperty(int id, double value) override;

private:
    // A corner of a particle's picture relative to its centre, in units of its size.
    struct Corner {
        float x, y, u, v;
    };
    // One advance as the particles living through it move: what the motion reads besides the
    // particle itself.
    struct MotionStep {
        double seconds;
        double emitterX, emitterY;
        double gravityX, gravityY;
        bool radial;
    };
    // Steps kept before they are replayed anyway, whether or not anything reads the particles.
    static constexpr std::size_t MAX_PENDING_STEPS = 1024;

    // One advance of the living particles: their ages, the step they still owe, the deaths.
    void ageParticles(double seconds);
    // The births of one advance, within the emission time left.
    void emit(double seconds);
    void spawn(double age);
    MotionStep currentStep(double seconds) const;
    // Motion and ageing together, for a newborn that has already lived part of an advance.
    void advanceParticle(Particle& particle, double seconds) const;
    static void move(Particle& particle, const MotionStep& step);
    // Every living particle takes the steps it has not taken yet.
    void applyPendingMotion() const;
    // Forgets the steps no living particle still has to take.
    void dropTakenSteps(std::uint64_t oldestPending);
    void placeCorners();
    // Writes the quads of the living particles and empties the ones they left.
    void rebuildGeometry() override;

    ParticleSettings _settings;
    // Reading a particle brings it up to date, so the particles and their step record change
    // under const reads.
    bool _keptEmpty = false;
    mutable std::vector<Particle> _particles;  // sized to the capacity; the first _count are alive
    // Beside each particle: the number of the first step it has not taken yet.
    mutable std::vector<std::uint64_t> _nextStep;
    // The steps from number _firstStep on; _firstStep + size is the next step's number.
    mutable std::vector<MotionStep> _steps;
    mutable std::uint64_t _firstStep = 0;
    mutable bool _particlesWatched = false;  // particleAt was called: motion is not deferred
    int _count = 0;
    int _drawnQuads = 0;  // quads written by the last rebuild
    Corner _corners[4]{};
    std::uint32_t _blendFactorSource = 0;
    std::uint32_t _blendFactorDestination = 0;
    double _emitterX = 0, _emitterY = 0;
    double _emissionTime = 0;  // seconds of emission left
    double _frameTime = 0;     // time owed to births not yet made, negative while waiting for the next
    bool _completionArmed = false;
};

}  // namespace engine
