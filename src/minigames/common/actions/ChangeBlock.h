#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// What a long match leaves behind: the latest-moved gem of the matched group (the run data, a
// list of gems) is replaced by the special gem that the parameters map its match type to
// ({match type: type id}). Built by the long-match observer; no lock, no draw, no show.
class ChangeBlock : public ISkillAction {
public:
    ChangeBlock(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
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
};

}  // namespace vortalis
