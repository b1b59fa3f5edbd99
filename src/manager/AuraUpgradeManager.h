#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "manager/ServerPushes.h"

namespace vortalis {

class ResourceItem;

// The client's mirror of the aura upgrade chains: each aura of a chain is an item type, and the
// uses of the chain's owned member count towards the next one. Built at each sign-in from the
// login reply's "auraupgrading" (aura -> {"totalusesrequired", "nextauraid"}), "aurausage"
// (aura -> uses) and "inventory" (which types the player holds), it answers the screens'
// questions about an aura's level, next aura and progress, and hears the server's
// "onAuraProgressI" {auraid, aurausage, didlevelup, rewards}: it stores the uses, pays a
// level-up's rewards (kind "aura") and raises "AURA_XP_CHANGE"
// {change, prev, current, levelUp, auraXpData}; auraXpData is {aura, level} of the next aura
// after a level-up and null otherwise (the end of a battle then opens no level-up popup).
//
// The current map holds one member per chain: the highest owned member reached from an owned
// member the usage names, or the chain's first member with 0 uses while none is owned. An aura
// in no chain answers as level 2, progress 1, maximum 25. One mirror per run (static).
class AuraUpgradeManager {
public:
    static constexpr std::string_view AURA_XP_CHANGE = "AURA_XP_CHANGE";
    static constexpr std::string_view ON_AURA_PROGRESS = "onAuraProgressI";
    static constexpr std::string_view REWARD_KIND = "aura";
    static constexpr std::int32_t DEFAULT_MAX_VALUE = 25;

    static void init(const engine::Value& auraLeveling, const engine::Value& auraUsage, const engine::Value& inventory);
    // Logout: both maps dropped, the push no longer heard.
    static void clean();
    // Places the current members from a usage object and the types an inventory holds (after a
    // purchase: {bought aura: 0} with an inventory of the bought aura).
    static void updateCurrent(const engine::Value& auraUsage, const engine::Value& inventory);

    // The player's item of each chain's current member (an unowned first member: its counter at 0).
    static std::vector<std::shared_ptr<ResourceItem>> getCurrentAuras();
    // The current members in chain order, with their uses.
    static const std::vector<std::pair<std::string, std::int32_t>>& currentMembers() { return _current; }
    static std::optional<std::string> getCurrentAuraForChainMemeber(std::string_view typeId);
    static bool areInChain(std::string_view a, std::string_view b);
    static bool isMaxAuraLevel(std::string_view typeId);
    // The next aura; none at a chain's end; the empty text for an aura in no chain.
    static std::optional<std::string> getNextLevelAura(std::string_view typeId);
    static std::int32_t getAuraLevel(std::string_view typeId);
    static bool hasLevels(std::string_view typeId);
    static double getAuraProgress(std::string_view typeId);
    static std::int32_t getAuraCurVal(std::string_view typeId);
    static std::int32_t getAuraMaxVal(std::string_view typeId);
    static std::uint32_t getColorForLevel(std::int32_t level);

    static void auraProgress(const engine::Value& data);

private:
    struct Link {
        std::optional<std::string> next;
        std::optional<std::string> previous;
        std::int32_t required = 0;
        std::int32_t usesToNext = 0;
        std::int32_t level = 0;
    };
    static const Link* link(std::string_view typeId);
    static std::int32_t* currentUses(std::string_view typeId);
    static void setCurrent(const std::string& typeId, std::int32_t uses);
    static void removeCurrent(std::string_view typeId);
    // The current member of a chain with a next aura, or null.
    static const Link* progressingLink(std::string_view typeId, std::int32_t*& uses);

    static inline std::map<std::string, Link, std::less<>> _chains;
    static inline std::vector<std::pair<std::string, std::int32_t>> _current;
    static inline ServerPushes _pushes;
};

}  // namespace vortalis
