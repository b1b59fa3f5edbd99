#pragma once

#include <memory>
#include <optional>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Sums the damage its ability is fed (each run adds "value", as the receive-damage modifier pass
// hands it) and, when the ability ends, strikes the gathered sum ("percents" percent of it when
// given) back at the gatherer's opponent as a "fire" hit of use type "defensive".
class GatherDamageAndReturn : public SkillAction {
public:
    GatherDamageAndReturn(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    double gathered() const { return _sum; }
    bool cycleOpen() const { return _cycleOpen; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    bool _cycleOpen = false;
    std::weak_ptr<Player> _gatherer;
    double _sum = 0;
    std::optional<double> _percents;
};

}  // namespace vortalis
