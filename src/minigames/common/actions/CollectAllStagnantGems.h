#pragma once

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// Heals the current player by "healValue" for every stagnant gem on the board; the gems stay as
// they are.
class CollectAllStagnantGems : public ISkillAction {
public:
    CollectAllStagnantGems(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    SkillActionPtr _heal;
};

}  // namespace vortalis
