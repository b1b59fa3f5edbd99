/*
 * Turns a cast or a turn start into one looping fire flight that ends in a hit. Both entry points
 * go through strike, which finds the two players, works out the damage, checks the condition and
 * then starts the flight. They differ in the use type, in the data they read and in when the
 * end-of-turn hold is taken. From the moment a hold exists, each way out of strike either releases
 * it or passes it on to the flight.
 */
#include "minigames/common/actions/DamageHeatStrike.h"

#include <cmath>
#include <limits>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/players/Player.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr double PARTICLE_SIZE_FACTOR = 0.75;
constexpr double OFFENSIVE_LAUNCH_HEIGHT = 360;
constexpr double OTHER_LAUNCH_HEIGHT = 715;
}  // namespace

DamageHeatStrike::DamageHeatStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamageHeatStrike::~DamageHeatStrike() = default;

void DamageHeatStrike::execute(const Callback&, const engine::Value& data) {
    // The use type comes with the firing only; the parameters cannot set it.
    strike(data, _params, DataUtils::safeValue(data, ActionSupport::USE_TYPE, "").toTextOrNull().value_or(""), false);
}

// There is no cast data at a turn start, so the empty Value leaves the parameters as the only
// source of settings.
void DamageHeatStrike::continueEffect() {
    strike(engine::Value(), _params, std::string(ActionSupport::USE_PASSIVE), true);
}

void DamageHeatStrike::strike(const engine::Value& runData, const engine::Value& params, std::string useType,
                              bool takeHoldFirst) {
    if (!_targetMinigame) return;
    MinigameManager& minigame = *_targetMinigame;
    std::shared_ptr<EndOfTurnHold> hold;
    // The turn-start strike takes its hold before looking for the owner; a cast takes it further
    // down, once the owner is known.
    if (takeHoldFirst) hold = EndOfTurnHold::take(minigame);

    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, runData, params);
    if (!owner) {
        // A cast without a caster takes nothing; the turn-start strike gives back what it took.
        if (hold) hold->release();
        return;
    }
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);
    const std::string propertyTarget =
        ActionSupport::readText(runData, params, ActionSupport::PLAYER_PROPERTY_TARGET, ActionSupport::SIDE_PLAYER);
    // The base value defaults to 1 and is adjusted by a property of the side named in the
    // settings, which is the caster's own side by default.
    double value = PlayerPropertyHelper::modyfiValue(
        ActionSupport::readNumber(runData, params, ActionSupport::VALUE, 1),
        ActionSupport::side(propertyTarget, owner, opponent).get(),
        ActionSupport::read(runData, params, ActionSupport::PLAYER_PROPERTY_PARAM));
    // Only a cast gets a new hold here; a turn-start strike already has one, and a second would
    // need a release of its own.
    if (!hold) hold = EndOfTurnHold::take(minigame);

    // A failed condition or a missing opponent ends the strike before anything is shown, so the
    // hold has to be given back by hand.
    if (!PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(runData, params, ActionSupport::CONDITION),
                                                    owner.get()) ||
        !opponent) {
        hold->release();
        return;
    }
    // NaN marks a missing setting, so that an explicit 0 still counts and gives 0 damage.
    const double percentOfMax = ActionSupport::readNumber(runData, params, ActionSupport::PERCENT_OF_MAX,
                                                          std::numeric_limits<double>::quiet_NaN());
    // The percentage replaces the value worked out above, property adjustment included: 25 against
    // a maximum health of 800 gives 200.
    if (!std::isnan(percentOfMax)) value = percentOfMax / 100 * opponent->maxHealth();

    const std::optional<engine::Point> sourcePoint =
        StrikeShow::pointOf(ActionSupport::read(runData, params, ActionSupport::SOURCE_POINT));
    // A cast without a use type has an empty one here and launches from 715, like every other type
    // that is not offensive.
    const double height = useType == ActionSupport::USE_OFFENSIVE ? OFFENSIVE_LAUNCH_HEIGHT : OTHER_LAUNCH_HEIGHT;
    const engine::Point launch = sourcePoint.value_or(StrikeSupport::besideHealthBar(*owner, 20, height));
    const engine::Point target = opponent->hpBarStartPoint();
    const engine::Point centre = StrikeSupport::screenCentre();
    // A loop around the centre that first swings away from the caster's side.
    const double side = owner->rightSidePlayer() ? -1 : 1;
    const engine::Value type = ActionSupport::read(runData, params, ActionSupport::TYPE);
    // The hold moves into the flight and must not be used after this call. The control points
    // mirror with the caster: on the left, side is 1, so the second point lies 160 to the right of
    // the centre and the fourth 60 to the left; on the right, both swap sides.
    flyCurveStrike(minigame, _runs, std::move(hold), _dealDamage,
                   engine::Value::object({{std::string(ActionSupport::VALUE), value},
                                          {std::string(ActionSupport::TYPE), type},
                                          {std::string(ActionSupport::USE_TYPE), useType}}),
                   {.emitters = {{&PexConfigs::FIRE, "fire_Texture",
                                  [](engine::ParticleSystem& emitter) {
                                      // Scaling both sizes by the same 0.75 makes the fire smaller
                                      // but keeps the ratio between its start and end size.
                                      emitter.settings().startSize *= PARTICLE_SIZE_FACTOR;
                                      emitter.settings().endSize *= PARTICLE_SIZE_FACTOR;
                                  }}},
                    .form = ActionVisuals::FlightStepForm::Fire,
                    .launch = launch,
                    .target = target,
                    .controls = {{centre.x, centre.y + 200},
                                 {centre.x + 160 * side, centre.y},
                                 {centre.x, centre.y - 100},
                                 {centre.x - 60 * side, centre.y - 30},
                                 centre},
                    .seconds = FLIGHT_TIME,
                    .easing = engine::Transitions::EASE_OUT_IN,
                    .delay = FLIGHT_DELAY});
}

void DamageHeatStrike::clean() {
    // Flights still under way go first, as they were given the damage action that is dropped next.
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
