#pragma once

#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Turns random gems into slag: frozen in their cells (refill gems pass through them), never
// matched, not destroyable by any request, broken only by a match next to them (the nearby-match
// observer). When the ability ends every slag gem on the board cools into a gem of "typeTo".
class HeatUpGems : public SkillAction {
public:
    static constexpr std::string_view DEFAULT_TYPE_TO = "earth";
    // The picture frame of a heated gem (the drained face) and of a normal one.
    static constexpr int HEATED_FRAME = 1;
    static constexpr int NORMAL_FRAME = 0;
    // The nearby-match mark of a heated gem.
    static constexpr std::string_view NEARBY_DESTROY = "destroy";

    HeatUpGems(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    // Kept for the ability data's sake; does nothing.
    void unlock() {}

    const NodeList& heatedCells() const { return _cells; }
    const std::string& typeTo() const { return _typeTo; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::int32_t _quantity = 0;
    std::string _typeTo;
    NodeList _cells;
};

}  // namespace vortalis
