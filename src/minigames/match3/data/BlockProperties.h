#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vortalis {

// The names of the properties that give a gem its special rules. Each constant holds its own
// name as text, except REPLACE_ALL_BY_BLOCK, which the game data writes "REPLACE_ALL_BY_GEM".
struct BlockProperties {
    static constexpr std::string_view STATIC = "STATIC";
    static constexpr std::string_view BLOCK_MOVEMENT = "BLOCK_MOVEMENT";
    static constexpr std::string_view MATCH_NONE = "MATCH_NONE";
    static constexpr std::string_view MATCH_ALL = "MATCH_ALL";
    static constexpr std::string_view SKIP_EFFECT = "SKIP_EFFECT";
    static constexpr std::string_view DESTROY_NEIGHBOURS = "DESTROY_NEIGHBOURS";
    static constexpr std::string_view REPLACE = "REPLACE";
    static constexpr std::string_view ADD_TIME = "ADD_TIME";
    static constexpr std::string_view DESTROY_RANDOM = "DESTROY_RANDOM";
    static constexpr std::string_view EXPLODE = "EXPLODE";
    static constexpr std::string_view DIRECTED_EXPLODE = "DIRECTED_EXPLODE";
    static constexpr std::string_view REPLACE_ALL_BY_BLOCK = "REPLACE_ALL_BY_GEM";
    static constexpr std::string_view REPLACE_ALL_BY_COPY = "REPLACE_ALL_BY_COPY";
    static constexpr std::string_view GHOST = "GHOST";
    static constexpr std::string_view INDESTRUCTIBLE = "INDESTRUCTIBLE";
    static constexpr std::string_view NEARBY_MATCH = "NEARBY_MATCH";
    static constexpr std::string_view DESTROY_BY_SHUFFLE = "DESTROY_BY_SHUFFLE";
    static constexpr std::string_view ARMORED = "ARMORED";
    static constexpr std::string_view MATCH_TYPE = "MATCH_TYPE";
    static constexpr std::string_view TYPE_DESTROYER = "TYPE_DESTROYER";
    static constexpr std::string_view GRINDABLE = "GRINDABLE";
    static constexpr std::string_view TURN_CHANGE_ATTACK = "TURN_CHANGE_ATTACK";
    static constexpr std::string_view TURN_CHANGE_INFO = "TURN_CHANGE_INFO";
    static constexpr std::string_view TURN_CHANGE_INFO_REVERSED = "TURN_CHANGE_INFO_REVERSED";
    static constexpr std::string_view TURN_CHANGE_GRAPHIC_FRAME = "TURN_CHANGE_GRAPHIC_FRAME";
    static constexpr std::string_view ADD_MANA = "ADD_MANA";
    static constexpr std::string_view ADD_DAMAGE = "ADD_DAMAGE";
    static constexpr std::string_view MULTI_MANA = "MULTI_MANA";
    static constexpr std::string_view SWAP_ACTION = "SWAP_ACTION";
    static constexpr std::string_view DESTROY_ACTION = "DESTROY_ACTION";
    static constexpr std::string_view AUTO_DESTROY = "AUTO_DESTROY";
    static constexpr std::string_view HALLUCINOGEN = "HALLUCINOGEN";
    static constexpr std::string_view ADD_SELF_DAMAGE = "ADD_SELF_DAMAGE";
    static constexpr std::string_view HEAL = "HEAL";
    static constexpr std::string_view STAGNATE = "STAGNATE";
    static constexpr std::string_view DIGG = "DIGG";
    static constexpr std::string_view SLAG = "SLAG";
    static constexpr std::string_view TOMBSTONE = "TOMBSTONE";
    static constexpr std::string_view ADD_TURN_TIME = "ADD_TURN_TIME";
    static constexpr std::string_view CORRUPTED = "CORRUPTED";

    // Every name, in the order above.
    static constexpr std::array<std::string_view, 40> ALL = {
        STATIC, BLOCK_MOVEMENT, MATCH_NONE, MATCH_ALL, SKIP_EFFECT, DESTROY_NEIGHBOURS, REPLACE, ADD_TIME,
        DESTROY_RANDOM, EXPLODE, DIRECTED_EXPLODE, REPLACE_ALL_BY_BLOCK, REPLACE_ALL_BY_COPY, GHOST,
        INDESTRUCTIBLE, NEARBY_MATCH, DESTROY_BY_SHUFFLE, ARMORED, MATCH_TYPE, TYPE_DESTROYER, GRINDABLE,
        TURN_CHANGE_ATTACK, TURN_CHANGE_INFO, TURN_CHANGE_INFO_REVERSED, TURN_CHANGE_GRAPHIC_FRAME, ADD_MANA,
        ADD_DAMAGE, MULTI_MANA, SWAP_ACTION, DESTROY_ACTION, AUTO_DESTROY, HALLUCINOGEN, ADD_SELF_DAMAGE, HEAL,
        STAGNATE, DIGG, SLAG, TOMBSTONE, ADD_TURN_TIME, CORRUPTED,
    };

    // A property's bit in a gem's property mask: its place in ALL; 0 for a name not listed.
    static constexpr std::uint64_t bit(std::string_view name) {
        for (std::size_t i = 0; i < ALL.size(); ++i)
            if (ALL[i] == name) return std::uint64_t{1} << i;
        return 0;
    }
    // The mask of a property list. The board's searches test a gem's properties many times a
    // move: one word instead of a walk over its names.
    static std::uint64_t maskOf(const std::vector<std::string>& names) {
        std::uint64_t mask = 0;
        for (const std::string& name : names) mask |= bit(name);
        return mask;
    }

    // Values of the "SWAP_ACTION" and "DESTROY_ACTION" parameters.
    static constexpr std::string_view ACTION_AMPLIFIER = "amplifier";
    static constexpr std::string_view ACTION_POWER_BLOCK = "powerBlock";
    static constexpr std::string_view ACTION_BOMB = "bomb";
};

// The bits of the properties the board's searches test.
struct BlockPropertyBits {
    static constexpr std::uint64_t STATIC = BlockProperties::bit(BlockProperties::STATIC);
    static constexpr std::uint64_t BLOCK_MOVEMENT = BlockProperties::bit(BlockProperties::BLOCK_MOVEMENT);
    static constexpr std::uint64_t MATCH_NONE = BlockProperties::bit(BlockProperties::MATCH_NONE);
    static constexpr std::uint64_t MATCH_ALL = BlockProperties::bit(BlockProperties::MATCH_ALL);
    static constexpr std::uint64_t AUTO_DESTROY = BlockProperties::bit(BlockProperties::AUTO_DESTROY);
};

}  // namespace vortalis
