#include "minigames/common/actions/DamageLeafStrike.h"

#include <cmath>
#include <numbers>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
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

    flyCurveStrike(*_targetMinigame, _runs, opening->hold, _dealDamage, opening->damageData(ActionSupport::USE_OFFENSIVE),
                   {.emitters = {{&PexConfigs::PRETZEL, "leaf", shapeLeaves},
                                 {&PexConfigs::CHARGE, "ceilTexture",
                                  [](engine::ParticleSystem& glow) {
                                      glow.settings().startColor =
                                          StrikeShow::colorOf(LEAF_GREEN_RED, LEAF_GREEN_GREEN, LEAF_GREEN_BLUE);
                                  }}},
                    .form = ActionVisuals::FlightStepForm::EmitterOnly,
                    .launch = launch,
                    .target = target,
                    .controls = {bend},
                    .seconds = FLIGHT_TIME,
                    .easing = engine::Transitions::EASE_ACCEL,
                    .headStart = HEAD_START});
}

void DamageLeafStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
