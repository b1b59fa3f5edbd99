#include "minigames/common/actions/DamageFireStrike.h"

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/players/Player.h"

namespace vortalis {

DamageFireStrike::DamageFireStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageFireStrike::~DamageFireStrike() = default;

void DamageFireStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {});
    if (!opening) return;

    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 60, 390));
    const engine::Point target = opening->opponent->hpBarStartPoint();

    auto run = std::make_shared<StrikeRun>(opening->hold);
    _runs.push_back(run);
    auto emitter = ActionVisuals::createEmitter(*_targetMinigame, PexConfigs::FIRE, "fire_Texture");
    emitter->setEmitterPosition(launch.x, launch.y);
    run->keep(emitter);
    emitter->start();
    run->keep(StrikeSupport::flyEmitter(
        emitter, ActionVisuals::FlightStepForm::Fire,
        StrikeSupport::path(launch, target, {StrikeSupport::screenCentre()}), FLIGHT_TIME,
        StrikeSupport::landing(_runs, run, _dealDamage, opening->damageData(ActionSupport::USE_OFFENSIVE)),
        engine::Transitions::LINEAR, FLIGHT_DELAY));
}

void DamageFireStrike::clean() {
    StrikeSupport::dropAll(_runs);
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
