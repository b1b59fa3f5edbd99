#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Drains the owner's opponent's bars ("value" of each bar's size, only "type" when given) and
// charges the owner's spells with what was taken ("percentOfMax" percent of each drained bar's
// size instead, when given), split over the owner's spells that take the type; the charge flies
// from the drained spells' charge points. The condition is evaluated for the opponent.
class TransferMana : public SkillAction {
public:
    TransferMana(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::vector<std::shared_ptr<ISkillAction>> _charges;
};

}  // namespace vortalis
