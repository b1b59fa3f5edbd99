#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_VOID_STRIKE": two void projectiles leave the screen centre 0.1 s apart, loop
// once around it in opposite senses (fast, slowest halfway, fast again) and reach the
// opponent's health bar after 2 s each; when the second arrives (2.1 s) the whole value lands
// once as an "offensive" hit. The run holds the end-of-turn lock until then. The start is
// always the centre ("sourcePoint" is not read).
class DamageVoidStrike : public SkillAction {
public:
    static constexpr int PROJECTILES = 2;
    static constexpr double SPACING = 0.1;
    static constexpr double FLIGHT_TIME = 2.0;
    // The loop's radius around the centre.
    static constexpr double LOOP_RADIUS = 230;

    DamageVoidStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageVoidStrike() override;
    DamageVoidStrike(const DamageVoidStrike&) = delete;
    DamageVoidStrike& operator=(const DamageVoidStrike&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Ends every run still in flight without its hit (the battle is going).
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<DealDamage> _dealDamage;
    StrikeRunList<> _runs;
};

}  // namespace vortalis
