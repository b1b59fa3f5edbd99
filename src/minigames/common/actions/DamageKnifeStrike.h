#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_KNIFE_STRIKE": 35 knives gather in a tall cloud around the caster's
// attachment bone, turn to the enemy's target bone and are thrown at it in a scatter.
//
// The knives' moments come from the unseeded random, so the two devices of a PvP battle would
// see the last knife land up to about a second apart. The hit therefore does not wait for the
// last knife: it lands at HIT_TIME after the execution, the latest moment any knife can land,
// on both devices alike, while the knives keep their unseeded flight for the show.
class DamageKnifeStrike : public SkillAction {
public:
    DamageKnifeStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageKnifeStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }

    static constexpr int NUMBER_OF_PROJECTILES = 35;
    // Knives appear within 0.8 s, gather for 1 s, are launched within 0.6 s and fly 0.35 s.
    static constexpr double APPEAR_SPREAD = 0.8;
    static constexpr double GATHER_TIME = 1;
    static constexpr double LAUNCH_SPREAD = 0.6;
    static constexpr double FLIGHT_TIME = 0.35;
    // The hit: the latest moment the last knife can land, whatever the unseeded draws gave.
    static constexpr double HIT_TIME = APPEAR_SPREAD + GATHER_TIME + LAUNCH_SPREAD + FLIGHT_TIME;

private:
    struct Run;

    void addKnifeProjectile(const std::shared_ptr<Run>& run);
    void triggerStrike(const std::shared_ptr<Run>& run);
    void launchKnife(const std::shared_ptr<Run>& run, const std::shared_ptr<engine::DisplayObject>& knife);
    void removeProjectile(const std::shared_ptr<Run>& run, const std::shared_ptr<engine::DisplayObject>& knife);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    StrikeRunList<Run> _runs;
};

}  // namespace vortalis
