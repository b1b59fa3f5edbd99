#pragma once

#include <memory>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class Heal;
class MinigameManager;

// Heals "heal" points per unlocked, destroyable gem of "type" on the board (with "affinity":
// of each of the owner's two elements, one heal per element), 0.5 s later. The delayed heal
// carries no owner, so it goes to whoever is the current player when it lands. The condition
// is evaluated for the owner's opponent.
class HealFromGem : public SkillAction {
public:
    static constexpr double HEAL_DELAY = 0.5;

    HealFromGem(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    // Shared with the pending heals, which hold it weakly: a cleaned action heals no more.
    std::shared_ptr<Heal> _heal;
    std::vector<engine::DelayedCallHandle> _pending;
};

}  // namespace vortalis
