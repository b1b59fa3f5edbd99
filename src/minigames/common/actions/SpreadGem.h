#pragma once

#include <string>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

// Spreads stagnation: every healing stagnant gem passes its status to up to "quantity"
// neighbours of "spreadOnType". The running stagnations hear of it on the global bus; when
// nothing could spread, the parentless ones are told to stagnate their next pick for sure.
class SpreadGem : public ISkillAction {
public:
    static constexpr std::string_view PROPERTY_STAGNATE = "STAGNATE";

    SpreadGem(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool = false) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
};

}  // namespace vortalis
