#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class ChargeSpellWithMana;
class MinigameManager;

// Tops every unfilled bar of the owner's spells up by "percentOfMax" percent of its size (read
// from the parameters once, at construction), each charge pictured by a glow on the spell's
// own charge point.
class ChargeAllSpells : public ISkillAction {
public:
    ChargeAllSpells(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    Callback _callback;
    double _percentOfMax;
    std::shared_ptr<ChargeSpellWithMana> _lastCharge;
};

}  // namespace vortalis
