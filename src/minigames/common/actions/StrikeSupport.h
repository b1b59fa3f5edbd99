#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/Transitions.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/StrikeRun.h"
#include "utils/SmoothCurve.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class ISkillAction;
class Player;

// Where the projectile strikes fly and how their runs end: the points beside the health bars
// and the screen centre their paths bend around, the paths, and the landing of a run.
namespace StrikeSupport {

// The player's health-bar start point moved `outward` away from the screen centre (leftward for
// the left-side player; a negative distance moves inward), at the height y.
engine::Point besideHealthBar(const Player& player, double outward, double y);

engine::Point screenCentre();

// A path from start to end through the controls, joined (two or more controls) and measured.
std::shared_ptr<SmoothCurve> path(const engine::Point& start, const engine::Point& end,
                                  const std::vector<engine::Point>& controls = {});

// One emitter flown along the path, steered by the form on every update where the battle's
// effects are drawn.
std::shared_ptr<ActionVisuals::CurveFlight> flyEmitter(MinigameManager& minigame,
                                                       const std::shared_ptr<engine::ParticleSystem>& emitter,
                                                       ActionVisuals::FlightStepForm form,
                                                       std::shared_ptr<SmoothCurve> path, double seconds,
                                                       ActionVisuals::CurveFlight::ArrivalHandler onArrive,
                                                       std::string_view easing = engine::Transitions::LINEAR,
                                                       double delay = 0);

// The end of a run whose last hit has landed, in the order every strike ends: the hold back, then
// the emitters retiring; the run is then forgotten. The caller holds the run.
void endLanded(StrikeRunList<>& runs, StrikeRun& run);

// The arrival of a one-hit run: the hit (exactly the run data given), then endLanded. The
// returned handler holds the run and the damage action weakly; `runs` must outlive the run.
std::function<void()> landing(StrikeRunList<>& runs, const std::shared_ptr<StrikeRun>& run,
                              const std::shared_ptr<ISkillAction>& dealDamage, engine::Value hit);

}  // namespace StrikeSupport

}  // namespace vortalis
