/*
 * Opens a strike from the cast data and the parameters, picks where it starts and ends, and passes
 * the hold, the damage data and the flight description to the common curve flight. Nothing flies
 * once the action has been cleaned or when the opening comes back empty. The flight is given
 * _runs, the list that clean cancels.
 */
#include "minigames/common/actions/DamageFireStrike.h"

#include "config/particle/PexConfigs.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/StrikeOpening.h"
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

    // A source point from the opening wins; the spot beside the caster's bar is the fallback.
    const engine::Point launch =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 60, 390));
    const engine::Point target = opening->opponent->hpBarStartPoint();

    flyCurveStrike(*_targetMinigame, _runs, opening->hold, _dealDamage, opening->damageData(ActionSupport::USE_OFFENSIVE),
                   {.emitters = {{&PexConfigs::FIRE, "fire_Texture"}},
                    .form = ActionVisuals::FlightStepForm::Fire,
                    .launch = launch,
                    .target = target,
                    .controls = {StrikeSupport::screenCentre()},
                    .seconds = FLIGHT_TIME,
                    .delay = FLIGHT_DELAY});
}

void DamageFireStrike::clean() {
    // Runs are cancelled before their damage action is dropped; the null minigame then makes a
    // later execute return at once.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
