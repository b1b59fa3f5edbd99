/*
 * Labels each list with its kind on construction and finds lists by comparing those labels.
 */
#include "minigames/common/abilities/PlayersAbilities.h"

namespace vortalis {

PlayersAbilities::PlayersAbilities() {
    for (std::size_t i = 0; i < LIMIT_KINDS.size(); ++i) _limitedAbilities[i].first = LIMIT_KINDS[i];
    for (std::size_t i = 0; i < DELAYED_KINDS.size(); ++i) _delayedAbilities[i].first = DELAYED_KINDS[i];
}

// The pointer refers to a list inside this object, so it must not outlive it; changes made through
// it alter the stored record.
AbilityList* PlayersAbilities::getLimitedAbilites(std::string_view kind) {
    for (auto& [name, list] : _limitedAbilities) {
        if (name == kind) return &list;
    }
    return nullptr;
}

AbilityList* PlayersAbilities::getDelayedAbilites(std::string_view kind) {
    for (auto& [name, list] : _delayedAbilities) {
        if (name == kind) return &list;
    }
    return nullptr;
}

}  // namespace vortalis
