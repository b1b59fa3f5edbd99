#pragma once

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Buries random gems: a buried gem pays no mana and deals no damage when destroyed, until the
// ability ends and its yields come back. The yields are kept in the gem's "TOMBSTONE" parameter.
class AddTombstone : public ISkillAction {
public:
    AddTombstone(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

    const BlockList& buriedGems() const { return _gems; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    BlockList _gems;
};

}  // namespace vortalis
