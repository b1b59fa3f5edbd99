#pragma once

#include <memory>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class MinigameManager;
class OverTimeTicker;
class Player;

// Bleeds the owner's opponent in real time: "value" damage of use type "overtime" every "delay"
// seconds, "strikes" times, with a bleeding emitter under the victim's health bar and a burst
// of blood at the victim's head on each tick (the timing and the PvP relay: OverTimeTicker).
class DamageBloodOverTime : public SkillAction {
public:
    static constexpr double BURST_SECONDS = 0.3;
    static constexpr std::string_view STOP_MESSAGE = "DoT stop.";

    DamageBloodOverTime(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override;
    void suspendEffect() override;
    void continueEffect() override;
    std::shared_ptr<IAbility> parentAbility() const override;
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override;

    // The wake-up: arms the action and runs the players' pending-cast checks.
    void activateeffect();
    const OverTimeTicker& ticker() const { return *_ticker; }

private:
    void buildParticles(const Player& owner);
    void startParticleAnim();
    void dropParticles();

    std::shared_ptr<OverTimeTicker> _ticker;
    std::shared_ptr<engine::ParticleSystem> _psBloodHit;
    std::shared_ptr<engine::ParticleSystem> _psBleeding;
    engine::Point _sourcePosition;
};

}  // namespace vortalis
