// A small re-measure of content/balance-report.md on each duel level: every pair of the game's
// heroes meets eight times with each hero on each side, so each hero plays 144 battles. A hero
// that wins (or loses) more than 65 % of them is off balance beyond chance: a fair hero shows
// that in far fewer than one sample of a thousand, while a hero at 70 % does so in nine of ten,
// and one at 75 % always. (At four meetings a side, 72 battles, a hero at 46 % over 540 battles
// fell one win below the floor when a change of the turn's pacing dealt the sample anew.) The
// battles must also end without a failure or the turn limit.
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
constexpr int BATTLES_PER_SIDE = 8;
constexpr double MOST = 0.65;

// Seeds of their own: neither the tuning of the content nor its report used them.
constexpr std::int32_t FIRST_SEED = 900000;

void sampleLevel(const std::string& level) {
#if defined(__SANITIZE_ADDRESS__)
    // A measure of the content, not of memory: the optimised run takes it, and under the
    // sanitizers its 1440 battles a level outlast any test's time bound.
    GTEST_SKIP() << "the balance is measured in the optimised test run";
#endif
    Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    auto content = BattleContent::load(BattleContent::defaultDirectory(), error);
    ASSERT_TRUE(content) << error;
    content->install();

    std::map<std::string, int> wins, played;
    std::vector<std::string> problems;
    std::int32_t seed = FIRST_SEED;
    for (std::size_t i = 0; i < HEROES.size(); ++i) {
        for (std::size_t j = 0; j < HEROES.size(); ++j) {
            if (i == j) continue;
            const std::string& left = HEROES[i];
            const std::string& right = HEROES[j];
            for (int battle = 0; battle < BATTLES_PER_SIDE; ++battle, ++seed) {
                RunnerOptions options;
                options.level = level;
                options.hero1 = left;
                options.hero2 = right;
                options.turnLines = false;
                std::ostringstream out, err;
                BattleRunner runner(options, out, err);
                const BattleOutcome outcome = runner.runBattle(*content, seed);
                const std::string name = left + " vs " + right + " (seed " + std::to_string(seed) + ")";
                if (!outcome.ok) problems.push_back(name + ": " + outcome.problem);
                if (outcome.turnLimit) problems.push_back(name + ": no winner within the turn limit");
                ++played[left];
                ++played[right];
                if (outcome.winner == "player-1") ++wins[left];
                if (outcome.winner == "player-2") ++wins[right];
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << [&] {
        std::string text;
        for (const auto& problem : problems) text += "\n  " + problem;
        return text;
    }();
    for (const auto& hero : HEROES) {
        const double rate = static_cast<double>(wins[hero]) / played[hero];
        EXPECT_LE(rate, MOST) << hero << " won " << wins[hero] << " of " << played[hero] << " on " << level;
        EXPECT_GE(rate, 1 - MOST) << hero << " won " << wins[hero] << " of " << played[hero] << " on " << level;
    }
}

TEST(BalanceSample, NoHeroFarFromEvenOnTheMovesLevel) { sampleLevel("level-multiplayer-moves"); }

TEST(BalanceSample, NoHeroFarFromEvenOnTheTimedLevel) { sampleLevel("level-multiplayer-time"); }

}  // namespace
}  // namespace vortalis::runner
