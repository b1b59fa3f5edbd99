#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_5BURST_STRIKE": five bursts of particles, one below the other beside the
// caster, rush (easing in) to the opponent's health bar and all land 1.6 s after the start, each
// with a fifth of the value as an "offensive" hit (none for a fifth of 0). The run holds the
// end-of-turn lock until the last has landed.
class Damage5burstStrike : public SkillAction {
public:
    static constexpr int BURSTS = 5;
    // Every burst lands this long after the start: its delay and its flight add up to it.
    static constexpr double LANDING_TIME = 1.6;
    static constexpr double SPACING = 110;

    Damage5burstStrike(const engine::Value& params, MinigameManager* minigame);
    ~Damage5burstStrike() override;
    Damage5burstStrike(const Damage5burstStrike&) = delete;
    Damage5burstStrike& operator=(const Damage5burstStrike&) = delete;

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
