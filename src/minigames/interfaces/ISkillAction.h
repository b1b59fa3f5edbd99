#pragma once

#include <functional>
#include <memory>

#include "engine/core/Value.h"

namespace vortalis {

class IAbility;
class MinigameManager;

// One executable effect of an ability: deal damage, heal, move mana, change gems, ...
//
// Run data. `execute` and `remove` take a loose record (undefined or null for none); an action
// reads each of its parameters from that record first, then from its configured parameters,
// then its own default. The callers hand these shapes:
//   - an active ability whose conditions hold: {"useType", "actionParent", "forceDamage"};
//   - a passive ability when the registry adds it: {"target"};
//   - the registry's modifier pass, for immediate abilities: {"useType", "value", "owner"};
//   - gem observers of level skills: {"useType": "board"}.
// Players travel in run data as native references (engine::Value::native of the Player).
//
// Actions do not report completion to their ability: an action that animates holds the
// registry's end-of-turn lock while it runs.
class ISkillAction {
public:
    // Called when an animated effect has finished; an empty function is none.
    using Callback = std::function<void()>;

    virtual ~ISkillAction() = default;

    // Called instead of execute when the owning ability runs but none of its conditions holds,
    // and by the modifier pass for abilities that do not fire at once. Every action does
    // nothing here.
    virtual void activate(const Callback& callback) = 0;
    virtual void execute(const Callback& callback, const engine::Value& data) = 0;
    // Ends a lasting effect when its ability is removed. safeRemove is true for a dispel: the
    // action then ends without its pending final outcome.
    virtual void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) = 0;
    // Whether executing now would change anything.
    virtual bool isUseful() = 0;
    // Drops references and listeners at the end of the battle.
    virtual void clean() = 0;
    // The board instance the action was made for; some actions answer nullptr.
    virtual MinigameManager* targetMinigame() const = 0;
    // Turn hooks of a lasting effect.
    virtual void suspendEffect() = 0;
    virtual void continueEffect() = 0;
    // The ability that owns the action. Only the active ability sets it; the action keeps it
    // weakly (the ability owns its actions), so it reads nullptr once the ability is gone.
    virtual std::shared_ptr<IAbility> parentAbility() const = 0;
    virtual void setParentAbility(const std::weak_ptr<IAbility>& ability) = 0;
};

using SkillActionPtr = std::shared_ptr<ISkillAction>;

}  // namespace vortalis
