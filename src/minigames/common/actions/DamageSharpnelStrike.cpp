/*
 * Launches fifteen emitters at the opponent's health bar and schedules one hit for a fixed time,
 * whatever the emitters do. execute opens the strike, moves the opening into a run listed in
 * _runs, gives each emitter its own tween on the gameplay clock, and lastly hands the run the
 * delayed hit. The run keeps the emitters and the pending hit together, so cancelling the runs is
 * how clean and the destructor end a strike early.
 */
#include "minigames/common/actions/DamageSharpnelStrike.h"

#include <numbers>
#include <optional>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr int SHRAPNEL_COUNT = 14;
constexpr double BULLET_TRAVEL = 0.6;
constexpr double SHRAPNEL_OFFSET = 100;
// A shrapnel arrives at its delay plus its travel, in which the delay cancels out: 0.6 s plus a
// lateness of up to 0.25 s. HIT_TIME must stay at or above BULLET_TRAVEL + SHRAPNEL_LATE_SPREAD,
// so raising either means raising it too.
constexpr double SHRAPNEL_DELAY_SPREAD = 1.0 / 3.0;
constexpr double SHRAPNEL_LATE_SPREAD = 0.25;
}  // namespace

DamageSharpnelStrike::DamageSharpnelStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params),
      _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageSharpnelStrike::~DamageSharpnelStrike() { _runs.cancelAll(); }

void DamageSharpnelStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::optional<StrikeOpening> opened = StrikeOpening::open(minigame, data, _params, {});
    if (!opened) return;

    // The opening is moved from here, so everything below reads it through the run.
    auto run = std::make_shared<PlainStrikeRun>(std::move(*opened), _dealDamage);
    _runs.add(run);
    const engine::Point start =
        run->opening.sourcePoint.value_or(StrikeSupport::besideHealthBar(*run->opening.owner, 20, 350));
    const engine::Point target = run->opening.opponent->hpBarStartPoint();
    engine::Juggler* clock = StrikeShow::gameplayClock();

    // The fire bullet first, then the shrapnel, each drawing its own unseeded offsets.
    for (int k = 0; k <= SHRAPNEL_COUNT; ++k) {
        // Index 0 is the bullet and 1 to 14 are the shrapnel, hence the inclusive loop bound.
        std::shared_ptr<engine::ParticleSystem> emitter;
        engine::Point from = start;
        double delay = 0;
        double travel = BULLET_TRAVEL;
        if (k == 0) {
            emitter = ActionVisuals::createEmitter(minigame, PexConfigs::FIREBULLET, "stoneTexture");
            emitter->settings().emitAngle = 0;
        } else {
            emitter = ActionVisuals::createEmitter(minigame, PexConfigs::STRIKE, "fireball_Texture");
            // Spreads the starts evenly within 100 above or below the launch point: a draw of 0.25
            // gives -100 + 50 = -50.
            from.y += -SHRAPNEL_OFFSET + 2 * SHRAPNEL_OFFSET * engine::UnseededRandom::next();
            emitter->setCapacity(30);
            engine::ParticleSettings& s = emitter->settings();
            // Each particle lives between 0.1 and 0.3 s.
            s.lifespan = 0.2;
            s.lifespanVariance = 0.1;
            s.startColor = StrikeShow::colorOf(0xFF0005);
            s.endColor = StrikeShow::colorOf(0xFFE291);
            s.speed = 0;
            s.speedVariance = 0;
            s.emitAngleVariance = 2 * std::numbers::pi;
            delay = engine::UnseededRandom::next() * SHRAPNEL_DELAY_SPREAD;
            // With a delay of 0.3 and a lateness draw of 0.4 the travel is 0.6 - 0.3 + 0.1 = 0.4
            // s, so it arrives at 0.7 s.
            travel = BULLET_TRAVEL - delay + engine::UnseededRandom::next() * SHRAPNEL_LATE_SPREAD;
        }
        emitter->setEmitterPosition(from.x, from.y);
        run->keep(emitter);
        // Without a clock the emitter gets no tween, and since only the tween's start callback
        // starts it, it stays idle.
        if (!clock) continue;
        auto flight = engine::Tween::create(emitter, travel);
        flight->animate(engine::ParticleSystem::EMITTER_X, target.x);
        flight->animate(engine::ParticleSystem::EMITTER_Y, target.y);
        flight->setDelay(delay);
        // The callbacks hold the emitter weakly, so they add no owner of their own to it.
        std::weak_ptr<engine::ParticleSystem> weakEmitter = emitter;
        flight->onStart([weakEmitter] {
            if (auto held = weakEmitter.lock()) held->start();
        });
        flight->onComplete([weakEmitter] { ActionVisuals::retireEmitter(weakEmitter.lock()); });
        clock->add(flight);
    }

    run->keep(StrikeShow::after(HIT_TIME, landPlainHit(_runs, run, ActionSupport::USE_OFFENSIVE)));
}

void DamageSharpnelStrike::clean() {
    // The runs go first, while the DealDamage they were given still exists.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
