#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class DealDamage;
class MinigameManager;

// Damage going back: the hit is dealt at once through an inner DealDamage with "reflect", while
// a comet flies for 0.3 s from the returning player's health bar to the other's. Built for one
// use, by the damage pipeline for a reflected share and by the gather-and-return state; it
// cleans itself when the comet arrives, and the gameplay clock keeps it until then.
//
// Keys: "value" (1), "type", "useType", "reflect" (true), "sourcePoint" (the owner's health-bar
// point), "owner" (the current player), "playerPropertyParam", "playerPropertyTarget" ("player").
class DamageReflectStrike : public SkillAction, public std::enable_shared_from_this<DamageReflectStrike> {
public:
    static constexpr double FLIGHT_TIME = 0.3;
    static constexpr double CONTROL_POINT_RISE = 300;

    DamageReflectStrike(const engine::Value& params, MinigameManager* minigame);
    ~DamageReflectStrike() override;
    DamageReflectStrike(const DamageReflectStrike&) = delete;
    DamageReflectStrike& operator=(const DamageReflectStrike&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Cleans the inner hit (its pending "takeDamage" sound goes with it) and drops references.
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

private:
    void arrive(const std::shared_ptr<engine::ParticleSystem>& comet);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::shared_ptr<DealDamage> _dealDamage;
};

}  // namespace vortalis
