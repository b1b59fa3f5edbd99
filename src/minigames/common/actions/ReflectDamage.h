#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Raises the owner's reflect factor by "value" while its ability lasts: that share of every
// hit is taken off and struck back by the damage pipeline.
//
// The share is switched off by a suspension and on by a continuation; the action tracks
// whether its share is in the factor now, so a removal while suspended (or a continuation
// while already on) never takes off or adds a share twice.
class ReflectDamage : public ISkillAction {
public:
    ReflectDamage(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    void applyShare(bool on);

    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    std::weak_ptr<Player> _player;
    double _value = 0;
    bool _applied = false;
};

}  // namespace vortalis
