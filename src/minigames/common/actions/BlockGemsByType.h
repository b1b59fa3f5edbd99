#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;

// Freezes every gem of one match type under vines until the ability ends; turn switches leave
// it alone.
class BlockGemsByType : public ISkillAction {
public:
    BlockGemsByType(const engine::Value& params, MinigameManager* minigame);
    ~BlockGemsByType() override;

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

    const BoardAreaScoring::NodeLock& lock() const { return _lock; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    BoardAreaScoring::NodeLock _lock;
    bool _executed = false;
};

}  // namespace vortalis
