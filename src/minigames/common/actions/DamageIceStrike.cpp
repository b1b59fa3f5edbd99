/*
 * Sends a faint cloud and a volley of bolts along one line and ties them together in a single run.
 * The run keeps the emitters and their flights, so cancelling it from clean covers the whole
 * volley. Each bolt reports its arrival to the run, and the report that completes the count ends
 * it. The damage travels with the first bolt alone, while the cloud is not counted at all.
 */
#include "minigames/common/actions/DamageIceStrike.h"

#include <numbers>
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

constexpr double CLOUD_LIFESPAN = 0.25;
constexpr double CLOUD_LIFESPAN_VARIANCE = 0.35;
constexpr double CLOUD_SPEED = 120;
constexpr int CLOUD_CAPACITY = 35;
constexpr double LAUNCH_HEIGHT = 350;

std::shared_ptr<engine::ParticleSystem> buildCloud(MinigameManager& minigame, const engine::Point& launch) {
    auto cloud = ActionVisuals::createEmitter(minigame, PexConfigs::MAGIC, "stoneTexture");
    engine::ParticleSettings& settings = cloud->settings();
    settings.lifespan = CLOUD_LIFESPAN;
    settings.lifespanVariance = CLOUD_LIFESPAN_VARIANCE;
    settings.speed = CLOUD_SPEED;
    // Alpha is given as a fraction: it starts near 0.07 and ends near 0.004, so the cloud stays a
    // thin haze.
    settings.startColor = StrikeShow::colorOf(0, 160, 235, 17.0 / 255);
    settings.endColor = StrikeShow::colorOf(20, 164, 242, 1.0 / 255);
    // Empty variances replace those of the configuration, so the particles all share the two
    // colours above.
    settings.startColorVariance = {};
    settings.endColorVariance = {};
    cloud->setCapacity(CLOUD_CAPACITY);
    cloud->setEmitterPosition(launch.x, launch.y);
    return cloud;
}

}  // namespace

DamageIceStrike::DamageIceStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageIceStrike::~DamageIceStrike() = default;

void DamageIceStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    auto opening = StrikeOpening::open(minigame, data, _params, {});
    if (!opening) return;

    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 0, LAUNCH_HEIGHT));
    const engine::Point target = opening->opponent->hpBarStartPoint();
    auto line = StrikeSupport::path(launch, target);

    auto run = std::make_shared<StrikeRun>(opening->hold);
    // The run joins the list before any flight starts, so clean can reach it from then on.
    _runs.add(run);
    std::weak_ptr<StrikeRun> weakRun = run;

    // The cloud only drifts along; it stops emitting as it reaches the bar and then fades out.
    auto cloud = buildCloud(minigame, launch);
    run->keep(cloud);
    cloud->start(FLIGHT_TIME);
    // The run already owns the cloud; the completion needs no more than a weak look at it.
    std::weak_ptr<engine::ParticleSystem> weakCloud = cloud;
    run->keep(StrikeSupport::flyEmitter(minigame, cloud, ActionVisuals::FlightStepForm::EmitterOnly, line, FLIGHT_TIME,
                                        [weakCloud] { ActionVisuals::retireEmitter(weakCloud.lock()); }));

    // Launch and target are the same for the whole volley, so the heading is worked out once.
    const double heading = ActionVisuals::angleOf(ActionVisuals::unitDirection(target, launch)) + std::numbers::pi;
    std::weak_ptr<ISkillAction> weakDamage = _dealDamage;
    for (int bolt = 0; bolt < BOLTS; ++bolt) {
        auto emitter = ActionVisuals::createEmitter(minigame, PexConfigs::ICEBOLT, "fireball_Texture");
        emitter->settings().emitAngle = std::numbers::pi;
        emitter->setRotation(heading);
        // A bolt moves as a whole display object, so its own position is set; the cloud moves only
        // its emission point and sets that instead.
        emitter->setX(launch.x);
        emitter->setY(launch.y);
        emitter->start();
        run->keep(emitter);
        // Even and odd bolts sway to opposite sides first.
        auto track = std::make_shared<SmoothCurve>(ActionVisuals::buildSubTrack(*line, 2, bolt % 2 == 1, BOLT_SWAY));
        // The whole value rides on the first bolt; the others only show.
        engine::Value hit = opening->damageData(bolt == 0 ? opening->value : 0, ActionSupport::USE_OFFENSIVE);
        // With a value of 40 the first bolt deals 40 and the other six never call the damage
        // action. With a value of 0 no bolt does.
        const bool carriesDamage = bolt == 0 && opening->value != 0;
        std::weak_ptr<engine::ParticleSystem> weakBolt = emitter;
        // Each bolt is counted out here and counted back in by arrived() in its landing callback.
        // A bolt left out of the count could let the run end before the volley is over.
        run->sent();
        run->keep(StrikeSupport::flyEmitter(
            minigame, emitter, ActionVisuals::FlightStepForm::WholeEmitter, std::move(track), FLIGHT_TIME,
            [this, weakRun, weakBolt, weakDamage, hit, carriesDamage] {
                // A run that is gone means the strike was ended, so a late arrival must neither
                // hit nor touch the list.
                auto held = weakRun.lock();
                if (!held) return;
                if (auto boltEmitter = weakBolt.lock()) {
                    boltEmitter->stop(true);
                    ActionVisuals::retireEmitter(boltEmitter);
                }
                if (carriesDamage)
                    if (auto damage = weakDamage.lock()) damage->execute(nullptr, hit);
                // The damage comes before this check, so the hit is dealt before the run can end,
                // even if there were just one bolt.
                if (held->arrived()) StrikeSupport::endLanded(_runs, *held);
            },
            engine::Transitions::LINEAR, BOLT_SPACING * bolt));
    }
}

void DamageIceStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
