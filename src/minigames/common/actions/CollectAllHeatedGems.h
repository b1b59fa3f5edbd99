#pragma once

#include <memory>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class EndOfTurnHold;
class Player;

namespace ActionVisuals {
class CurveFlight;
class SharedCarry;
}  // namespace ActionVisuals

// Cashes in every heated gem: fire flies from each to the enemy, one blow deals "damageValue"
// per heated gem, then the gems are freed and destroyed, paying their ordinary yields.
class CollectAllHeatedGems : public SkillAction {
public:
    // Seconds from the execute to the blow (the flights' 0.5 s burst plus 0.7 s of travel).
    static constexpr double DAMAGE_DELAY = 1.2;
    static constexpr double BURST_TIME = 0.5;
    static constexpr double FLIGHT_TIME = 0.7;
    static constexpr int PARTICLES_PER_STEP = 10;
    static constexpr double START_SIZE_FACTOR = 1.2;
    static constexpr std::string_view TEXTURE = "fireball_Texture";
    static constexpr std::string_view DAMAGE_TYPE = "fire";

    CollectAllHeatedGems(const engine::Value& params, MinigameManager* minigame);
    ~CollectAllHeatedGems() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    // One execute's blow in flight: its hold on the end-of-turn lock, the gems it will destroy
    // and the one emitter its strikes share, which their flights carry together.
    struct Run {
        std::shared_ptr<EndOfTurnHold> hold;
        std::shared_ptr<engine::ParticleSystem> emitter;
        std::shared_ptr<ActionVisuals::SharedCarry> emitterCarry;
        BlockList gems;
        double total = 0;
        engine::DelayedCallHandle damageCall;
        std::vector<std::shared_ptr<ActionVisuals::CurveFlight>> flights;
    };

    void strike(Run& run, const engine::Point& source, const std::shared_ptr<Player>& enemy);
    void damageStep(const std::shared_ptr<Run>& run);
    void endShow(Run& run);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    SkillActionPtr _damage;
    std::vector<std::shared_ptr<Run>> _runs;
};

}  // namespace vortalis
