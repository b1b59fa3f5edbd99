#include "minigames/common/actions/DamagePlasmaStrike.h"

#include <cmath>
#include <utility>

#include "engine/core/UnseededRandom.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/ProjectileVolley.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {

constexpr double LAUNCH_HEIGHT = 350;
// The main path bends toward this point below the screen centre.
constexpr double BEND_BELOW_CENTRE = 100;
constexpr int FEWEST_BENDS = 3;
constexpr int BEND_CHOICES = 3;
// Every bend is pushed sideways by at least this, shared among the track's divisions, plus up
// to a sixth of the path.
constexpr double LEAST_PUSH = 250;

// A wavy track around the main path with 3, 4 or 5 bends, the first to a random side; all
// cosmetic, drawn from the unseeded random.
std::shared_ptr<SmoothCurve> wavyTrack(const SmoothCurve& main) {
    const int bends = FEWEST_BENDS + static_cast<int>(std::floor(engine::UnseededRandom::next() * BEND_CHOICES));
    const bool firstPushLeft = !(engine::UnseededRandom::next() > 0.5);
    const double length = main.length();
    const int divisions = bends + 1;
    return std::make_shared<SmoothCurve>(ActionVisuals::buildSubTrack(main, bends, firstPushLeft, [length, divisions] {
        return engine::UnseededRandom::next() * length / 6 + LEAST_PUSH / divisions;
    }));
}

}  // namespace

DamagePlasmaStrike::DamagePlasmaStrike(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _targetMinigame(minigame),
      _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DamagePlasmaStrike::~DamagePlasmaStrike() = default;

void DamagePlasmaStrike::execute(const Callback&, const engine::Value& data) {
    if (!_targetMinigame) return;
    auto opening = StrikeOpening::open(*_targetMinigame, data, _params, {});
    if (!opening) return;

    const engine::Point start =
        opening->sourcePoint.value_or(StrikeSupport::besideHealthBar(*opening->owner, 0, LAUNCH_HEIGHT));
    const engine::Point target = opening->opponent->hpBarStartPoint();
    const engine::Point centre = StrikeSupport::screenCentre();
    auto main = StrikeSupport::path(start, target, {{centre.x, centre.y + BEND_BELOW_CENTRE}});

    auto volley = ProjectileVolley::create(*_targetMinigame, _runs, opening->hold, _dealDamage,
                                           opening->damageData(ActionSupport::USE_OFFENSIVE), start, target,
                                           false);
    // Each next projectile starts a spacing later and flies a spacing shorter: all arrive together.
    for (int index = 0; index < PROJECTILES; ++index)
        volley->fire(wavyTrack(*main), FLIGHT_TIME - SPACING * index, engine::Transitions::LINEAR, SPACING * index);
}

void DamagePlasmaStrike::clean() {
    _runs.cancelAll();
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _params = engine::Value();
    _targetMinigame = nullptr;
}

}  // namespace vortalis
