#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis::runner {
class BattleContent;
}

namespace vortalis::server {

// A finished (or abandoned) PvP match as the game server kept it: who played what, the seed
// both devices built the board from, and every "MakeMove" and "CastSpell" record each side
// sent, in the order it arrived. Side 0 is the host (its hero is "player-1-battleId" and moves
// first), side 1 the guest.
struct MatchLog {
    std::array<std::string, 2> heroes;
    // What each hero takes into battle. The game server states both from the player's game
    // data as the devices read it (BattleContent::choicesOf); unset: the content's defaults (the
    // hero's first aura, every potion the content describes).
    std::array<std::optional<std::string>, 2> auras;
    std::array<std::optional<std::vector<std::string>>, 2> potions;
    std::string level;
    std::int32_t seed = 1;
    std::array<std::vector<std::string>, 2> records;
    // When each record reached the server, in milliseconds since the match started; empty or
    // short: as soon as the battle can take it.
    std::array<std::vector<double>, 2> arrivals;
};

// What the replay of a match decided.
struct ReplayVerdict {
    // The battle ran to its end by the rules (a winner or a concession).
    bool decided = false;
    // 0 host, 1 guest, -1 none.
    int winner = -1;
    // The side whose record the replay refused, or whose records do not follow from the battle;
    // -1 when both sides played by the rules.
    int offender = -1;
    std::string reason;
    std::int32_t turns = 0;
};

// Replays a match with the game's own battle code, once as each device saw it: the device of
// side d plays d's own records as its user's input and takes the other side's records as the
// peer's, so each replay checks the records of one side against the board the other side saw,
// and requires the records of its own side to be exactly those the battle makes (charges,
// over-time ticks and checksums included). A peer's record is handed over no earlier in its
// turn than it reached the server, since its sender acted on a board that far into the turn.
//
// Each replay's battle runs on instances of its own (bus, clocks, battle settings: see
// runner::DeviceInstances), so another battle of the process is left as it was. The game server
// still forks a worker for each replay, as a wall against a battle that crashes or hangs.
ReplayVerdict replayMatch(const runner::BattleContent& content, const MatchLog& match);

// Shared with the replay of trial battles. One record of the player's own as a line of its
// device's script, or nothing for what the battle makes by itself (charges, ticks, time limits).
std::optional<std::string> scriptLineOf(const engine::Value& record);
// The same record but for the swap's animation time, which a device may take from the touch,
// the moment in its turn, which the replay's frames meet only to within a frame, and, unless
// `withOrder`, for its place in the stream.
bool sameRecord(const engine::Value& sent, const engine::Value& replayed, bool withOrder = true);

// The verdict as JSON text and back (the worker's answer on its pipe).
std::string verdictText(const ReplayVerdict& verdict);
ReplayVerdict verdictFromText(const std::string& text);

}  // namespace vortalis::server
