#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeOpening.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// "ACTION_DAMAGE_SHARPNEL_STRIKE": a fiery bullet and fourteen bursts of shrapnel that slide
// into the enemy's health bar.
//
// The shrapnel's delays and travel times are unseeded, so the last arrival differs from device
// to device. The hit is dealt at HIT_TIME, the latest possible arrival, on every device; the
// emitters keep their unseeded motion.
class DamageSharpnelStrike : public SkillAction {
public:
    DamageSharpnelStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageSharpnelStrike() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _targetMinigame; }

    // Every emitter has arrived by then: the fire bullet at 0.6 s, the shrapnel between 0.6
    // and 0.85 s.
    static constexpr double HIT_TIME = 0.85;

private:
    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<ISkillAction> _dealDamage;
    PlainStrikeRuns _runs;
};

}  // namespace vortalis
