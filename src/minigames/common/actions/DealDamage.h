#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// The one way a hit reaches a player. One execute is one instant hit: who deals and who takes
// it, the percentages, the hit's condition, the receive-damage modifiers with the reflected
// share kept off, the dodge roll on the board's seeded generator, the damage taken, the
// deal-damage modifiers, the reflected share sent back, the statistics, sounds, impact ring and
// shake. It takes no end-of-turn lock; only the "takeDamage" sound comes later.
//
// Run data (or parameters): "value" (1), "type" (a text or a list of texts), "percentOfMax",
// "percentOfRemaining", "reflect" (false), "useType", "condition", "owner" (the current player).
class DealDamage : public SkillAction {
public:
    // The delayed sound plays this long after the hit.
    static constexpr double TAKE_DAMAGE_SOUND_DELAY = 2.0;
    // How long the impact ring emits.
    static constexpr double IMPACT_RING_TIME = 0.25;
    // The shared impact ring stored on the damaged player.
    static constexpr std::string_view IMPACT_RING_NAME = "damage";
    static constexpr std::string_view IMPACT_RING_TEXTURE = "explosionRing _Texture";

    DealDamage(const engine::Value& params, MinigameManager* minigame);
    ~DealDamage() override;
    DealDamage(const DealDamage&) = delete;
    DealDamage& operator=(const DealDamage&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    // Cancels the pending "takeDamage" sound and drops the board instance.
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // The list the modifiers' conditions, the limits and the absorbed records see: for a single
    // type t (or none) and the use type u: t, u, "u:t"; for a list of types: u, t1, "u:t1", t2,
    // "u:t2", ... A missing t or u is left out where it stands alone and written "null" inside a
    // joined text.
    static std::vector<std::string> damageTypeList(const engine::Value& type, const std::optional<std::string>& useType);

private:
    void playImpactRing(Player& damaged);
    void scheduleTakeDamageSound();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    engine::DelayedCallHandle _pendingSound;
};

}  // namespace vortalis
