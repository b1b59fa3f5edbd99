/*
 * Runs a particle emitter whose particles are drawn as the quads of one mesh. Living particles
 * fill places 0 to _count - 1 of a fixed-size array, and a dead one is replaced by the last living
 * one. advanceTime() ages the particles, then lets emit() create new ones, then reports
 * completion; the order matters, because newborns must not take the step just recorded. Motion is
 * deferred: each advance is stored as a numbered step, and _nextStep holds for each particle the
 * first step it still owes. applyPendingMotion() replays those steps when geometry is rebuilt, a
 * particle is read or the record grows too long.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/core/UnseededRandom.h"
#include "engine/display/RenderTraversal.h"
#include "engine/events/Event.h"

namespace engine {

namespace {

// Sine and cosine together, for the hot loops: the angle is brought into [-pi/4, pi/4] around
// the nearest quarter turn and both are summed as series there, as exact as the library's
// (within 1e-11) for the angles particles take and several times cheaper. Angles too large
// for that (and those that are not numbers) go to the library.
struct SineCosine {
    double sine, cosine;
};

[[gnu::always_inline]] inline SineCosine sineCosine(double angle) {
    constexpr double QUARTERS_PER_RADIAN = 2 / std::numbers::pi;
    constexpr double QUARTER_TURN = std::numbers::pi / 2;
    const double scaled = angle * QUARTERS_PER_RADIAN;
    // Written as a negated comparison so that a NaN fails it as well. The bound also keeps the
    // conversion to long long below within range.
    if (!(std::abs(scaled) < 1e9)) return {std::sin(angle), std::cos(angle)};
    // Rounded to the nearest quarter by hand: the library's rounding is a call on plain x86-64.
    const long long quarters = static_cast<long long>(scaled + (scaled >= 0 ? 0.5 : -0.5));
    // For an angle of 2, scaled is 1.273 and rounds to 1 quarter, leaving r = 0.4292. Case 1 below
    // then gives sine = cos(r) = 0.909 and cosine = -sin(r) = -0.416.
    const double r = angle - static_cast<double>(quarters) * QUARTER_TURN;
    const double r2 = r * r;
    const double s =
        r * (1 + r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800))))));
    const double c =
        1 + r2 * (-0.5 + r2 * (1.0 / 24 +
                               r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600))))));
    // The mask also works for negative turns: -1 & 3 is 3, the quarter just before 0.
    switch (quarters & 3) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

// A spread factor in [-1, 1).
double spread() { return UnseededRandom::next() * 2 - 1; }

// A value of 10 with variance 2 gives 8 up to just under 12. A random number is used up even when
// the variance is 0.
double drawn(double value, double variance) { return value + variance * spread(); }

// Each component gets its own random number, so a spread changes the hue and not just the
// brightness. Results outside 0 to 1 are kept, so that the change over the life starts from the
// real value.
ParticleColor drawnColor(const ParticleColor& value, const ParticleColor& variance) {
    ParticleColor color;
    color.red = drawn(value.red, variance.red);
    color.green = drawn(value.green, variance.green);
    color.blue = drawn(value.blue, variance.blue);
    color.alpha = drawn(value.alpha, variance.alpha);
    return color;
}

// A colour component as a byte; one that is not a number (a life too short to divide by)
// draws as 0.
std::uint32_t channelByte(double value) {
    if (!(value > 0)) return 0;
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
    return value >= 1 ? 255 : static_cast<std::uint32_t>(value * 255 + 0.5);
}

// Same cut as channelByte(), NaN included, but opacity stays a fraction.
float unitAlpha(double value) { return value > 0 ? static_cast<float>(std::min(value, 1.0)) : 0.0f; }

// 12.7 gives 12, while 0.5, negative values and NaN give 0. The cut to MAX_CAPACITY comes before
// the cast, so a huge value cannot overflow the int.
int wholeCount(double maxParticles) {
    if (!(maxParticles > 0)) return 0;
    return static_cast<int>(std::min(std::floor(maxParticles), static_cast<double>(ParticleSystem::MAX_CAPACITY)));
}

struct SettingProperty {
    std::string_view name;
    double ParticleSettings::*field;
};

// A row's position is its property id, counted from FIRST_SETTING_PROPERTY, so reordering rows
// changes ids. Only plain doubles fit here; colours and the emitter type cannot be tweened through
// this table.
constexpr SettingProperty SETTING_PROPERTIES[] = {
    {"lifespan", &ParticleSettings::lifespan},
    {"lifespanVariance", &ParticleSettings::lifespanVariance},
    {"emitAngle", &ParticleSettings::emitAngle},
    {"emitAngleVariance", &ParticleSettings::emitAngleVariance},
    {"emitterXVariance", &ParticleSettings::emitterXVariance},
    {"emitterYVariance", &ParticleSettings::emitterYVariance},
    {"speed", &ParticleSettings::speed},
    {"speedVariance", &ParticleSettings::speedVariance},
    {"gravityX", &ParticleSettings::gravityX},
    {"gravityY", &ParticleSettings::gravityY},
    {"radialAcceleration", &ParticleSettings::radialAcceleration},
    {"radialAccelerationVariance", &ParticleSettings::radialAccelerationVariance},
    {"tangentialAcceleration", &ParticleSettings::tangentialAcceleration},
    {"tangentialAccelerationVariance", &ParticleSettings::tangentialAccelerationVariance},
    {"maxRadius", &ParticleSettings::maxRadius},
    {"maxRadiusVariance", &ParticleSettings::maxRadiusVariance},
    {"minRadius", &ParticleSettings::minRadius},
    {"minRadiusVariance", &ParticleSettings::minRadiusVariance},
    {"rotatePerSecond", &ParticleSettings::rotatePerSecond},
    {"rotatePerSecondVariance", &ParticleSettings::rotatePerSecondVariance},
    {"startSize", &ParticleSettings::startSize},
    {"startSizeVariance", &ParticleSettings::startSizeVariance},
    {"endSize", &ParticleSettings::endSize},
    {"endSizeVariance", &ParticleSettings::endSizeVariance},
    {"startRotation", &ParticleSettings::startRotation},
    {"startRotationVariance", &ParticleSettings::startRotationVariance},
    {"endRotation", &ParticleSettings::endRotation},
    {"endRotationVariance", &ParticleSettings::endRotationVariance},
};

// The emitter position takes the first two custom ids and the table rows follow. "speed" is row 6,
// so its id is FIRST_CUSTOM_PROPERTY + 8.
constexpr int PROPERTY_EMITTER_X = DisplayObject::FIRST_CUSTOM_PROPERTY;
constexpr int PROPERTY_EMITTER_Y = DisplayObject::FIRST_CUSTOM_PROPERTY + 1;
constexpr int FIRST_SETTING_PROPERTY = DisplayObject::FIRST_CUSTOM_PROPERTY + 2;
constexpr int SETTING_PROPERTY_COUNT = static_cast<int>(std::size(SETTING_PROPERTIES));

// Two triangles over the corners top-left, top-right, bottom-left, bottom-right, sharing the
// diagonal from 1 to 2. The particle in place 2 starts at vertex 8 and uses 8, 9, 10 and 9, 11,
// 10.
constexpr std::uint32_t QUAD_CORNERS[6] = {0, 1, 2, 1, 3, 2};

}  // namespace

ParticleSystem::ParticleSystem(const ParticlePreset& preset, std::shared_ptr<Texture> texture, bool keptEmpty)
    : Mesh({}, {}, std::move(texture)), _settings(ParticleSettings::fromPreset(preset)) {
    // Must be set before setCapacity() below, which reads it to decide whether any places are made
    // at all.
    _keptEmpty = keptEmpty;
    setTouchable(false);
    placeCorners();
    setBlendFactors(preset.blendFuncSource, preset.blendFuncDestination);
    setCapacity(wholeCount(preset.maxParticles));
}

void ParticleSystem::setCapacity(int capacity) {
    capacity = _keptEmpty ? 0 : std::clamp(capacity, 0, MAX_CAPACITY);
    if (capacity == this->capacity()) return;
    // Brings the living particles up to date and empties the step record, so no owed motion is
    // carried into the resized arrays.
    applyPendingMotion();
    _particles.resize(static_cast<std::size_t>(capacity));
    _nextStep.resize(static_cast<std::size_t>(capacity));
    // Shrinking cuts off the particles in the last places. These are not necessarily the oldest or
    // youngest, since removal in ageParticles() mixes the order.
    _count = std::min(_count, capacity);
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(capacity) * 6);
    for (std::uint32_t base = 0; base < static_cast<std::uint32_t>(capacity) * 4; base += 4)
        for (std::uint32_t corner : QUAD_CORNERS) indices.push_back(base + corner);
    // Four vertices and six indices for each place, so 3 places take 12 and 18. All vertices start
    // at one point, which gives free places no area to draw; the index list then stays valid
    // however many particles live.
    setGeometry(std::vector<Vertex>(static_cast<std::size_t>(capacity) * 4, Vertex{0, 0, 0, 0, 0, 0}),
                std::move(indices));
    _drawnQuads = 0;
    geometryStale();
}

// The flag makes later setCapacity() calls yield 0 whatever they ask for. Emission time still runs
// down in such an emitter, and completion is still announced.
void ParticleSystem::keepEmpty() {
    setCapacity(0);
    _keptEmpty = true;
}

void ParticleSystem::setBlendFactors(std::uint32_t source, std::uint32_t destination) {
    _blendFactorSource = source;
    _blendFactorDestination = destination;
    setBlendMode(BlendMode::custom(source, destination));
}

void ParticleSystem::start(double duration) {
    // Negative durations and NaN become 0, so the -1 that means endless in a description is not
    // endless here; an infinite duration is. With 0 nothing is emitted, but completion is armed
    // all the same.
    if (!(duration > 0)) duration = 0;
    // A fresh run owes nothing to an earlier one: its first particle is born at once.
    if (!isEmitting()) _frameTime = 0;
    _emissionTime = duration;
    _completionArmed = true;
}

// Without clearing, living particles play out their lives and completion follows the last one.
// With clearing, an armed completion comes at the next advance.
void ParticleSystem::stop(bool clearParticles) {
    _emissionTime = 0;
    if (!clearParticles) return;
    _count = 0;
    // Nobody is left to take the recorded steps, so all of them are dropped. Numbering goes on
    // from where it was.
    dropTakenSteps(_firstStep + _steps.size());
    geometryStale();
}

void ParticleSystem::populate(int count, bool notifyCompletion) {
    const int room = capacity() - _count;
    // Never asks for more than the free places, as spawn() writes to place _count without
    // checking. A negative count becomes 0.
    count = std::clamp(count, 0, room);
    for (int i = 0; i < count; ++i) spawn(0);
    // Armed only when something was added; otherwise a call that found no room would announce a
    // completion of nothing.
    if (notifyCompletion && count > 0) _completionArmed = true;
    geometryStale();
}

const Particle& ParticleSystem::particleAt(int index) const {
    if (index < 0 || index >= _count) throw std::out_of_range("no living particle at that index");
    // From now on ageParticles() applies every step at once, so a reference the caller holds keeps
    // showing current motion. The reference stands for a place, though: once its particle dies,
    // another may move in.
    _particlesWatched = true;
    applyPendingMotion();
    return _particles[static_cast<std::size_t>(index)];
}

void ParticleSystem::advanceTime(double seconds) {
    if (isDisposed()) return;
    if (!(seconds > 0)) seconds = 0;

    // With no particle alive and no step owed there is nothing to age or keep: most of an
    // emitter's steps between bursts, and every step of a kept-empty one.
    if (_count > 0 || !_steps.empty()) ageParticles(seconds);

    if (isEmitting()) {
        if (capacity() > 0) emit(seconds);
        // Counted down after emit(), which needs the time left at the start of the advance. An
        // infinite time is left alone and so never runs out.
        if (std::isfinite(_emissionTime)) _emissionTime = std::max(0.0, _emissionTime - seconds);
    }

    geometryStale();

    if (_completionArmed && _count == 0 && !isEmitting()) {
        // Disarmed before the listener runs, so completion is reported once per arming and a
        // start() inside the listener keeps its own.
        _completionArmed = false;
        // Last: a listener commonly removes and disposes the emitter.
        dispatchEventWith(Event::COMPLETE);
    }
}

void ParticleSystem::ageParticles(double seconds) {
    // The survivors age now and take this step's motion when read; newborns (after this) are
    // already past it.
    const std::uint64_t thisStep = _firstStep + _steps.size();
    std::uint64_t oldestPending = thisStep;
    // The index moves on only past a survivor: after a removal the same place holds a different
    // particle, which has to be examined too.
    for (int i = 0; i < _count;) {
        const auto place = static_cast<std::size_t>(i);
        Particle& particle = _particles[place];
        if (particle.age + seconds >= particle.life - ANIMATION_TIME_TOLERANCE) {
            const auto last = static_cast<std::size_t>(--_count);
            particle = _particles[last];
            // The step number has to travel with its particle, or the moved one would repeat or
            // miss motion.
            _nextStep[place] = _nextStep[last];
            continue;
        }
        particle.age += seconds;
        oldestPending = std::min(oldestPending, _nextStep[place]);
        ++i;
    }
    // Recorded after the loop under the number thisStep, and only if someone is left to take it.
    // It holds the emitter position and gravity of this moment, so later changes do not alter
    // motion already past.
    if (_count > 0) _steps.push_back(currentStep(seconds));
    dropTakenSteps(oldestPending);
    // The limit bounds both the memory and the replay work of an emitter that is advanced but
    // never drawn.
    if (_particlesWatched || _steps.size() > MAX_PENDING_STEPS) applyPendingMotion();
}

// Needs a capacity above 0, which advanceTime() checks, because the interval is divided by it.
void ParticleSystem::emit(double seconds) {
    const double span = std::min(seconds, _emissionTime);
    const double afterEmission = seconds - span;  // the end of the advance after emission ended
    if (_settings.lifespan > 0) {
        // One birth per interval replaces particles as fast as they die: a lifespan of 2 s and 100
        // places give 0.02 s.
        const double interval = _settings.lifespan / capacity();
        // _frameTime is the age the next newborn would have by now. With an interval of 0.02 and
        // 0.05 s gone, births come at ages 0.05, 0.03 and 0.01, leaving -0.01: the next is due
        // 0.01 s later.
        _frameTime += span;
        // An advance longer than a life owes more births than there are places, and the
        // oldest of them would die before it ends: only the youngest `capacity` are tried,
        // which also bounds the work of any step.
        const double owed = std::ceil((_frameTime - ANIMATION_TIME_TOLERANCE) / interval);
        // The remainder keeps the rhythm. With 4 places, an interval of 0.25 and 3.1 s owed, this
        // gives 0.1 + 0.75 = 0.85, hence births at ages 0.85, 0.6, 0.35 and 0.1.
        if (owed > capacity()) _frameTime = std::fmod(_frameTime, interval) + (capacity() - 1) * interval;
        // Each pass uses up one interval even when spawn() adds nothing because the drawn life is
        // already over, so the loop ends.
        while (_frameTime > ANIMATION_TIME_TOLERANCE && _count < capacity()) {
            spawn(_frameTime + afterEmission);
            _frameTime -= interval;
        }
        // Births that found no room are skipped, not made up later.
        if (_frameTime > ANIMATION_TIME_TOLERANCE) _frameTime -= std::ceil(_frameTime / interval) * interval;
    } else {
        // A life of no length asks for births without pause: every free place is filled, each
        // newborn shown until the next advance.
        while (_count < capacity()) spawn(0);
    }
}

// Fills the first free place, which counts as living only once _count is raised at the end. `age`
// is how long before the end of the current advance the birth happened. The caller makes sure a
// place is free.
void ParticleSystem::spawn(double age) {
    const ParticleSettings& s = _settings;
    Particle& p = _particles[static_cast<std::size_t>(_count)];

    p.life = std::max(0.0, drawn(s.lifespan, s.lifespanVariance));
    p.age = 0;
    p.x = _emitterX + s.emitterXVariance * spread();
    p.y = _emitterY + s.emitterYVariance * spread();
    // Kept per particle, so radial and tangential pull stay centred on the birth point even if the
    // emitter moves away.
    p.originX = _emitterX;
    p.originY = _emitterY;
    const double angle = drawn(s.emitAngle, s.emitAngleVariance);
    const double speed = drawn(s.speed, s.speedVariance);
    const SineCosine direction = sineCosine(angle);
    p.velocityX = speed * direction.cosine;
    p.velocityY = speed * direction.sine;
    // Values for both emitter types are drawn whatever the current type, because move() follows
    // the type recorded in each step and a change of type also reaches living particles.
    p.radialAcceleration = drawn(s.radialAcceleration, s.radialAccelerationVariance);
    p.tangentialAcceleration = drawn(s.tangentialAcceleration, s.tangentialAccelerationVariance);
    const double startRadius = drawn(s.maxRadius, s.maxRadiusVariance);
    const double endRadius = drawn(s.minRadius, s.minRadiusVariance);
    p.angle = angle;
    p.angularSpeed = drawn(s.rotatePerSecond, s.rotatePerSecondVariance);
    const double startSize = std::max(0.0, drawn(s.startSize, s.startSizeVariance));
    const double endSize = std::max(0.0, drawn(s.endSize, s.endSizeVariance));
    const ParticleColor startColor = drawnColor(s.startColor, s.startColorVariance);
    const ParticleColor endColor = drawnColor(s.endColor, s.endColorVariance);
    const double startRotation = drawn(s.startRotation, s.startRotationVariance);
    const double endRotation = drawn(s.endRotation, s.endRotationVariance);

    // Changes per second that bring each value from birth to death over the life.
    const double perSecond = p.life > 0 ? 1 / p.life : 0;
    p.radius = startRadius;
    // From radius 100 to 20 over a life of 2 s, perSecond is 0.5 and the change is -40 per second,
    // so the radius is 60 after one second.
    p.radiusDelta = (endRadius - startRadius) * perSecond;
    p.size = startSize;
    p.sizeDelta = (endSize - startSize) * perSecond;
    p.rotation = startRotation;
    p.rotationDelta = (endRotation - startRotation) * perSecond;
    p.color = startColor;
    p.colorDelta = {(endColor.red - startColor.red) * perSecond, (endColor.green - startColor.green) * perSecond,
                    (endColor.blue - startColor.blue) * perSecond, (endColor.alpha - startColor.alpha) * perSecond};
    // Replaces the spread position set above: radial particles start on their circle, and the
    // spawn spread does not affect them.
    if (s.emitterType == EmitterType::Radial) {
        p.x = _emitterX + direction.cosine * p.radius;
        p.y = _emitterY + direction.sine * p.radius;
    }

    if (age > 0) {
        // Born earlier within this advance: a life already over is never shown.
        if (age >= p.life - ANIMATION_TIME_TOLERANCE) return;
        advanceParticle(p, age);
    }
    // The number of the next step to be recorded. The step of the current advance is already in
    // the record, so a newborn skips it; its own share was applied just above.
    _nextStep[static_cast<std::size_t>(_count)] = _firstStep + _steps.size();
    ++_count;
}

ParticleSystem::MotionStep ParticleSystem::currentStep(double seconds) const {
    return {seconds, _emitterX, _emitterY, _settings.gravityX, _settings.gravityY,
            _settings.emitterType == EmitterType::Radial};
}

// Also adds the age, which move() leaves alone: for recorded steps ageParticles() has already
// counted it.
void ParticleSystem::advanceParticle(Particle& p, double seconds) const {
    move(p, currentStep(seconds));
    p.age += seconds;
}

void ParticleSystem::move(Particle& p, const MotionStep& step) {
    const double seconds = step.seconds;
    // The position is worked out afresh around the step's emitter position, so living radial
    // particles follow a moving emitter. Gravity particles only add to their own position and do
    // not.
    if (step.radial) {
        p.angle += p.angularSpeed * seconds;
        p.radius += p.radiusDelta * seconds;
        const SineCosine place = sineCosine(p.angle);
        p.x = step.emitterX + place.cosine * p.radius;
        p.y = step.emitterY + place.sine * p.radius;
    } else {
        double accelerationX = step.gravityX;
        double accelerationY = step.gravityY;
        // Skips the square root for the common case of plain gravity.
        if (p.radialAcceleration != 0 || p.tangentialAcceleration != 0) {
            const double dx = p.x - p.originX;
            const double dy = p.y - p.originY;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // At the centre the line to the particle has no direction, and neither has its pull.
            const double radialX = distance > 0.01 ? dx / distance : 0;
            const double radialY = distance > 0.01 ? dy / distance : 0;
            // The tangent is the outward direction turned a quarter: for a particle right of its
            // origin, outward is (1, 0) and tangential is (0, 1), down the screen.
            accelerationX += radialX * p.radialAcceleration - radialY * p.tangentialAcceleration;
            accelerationY += radialY * p.radialAcceleration + radialX * p.tangentialAcceleration;
        }
        // Velocity changes first and the new velocity moves the particle: from rest, gravity 100
        // over 0.1 s gives speed 10 and a shift of 1. The path thus depends on the step lengths,
        // so recorded steps are replayed one by one and not merged into a longer one.
        p.velocityX += accelerationX * seconds;
        p.velocityY += accelerationY * seconds;
        p.x += p.velocityX * seconds;
        p.y += p.velocityY * seconds;
    }
    p.size += p.sizeDelta * seconds;
    p.rotation += p.rotationDelta * seconds;
    p.color.red += p.colorDelta.red * seconds;
    p.color.green += p.colorDelta.green * seconds;
    p.color.blue += p.colorDelta.blue * seconds;
    p.color.alpha += p.colorDelta.alpha * seconds;
}

void ParticleSystem::applyPendingMotion() const {
    const std::uint64_t end = _firstStep + _steps.size();
    for (int i = 0; i < _count; ++i) {
        const auto place = static_cast<std::size_t>(i);
        Particle& particle = _particles[place];
        // With _firstStep 10 and three steps recorded, a particle whose next step is 12 takes only
        // the entry at index 2.
        for (std::uint64_t step = _nextStep[place]; step < end; ++step)
            move(particle, _steps[static_cast<std::size_t>(step - _firstStep)]);
        _nextStep[place] = end;
    }
    _steps.clear();
    // Step numbers keep rising when the record is emptied, so each living particle's _nextStep now
    // equals _firstStep and nothing is owed.
    _firstStep = end;
}

// Expects a number from _firstStep up to the end of the record; a smaller one would wrap around in
// the unsigned subtraction. A fully taken record is emptied at once, otherwise at least 64 taken
// steps must gather. Those left in front are not replayed, since each particle starts at its own
// number.
void ParticleSystem::dropTakenSteps(std::uint64_t oldestPending) {
    const auto taken = static_cast<std::size_t>(oldestPending - _firstStep);
    if (taken == 0) return;
    // Dropped in batches, so the record's front moves rarely and its storage is kept.
    if (taken < _steps.size() && taken < 64) return;
    _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(taken));
    _firstStep = oldestPending;
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) {
    Mesh::setTexture(std::move(texture));
    // Corner offsets and texture coordinates both come from the texture, so they are worked out
    // again once the mesh holds the new one.
    placeCorners();
    geometryStale();
}

// Corners are stored in units of the picture's width, so multiplying by a particle's size gives
// pixels. Heights are divided by the width as well, which keeps the proportions: a 64 by 32
// picture has corners at ±0.5 and ±0.25, and at size 20 it is drawn 20 by 10.
void ParticleSystem::placeCorners() {
    const Texture* picture = texture().get();
    // The full picture is `size` wide and centred on the particle; a trimmed texture stores
    // only part of it, at the frame's offset.
    double width = 1, height = 1, left = 0, top = 0, storedWidth = 1, storedHeight = 1;
    // With no texture, or one without area, the defaults above make a centred unit square and the
    // division by width stays valid.
    if (picture && picture->width() > 0 && picture->height() > 0) {
        width = picture->width();
        height = picture->height();
        storedWidth = picture->regionWidth();
        storedHeight = picture->regionHeight();
        if (picture->frame()) {
            // The frame's offset counts the opposite way. For a width of 64, a frame x of -10 and
            // a stored width of 40, the left edge is at (10 - 32) / 64 = -0.34 and the right edge
            // at (50 - 32) / 64 = 0.28.
            left = -picture->frame()->x;
            top = -picture->frame()->y;
        }
    }
    for (int corner = 0; corner < 4; ++corner) {
        const double u = corner & 1, v = corner >> 1;  // top-left, top-right, bottom-left, bottom-right
        const Point uv = picture ? picture->rootUV(u, v) : Point{u, v};
        _corners[corner] = {static_cast<float>((left + u * storedWidth - width / 2) / width),
                            static_cast<float>((top + v * storedHeight - height / 2) / width),
                            static_cast<float>(uv.x), static_cast<float>(uv.y)};
    }
}

void ParticleSystem::rebuildGeometry() {
    // Positions, sizes and colours are read below, so every owed step has to be taken first.
    applyPendingMotion();
    std::vector<Vertex>& vertices = mutableVertices();
    for (int i = 0; i < _count; ++i) {
        const Particle& p = _particles[static_cast<std::size_t>(i)];
        // Packed with red in the high byte: (1, 0.5, 0) becomes 0xFF8000.
        const std::uint32_t rgb =
            channelByte(p.color.red) << 16 | channelByte(p.color.green) << 8 | channelByte(p.color.blue);
        const float alpha = unitAlpha(p.color.alpha);
        // An unrotated particle needs only its size as a scale, which saves the sine and cosine.
        double cosine = p.size, sine = 0;
        if (p.rotation != 0) {
            const SineCosine turn = sineCosine(p.rotation);
            cosine = turn.cosine * p.size;
            sine = turn.sine * p.size;
        }
        Vertex* quad = &vertices[static_cast<std::size_t>(i) * 4];
        for (int corner = 0; corner < 4; ++corner) {
            const Corner& c = _corners[corner];
            quad[corner] = {static_cast<float>(p.x + c.x * cosine - c.y * sine),
                            static_cast<float>(p.y + c.x * sine + c.y * cosine),
                            c.u,
                            c.v,
                            rgb,
                            alpha};
        }
    }
    const Vertex empty{0, 0, 0, 0, 0, 0};
    // Blanks the quads that were drawn last time and have no particle now. Going from 10 particles
    // to 7 clears vertices 28 to 39; if the count grew, the range is empty.
    std::fill(vertices.begin() + static_cast<std::ptrdiff_t>(_count) * 4,
              vertices.begin() + static_cast<std::ptrdiff_t>(std::max(_count, _drawnQuads)) * 4, empty);
    _drawnQuads = _count;
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    if (_count == 0) return DisplayObject::getBounds(targetSpace);
    const Matrix m = getTransformationMatrix(targetSpace);
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    // Only the living quads are measured. The blank ones sit at (0, 0) and would stretch the
    // bounds to the origin.
    double maxX = -minX, maxY = -minX;
    const auto& corners = vertices();
    for (std::size_t i = 0; i < static_cast<std::size_t>(_count) * 4; ++i) {
        const Point p = m.transformPoint(corners[i].x, corners[i].y);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

DisplayObject* ParticleSystem::hitTest(const Point& localPoint) {
    // An effect over the board must never swallow the touches meant for what lies below.
    (void)localPoint;
    return nullptr;
}

void ParticleSystem::render(RenderTraversal& traversal, const RenderState& state) const {
    if (_count > 0) Mesh::render(traversal, state);
}

void ParticleSystem::dispose() {
    _emissionTime = 0;
    // A disposed emitter announces no completion, even if it was cut off in the middle of a run.
    _completionArmed = false;
    _count = 0;
    dropTakenSteps(_firstStep + _steps.size());
    geometryStale();
    Mesh::dispose();
}

// Resolves a name once, so that later reads and writes go by number straight to the field. Names
// not known here are passed on to Mesh.
int ParticleSystem::tweenPropertyId(std::string_view name) const {
    if (name == EMITTER_X) return PROPERTY_EMITTER_X;
    if (name == EMITTER_Y) return PROPERTY_EMITTER_Y;
    for (int i = 0; i < SETTING_PROPERTY_COUNT; ++i)
        if (SETTING_PROPERTIES[i].name == name) return FIRST_SETTING_PROPERTY + i;
    return Mesh::tweenPropertyId(name);
}

double ParticleSystem::tweenProperty(int id) const {
    if (id == PROPERTY_EMITTER_X) return _emitterX;
    if (id == PROPERTY_EMITTER_Y) return _emitterY;
    if (id >= FIRST_SETTING_PROPERTY && id < FIRST_SETTING_PROPERTY + SETTING_PROPERTY_COUNT)
        return _settings.*SETTING_PROPERTIES[id - FIRST_SETTING_PROPERTY].field;
    return Mesh::tweenProperty(id);
}

// Values are stored without limits. Settings reach later births, while gravity and, for radial
// emitters, the emitter position also reach living particles with the next recorded step; steps
// already recorded keep the values they had.
void ParticleSystem::setTweenProperty(int id, double value) {
    if (id == PROPERTY_EMITTER_X) {
        _emitterX = value;
    } else if (id == PROPERTY_EMITTER_Y) {
        _emitterY = value;
    } else if (id >= FIRST_SETTING_PROPERTY && id < FIRST_SETTING_PROPERTY + SETTING_PROPERTY_COUNT) {
        _settings.*SETTING_PROPERTIES[id - FIRST_SETTING_PROPERTY].field = value;
    } else {
        Mesh::setTweenProperty(id, value);
    }
}

}  // namespace engine
