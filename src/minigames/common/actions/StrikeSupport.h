#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/Transitions.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "utils/SmoothCurve.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class ISkillAction;
class Player;
class StrikeRun;

// Where the projectile strikes fly and how their runs end: the points beside the health bars
// and the screen centre their paths bend around, the paths, and the landing of a run.
namespace StrikeSupport {

// The player's health-bar start point moved `outward` away from the screen centre (leftward for
// the left-side player; a negative distance moves inward), at the height y.
engine::Point besideHealthBar(const Player& player, double outward, double y);

engine::Point screenCentre();

// A path from start to end through the controls, joined (two or more controls) and measured.
std::shared_ptr<SmoothCurve> path(const engine::Point& start, const engine::Point& end,
                                  std::initializer_list<engine::Point> controls = {});

// The live runs of one strike action. The action owns them, and only so that its clean can drop
// them in flight; a run that lands forgets itself.
using RunList = std::vector<std::shared_ptr<StrikeRun>>;
// Safe from inside the run's own callbacks as long as the caller holds the run.
void forget(RunList& runs, const StrikeRun& run);
// The action's clean: every run still in flight ends without landing.
void dropAll(RunList& runs);

// One emitter flown along the path, steered by the form on every update.
std::shared_ptr<ActionVisuals::CurveFlight> flyEmitter(const std::shared_ptr<engine::ParticleSystem>& emitter,
                                                       ActionVisuals::FlightStepForm form,
                                                       std::shared_ptr<SmoothCurve> path, double seconds,
                                                       ActionVisuals::CurveFlight::ArrivalHandler onArrive,
                                                       std::string_view easing = engine::Transitions::LINEAR,
                                                       double delay = 0);

// The arrival of a one-hit run, in the order the strikes land: the hit (exactly the run data
// given), then the hold back, then the emitters retiring; the run is then forgotten. The
// returned handler holds the run and the damage action weakly; `runs` must outlive the run.
std::function<void()> landing(RunList& runs, const std::shared_ptr<StrikeRun>& run,
                              const std::shared_ptr<ISkillAction>& dealDamage, engine::Value hit);

}  // namespace StrikeSupport

}  // namespace vortalis
