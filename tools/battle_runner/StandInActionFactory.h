#pragma once

#include <memory>
#include <string_view>

#include "minigames/interfaces/ISkillActionFactory.h"

namespace vortalis::runner {

// The skill actions a battle of the runner can run until the game's own actions land, by their
// names in the ability data: "ACTION_DEAL_DAMAGE" hurts the caster's opponent by "value",
// "ACTION_HEAL" heals the caster by "value", "ACTION_INCREASE_SHIELD" adds "value" to the
// caster's shield. They act at once and hold no lock. Any other name is unknown.
class StandInActionFactory : public ISkillActionFactory {
public:
    static constexpr std::string_view DEAL_DAMAGE = "ACTION_DEAL_DAMAGE";
    static constexpr std::string_view HEAL = "ACTION_HEAL";
    static constexpr std::string_view INCREASE_SHIELD = "ACTION_INCREASE_SHIELD";

    SkillActionPtr createActionByActionObject(const engine::Value& actionRecord, MinigameManager* minigame) override;
    SkillActionPtr createAction(std::string_view actionName, const engine::Value& parameters,
                                MinigameManager* minigame) override;
};

}  // namespace vortalis::runner
