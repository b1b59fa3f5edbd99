#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;

// Spirals "value" random gems into the middle of the screen and merges them into one gem of the
// type id "type", which flies to the first gem's cell; the other cells refill.
class MergeBlocksToCreateOne : public ISkillAction {
public:
    static constexpr int DEFAULT_GEMS = 5;
    static constexpr int PICK_DRAWS = 51;
    static constexpr double MERGE_TIME = 0.75;
    static constexpr double POSITIONNIG_TIME = 0.75;
    static constexpr double GROW_TIME = 0.5;

    MergeBlocksToCreateOne(const engine::Value& params, MinigameManager* minigame);
    ~MergeBlocksToCreateOne() override;

    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

    // The middle of the screen in the board layer's space, fixed when the action is built.
    const engine::Point& centre() const { return _centre; }

    struct Run;

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    std::weak_ptr<IAbility> _parent;
    engine::Point _centre;
    std::vector<std::weak_ptr<Run>> _runs;
};

}  // namespace vortalis
