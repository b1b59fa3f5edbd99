#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class DealDamage;
class MinigameManager;

// "value" (through the property table) at once, and again at each suspension, where the
// player whose turn starts takes it from its opponent as a "passive" hit. Each call takes and
// releases one end-of-turn hold, so its release reports the lock off when no other is held.
//
// Keys: "value" (1), "type", "condition" and "playerPropertyParam" (for the player
// "playerPropertyTarget" names: "opponent" the owner's opponent, else the owner), "owner" (the
// current player), "useType" (run data only, "" by default). A suspension reads the parameters only.
class DealShadowDamage : public SkillAction {
public:
    DealShadowDamage(const engine::Value& params, MinigameManager* minigame);
    ~DealShadowDamage() override;
    DealShadowDamage(const DealShadowDamage&) = delete;
    DealShadowDamage& operator=(const DealShadowDamage&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }
    void suspendEffect() override;

    const std::string& lastUseType() const { return _useType; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::shared_ptr<DealDamage> _dealDamage;
    std::string _useType;
};

}  // namespace vortalis
