#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/interfaces/IAbility.h"

namespace vortalis {

class ResourceDescription;

// One equipped skill, aura or potion of a player, with the abilities the battle set-up builds
// for it (in outcome order; the dependency indexes refer to that order).
class Skill {
public:
    // A hero's skill text: a type id, optionally a colon and the pre-charged fraction.
    struct Reference {
        std::string typeId;
        double preCharged = 0;
    };

    Skill(std::shared_ptr<ResourceDescription> resourceDescription, std::string useType, double preCharged);

    // "skill-fire:0.5" gives ("skill-fire", 0.5); no colon, or a fraction that is no number,
    // gives 0.
    static Reference parseReference(std::string_view skillText);

    AbilityList& abilities() { return _abilities; }
    const AbilityList& abilities() const { return _abilities; }
    const std::shared_ptr<ResourceDescription>& resourceDescription() const { return _resourceDescription; }
    std::string name() const;
    std::string description() const;
    const std::string& typeId() const;
    double preCharged() const { return _preCharged; }
    const std::string& useType() const { return _useType; }
    // Per ability index, the indexes of the abilities that must be useful for it to fire; an
    // empty list without a skill behaviour (auras and potions).
    const engine::Value& dependency() const { return _dependency; }
    // One {"type": mana type, "value": bar size} per mana bar; empty without a skill behaviour.
    const engine::Value& cost() const { return _cost; }

private:
    std::shared_ptr<ResourceDescription> _resourceDescription;
    double _preCharged;
    std::string _useType;
    AbilityList _abilities;
    engine::Value _dependency;
    engine::Value _cost;
};

}  // namespace vortalis
