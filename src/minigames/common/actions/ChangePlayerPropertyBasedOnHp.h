#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/PlayerPropertyChange.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// A property change that applies only in one health band: "hpLevels" lists health fractions,
// highest first, and the change runs only while the property's value equals the index of the
// band the player's health lies in. With "add" 1 the property counts the bands reached, one per
// run. Runs like ChangePlayerPropetry: at execute, or at remove with "onRemove", and again at
// every suspension.
class ChangePlayerPropertyBasedOnHp : public SkillAction {
public:
    ChangePlayerPropertyBasedOnHp(const engine::Value& params, MinigameManager* minigame) : _schedule(params, minigame) {}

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
