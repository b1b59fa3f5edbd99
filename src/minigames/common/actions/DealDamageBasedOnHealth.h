#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// Damage looked up by a player's health ratio ("healthBins", first row whose "ratio" is below
// the ratio), shown as a charge-up in the screen centre with more bursts the lower the health,
// then a strike on the opponent's health bar. The hit lands (1 - h + 0.2) x 3.5 + 1.1 s after
// execute (h measured once, at execute) and holds one end-of-turn hold until then.
//
// Keys: "healthBins", "type", "owner" (the current player), "condition" (for the owner's
// opponent), "source" ("player": the owner's health, any other word the opponent's).
class DealDamageBasedOnHealth : public SkillAction {
public:
    static constexpr double STRIKE_TIME = 0.4;

    DealDamageBasedOnHealth(const engine::Value& params, MinigameManager* minigame);
    ~DealDamageBasedOnHealth() override;
    DealDamageBasedOnHealth(const DealDamageBasedOnHealth&) = delete;
    DealDamageBasedOnHealth& operator=(const DealDamageBasedOnHealth&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The damage of the bins for a health ratio; 0 when no row's ratio is below it.
    static double damageForRatio(const engine::Value& healthBins, double ratio);
    // The seconds from execute to the hit for a health ratio.
    static double landingTime(double ratio);
    static engine::Value defaultHealthBins();

private:
    struct Run;
    void burst(const std::shared_ptr<Run>& run, double ratio);
    void strike(const std::shared_ptr<Run>& run);
    void land(const std::shared_ptr<Run>& run);
    void forget(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::shared_ptr<DealDamage> _dealDamage;
    std::vector<std::shared_ptr<Run>> _runs;
};

}  // namespace vortalis
