#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/StrikeSupport.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "ACTION_DAMAGE_STRIKEBASE": the strike whose look the data chooses. A projectile and its
// trail ("projectileType") gather at the caster's attachment bone and wait for the caster's
// hero animation to report an event (for an attack, the moment the hero settings set); then they
// fly "travelTime" seconds ("moveType": "curved" through the screen centre, "straight", or
// "wiggle") to the opponent's target bone or health bar, where "value" lands as one "offensive"
// hit of the type "damageType". The run holds the end-of-turn lock from execute to the hit.
//
// A caster without a hero animation launches at once; one whose animation reports no event
// launches after LAUNCH_WAIT_LIMIT at the latest, so no run holds the lock for ever.
class DamageStrikeBase : public SkillAction {
public:
    static constexpr std::string_view EMIT_MODE_PRELAUNCH = "prelaunch";
    static constexpr std::string_view EMIT_MODE_POSTLAUNCH = "postlaunch";
    static constexpr std::string_view EMIT_MODE_CONSTANT = "constant";
    static constexpr std::string_view EMIT_MODE_DISABLED = "disabled";
    static constexpr std::string_view MOVE_TYPE_CURVED = "curved";
    static constexpr std::string_view MOVE_TYPE_WIGGLE = "wiggle";
    static constexpr std::string_view MOVE_TYPE_STRAIGHT = "straight";

    // The longest wait for the caster's event, counted from execute; an attack whose settings
    // put the event later is waited for until LAUNCH_WAIT_MARGIN after it.
    static constexpr double LAUNCH_WAIT_LIMIT = 2.0;
    static constexpr double LAUNCH_WAIT_MARGIN = 0.5;
    // Most sub-tracks a wiggle flight is built from.
    static constexpr int MAX_WIGGLE_COUNT = 64;

    DamageStrikeBase(const engine::Value& params, MinigameManager* minigame);
    ~DamageStrikeBase() override;
    DamageStrikeBase(const DamageStrikeBase&) = delete;
    DamageStrikeBase& operator=(const DamageStrikeBase&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Ends every run still waiting or in flight without its hit (the battle is going) and stops
    // listening to the heroes.
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

private:
    struct Run;

    void launch(const std::shared_ptr<Run>& run);
    void fly(const std::shared_ptr<Run>& run);
    // The developers' hold (StrikeHold): pauses the battle once the flight is halfway to `target`.
    static void holdHalfway(const std::shared_ptr<Run>& run, const engine::Point& target);
    void arrive(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _targetMinigame;
    std::shared_ptr<DealDamage> _dealDamage;
    StrikeRunList<> _runs;
};

}  // namespace vortalis
