/*
 * Plays an ink attack in two timed stages: emitters spiral around the stage centre, then one flies
 * to the enemy's health bar while the rest vanish. Execute opens the strike, builds the swirls and
 * schedules both the change of stage and the hit, each counted from the execution. The run ties
 * these together: the change of stage checks that it still exists, and clean cancels it. The
 * spiral and flight tweens go straight to the gameplay clock and only move emitters; no damage
 * depends on them.
 */
#include "minigames/common/actions/DamageInkBlast.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/InkShow.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
const InkShow::InkColor INK_START{42, 0, 90};
const InkShow::InkColor INK_END{54, 0, 117};
constexpr int SWIRLS = 3;
constexpr int SCREEN_BLOTS = 15;
constexpr double TWO_PI = 2 * std::numbers::pi;
constexpr double SWIRL_RADIUS = 250;
constexpr double WARP_POWER = 4;

using Swirls = std::array<std::shared_ptr<engine::ParticleSystem>, SWIRLS>;

// A tween needs a field to animate; each swirl gets its own angle, shared between its tween and
// the update callback.
struct SwirlAngle {
    double angle = 0;
};

// updateRotation: two and a half turns on an ellipse half as tall as wide, shrinking to
// nothing while its centre rises from 100 below the stage centre to 100 above.
engine::Point swirlPoint(double angle, double phase) {
    const engine::Point centre = StrikeSupport::screenCentre();
    // The angle runs from 0 to two pi, so a covers five pi, or two and a half turns. Halfway, at
    // pi, f is 0.5: the swirl is up to 125 from the centre across and 62.5 in height, with the
    // rise exactly at the stage centre.
    const double a = 2.5 * angle + phase;
    const double f = (TWO_PI - angle) / TWO_PI;
    return {centre.x + std::cos(a) * SWIRL_RADIUS * f,
            centre.y + 100 - 200 * angle / TWO_PI + std::sin(a) * SWIRL_RADIUS * f / 2};
}

// The first swirl carries the hit to the enemy's bar; the others go at once, and the gems are
// pushed and the screen splashed where the carrier stands.
void animateToOpponent(MinigameManager& minigame, const Swirls& swirls, const engine::Point& target) {
    engine::Juggler* clock = StrikeShow::gameplayClock();
    for (int i = 1; i < SWIRLS; ++i) {
        const auto& swirl = swirls[i];
        // An emitter may have been disposed of while the spiral ran; it is skipped, and a disposed
        // carrier ends the whole stage below.
        if (swirl->isDisposed()) continue;
        // The swirl leaves the clock before it is removed from the stage, so the clock does not go
        // on advancing it.
        if (clock) clock->remove(swirl);
        swirl->stop(true);
        swirl->removeFromParent(true);
    }
    const auto& carrier = swirls[0];
    if (carrier->isDisposed()) return;
    // The position is copied before the flight begins, so the warp and the blots stay where the
    // spiral ended.
    const engine::Point at{carrier->emitterX(), carrier->emitterY()};
    if (clock) {
        auto flight = engine::Tween::create(carrier, DamageInkBlast::FLIGHT_TIME, engine::Transitions::EASE_IN);
        flight->animate(engine::ParticleSystem::EMITTER_X, target.x);
        flight->animate(engine::ParticleSystem::EMITTER_Y, target.y);
        clock->add(flight);
    }
    if (IEffectsController* effects = minigame.effectsController()) effects->addWarpCircleEffect(at, WARP_POWER, 1, 0);
    const InkShow::BlotStyle blot{INK_START, {-200, -100}, {400, 400}, 0.2, 0.5, 0.6};
    engine::DisplayObjectContainer* layer = StrikeShow::topLayer(minigame);
    for (int i = 0; i < SCREEN_BLOTS; ++i) InkShow::dropBlot(layer, at, blot);
}
}  // namespace

DamageInkBlast::DamageInkBlast(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

// The scheduled hit was given _runs, so the runs are cancelled while that list still exists.
DamageInkBlast::~DamageInkBlast() { _runs.cancelAll(); }

void DamageInkBlast::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    // No source point is asked for, as the swirls start around the stage centre and not at the
    // caster.
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {.sourcePoint = false});
    if (!opened) return;

    // The opening moves into the run; from here on it is read through run->opening.
    auto run = std::make_shared<PlainStrikeRun>(std::move(*opened), _dealDamage);
    _runs.add(run);
    Swirls swirls;
    engine::Juggler* clock = StrikeShow::gameplayClock();
    for (int i = 0; i < SWIRLS; ++i) {
        auto swirl = ActionVisuals::createEmitter(minigame, PexConfigs::HIT, "blood_texture");
        InkShow::setupInkEmitter(*swirl, 0.6, 0.1, -0.2, INK_START, INK_END);
        // The swirls are spread a third of a turn apart with an extra 22.5 degrees: they start at
        // 22.5, 142.5 and 262.5 degrees.
        const double phase = static_cast<double>(i) / SWIRLS * TWO_PI + std::numbers::pi / 8;
        // The same formula at angle 0 places the swirl, so it does not jump when the tween takes
        // over.
        const engine::Point first = swirlPoint(0, phase);
        swirl->setEmitterPosition(first.x, first.y);
        swirl->start();
        run->keep(swirl);
        swirls[static_cast<std::size_t>(i)] = swirl;
        // Without a clock the swirl stays at its first point.
        if (!clock) continue;
        auto angle = std::make_shared<SwirlAngle>();
        auto turn = engine::Tween::create(SWIRL_TIME, engine::Transitions::EASE_IN);
        turn->animate(angle, &SwirlAngle::angle, TWO_PI);
        // The update callback holds the emitter weakly, so the tween does not keep a swirl alive,
        // and a disposed one is left alone.
        std::weak_ptr<engine::ParticleSystem> weakSwirl = swirl;
        turn->onUpdate([weakSwirl, angle, phase] {
            auto held = weakSwirl.lock();
            if (!held || held->isDisposed()) return;
            const engine::Point point = swirlPoint(angle->angle, phase);
            held->setEmitterPosition(point.x, point.y);
        });
        clock->add(turn);
    }

    const std::weak_ptr<MinigameManager> board = minigame.weak_from_this();
    const engine::Point target = run->opening.opponent->hpBarStartPoint();
    std::weak_ptr<PlainStrikeRun> weak = run;
    // The swirls are captured by value, which keeps the emitters valid until the stage changes.
    // Board and run are weak, so a battle or a strike that has ended makes this do nothing.
    run->keep(StrikeShow::after(SWIRL_TIME, [board, weak, swirls, target] {
        auto held = board.lock();
        if (held && weak.lock()) animateToOpponent(*held, swirls, target);
    }));
    // The hit keeps its own moment, the end of the swirl and the flight, whatever frame the
    // flight's tween began on.
    run->keep(StrikeShow::after(SWIRL_TIME + FLIGHT_TIME, landPlainHit(_runs, run, ActionSupport::USE_ULTIMATE)));
}

void DamageInkBlast::clean() {
    // Cancelling comes first, while the damage action handed to the runs is still in place.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
