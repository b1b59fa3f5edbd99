#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Gives the owner shield points: "value", or "percentOfMax" percent of its maximum health
// scaled by "percents" percent, or "percentOfRemaining" percent of its current health; with
// "blockType" that amount per unlocked, destroyable gem of the type, each pictured by a shield
// icon flying from the gem to the owner's health bar. Each suspension gives the amount again
// (with "useOnce" only the first after an execute); the removal takes back the amount of the
// last execute, once. The callback is called once the shield is given.
class IncreaseShield : public SkillAction {
public:
    static constexpr double ICON_FIRST_DELAY = 0.2;
    static constexpr double ICON_DELAY_STEP = 0.1;
    static constexpr double ICON_FLIGHT_SECONDS = 0.3;

    IncreaseShield(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;

private:
    // The amount per gem, summed over the matching gems, with one icon flown per gem.
    double payPerGem(MinigameManager& minigame, const Player& owner, const std::string& blockType, double perGem);
    void playShieldSound();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::optional<double> _amount;
    std::weak_ptr<Player> _shielded;
    engine::Value _condition;
    bool _useOnce = false;
    std::int32_t _uses = 0;
};

}  // namespace vortalis
