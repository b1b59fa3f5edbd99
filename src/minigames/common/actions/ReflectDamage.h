#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Raises the owner's reflect factor by "value" while its ability lasts: that share of every
// hit is taken off and struck back by the damage pipeline.
//
// The share is switched off by a suspension and on by a continuation; the action tracks
// whether its share is in the factor now, so a removal while suspended (or a continuation
// while already on) never takes off or adds a share twice.
class ReflectDamage : public SkillAction {
public:
    ReflectDamage(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

private:
    void applyShare(bool on);

    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<Player> _player;
    double _value = 0;
    bool _applied = false;
};

}  // namespace vortalis
