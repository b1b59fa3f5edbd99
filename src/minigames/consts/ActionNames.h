/*
 * Gives each skill action a named compile-time text, so that code comparing or looking up an
 * action's name from the data refers to a constant instead of repeating a literal. There is no
 * logic, table or registration here: a constant has an effect only where other code uses it. Being
 * inline constexpr, the constants can be included from many source files and still be one object
 * each. An identifier can be renamed with the code that uses it, but changing a text breaks the
 * match with data that carries the old one.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The skill-action names of the ability data. The data binds the texts (compared exactly, case
// included); these constants only spare the spelling. Each identifier equals its text except the
// reflect and drain constants, whose texts lack the prefix.
namespace ActionNames {

// Each view points at a string literal, which lives as long as the program, so a copy of the view
// may be kept without owning the characters. The order of the constants carries no meaning.
inline constexpr std::string_view ACTION_PROJECTILE_TOSS = "ACTION_PROJECTILE_TOSS";
// This text begins with the whole of ACTION_DAMAGE_STRIKE, so a name must be compared in full. A
// test for the shorter text as a prefix would accept both names.
inline constexpr std::string_view ACTION_DAMAGE_STRIKEBASE = "ACTION_DAMAGE_STRIKEBASE";
inline constexpr std::string_view ACTION_DAMAGE_STRIKE = "ACTION_DAMAGE_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_SLASH = "ACTION_DAMAGE_SLASH";
inline constexpr std::string_view ACTION_DAMAGE_ELECTRIC_STRIKE = "ACTION_DAMAGE_ELECTRIC_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_KNIFE_STRIKE = "ACTION_DAMAGE_KNIFE_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_LEAF_STRIKE = "ACTION_DAMAGE_LEAF_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_FIRE_STRIKE = "ACTION_DAMAGE_FIRE_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_AIR_STRIKE = "ACTION_DAMAGE_AIR_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_ICE_STRIKE = "ACTION_DAMAGE_ICE_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_VOID_STRIKE = "ACTION_DAMAGE_VOID_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_PLASMA_STRIKE = "ACTION_DAMAGE_PLASMA_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_NORMAL_STRIKE = "ACTION_DAMAGE_NORMAL_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_INK_STRIKE = "ACTION_DAMAGE_INK_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_INK_BLAST = "ACTION_DAMAGE_INK_BLAST";
// Also the opening of ACTION_DEAL_DAMAGE_FROM_GEM, which is a separate name and matches only by
// its own full text.
inline constexpr std::string_view ACTION_DEAL_DAMAGE = "ACTION_DEAL_DAMAGE";
inline constexpr std::string_view ACTION_DESTROY_ALL_BY_TYPE = "ACTION_DESTROY_ALL_BY_TYPE";
inline constexpr std::string_view ACTION_DRAIN_MANA = "ACTION_DRAIN_MANA";
inline constexpr std::string_view ACTION_TRANSFER_MANA = "ACTION_TRANSFER_MANA";
// ACTION_HEAL_FROM_GEM and ACTION_HEAL_OVER_TURNS start with this text too, so the three are told
// apart only by full comparison.
inline constexpr std::string_view ACTION_HEAL = "ACTION_HEAL";
inline constexpr std::string_view ACTION_CHANGE_ALL_BLOCKS_BY_TYPE = "ACTION_CHANGE_ALL_BLOCKS_BY_TYPE";
inline constexpr std::string_view ACTION_ADD_TURN_TIME = "ACTION_ADD_TURN_TIME";
inline constexpr std::string_view ACTION_BLOCK_BOARD_AREA = "ACTION_BLOCK_BOARD_AREA";
inline constexpr std::string_view ACTION_ADD_REMOVE_CONTROL_SKILLS = "ACTION_ADD_REMOVE_CONTROL_SKILLS";
inline constexpr std::string_view ACTION_DESTROY_SINGLE = "ACTION_DESTROY_SINGLE";
// ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP extends this text, and data that drops the ending
// names this action instead of failing to match.
inline constexpr std::string_view ACTION_CHANGE_PLAYER_PROPERTY = "ACTION_CHANGE_PLAYER_PROPERTY";
// The data must say REFLECT_DAMAGE: the text ACTION_REFLECT_DAMAGE, guessed from the identifier,
// equals no constant here. When searching the data for this action, search for the text and not
// for the identifier.
inline constexpr std::string_view ACTION_REFLECT_DAMAGE = "REFLECT_DAMAGE";
inline constexpr std::string_view ACTION_SLOW_BLOCKS = "ACTION_SLOW_BLOCKS";
// Here too the text is shorter than the identifier: DRAIN_BLOCKS_COLOR matches,
// ACTION_DRAIN_BLOCKS_COLOR does not. ACTION_DRAIN_MANA, by contrast, keeps the prefix in its
// text.
inline constexpr std::string_view ACTION_DRAIN_BLOCKS_COLOR = "DRAIN_BLOCKS_COLOR";
inline constexpr std::string_view ACTION_FREE_MOVE = "ACTION_FREE_MOVE";
inline constexpr std::string_view ACTION_DEAL_DAMAGE_FROM_GEM = "ACTION_DEAL_DAMAGE_FROM_GEM";
inline constexpr std::string_view ACTION_HEAL_FROM_GEM = "ACTION_HEAL_FROM_GEM";
inline constexpr std::string_view ACTION_CHARGE_SPELL_WITH_MANA = "ACTION_CHARGE_SPELL_WITH_MANA";
inline constexpr std::string_view ACTION_DODGE_VISUAL = "ACTION_DODGE_VISUAL";
// Not interchangeable with ACTION_REMOVE_EFFECT, whose text is this one without the ending; each
// is matched as a name of its own.
inline constexpr std::string_view ACTION_REMOVE_EFFECT_VISUAL = "ACTION_REMOVE_EFFECT_VISUAL";
inline constexpr std::string_view ACTION_SHIELD_VISUAL = "ACTION_SHIELD_VISUAL";
inline constexpr std::string_view ACTION_INCREASE_SHIELD = "ACTION_INCREASE_SHIELD";
inline constexpr std::string_view ACTION_DESTROY_ROW = "ACTION_DESTROY_ROW";
inline constexpr std::string_view ACTION_HINT = "ACTION_HINT";
inline constexpr std::string_view ACTION_SELECT_AND_CHANGE = "ACTION_SELECT_AND_CHANGE";
// Shares its start with ACTION_CHANGE_BLOCK_PROPERTY as far as "PROB" against "PROP", a single
// letter to watch when reading or editing data.
inline constexpr std::string_view ACTION_CHANGE_BLOCK_PROBABILITY = "ACTION_CHANGE_BLOCK_PROBABILITY";
inline constexpr std::string_view ACTION_DAMAGE_FIRE_OVER_TIME = "ACTION_DAMAGE_FIRE_OVER_TIME";
inline constexpr std::string_view ACTION_DAMAGE_BLOOD_OVER_TIME = "ACTION_DAMAGE_BLOOD_OVER_TIME";
inline constexpr std::string_view ACTION_MERGE_TO_ONE = "ACTION_MERGE_TO_ONE";
inline constexpr std::string_view ACTION_REARRANGE_TO_MATCHES = "ACTION_REARRANGE_TO_MATCHES";
inline constexpr std::string_view ACTION_COLLECT_LOWEST_MANA = "ACTION_COLLECT_LOWEST_MANA";
inline constexpr std::string_view ACTION_REMOVE_EFFECT = "ACTION_REMOVE_EFFECT";
inline constexpr std::string_view ACTION_CHANGE_REFILL_DIRECTION = "ACTION_CHANGE_REFILL_DIRECTION";
inline constexpr std::string_view ACTION_ADD_NEAR_BY_MATCH = "ACTION_ADD_NEAR_BY_MATCH";
inline constexpr std::string_view ACTION_BLOCK_GEMS_BY_TYPE = "ACTION_BLOCK_GEMS_BY_TYPE";
// Identifier and text both lack the ACTION_ prefix, unlike the reflect and drain constants, where
// only the text does. A filter that recognises actions by that prefix would miss this name. The
// similar ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL does carry it.
inline constexpr std::string_view SET_PLAYER_PROPERTY_BY_MATCH = "SET_PLAYER_PROPERTY_BY_MATCH";
inline constexpr std::string_view ACTION_ADD_TRAPS = "ACTION_ADD_TRAPS";
// The last word is spelled HEALT in the text, and data has to spell it the same way to match. Like
// SET_PLAYER_PROPERTY_BY_MATCH, the name has no ACTION_ prefix.
inline constexpr std::string_view DEAL_DAMAGE_BASED_ON_HEALT = "DEAL_DAMAGE_BASED_ON_HEALT";
inline constexpr std::string_view ACTION_DAMAGE_5BURST_STRIKE = "ACTION_DAMAGE_5BURST_STRIKE";
inline constexpr std::string_view ACTION_STEAL_MANA = "ACTION_STEAL_MANA";
inline constexpr std::string_view ACTION_DIM_BOARD_AREA = "ACTION_DIM_BOARD_AREA";
// The verb form STAGNATE belongs to this name and the adjective STAGNANT to
// ACTION_COLLECT_ALL_STAGNANT_GEMS; mixing the two spellings gives a text that matches neither.
inline constexpr std::string_view ACTION_STAGNATE_GEMS = "ACTION_STAGNATE_GEMS";
inline constexpr std::string_view ACTION_SPREAD_GEM = "ACTION_SPREAD_GEM";
inline constexpr std::string_view ACTION_CLEAR_BOARD = "ACTION_CLEAR_BOARD";
inline constexpr std::string_view ACTION_COLLECT_ALL_STAGNANT_GEMS = "ACTION_COLLECT_ALL_STAGNANT_GEMS";
inline constexpr std::string_view ACTION_DESTROY_BOARD_AREA = "ACTION_DESTROY_BOARD_AREA";
inline constexpr std::string_view ACTION_ADD_MANA = "ACTION_ADD_MANA";
inline constexpr std::string_view ACTION_HEAL_OVER_TURNS = "ACTION_HEAL_OVER_TURNS";
// OVER_TURNS is the ending here, while the fire and blood names end in OVER_TIME; swapping the
// endings gives texts that no constant holds.
inline constexpr std::string_view ACTION_DAMAGE_OVER_TURNS = "ACTION_DAMAGE_OVER_TURNS";
inline constexpr std::string_view ACTION_HEAT_UP_GEMS = "ACTION_HEAT_UP_GEMS";
inline constexpr std::string_view ACTION_ABSORB_DAMAGE = "ACTION_ABSORB_DAMAGE";
inline constexpr std::string_view ACTION_DEAL_ABSORBED_DAMAGE = "ACTION_DEAL_ABSORBED_DAMAGE";
inline constexpr std::string_view ACTION_DAMAGE_HEAT_STRIKE = "ACTION_DAMAGE_HEAT_STRIKE";
inline constexpr std::string_view ACTION_COLLECT_ALL_HEATED_GEMS = "ACTION_COLLECT_ALL_HEATED_GEMS";
inline constexpr std::string_view ACTION_COVER_BOTTOM_ROWS = "ACTION_COVER_BOTTOM_ROWS";
// The third name whose identifier and text both go without the ACTION_ prefix.
inline constexpr std::string_view DESTROY_BOTTOM_BOARD_LAVA = "DESTROY_BOTTOM_BOARD_LAVA";
inline constexpr std::string_view ACTION_DELAYED_CHANGE_BLOCKS = "ACTION_DELAYED_CHANGE_BLOCKS";
inline constexpr std::string_view ACTION_GATHER_DAMAGE_AND_SPEEDUP = "ACTION_GATHER_DAMAGE_AND_SPEEDUP";
inline constexpr std::string_view ACTION_GATHER_DAMAGE_AND_RETURN = "ACTION_GATHER_DAMAGE_AND_RETURN";
// CANON and SHARPNEL are part of the bound text, so the spelling has to stay in step with the
// data, here and in ACTION_DAMAGE_SHARPNEL_STRIKE.
inline constexpr std::string_view ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE = "ACTION_DAMAGE_CANON_WITH_SHARPNEL_STRIKE";
inline constexpr std::string_view ACTION_DAMAGE_SHARPNEL_STRIKE = "ACTION_DAMAGE_SHARPNEL_STRIKE";
inline constexpr std::string_view ACTION_SHADOW_DAMAGE = "ACTION_SHADOW_DAMAGE";
inline constexpr std::string_view ACTION_ADD_TOMBSTONE_TO_GEM = "ACTION_ADD_TOMBSTONE_TO_GEM";
inline constexpr std::string_view ACTION_RESHUFFLE_BOARD = "ACTION_RESHUFFLE_BOARD";
inline constexpr std::string_view ACTION_REVERSE_SWAP = "ACTION_REVERSE_SWAP";
inline constexpr std::string_view ACTION_ADD_VISUAL_EFFECT_TO_BLOCK = "ACTION_ADD_VISUAL_EFFECT_TO_BLOCK";
inline constexpr std::string_view ACTION_CHANGE_BLOCK_PROPERTY = "ACTION_CHANGE_BLOCK_PROPERTY";
inline constexpr std::string_view ACTION_CHANGE_RANDOM_BLOCKS = "ACTION_CHANGE_RANDOM_BLOCKS";
inline constexpr std::string_view ACTION_CHANGE_DODGE_CHANCE = "ACTION_CHANGE_DODGE_CHANCE";
inline constexpr std::string_view ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP = "ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP";
inline constexpr std::string_view ACTION_DEAL_PASSIVE_DAMAGE = "ACTION_DEAL_PASSIVE_DAMAGE";
inline constexpr std::string_view ACTION_DESTROY_RANDOM_BLOCKS = "ACTION_DESTROY_RANDOM_BLOCKS";
inline constexpr std::string_view ACTION_CORRUPT_GEMS = "ACTION_CORRUPT_GEMS";
inline constexpr std::string_view ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL = "ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL";
inline constexpr std::string_view ACTION_RESET_AURA_CONDITION_COUNTER = "ACTION_RESET_AURA_CONDITION_COUNTER";

// Names no factory row builds: the long-match observer looks for the first among a level
// skill's actions and builds its gem change itself; the other three are used by no code, and
// data naming them gets the unknown-name result.
inline constexpr std::string_view ACTION_CHANGE_BLOCK = "ACTION_CHANGE_BLOCK";
inline constexpr std::string_view ACTION_MODIFY_VALUE = "ACTION_MODIFY_VALUE";
inline constexpr std::string_view ACTION_ADD_HP = "ACTION_ADD_HP";
inline constexpr std::string_view ACTION_FIREBALL_HIT = "ACTION_FIREBALL_HIT";

}  // namespace ActionNames

}  // namespace vortalis
