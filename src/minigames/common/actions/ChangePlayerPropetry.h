#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/PlayerPropertyChange.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// Sets, adds or subtracts a status property of the owner or the owner's opponent: at execute,
// or at remove when "onRemove" is on; a suspend-flagged ability applies it again at every
// suspension (once per turn of the other player).
class ChangePlayerPropetry : public ISkillAction {
public:
    ChangePlayerPropetry(const engine::Value& params, MinigameManager* minigame) : _schedule(params, minigame) {}

    void activate(const Callback&) override {}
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
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    void change();

    PlayerPropertyChange::Schedule _schedule;
    std::weak_ptr<IAbility> _parentAbility;
};

}  // namespace vortalis
