#pragma once

#include <memory>
#include <optional>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;

// Turns the direction in which gems fall: every cell gets the new direction, the cells at the
// new upstream edge become the generators, and the engine's cell list is re-ordered along it.
class ChangeRefillDirecton : public SkillAction {
public:
    static constexpr double DEFAULT_X = 0;
    static constexpr double DEFAULT_Y = -1;
    static constexpr double ARROWS_TIME = 1;
    static constexpr double ARROWS_SCALE = 5;

    ChangeRefillDirecton(const engine::Value& params, MinigameManager* minigame);
    ~ChangeRefillDirecton() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    // The unit direction last set by this action; none before the first.
    const std::optional<engine::Point>& lastDirection() const { return _lastSet; }

    // Sets the direction on every cell of the board (see the class comment). False, with the
    // error "New refill direction not defined" and nothing changed, for a component that is no
    // number or a direction of length 0.
    static bool applyDirection(MinigameManager& minigame, const engine::Value& x, const engine::Value& y);

private:
    void setDirection(const engine::Value& x, const engine::Value& y, bool forwards);
    void setPrevious();
    void showArrows(bool forwards);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    engine::Value _x;
    engine::Value _y;
    // What the board had before the execution: the way back.
    std::optional<engine::Point> _previous;
    std::optional<engine::Point> _lastSet;
};

}  // namespace vortalis
