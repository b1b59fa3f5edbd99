#pragma once

#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class LiquidPicture;
class MinigameManager;

// Water over the two bottom rows: whatever gem lies there can be neither picked nor swapped
// while it lasts (the cells hold "blockMovement"); the gems still match, fall and go as usual.
class CoverBottomBoard : public SkillAction {
public:
    static constexpr int ROWS = 2;
    static constexpr double EXTRA_HEIGHT = 15;

    CoverBottomBoard(const engine::Value& params, MinigameManager* minigame);
    ~CoverBottomBoard() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    const NodeList& coveredCells() const { return _cells; }
    // The cells of the bottom rows, in the engine's cell order.
    static NodeList bottomCells(MinigameManager& minigame, int rows);

private:
    void cover(bool on);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    NodeList _cells;
    std::unique_ptr<LiquidPicture> _water;
    // Pictures draining away after a removal; they clear themselves when the drain ends.
    std::vector<std::unique_ptr<LiquidPicture>> _drained;
};

}  // namespace vortalis
