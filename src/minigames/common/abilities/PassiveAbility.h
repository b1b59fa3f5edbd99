#pragma once

#include <cstddef>
#include <memory>

#include "minigames/common/abilities/AbilityBase.h"

namespace vortalis {

class SkillBehavior;

// The ability of a passive hero skill, or of a board effect of the battle's environment. It is
// never cast: registered when the battle starts, it runs all its actions once, then acts
// through the registry's modifier pass whenever one of its conditions is raised. Its actions
// get no parent ability.
class PassiveAbility : public AbilityBase {
public:
    PassiveAbility(const SkillBehavior& skillBehavior, MinigameManager* targetMiniGame, std::size_t outcomeIndex);

    // Executes every action with the data unchanged.
    void update(const engine::Value& data) override;
    void clean() override;
    bool isUseful() const override { return true; }
};

}  // namespace vortalis
