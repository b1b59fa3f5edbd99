#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BattleDevice.h"
#include "MatchReplay.h"
#include "Progression.h"
#include "engine/core/Value.h"

namespace vortalis::server {

class ReplayService;

// A trial battle as the client reported it ("battleData"."replay", see TrialReplayLog): what
// the battle was built from, the user's own records and the computer's. The replay works the
// computer's choices and their moments out from the seed and the user's moves, as the client's
// battle did, and holds the log's computer records to them.
struct TrialLog {
    std::int32_t seed = 0;
    std::string level;
    std::string hero;
    std::optional<std::string> aura;
    std::vector<std::string> potions;
    std::string opponent;
    std::string opponentAura;
    std::vector<std::string> records;
    std::vector<std::string> computerRecords;
    // The trial and its level the report names (not the battle data's own): with the level's
    // seed they give the battle's seed and the computer's aura, which the client does not choose.
    std::string trialId;
    std::string trialLevelId;
    // A practice battle: its seed is the client's, fought on one of the game's duel levels
    // against an easy computer hero with one of that hero's own auras.
    bool practice = false;
    // A match against a server bot: the game server checked the seed, the bot and its aura
    // against its room; the battle must be on the duel level of this battle type (1 moves,
    // else time), against a computer hero that is no critter.
    bool serverBot = false;
    std::int32_t battleType = 0;
};

// The log of a report's battle data, or nothing with why not in `error`.
std::optional<TrialLog> trialLogOf(const engine::Value& battleData, std::string& error);

// The battle of a log as its client built it, without the user's script (the computer
// decides for the user with aiSeeds[0] then); nothing with why not in `error`.
std::optional<runner::BattleDevice::Setup> trialBattle(const runner::BattleContent& content, const TrialLog& log,
                                                        std::string& error);

// Plays the battle again with the game's own code: the user's records as its script, each no
// earlier in its turn than the user made it, the computer deciding and moving on its own delays
// as on the device (the battle's clocks move in the same fixed steps there and here, whatever the
// device's frames were), so nothing in the log but the user's own moves changes its play.
// The user (side 0) won only when the battle ends with its win, every record it sent is one the
// replay made (the board's checksum at each swap included), none was refused, and the
// computer's records are exactly those the replay's computer made, at the same moments of their
// turns; a record that is not, or one the log lacks, offends (offender 0). A concession ends the
// battle in the turn and at the moment its record gives, and the computer's records after it are
// none. The battle runs on instances of its own; the game server still runs it in a worker.
ReplayVerdict replayTrial(const runner::BattleContent& content, const TrialLog& log);

// The master's check of a reported trial win: the log must be the trial's level, hero and
// opponent, name only an aura and potions the account holds (`unheld` says why not, as the
// master's check of a room's game data), and be won in a replay run by `replays`.
Progression::TrialCheck trialReplayCheck(ReplayService& replays,
                                         std::function<std::string(std::uint32_t uid, const engine::Value& choices)> unheld);

// The master's check of a reported practice battle: the log must be a practice battle (see
// TrialLog::practice) with an aura and potions the account holds; the replay run by `replays`
// then decides it. The outcome names the user's hero and aura from the log.
Progression::PracticeCheck practiceReplayCheck(ReplayService& replays,
                                               std::function<std::string(std::uint32_t uid, const engine::Value& choices)> unheld);

}  // namespace vortalis::server
