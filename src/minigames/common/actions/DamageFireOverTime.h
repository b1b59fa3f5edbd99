#pragma once

#include <memory>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
class Tween;
}  // namespace engine

namespace vortalis {

class MinigameManager;
class OverTimeTicker;
class Player;

// Burns the owner's opponent in real time: "value" damage of use type "overtime" every "delay"
// seconds, "strikes" times, under a column of flame at the victim's side that flares up on each
// tick (the timing and the PvP relay: OverTimeTicker). Made with std::make_shared.
class DamageFireOverTime : public SkillAction, public std::enable_shared_from_this<DamageFireOverTime> {
public:
    static constexpr double FLAME_Y = 600;
    static constexpr double FLAME_X_LEFT_OWNER = 900;
    static constexpr double FLAME_X_RIGHT_OWNER = 124;
    static constexpr double RISE_SECONDS = 0.6;
    static constexpr double RISE_TO_Y = 200;

    DamageFireOverTime(const engine::Value& params, MinigameManager* minigame);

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
    void buildFireParticles(const Player& owner);
    void startParticleAnim();
    void resetParticle();
    void dropFlame();

    std::shared_ptr<OverTimeTicker> _ticker;
    std::shared_ptr<engine::ParticleSystem> _ps;
    engine::Point _sourcePosition;
    std::weak_ptr<engine::Tween> _tweenUp;
};

}  // namespace vortalis
