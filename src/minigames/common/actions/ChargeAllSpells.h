#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class ChargeSpellWithMana;
class MinigameManager;

// Tops every unfilled bar of the owner's spells up by "percentOfMax" percent of its size (read
// from the parameters once, at construction), each charge pictured by a glow on the spell's
// own charge point.
class ChargeAllSpells : public SkillAction {
public:
    ChargeAllSpells(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    double _percentOfMax;
    std::shared_ptr<ChargeSpellWithMana> _lastCharge;
};

}  // namespace vortalis
