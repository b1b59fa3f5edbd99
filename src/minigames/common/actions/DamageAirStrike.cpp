/*
 * Sends two particle streams, one winding and one straight, from the owner's screen edge to the
 * opponent's health bar, and deals one hit when both have arrived. execute() moves the opened
 * strike into a Run, whose emitter and counter the two tweens share; each update calls
 * spownParticles() and each completion calls landStream(). The last landing deals the hit and
 * finishes the run in _runs.
 */
#include "minigames/common/actions/DamageAirStrike.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr double EDGE_Y = 450;
constexpr double SPIRAL_RADIUS = 120;
// Ten degrees in radians; three such steps make up one update of the winding stream.
constexpr double SPIRAL_STEP = std::numbers::pi / 18;
constexpr double SPIRAL_TIGHTEN = 0.5;

// One stream's point and the spiral it draws round it.
struct Stream {
    double x = 0;
    double y = 0;
    double angle = std::numbers::pi;
    double radius = 0;
};

// spownParticles of the air strike: a winding stream turns 30 degrees and tightens 1.5 units
// per update; a straight one bursts at its point.
void spownParticles(engine::ParticleSystem& emitter, Stream& stream) {
    // A winding stream ends up here too once its radius is used up: from 120 at 1.5 per update
    // that takes 80 updates, after which it emits 5 particles per update instead of 3 * 2 = 6.
    if (stream.radius == 0) {
        emitter.setEmitterPosition(stream.x, stream.y);
        emitter.populate(5);
        stream.angle += SPIRAL_STEP;
        return;
    }
    double angle = stream.angle;
    double radius = stream.radius;
    for (int burst = 0; burst < 3; ++burst) {
        if (burst > 0) {
            angle += SPIRAL_STEP;
            radius -= SPIRAL_TIGHTEN;
        }
        emitter.setEmitterPosition(stream.x + std::cos(angle) * radius, stream.y + std::sin(angle) * radius);
        emitter.populate(2);
    }
    // The extra step keeps the next update from repeating the last angle: bursts at 180, 190 and
    // 200 degrees store 210.
    stream.angle = angle + SPIRAL_STEP;
    // Clamping at 0 lets the test at the top match exactly and keeps the radius from going
    // negative, which would flip the spiral to the other side.
    stream.radius = std::max(0.0, radius - SPIRAL_TIGHTEN);
}
}  // namespace

struct DamageAirStrike::Run : StreamStrikeRun {
    using StreamStrikeRun::StreamStrikeRun;
};

DamageAirStrike::DamageAirStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

// The landing callbacks hold a raw this, so the runs are cancelled before the action goes.
DamageAirStrike::~DamageAirStrike() { _runs.cancelAll(); }

void DamageAirStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened =
        StrikeOpening::open(minigame, data, _params, {.condition = false, .percentOfMax = false, .sourcePoint = false});
    if (!opened) return;

    // The opening is moved into the run, so everything below reads run->opening.
    auto run = std::make_shared<Run>(minigame, std::move(*opened), _dealDamage, data, _params);
    _runs.add(run);
    const engine::Point start{run->opening.owner->rightSidePlayer() ? double(LayoutHelper::RIGHT) : 0.0, EDGE_Y};
    const engine::Point target = run->opening.opponent->hpBarStartPoint();

    engine::ParticleSettings& settings = run->buildEmitter(minigame, start, target, 4);
    settings.emitterXVariance = 10;
    settings.emitterYVariance = 10;

    std::weak_ptr<Run> weak = run;
    // Must equal the number of radii in the loop below: a higher count would never reach 0, a
    // lower one would hit at the first landing.
    run->counter = 2;
    for (double radius : {SPIRAL_RADIUS, 0.0}) {
        // The tween moves x and y of this shared stream while spownParticles() changes only its
        // angle and radius, so neither overwrites the other.
        auto stream = std::make_shared<Stream>(Stream{start.x, start.y, std::numbers::pi, radius});
        auto flight = engine::Tween::create(FLIGHT_TIME, engine::Transitions::EASE_IN);
        flight->animate(stream, &Stream::x, target.x);
        flight->animate(stream, &Stream::y, target.y);
        flight->onUpdate([weak, stream] {
            if (auto held = weak.lock()) spownParticles(*held->emitter, *stream);
        });
        StreamStrikeRun::launch(flight, [this, weak] {
            if (auto held = weak.lock()) landStream(held);
        });
    }
}

void DamageAirStrike::landStream(const std::shared_ptr<Run>& run) {
    // The first landing takes the counter from 2 to 1 and stops here; the second brings it to 0
    // and goes on.
    if (--run->counter > 0) return;
    // A zero damage makes no call and plays no sound; the hold goes back all the same.
    if (run->opening.value == 0) {
        run->release();
    } else {
        run->hit(ActionSupport::USE_ULTIMATE);
        run->playImpact();
    }
    _runs.finish(*run);
}

void DamageAirStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
