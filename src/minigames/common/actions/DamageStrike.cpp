/*
 * Works out the launch point, the target and two control points, then leaves the flight, the
 * end-of-turn hold and the hit to flyCurveStrike. If the strike cannot be opened, execute does
 * nothing.
 */
#include "minigames/common/actions/DamageStrike.h"

#include "config/particle/PexConfigs.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/players/Player.h"

namespace vortalis {

DamageStrike::DamageStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageStrike::~DamageStrike() = default;

void DamageStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {});
    if (!opening) return;

    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 20, 360));
    const engine::Point target = opening->opponent->hpBarStartPoint();
    // The first control lies 300 to the caster's side of the centre and 300 above it: with the
    // centre at (500, 400) a right-side caster gets (800, 100), a left-side one (200, 100).
    const engine::Point centre = StrikeSupport::screenCentre();
    // High over the caster's own half of the screen, then down onto the bar from below.
    const engine::Point overCaster{centre.x + (opening->owner->rightSidePlayer() ? 300 : -300), centre.y - 300};
    const engine::Point belowTarget{target.x, target.y + 200};

    // Of the two controls only overCaster is derived from the screen centre, which matches
    // centredControls = 1.
    flyCurveStrike(*_targetMinigame, _runs, opening->hold, _dealDamage, opening->damageData(ActionSupport::USE_OFFENSIVE),
                   {.emitters = {{&PexConfigs::COMMET, "fireball_Texture"}},
                    .form = ActionVisuals::FlightStepForm::EmitterReversed,
                    .launch = launch,
                    .target = target,
                    .controls = {overCaster, belowTarget},
                    .centredControls = 1,
                    .seconds = FLIGHT_TIME});
}

// Cancels the runs before dropping the hit they share; the null minigame then turns any later
// execute away.
void DamageStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
