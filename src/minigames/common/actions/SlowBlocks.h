#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class Player;

// Stretches (or, with a negative "percent", shortens) every gem drop and gem swap made
// afterwards: "percent" / 100 is added to the duration factor of both board animations at
// execute and at each continue, and taken off at remove and at each suspend, each step only
// while the condition holds for the target player at that moment. With "useOnce" only the
// first two suspend or continue steps after an execute act. Several of them add up on the same
// two board-wide factors.
//
// A factor never goes below MIN_SLOW_MODE_VALUE, so a large negative share cannot make the
// board's tweens instant or run backwards; the share is still counted in full, and taking it
// off again restores the factor exactly.
class SlowBlocks : public SkillAction {
public:
    static constexpr std::string_view PERCENT = "percent";
    static constexpr double MIN_SLOW_MODE_VALUE = 0.1;
    static constexpr std::int32_t USE_ONCE_STEPS = 2;

    SlowBlocks(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

private:
    enum class Logged { Drop, Swap };
    bool conditionHolds() const;
    void shift(double sign, Logged logged) const;
    // The suspend and continue steps: counted against the use-once cap.
    void turnStep(double sign, Logged logged);

    engine::Value _params;
    MinigameManager* _minigame;
    double _percent = 0;
    engine::Value _condition;
    std::weak_ptr<Player> _target;
    bool _useOnce = false;
    std::int32_t _useCounter = 0;
};

}  // namespace vortalis
