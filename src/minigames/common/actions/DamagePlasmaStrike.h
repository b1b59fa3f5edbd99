#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_PLASMA_STRIKE": three plasma projectiles leave beside the caster 0.1 s apart,
// each on its own wavy track around a path bent below the screen centre, and reach the
// opponent's health bar together 1.1 s after the start; then the whole value lands once as an
// "offensive" hit. The run holds the end-of-turn lock until then. The volley's size and spacing
// are fixed ("strikesNumber" and "strikesDelay" do not change them).
class DamagePlasmaStrike : public SkillAction {
public:
    static constexpr int PROJECTILES = 3;
    static constexpr double SPACING = 0.1;
    // The first projectile's flight; each next one flies a spacing shorter.
    static constexpr double FLIGHT_TIME = 1.1;

    DamagePlasmaStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamagePlasmaStrike() override;
    DamagePlasmaStrike(const DamagePlasmaStrike&) = delete;
    DamagePlasmaStrike& operator=(const DamagePlasmaStrike&) = delete;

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
