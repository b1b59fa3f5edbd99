/*
 * Spells the battle counters' keys in one place, so the code that counts and the code that reads
 * can use the same text. A constant's name is free to change, but its text is the key itself:
 * another spelling makes a different statistic.
 */
#pragma once

#include <string_view>

namespace vortalis {

// The keys of the battle statistics. A key ending in "_" is a prefix: a gem's match type is
// appended to it ("blockDestroy_fire").
struct StatNames {
    static constexpr std::string_view LONGEST_CHAIN = "longestChain";
    static constexpr std::string_view MATCHES_DONE_ANY = "matchAny";
    static constexpr std::string_view MATCHES_DONE_4 = "match4";
    // Differs from MATCHES_DONE_4 by the closing underscore alone, in name and in text. Using one
    // for the other still compiles but counts under another key: with the type "fire" this one
    // gives "match4_fire".
    static constexpr std::string_view MATCHES_DONE_4_ = "match4_";
    static constexpr std::string_view MATCHES_DONE_5_STRAIGHT = "match5Straight";
    static constexpr std::string_view MATCHES_DONE_5_NOT_STRAIGHT = "match5NotStraight";
    static constexpr std::string_view BLOCKS_DESTROYED_ANY = "blockDestroyAny";
    // A search for keys starting with this text finds "blockDestroy_fire" but not
    // "blockDestroyPower_fire" or "blockDestroyAny", because the underscore follows directly.
    static constexpr std::string_view BLOCKS_DESTROYED_ = "blockDestroy_";
    static constexpr std::string_view BLOCKS_DESTROYED_BOMB = "blockDestroyBomb";
    static constexpr std::string_view BLOCKS_DESTROYED_POWER = "blockDestroyPower";
    static constexpr std::string_view BLOCKS_DESTROYED_POWER_ = "blockDestroyPower_";
    static constexpr std::string_view BLOCKS_DESTROYED_AMPLIFIER = "blockDestroyAmplifier";
    static constexpr std::string_view BLOCKS_MATCHED_ANY = "blockMatchAny";
    static constexpr std::string_view BLOCKS_MATCHED_POWER = "blockMatchPower";
    static constexpr std::string_view BLOCKS_MATCHED_ = "blockMatch_";
    static constexpr std::string_view BLOCKS_MATCHED_POWER_ = "blockMatchPower_";
    static constexpr std::string_view DAMAGE_GIVEN_IN_BATTLE = "damageGivenInBattle";
    // The "max" and "tmp" damage keys come in pairs over the same three spans: turn, battle and
    // chain.
    static constexpr std::string_view MAX_DAMAGE_GIVEN_IN_TURN = "maxDamageGivenInTurn";
    static constexpr std::string_view MAX_DAMAGE_GIVEN_IN_BATTLE = "maxDamageGivenInBattle";
    static constexpr std::string_view MAX_DAMAGE_GIVEN_IN_CHAIN = "maxDamageGivenInChain";
    static constexpr std::string_view TMP_DAMAGE_GIVEN_IN_TURN = "tmpDamageGivenInTurn";
    static constexpr std::string_view TMP_DAMAGE_GIVEN_IN_BATTLE = "tmpDamageGivenInBattle";
    static constexpr std::string_view TMP_DAMAGE_GIVEN_IN_CHAIN = "tmpDamageGivenInChain";
    static constexpr std::string_view GAME_TIME = "gameTime";
    static constexpr std::string_view GAME_TURNS = "gameTurns";
    static constexpr std::string_view GAME_MOVES = "gameMoves";
    static constexpr std::string_view GAME_WRONG_MOVES = "gameWrongMoves";
    static constexpr std::string_view TURN_MOVES = "turnMoves";
    static constexpr std::string_view SPELL_ANY = "spellAny";
};

}  // namespace vortalis
