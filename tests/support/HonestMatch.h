#pragma once

// An honest PvP match for the game server's tests and benchmarks: two devices played by the
// computer through the battle runner's relay (no duplicates), and the log the game server keeps
// of it, as if every record had reached the server on the frame its device sent it.
//
// Used by the tests (with gtest) and by the benchmarks (without), so it asserts nothing itself:
// the caller checks `outcome.ok`.

#include <cstdint>
#include <sstream>
#include <string>

#include "BattleContent.h"
#include "BattleRunner.h"
#include "MatchReplay.h"
#include "engine/core/Json.h"

namespace vortalis::test {

struct HonestMatch {
    runner::BattleOutcome outcome;
    server::MatchLog log;
    double frameSeconds = 0;
};

// Each side is equipped from its game data as the game server reads it; `options` may name the
// heroes and the level.
inline HonestMatch playHonestMatch(const runner::BattleContent& content, std::int32_t seed, const std::string& hostData,
                                   const std::string& guestData, runner::RunnerOptions options = {}) {
    options.pvp = true;
    options.turnLines = false;
    options.relayDuplicateChance = 0;
    const runner::BattleContent::Choices choices[2] = {runner::BattleContent::choicesOf(engine::Json::parse(hostData).value),
                                                       runner::BattleContent::choicesOf(engine::Json::parse(guestData).value)};
    options.aura1 = choices[0].aura;
    options.potions1 = choices[0].potions;
    options.aura2 = choices[1].aura;
    options.potions2 = choices[1].potions;
    HonestMatch match;
    match.frameSeconds = options.frame;
    std::ostringstream out, err;
    runner::BattleRunner battles(options, out, err);
    match.outcome = battles.runPvp(content, seed);
    match.log.heroes = {options.hero1, options.hero2};
    match.log.level = options.level;
    match.log.seed = seed;
    for (int side = 0; side < 2; ++side) {
        match.log.auras[side] = choices[side].aura;
        match.log.potions[side] = choices[side].potions;
        match.log.records[side] = match.outcome.sentRecords[side];
        for (const std::int64_t frame : match.outcome.sentFrames[side])
            match.log.arrivals[side].push_back(static_cast<double>(frame) * match.frameSeconds * 1000);
    }
    return match;
}

}  // namespace vortalis::test
