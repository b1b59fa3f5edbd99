#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/GemTypeChange.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// Turns a number of randomly chosen gems into one target type, at once or in a sweep across the
// board (0.1 s a gem), and with "destroy" "all" then destroys every gem of the target type.
// Holds the end-of-turn lock from the execution to the last change.
class ChangeRandomBlocks : public ISkillAction {
public:
    ChangeRandomBlocks(const engine::Value& params, MinigameManager* minigame);
    ~ChangeRandomBlocks() override;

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
    GemTypeChange::Sweeps _runs;
};

}  // namespace vortalis
