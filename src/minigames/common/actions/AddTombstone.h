#pragma once

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Buries random gems: a buried gem pays no mana and deals no damage when destroyed, until the
// ability ends and its yields come back. The yields are kept in the gem's "TOMBSTONE" parameter.
class AddTombstone : public SkillAction {
public:
    AddTombstone(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

    const BlockList& buriedGems() const { return _gems; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    BlockList _gems;
};

}  // namespace vortalis
