#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/PlayerPropertyChange.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// Sets, adds or subtracts a status property of the owner or the owner's opponent: at execute,
// or at remove when "onRemove" is on; a suspend-flagged ability applies it again at every
// suspension (once per turn of the other player).
class ChangePlayerPropetry : public SkillAction {
public:
    ChangePlayerPropetry(const engine::Value& params, MinigameManager* minigame) : _schedule(params, minigame) {}

    void execute(const Callback&, const engine::Value& data) override {
        if (_schedule.onExecute(data)) change();
    }
    void remove(const Callback&, const engine::Value&, bool = false) override {
        if (_schedule.onRemove()) change();
    }
    bool isUseful() override { return _schedule.isUseful(); }
    void clean() override {
        _schedule.clean();
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _schedule.minigame(); }
    void suspendEffect() override {
        if (_schedule.onSuspend()) change();
    }

private:
    void change();

    PlayerPropertyChange::Schedule _schedule;
};

}  // namespace vortalis
