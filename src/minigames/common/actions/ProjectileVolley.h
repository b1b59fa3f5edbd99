#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeRun.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "utils/SmoothCurve.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class ParticleSystem;
}  // namespace engine

namespace vortalis {

class ISkillAction;
class MinigameManager;

namespace ActionVisuals {
class SharedCarry;
}

// One run of the plasma and void strikes: a volley of long violet diamonds flown along their own
// tracks, each feeding two emitters by hand as it moves (a scatter of sparks behind it, a trail
// at its point). When the last projectile of the volley arrives the whole value lands once, the
// hold goes back and the emitters fade out.
class ProjectileVolley : public StrikeRun, public std::enable_shared_from_this<ProjectileVolley> {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    static constexpr std::uint32_t PROJECTILE_COLOR = 0x5500A5;
    static constexpr double PROJECTILE_SIZE = 20;
    static constexpr double PROJECTILE_STRETCH = 3;
    static constexpr int SPARKS_PER_STEP = 1;
    static constexpr int TRAIL_PER_STEP = 3;

    // Builds the two emitters; the sparks stream from the target back toward the start. The
    // volley joins `runs`, which must outlive it, and forgets itself there once it has landed.
    // When the window changes shape the projectiles' courses bend about the screen's centre
    // as it moves, from a start that stays where it is on the top edge's terms or, leaving from
    // the centre, goes with it, to the target on the top edge.
    static std::shared_ptr<ProjectileVolley> create(MinigameManager& minigame, StrikeRunList<>& runs,
                                                    std::shared_ptr<EndOfTurnHold> hold,
                                                    const std::shared_ptr<ISkillAction>& dealDamage,
                                                    engine::Value hit, const engine::Point& start,
                                                    const engine::Point& target, bool leavesFromCentre);

    ProjectileVolley(ConstructionToken, MinigameManager& minigame, StrikeRunList<>& runs,
                     std::shared_ptr<EndOfTurnHold> hold, const std::shared_ptr<ISkillAction>& dealDamage,
                     engine::Value hit);

    // One projectile along the track: shown when its flight starts, after the delay.
    void fire(std::shared_ptr<SmoothCurve> track, double seconds, std::string_view easing, double delay);

private:
    void buildEmitters(MinigameManager& minigame, const engine::Point& start, const engine::Point& target);
    void step(const std::shared_ptr<engine::DisplayObject>& projectile, const engine::Point& point,
              const engine::Point& direction);
    void arrive(const std::shared_ptr<engine::DisplayObject>& projectile);

    StrikeRunList<>& _runs;
    MinigameManager& _minigame;
    bool _leavesFromCentre = false;
    engine::DisplayObjectContainer* _layer;
    std::weak_ptr<ISkillAction> _dealDamage;
    engine::Value _hit;
    engine::Point _start;
    std::shared_ptr<engine::ParticleSystem> _sparks;
    std::shared_ptr<engine::ParticleSystem> _trail;
    // The emitters trail all the projectiles, which fly near one another.
    std::shared_ptr<ActionVisuals::SharedCarry> _emittersCarry;
};

}  // namespace vortalis
