#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "utils/Random.h"

namespace vortalis {

// What a trial battle and the server's replay of it must draw alike. The client reports a
// trial battle with "battleData"."replay" {"seed", "level", "hero", "aura", "potions",
// "opponent", "opponentAura", "records", "computerRecords"}: the board's seed and everything
// else the battle was built from, the user's own moves (swaps, casts, pointed cells, turn ends,
// a concession last, with its "turn") as PvP records, each with its "order" and "timeIntoTurn", and the computer's likewise, in a
// list and an order of their own. Both sides work the computer's choices out from the seed
// with the streams below, so the server makes them itself and only checks them against the
// log; the log gives the moments in its turns that they were made at, in the battle clocks'
// fixed steps, which the replay steps alike.
namespace TrialReplayLog {

constexpr std::string_view KEY = "replay";
constexpr std::string_view SEED = "seed";
constexpr std::string_view LEVEL = "level";
constexpr std::string_view HERO = "hero";
constexpr std::string_view AURA = "aura";
constexpr std::string_view POTIONS = "potions";
constexpr std::string_view OPPONENT = "opponent";
constexpr std::string_view OPPONENT_AURA = "opponentAura";
constexpr std::string_view RECORDS = "records";
constexpr std::string_view COMPUTER_RECORDS = "computerRecords";
// The player ids of a battle against the computer: the user is player 1.
constexpr std::string_view USER_PLAYER = "player-1";
constexpr std::string_view COMPUTER_PLAYER = "player-2";
// A concession ends the user's records: the turns the battle had played when the user gave up
// (a moment alone would not say whether that was in the computer's turn or the user's next one).
constexpr std::string_view TURN = "turn";

// The seed of the computer's own stream of decisions.
inline std::int32_t computerSeed(std::int32_t battleSeed) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(battleSeed) * 2654435761u + 0x9e3779b9u) & 0x7fffffffu);
}

// The computer's draws in a battle the server replays: a stream of their own for each turn.
// The device and the replay meet the moments of a turn's end only to within their frames, so
// one of them may decide once more than the other as the turn runs out (its board settled
// before the time-up, on the other after it); that decision, never made, draws nothing from
// the turns after.
class ComputerDecisions {
public:
    explicit ComputerDecisions(std::int32_t battleSeed) : _battleSeed(battleSeed) {}
    // One draw in [0, 1] for a decision of that turn (the battle's turns played so far).
    double next(std::int32_t turn) {
        if (!_stream || turn != _turn) {
            _turn = turn;
            const auto mixed = static_cast<std::uint32_t>(computerSeed(_battleSeed)) ^ (static_cast<std::uint32_t>(turn) * 0x85ebca6bu);
            _stream = std::make_unique<Random>(static_cast<std::int32_t>(mixed & 0x7fffffffu));
        }
        return _stream->nextNumber();
    }

private:
    std::int32_t _battleSeed;
    std::int32_t _turn = -1;
    std::unique_ptr<Random> _stream;
};

// The board's seed of a trial battle: the level's own, or one worked out from the trial and its
// level, so that neither the client nor anyone replaying the battle chooses the board it is
// fought on.
inline std::int32_t battleSeed(std::int32_t levelSeed, std::string_view trialId, std::string_view trialLevelId) {
    if (levelSeed != -1) return levelSeed;
    // FNV-1a over "trial/level".
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    };
    mix(trialId);
    mix("/");
    mix(trialLevelId);
    return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

// Which of the computer's `auras` it takes into a trial battle of that seed: the client does
// not pick it.
inline std::size_t opponentAuraIndex(std::int32_t battleSeed, std::size_t auras) {
    if (auras == 0) return 0;
    Random pick(static_cast<std::int32_t>((static_cast<std::uint32_t>(battleSeed) ^ 0x5bd1e995u) & 0x7fffffffu));
    return std::min(auras - 1, static_cast<std::size_t>(std::floor(pick.nextNumber() * static_cast<double>(auras))));
}

// Whether the user moves first: one draw of a stream of its own, so the board's draws stay as
// they are.
inline bool userMovesFirst(std::int32_t battleSeed) {
    Random first(static_cast<std::int32_t>((static_cast<std::uint32_t>(battleSeed) ^ 0x2545f491u) & 0x7fffffffu));
    return first.nextNumber() < 0.5;
}

}  // namespace TrialReplayLog

}  // namespace vortalis
