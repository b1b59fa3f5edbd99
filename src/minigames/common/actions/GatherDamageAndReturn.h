#pragma once

#include <memory>
#include <optional>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Sums the damage its ability is fed (each run adds "value", as the receive-damage modifier pass
// hands it) and, when the ability ends, strikes the gathered sum ("percents" percent of it when
// given) back at the gatherer's opponent as a "fire" hit of use type "defensive".
class GatherDamageAndReturn : public ISkillAction {
public:
    GatherDamageAndReturn(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

    double gathered() const { return _sum; }
    bool cycleOpen() const { return _cycleOpen; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    Callback _callback;
    bool _cycleOpen = false;
    std::weak_ptr<Player> _gatherer;
    double _sum = 0;
    std::optional<double> _percents;
};

}  // namespace vortalis
