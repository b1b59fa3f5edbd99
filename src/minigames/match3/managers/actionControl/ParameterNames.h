/*
 * Gives event senders and receivers one spelling for each parameter key, so a value stored under a
 * key is found again.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The parameter keys of the engine's events.
struct ParameterNames {
    static constexpr std::string_view BLOCKS_TO_SWAP = "blocksToSwap";
    static constexpr std::string_view DESTROYED_BLOCK_COUNT = "destroyedBlockCount";
    static constexpr std::string_view DESTROYED_BLOCKS = "destroyedBlocks";
    // The text differs from the constant's name, so a lookup by literal must use "powerup".
    static constexpr std::string_view SKILL = "powerup";
    static constexpr std::string_view ABILITY = "ability";
    static constexpr std::string_view DESTROYED_BLOCK_GROUPS = "destroyedBlockGroups";
    static constexpr std::string_view GOAL_QUEUE = "goalQueue";
    static constexpr std::string_view BLOCK = "block";
    // Capitals are part of this key's text, unlike the camel case keys above.
    static constexpr std::string_view SKILL_TRIGGER_PARAMS = "SKILL_TRIGGER_PARAMS";
    static constexpr std::string_view BLOCKS_TO_DESTROY = "blocksToDestroy";
    static constexpr std::string_view DESTROYED_BY_MATCH = "DESTROYED_BY_MATCH";
    static constexpr std::string_view BLOCKS_TO_SWAP_TIME = "BLOCKS_TO_SWAP_TIME";
};

}  // namespace vortalis
