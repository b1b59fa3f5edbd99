#pragma once

#include <string_view>

namespace vortalis {

// The values of a PvP battle record's "dataType", and the keys the records carry.
struct RemoteDataType {
    static constexpr std::string_view MOVE_COORDINATES = "moveCoordinates";
    static constexpr std::string_view SKILL_USE_PARAMETERS = "skillUseParameters";
    static constexpr std::string_view SKILL_CHARGE_PARAMETERS = "skillChargeParameters";
    static constexpr std::string_view POINTED_NODE = "pointedNode";
    static constexpr std::string_view DAMAGE_OVER_TIME = "damageOverTime";
    static constexpr std::string_view SEND_TIME_LIMIT = "sendTimeLimit";
    static constexpr std::string_view CONCEDE = "concede";
    // Travels outside the ordered stream, straight to the emote panel.
    static constexpr std::string_view EMOTION = "emo";
    // Never sent: the receiver makes it when the peer has left.
    static constexpr std::string_view END_OF_GAME = "endOfGame";
    // Never sent or read.
    static constexpr std::string_view HANDSHAKE = "readyHandshake";

    static constexpr std::string_view KEY_DATA_TYPE = "dataType";
    static constexpr std::string_view KEY_ORDER = "order";
    static constexpr std::string_view KEY_NODE_A = "nodeA";
    static constexpr std::string_view KEY_TYPE_A = "typeA";
    static constexpr std::string_view KEY_NODE_B = "nodeB";
    static constexpr std::string_view KEY_TYPE_B = "typeB";
    static constexpr std::string_view KEY_SWAP_TIME = "swapTime";
    // A swap, cast, pointed cell, over-time tick or turn end ("timeUp") of the sender's turn:
    // seconds of its turn gone by then, on the sender's gameplay clock from the end of the turn
    // banner. Absent in records of older peers (in their ticks and turn ends too).
    static constexpr std::string_view KEY_TIME_INTO_TURN = "timeIntoTurn";
    static constexpr std::string_view KEY_TURNS_LEFT = "turnsLeft";
    static constexpr std::string_view KEY_CHECKSUM = "checksum";
    static constexpr std::string_view KEY_TYPE = "type";
    static constexpr std::string_view KEY_MANA_TYPE = "manaType";
    static constexpr std::string_view KEY_MANA_VALUE = "manaValue";
    static constexpr std::string_view KEY_OWNER = "owner";
    static constexpr std::string_view KEY_NODE_ID = "nodeId";
    static constexpr std::string_view KEY_VALUE = "value";
    // A "damageOverTime" record: the over-time action that ticked. Absent in records of older
    // peers, whose tick is forced on every over-time action the registry holds.
    static constexpr std::string_view KEY_OVER_TIME_ID = "overTimeId";
    // A "damageOverTime" record: the dodge roll in [0, 1) the sender made for the tick.
    static constexpr std::string_view KEY_DODGE_ROLL = "dodgeRoll";
    // A "sendTimeLimit" record: the ability whose time ran out, by its holder's id, its type id
    // and its place among the holder's time-limited abilities of that type id. Absent in
    // records of older peers, which count into every time limit of both players.
    static constexpr std::string_view KEY_PLAYER_ID = "playerId";
    static constexpr std::string_view KEY_ABILITY_ID = "abilityId";
    static constexpr std::string_view KEY_ABILITY_INDEX = "abilityIndex";
    // The "type" of a move record that ends the sender's turn.
    static constexpr std::string_view TIME_UP = "timeUp";
};

}  // namespace vortalis
