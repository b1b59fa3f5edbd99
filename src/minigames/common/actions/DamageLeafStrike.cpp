#include "minigames/common/actions/DamageLeafStrike.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {

constexpr int LEAF_GREEN_RED = 22;
constexpr int LEAF_GREEN_GREEN = 188;
constexpr int LEAF_GREEN_BLUE = 47;

// The leaves fall and tumble in every direction as they are shed along the flight.
void shapeLeaves(engine::ParticleSystem& leaves) {
    engine::ParticleSettings& settings = leaves.settings();
    settings.emitAngle = std::numbers::pi;
    settings.emitAngleVariance = std::numbers::pi;
    settings.rotatePerSecond = 50;
    settings.gravityY = 1000;
    settings.lifespan /= 3;
    settings.endRotation = 2;
    settings.endRotationVariance = 2;
    settings.startRotationVariance = 2;
    settings.startColor = StrikeShow::colorOf(LEAF_GREEN_RED, LEAF_GREEN_GREEN, LEAF_GREEN_BLUE);
    settings.startColorVariance.red = 0.1;
    settings.startColorVariance.blue = 0.1;
    settings.endColor = StrikeShow::colorOf(0xFFFFFF);
    settings.endColorVariance.red = 0.1;
    settings.endColorVariance.blue = 0.1;
    leaves.setCapacity(static_cast<int>(std::floor(leaves.capacity() * 0.4)));
}

// The distance flown along the path, tweened.
struct Progress {
    double step = 0;
};

}  // namespace

DamageLeafStrike::DamageLeafStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageLeafStrike::~DamageLeafStrike() = default;

void DamageLeafStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {});
    if (!opening) return;

    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 20, 360));
    const engine::Point target = opening->opponent->hpBarStartPoint();
    const engine::Point centre = StrikeSupport::screenCentre();
    const engine::Point bend{centre.x + (opening->opponent->rightSidePlayer() ? 200 : -200), centre.y};
    auto path = StrikeSupport::path(launch, target, {bend});

    auto run = std::make_shared<StrikeRun>(opening->hold);
    _runs.push_back(run);
    auto leaves = ActionVisuals::createEmitter(*_targetMinigame, PexConfigs::PRETZEL, "leaf");
    shapeLeaves(*leaves);
    auto glow = ActionVisuals::createEmitter(*_targetMinigame, PexConfigs::CHARGE, "ceilTexture");
    glow->settings().startColor = StrikeShow::colorOf(LEAF_GREEN_RED, LEAF_GREEN_GREEN, LEAF_GREEN_BLUE);
    for (const auto& emitter : {leaves, glow}) {
        emitter->setEmitterPosition(launch.x, launch.y);
        run->keep(emitter);
        emitter->start();
    }

    // The accelerating flight starts HEAD_START into its course, which a curve flight cannot, so
    // it is tweened here. The tween ends with the run it belongs to.
    auto progress = std::make_shared<Progress>();
    auto tween = engine::Tween::create(run, FLIGHT_TIME, engine::Transitions::EASE_ACCEL);
    tween->animate(progress, &Progress::step, path->length());
    std::weak_ptr<engine::ParticleSystem> weakLeaves = leaves;
    std::weak_ptr<engine::ParticleSystem> weakGlow = glow;
    tween->onUpdate([path, progress, weakLeaves, weakGlow] {
        const engine::Point point = path->getPointByDistance(progress->step);
        for (const auto& weak : {weakLeaves, weakGlow})
            if (auto emitter = weak.lock()) ActionVisuals::spownParticles(*emitter, ActionVisuals::FlightStepForm::EmitterOnly, point);
    });
    auto land = StrikeSupport::landing(_runs, run, _dealDamage, opening->damageData(ActionSupport::USE_OFFENSIVE));
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) {
        // Nothing would ever advance the flight: land at once, as every flight does then.
        land();
        return;
    }
    tween->onComplete(std::move(land));
    tween->advanceTime(HEAD_START);
    clock->add(tween);
}

void DamageLeafStrike::clean() {
    StrikeSupport::dropAll(_runs);
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
