#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// While its ability lasts, the current player at the cast swallows every hit: the player keeps
// each hit's amount and types for later (DealAbsorbedDamage, DamageOverTurns) and takes none.
class AbsorbDamage : public ISkillAction {
public:
    AbsorbDamage(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    Callback _callback;
    std::weak_ptr<Player> _player;
};

}  // namespace vortalis
