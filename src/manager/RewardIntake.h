#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The one way the progression managers pay what a server push or reply carries: a reward list
// of {"itemid": type id, "amount": integer} entries goes into the player's store in one batch
// (which raises "REWARDS_ADDED" on the bus), and each paid entry is reported to analytics as
// "rewarditem" with its kind ("season", "xp", "quest", "achievement", "trial", "aura").
//
// An entry without an item id or without an amount (an amount of -1 counts as none) is left
// out and reported nowhere. Anything that is not a list pays nothing and adds nothing to the
// store at all; a list, even one whose entries were all left out, is handed to the store.
class RewardIntake {
public:
    static constexpr std::string_view REWARD_ITEM_EVENT = "rewarditem";

    // The paid entries in the data form of a type-value list, [{"typeId", "value"}, ...], as the
    // popups and bus events carry them.
    static engine::Value addRewards(const engine::Value& rewards, std::string_view kind);
};

}  // namespace vortalis
