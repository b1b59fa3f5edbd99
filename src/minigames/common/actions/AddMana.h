#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Adds "value" to the owner's bars of "type" ("affinity": the owner's first element) and, when
// "defaultValue" is above 0, that much to every bar of another type. Straight onto the bars:
// no flight, no spell-ready announcement, no record for the peer (both devices run it).
class AddMana : public ISkillAction {
public:
    AddMana(const engine::Value& params, MinigameManager* minigame);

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
};

}  // namespace vortalis
