/*
 * Sends two projectiles from the screen centre round a loop to the opponent's health bar and lands
 * one hit. Each execute opens the strike, lays two paths through the same four loop points and
 * fires both through a single volley, which is given the turn hold and the damage data. The volley
 * is created on _runs, the list through which clean cancels whatever is still flying.
 */
#include "minigames/common/actions/DamageVoidStrike.h"

#include <utility>

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/ProjectileVolley.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/players/Player.h"

namespace vortalis {

// The DealDamage gets empty params, so value, type and owner can reach it only through the run
// data passed with each hit.
DamageVoidStrike::DamageVoidStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageVoidStrike::~DamageVoidStrike() = default;

void DamageVoidStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {.sourcePoint = false});
    if (!opening) return;

    const engine::Point centre = StrikeSupport::screenCentre();
    const engine::Point target = opening->opponent->hpBarStartPoint();
    // Screen y grows downward, so south adds the radius: a centre of (500, 400) gives east (730,
    // 400), south (500, 630), west (270, 400) and north (500, 170).
    const engine::Point east{centre.x + LOOP_RADIUS, centre.y};
    const engine::Point south{centre.x, centre.y + LOOP_RADIUS};
    const engine::Point west{centre.x - LOOP_RADIUS, centre.y};
    const engine::Point north{centre.x, centre.y - LOOP_RADIUS};

    auto volley = ProjectileVolley::create(*_targetMinigame, _runs, opening->hold, _dealDamage,
                                           opening->damageData(ActionSupport::USE_OFFENSIVE), centre, target,
                                           true);
    // The two loops turn in opposite senses and both leave the circle toward the opponent's side.
    const bool opponentOnRight = opening->opponent->rightSidePlayer();
    const auto first = opponentOnRight ? StrikeSupport::path(centre, target, {east, south, west, north})
                                       : StrikeSupport::path(centre, target, {north, east, south, west});
    const auto second = opponentOnRight ? StrikeSupport::path(centre, target, {north, west, south, east})
                                        : StrikeSupport::path(centre, target, {west, south, east, north});
    volley->fire(first, FLIGHT_TIME, engine::Transitions::EASE_OUT_IN, 0);
    // Starts 0.1 s late with the same flight time, so it lands at 2.1 s, after the first one's 2.0
    // s.
    volley->fire(second, FLIGHT_TIME, engine::Transitions::EASE_OUT_IN, SPACING);
}

// Runs are cancelled before the DealDamage is cleaned, so none can land a hit through it
// afterwards. With the minigame pointer null, a later execute returns at once.
void DamageVoidStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
