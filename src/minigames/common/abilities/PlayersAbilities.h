#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "minigames/consts/AbilityNames.h"
#include "minigames/interfaces/IAbility.h"

namespace vortalis {

// The registry's record of one player: every ability now affecting the player in the order
// registered, the lasting ones also by the kind of limit that ends them, and the delayed
// abilities the player has cast by the kind of event that advances them. The kinds are fixed;
// any other kind has no list.
class PlayersAbilities {
public:
    static constexpr std::array<std::string_view, 7> LIMIT_KINDS{
        AbilityNames::LIMIT_DAMAGE, AbilityNames::LIMIT_TURNS,  AbilityNames::LIMIT_STRIKES, AbilityNames::LIMIT_MOVES,
        AbilityNames::LIMIT_MATCH,  AbilityNames::LIMIT_REFILL, AbilityNames::LIMIT_TIME};
    static constexpr std::array<std::string_view, 2> DELAYED_KINDS{AbilityNames::LIMIT_STRIKES, AbilityNames::LIMIT_TURNS};

    using LimitedLists = std::array<std::pair<std::string_view, AbilityList>, LIMIT_KINDS.size()>;
    using DelayedLists = std::array<std::pair<std::string_view, AbilityList>, DELAYED_KINDS.size()>;

    PlayersAbilities();

    // nullptr for a kind without a list.
    AbilityList* getLimitedAbilites(std::string_view kind);
    AbilityList* getDelayedAbilites(std::string_view kind);
    LimitedLists& limitedAbilities() { return _limitedAbilities; }
    AbilityList& activeAbilities() { return _activeAbilities; }
    const AbilityList& activeAbilities() const { return _activeAbilities; }
    DelayedLists& delayedAbilities() { return _delayedAbilities; }

private:
    LimitedLists _limitedAbilities;
    AbilityList _activeAbilities;
    DelayedLists _delayedAbilities;
};

}  // namespace vortalis
