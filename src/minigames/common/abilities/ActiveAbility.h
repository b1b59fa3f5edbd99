#pragma once

#include <memory>
#include <string>

#include "minigames/common/abilities/AbilityBase.h"

namespace vortalis {

// The ability of a castable skill ("offensive", "defensive", "control", "ultimate") or of a
// potion ("potion"). Fired when its spell is cast; when it has limits it stays registered as a
// lasting effect of its target player until a limit is reached or it is dispelled, and while it
// stays its conditions and modifiers change values, its immune and block lists shield its
// holder and it may be suspended during turns.
class ActiveAbility : public AbilityBase, public std::enable_shared_from_this<ActiveAbility> {
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };

public:
    // Built through create: the actions get the ability as their parent, which needs the
    // shared instance.
    static std::shared_ptr<ActiveAbility> create(std::string typeId, std::string useType, MinigameManager* targetMiniGame,
                                                 const engine::Value& outcomeData);
    ActiveAbility(ConstructionToken, std::string typeId, std::string useType, MinigameManager* targetMiniGame,
                  const engine::Value& outcomeData);

    // Fires when the ability has no conditions or one of them carries the data's
    // "conditionName" (default ""); otherwise activates its actions.
    void update(const engine::Value& data) override;
    void remove(const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    bool isUseful() const override;
    bool hasDefensiveModifier() const override;
    std::shared_ptr<Player> owner() const override { return _owner.lock(); }
    void setOwner(const std::shared_ptr<Player>& player) override { _owner = player; }

private:
    std::weak_ptr<Player> _owner;
};

}  // namespace vortalis
