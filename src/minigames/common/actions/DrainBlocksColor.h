#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IBlock;
class MinigameManager;

// Shows the gems of a rectangle chosen by area scoring, and optionally every new gem, in their
// drained frame. Play is not changed: drained gems match and are destroyed as before.
class DrainBlocksColor : public SkillAction {
public:
    static constexpr int DEFAULT_SIZE = 7;
    static constexpr int NORMAL_FRAME = 0;
    static constexpr int DRAINED_FRAME = 1;

    DrainBlocksColor(const engine::Value& params, MinigameManager* minigame);
    ~DrainBlocksColor() override;

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override;
    void continueEffect() override;

    bool drainOnRefill() const { return _drainOnRefill; }
    const NodeList& drainedCells() const { return _cells; }
    // Shows the frame on the gem's picture when the picture has it.
    static void showFrame(IBlock& gem, int frame);

private:
    void showBoardFrame(bool drained);

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    bool _drainOnRefill = false;
    int _width = DEFAULT_SIZE;
    int _height = DEFAULT_SIZE;
    NodeList _cells;
};

}  // namespace vortalis
