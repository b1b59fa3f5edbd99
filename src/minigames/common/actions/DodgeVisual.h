/*
 * Declares a drawn-only action whose constants set the figures' offsets, alpha values and timing.
 * The drawings belong to the object: clean and the destructor both clean them, while clean also
 * lets go of the battle and the parent ability.
 */
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

// Two faint figures sidestep across the screen centre three times each, the second 0.15 s
// after the first (1.35 s in all). Only drawn: it never makes its ability useful.
class DodgeVisual : public SkillAction {
public:
    static constexpr std::string_view TEXTURE = "dodge";
    static constexpr double SIDE_OFFSET = 35;
    static constexpr double BELOW_CENTRE = 80;
    static constexpr double SECOND_FIGURE_DELAY = 0.15;
    static constexpr double FIGURE_SCALE = 6;
    static constexpr double START_ALPHA = 0.2;
    static constexpr double MOVE_ALPHA = 0.4;
    static constexpr double MOVE_WAIT = 0.2;
    static constexpr double MOVE_TIME = 0.2;
    // Each move is a 0.2 s wait plus 0.2 s of travel, so three take 1.2 s; the second figure's
    // 0.15 s delay makes 1.35 s.
    static constexpr int MOVES = 3;

    DodgeVisual(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}
    // Cleans the drawings here too, so an action destroyed without a clean call still gives them
    // up.
    ~DodgeVisual() override { _drawings.clean(); }
    DodgeVisual(const DodgeVisual&) = delete;
    DodgeVisual& operator=(const DodgeVisual&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    bool isUseful() override { return false; }
    void clean() override {
        _drawings.clean();
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    // Static and given weak pointers, so these arguments keep neither the drawing nor the figure
    // alive.
    static void move(const std::weak_ptr<ActionPictures::Drawing>& drawing,
                     const std::weak_ptr<engine::DisplayObject>& figure, bool fromRight, int movesLeft);

    engine::Value _params;
    MinigameManager* _minigame;
    ActionPictures::Drawings _drawings;
};

}  // namespace vortalis
