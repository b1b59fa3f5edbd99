#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class MinigameManager;
class Player;

// Adds "value" to the owner's bars of "type" ("affinity": the owner's first element) and, when
// "defaultValue" is above 0, that much to every bar of another type. Straight onto the bars:
// no flight, no spell-ready announcement, no record for the peer (both devices run it).
class AddMana : public SkillAction {
public:
    AddMana(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
};

}  // namespace vortalis
