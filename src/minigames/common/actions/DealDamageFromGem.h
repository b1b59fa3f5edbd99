#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "damage" for every free gem of a type on the board, per type: each counted gem flies to the
// opponent's health bar and the type's total lands as one offensive hit when the flights end,
// 1.2 s after execute. The gems are only counted and shown, never changed. One end-of-turn hold
// per type, released when that type's hit lands (at once for a type with nothing to deal).
//
// Keys: "type" (run data, then parameters), "affinity" and "damage" (parameters only; false and
// -1), "condition" (for the owner's opponent), "owner" (the current player).
class DealDamageFromGem : public SkillAction {
public:
    DealDamageFromGem(const engine::Value& params, MinigameManager* minigame);
    ~DealDamageFromGem() override;
    DealDamageFromGem(const DealDamageFromGem&) = delete;
    DealDamageFromGem& operator=(const DealDamageFromGem&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    struct Run;
    void land(const std::shared_ptr<Run>& run);
    void forget(const std::shared_ptr<Run>& run);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::shared_ptr<DealDamage> _dealDamage;
    // Runs whose hits have not landed yet, so that clean can stop them.
    std::vector<std::shared_ptr<Run>> _runs;
};

}  // namespace vortalis
