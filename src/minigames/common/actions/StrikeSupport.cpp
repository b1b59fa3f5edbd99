/*
 * Builds the geometry, flights and endings shared by the strikes that throw projectiles. A strike
 * picks its points, joins them with path, sends an emitter along the curve with flyEmitter, and
 * passes the handler made by landing as the arrival, which deals the hit and closes the run
 * through endLanded.
 */
#include "minigames/common/actions/StrikeSupport.h"

#include <utility>

#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/players/Player.h"

namespace vortalis::StrikeSupport {

engine::Point besideHealthBar(const Player& player, double outward, double y) {
    engine::Point point = player.hpBarStartPoint();
    // With an outward distance of 50, a right-side start of 900 becomes 950 and a left-side start
    // of 100 becomes 50.
    point.x += player.rightSidePlayer() ? outward : -outward;
    point.y = y;
    return point;
}

engine::Point screenCentre() {
    return {static_cast<double>(LayoutHelper::getCenterX()), static_cast<double>(LayoutHelper::getCenterY())};
}

std::shared_ptr<SmoothCurve> path(const engine::Point& start, const engine::Point& end,
                                  const std::vector<engine::Point>& controls) {
    auto curve = std::make_shared<SmoothCurve>(std::make_shared<engine::Point>(start), std::make_shared<engine::Point>(end));
    for (const engine::Point& control : controls) curve->pushControl(std::make_shared<engine::Point>(control));
    if (controls.size() > 1) curve->update();
    // Measured last, once every control is in the curve.
    curve->preCalculate();
    return curve;
}

std::shared_ptr<ActionVisuals::CurveFlight> flyEmitter(MinigameManager& minigame, const std::shared_ptr<engine::ParticleSystem>& emitter,
                                                       ActionVisuals::FlightStepForm form,
                                                       std::shared_ptr<SmoothCurve> path, double seconds,
                                                       ActionVisuals::CurveFlight::ArrivalHandler onArrive,
                                                       std::string_view easing, double delay) {
    // Held weakly so that a flight does not keep its emitter alive; if the emitter goes first, the
    // remaining steps spawn nothing.
    std::weak_ptr<engine::ParticleSystem> steered = emitter;
    return ActionVisuals::CurveFlight::start(
        std::move(path), seconds,
        ActionVisuals::shownSteps(&minigame,
                                  [steered, form](const engine::Point& point, const engine::Point&) {
                                      if (auto held = steered.lock()) ActionVisuals::spownParticles(*held, form, point);
                                  }),
        std::move(onArrive), easing, delay);
}

std::function<void()> landing(StrikeRunList<>& runs, const std::shared_ptr<StrikeRun>& run,
                              const std::shared_ptr<ISkillAction>& dealDamage, engine::Value hit) {
    std::weak_ptr<StrikeRun> weakRun = run;
    std::weak_ptr<ISkillAction> weakDamage = dealDamage;
    return [&runs, weakRun, weakDamage, hit = std::move(hit)] {
        auto held = weakRun.lock();
        if (!held) return;
        // If the damage action is gone the hit is skipped, but the run still ends and gives its
        // hold back.
        if (auto damage = weakDamage.lock()) damage->execute(nullptr, hit);
        endLanded(runs, *held);
    };
}

void endLanded(StrikeRunList<>& runs, StrikeRun& run) {
    run.release();
    run.retireEmitters();
    // Comes last because it drops the list's reference, after which only the caller's own pointer
    // keeps the run alive.
    runs.finish(run);
}

}  // namespace vortalis::StrikeSupport
