/*
 * Splits one strike value over several bursts that fly from the caster's side to the opponent's
 * health bar, each dealing its share on landing. execute() opens the strike, builds one emitter
 * shared by all bursts and starts a curve flight per burst; the flights feed the emitter on their
 * steps and call the damage action at the end. The callbacks hold the run, the emitter and the
 * damage action only weakly, so clean() can drop them while flights are pending.
 */
#include "minigames/common/actions/Damage5burstStrike.h"

#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {

constexpr double LAUNCH_HEIGHT = 250;
constexpr double INWARD = 70;
constexpr int PARTICLES_PER_STEP = 20;
// Lower bursts leave earlier and fly longer: the delays go 0.7, 0.65, 0.6, 0.55, 0.5 and the
// flights 0.9 up to 1.1, each pair adding up to LANDING_TIME.
constexpr double FIRST_DELAY = 0.7;
constexpr double DELAY_STEP = 0.05;

std::shared_ptr<engine::ParticleSystem> buildBurst(MinigameManager& minigame, const engine::Point& launch,
                                                   const engine::Point& target) {
    auto burst = ActionVisuals::createEmitter(minigame, PexConfigs::BURST, "comet_Texture");
    // One emitter shows all five bursts, so its capacity is raised fivefold to hold their
    // particles together.
    burst->setCapacity(burst->capacity() * 5);
    engine::ParticleSettings& settings = burst->settings();
    // The particles stream back toward the caster as the bursts rush on.
    settings.emitAngle = ActionVisuals::angleOf(ActionVisuals::unitDirection(target, launch));
    settings.startSize = 32;
    settings.gravityX = 0;
    settings.startColor = StrikeShow::colorOf(102, 153, 0, 0);
    settings.endColor = StrikeShow::colorOf(102, 153, 0, 0);
    // Both variances are zeroed first so that only the green of the end colour varies.
    settings.startColorVariance = {};
    settings.endColorVariance = {};
    settings.endColorVariance.green = 0.4;
    return burst;
}

}  // namespace

Damage5burstStrike::Damage5burstStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

Damage5burstStrike::~Damage5burstStrike() = default;

void Damage5burstStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {});
    if (!opening) return;

    // A value of 50 gives five hits of 10 each.
    const double share = opening->value / BURSTS;
    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, -INWARD, LAUNCH_HEIGHT));
    const engine::Point target = opening->opponent->hpBarStartPoint();

    auto run = std::make_shared<StrikeRun>(opening->hold);
    _runs.add(run);
    std::weak_ptr<StrikeRun> weakRun = run;
    // Never started: it only shows the bursts fed to it along the flights.
    auto burst = buildBurst(*_targetMinigame, launch, target);
    run->keep(burst);
    std::weak_ptr<engine::ParticleSystem> weakBurst = burst;
    std::weak_ptr<ISkillAction> weakDamage = _dealDamage;
    // Built once for all bursts and cloned for each hit, so one damage call cannot alter the data
    // of the next.
    const engine::Value hit = opening->damageData(share, ActionSupport::USE_OFFENSIVE);

    for (int index = 0; index < BURSTS; ++index) {
        const engine::Point start{launch.x, launch.y + SPACING * index};
        const double delay = FIRST_DELAY - DELAY_STEP * index;
        // Called once per flight and matched by the arrived() of its landing, which tells when the
        // run may end.
        run->sent();
        run->keep(ActionVisuals::CurveFlight::start(
            StrikeSupport::path(start, target), LANDING_TIME - delay,
            ActionVisuals::shownSteps(_targetMinigame,
                                      [weakBurst](const engine::Point& point, const engine::Point&) {
                                          auto emitter = weakBurst.lock();
                                          if (!emitter) return;
                                          emitter->setEmitterPosition(point.x, point.y);
                                          emitter->populate(PARTICLES_PER_STEP);
                                      }),
            [this, weakRun, weakDamage, hit, share] {
                // The run is locked before any member is used: once it is gone, a landing does
                // nothing.
                auto held = weakRun.lock();
                if (!held) return;
                if (share != 0)
                    if (auto damage = weakDamage.lock()) damage->execute(nullptr, hit.clone());
                if (held->arrived()) StrikeSupport::endLanded(_runs, *held);
            },
            engine::Transitions::EASE_IN, delay));
    }
}

void Damage5burstStrike::clean() {
    // Runs go first so that no landing reaches the damage action after it has been cleaned.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
