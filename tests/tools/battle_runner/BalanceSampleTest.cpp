// A small re-measure of content/balance-report.md: a round of battles between the game's heroes,
// each hero on both sides, must end without a failure, and no hero may win (or lose) nearly all
// of its battles. The full table takes minutes; this sample catches a change that breaks the
// balance badly, or a hero that makes the runner hang or fail.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "BattleRunner.h"
#include "RunnerOptions.h"
#include "utils/Debug.h"

namespace vortalis::runner {
namespace {

const std::vector<std::string> HEROES = {"emily", "ki", "mudruk", "padrya", "phasmus",
                                         "knight", "sol", "spark", "susurra", "tarkin"};

TEST(BalanceSample, NoHeroWinsOrLosesNearlyEverything) {
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(BattleContent::defaultDirectory(), error);
    ASSERT_TRUE(content) << error;
    content->install();

    std::map<std::string, int> wins, played;
    std::vector<std::string> problems;
    // Each hero meets the heroes one, three and five places further on on the left, and the
    // same number of heroes from the other side on the right: six battles each.
    const std::size_t count = HEROES.size();
    std::int32_t seed = 11;
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t step : {1u, 3u, 5u}) {
            const std::string& left = HEROES[i];
            const std::string& right = HEROES[(i + step) % count];
            RunnerOptions options;
            options.hero1 = left;
            options.hero2 = right;
            options.turnLines = false;
            std::ostringstream out, err;
            BattleRunner runner(options, out, err);
            const BattleOutcome outcome = runner.runBattle(*content, seed++);
            const std::string name = left + " vs " + right + " (seed " + std::to_string(seed - 1) + ")";
            if (!outcome.ok) problems.push_back(name + ": " + outcome.problem);
            if (outcome.turnLimit) problems.push_back(name + ": no winner within the turn limit");
            ++played[left];
            ++played[right];
            if (outcome.winner == "player-1") ++wins[left];
            if (outcome.winner == "player-2") ++wins[right];
        }
    }
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string text;
        for (const auto& problem : problems) text += "\n  " + problem;
        return text;
    }();
    for (const auto& hero : HEROES) {
        // A hero that wins none or all of its six battles is far outside 35-65 %.
        EXPECT_EQ(played[hero], 6) << hero;
        EXPECT_GE(wins[hero], 1) << hero << " lost every battle of the sample";
        EXPECT_LE(wins[hero], 5) << hero << " won every battle of the sample";
    }
}

}  // namespace
}  // namespace vortalis::runner
