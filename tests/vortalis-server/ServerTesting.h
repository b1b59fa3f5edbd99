#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "BattleContent.h"
#include "BattleRunner.h"

namespace vortalis::server::test {

// The game's own content, loaded and installed once per test binary run: the replays and the
// runner's devices read it.
inline runner::BattleContent& gameContent() {
    static std::unique_ptr<runner::BattleContent> content = [] {
        std::string error;
        auto loaded = runner::BattleContent::load(runner::BattleContent::defaultDirectory(), error);
        if (!loaded) ADD_FAILURE() << error;
        else loaded->install();
        return loaded;
    }();
    return *content;
}

// An honest PvP match: two devices played by the computer through the runner's relay (no
// duplicates), each keeping what it sent and on which frame.
inline runner::BattleOutcome playHonestMatch(std::int32_t seed, double& frameSeconds) {
    runner::RunnerOptions options;
    options.pvp = true;
    options.turnLines = false;
    options.relayDuplicateChance = 0;
    frameSeconds = options.frame;
    std::ostringstream out, err;
    runner::BattleRunner battles(options, out, err);
    runner::BattleOutcome outcome = battles.runPvp(gameContent(), seed);
    EXPECT_TRUE(outcome.ok) << outcome.problem;
    return outcome;
}

}  // namespace vortalis::server::test
