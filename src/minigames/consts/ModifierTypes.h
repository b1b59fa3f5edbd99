/*
 * Names the battle moments that select which modifiers apply, as plain texts without logic.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The points of a battle at which the registry's modifier pass runs over a player's abilities.
class ModifierTypes {
public:
    // Deleted because the class is only a scope for constants and is not meant to be instantiated.
    ModifierTypes() = delete;

    static constexpr std::string_view CONDITION_RECEIVE_DAMAGE = "CONDITION_RECEIVE_DAMAGE";
    static constexpr std::string_view CONDITION_DEAL_DAMAGE = "CONDITION_DEAL_DAMAGE";
    static constexpr std::string_view CONDITION_CHARGE_SPELL = "CONDITION_CHARGE_SPELL";
    static constexpr std::string_view CONDITION_HEAL = "CONDITION_HEAL";
    static constexpr std::string_view CONDITION_REFLECT_DAMAGE = "CONDITION_REFLECT_DAMAGE";
    static constexpr std::string_view CONDITION_DODGE_CHANCE = "CONDITION_DODGE_CHANCE";
    static constexpr std::string_view CONDITION_ADD_TIME = "CONDITION_ADD_TIME";
    static constexpr std::string_view CONDITION_ADD_MOVE = "CONDITION_ADD_MOVE";
    static constexpr std::string_view CONDITION_BLOCKS_DESTROYED = "CONDITION_BLOCKS_DESTROYED";
    static constexpr std::string_view CONDITION_BLOCKS_MATCHED = "CONDITION_BLOCKS_MATCHED";
    // Differs from ConditionNames::CONDITION_END_OF_TURN in text as well as in identifier, so one
    // does not match the other.
    static constexpr std::string_view CONDITION_TURN_END = "CONDITION_TURN_END";
    static constexpr std::string_view CONDITION_TURN_START = "CONDITION_TURN_START";
    // ConditionNames has a constant with this same text; a comparison cannot tell which class a
    // value came from.
    static constexpr std::string_view CONDITION_USE_ABILITY = "CONDITION_USE_ABILITY";
};

}  // namespace vortalis
