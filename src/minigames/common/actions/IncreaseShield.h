#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Gives the owner shield points: "value", or "percentOfMax" percent of its maximum health
// scaled by "percents" percent, or "percentOfRemaining" percent of its current health; with
// "blockType" that amount per unlocked, destroyable gem of the type, each pictured by a shield
// icon flying from the gem to the owner's health bar. Each suspension gives the amount again
// (with "useOnce" only the first after an execute); the removal takes back the amount of the
// last execute, once. The callback is called once the shield is given.
class IncreaseShield : public ISkillAction {
public:
    static constexpr double ICON_FIRST_DELAY = 0.2;
    static constexpr double ICON_DELAY_STEP = 0.1;
    static constexpr double ICON_FLIGHT_SECONDS = 0.3;

    IncreaseShield(const engine::Value& params, MinigameManager* minigame);

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parentAbility.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parentAbility = ability; }

private:
    // The amount per gem, summed over the matching gems, with one icon flown per gem.
    double payPerGem(MinigameManager& minigame, const Player& owner, const std::string& blockType, double perGem);
    void playShieldSound();

    engine::Value _params;
    MinigameManager* _minigame;
    std::weak_ptr<IAbility> _parentAbility;
    Callback _callback;
    std::optional<double> _amount;
    std::weak_ptr<Player> _shielded;
    engine::Value _condition;
    bool _useOnce = false;
    std::int32_t _uses = 0;
};

}  // namespace vortalis
