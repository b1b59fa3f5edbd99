#pragma once

#include <cstddef>
#include <memory>

#include "minigames/common/abilities/AbilityBase.h"

namespace vortalis {

class ResourceDescription;

// The ability of the equipped aura. Registered when the battle starts; its actions run only
// through the registry's modifier pass, and a condition with a maximum count lets it take part
// only that many times until the counters are reset.
class AuraAbility : public AbilityBase {
public:
    AuraAbility(std::shared_ptr<ResourceDescription> auraDescription, MinigameManager* targetMinigame,
                std::size_t outcomeIndex);

    void update(const engine::Value&) override {}
    void clean() override;
    bool isUseful() const override { return false; }

    const std::shared_ptr<ResourceDescription>& auraDescription() const { return _auraDescription; }

private:
    std::shared_ptr<ResourceDescription> _auraDescription;
};

}  // namespace vortalis
