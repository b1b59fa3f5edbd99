#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Freezes every gem of one match type under vines until the ability ends; turn switches leave
// it alone.
class BlockGemsByType : public SkillAction {
public:
    BlockGemsByType(const engine::Value& params, MinigameManager* minigame);
    ~BlockGemsByType() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    const BoardAreaScoring::NodeLock& lock() const { return _lock; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    BoardAreaScoring::NodeLock _lock;
    bool _executed = false;
};

}  // namespace vortalis
