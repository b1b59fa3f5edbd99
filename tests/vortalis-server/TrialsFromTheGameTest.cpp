// A trial battle fought in the game's own battle scene, and the server's replay of the log the
// end of that battle reports: the replay must reach the same result without taking a single
// move of the computer from the client.
#include <gtest/gtest.h>

#include <algorithm>

#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "tests/support/MatchFlowFixture.h"

namespace vortalis::test {
namespace {

using server::ReplayVerdict;
using server::TrialLog;

class TrialsFromTheGameTest : public MatchFlowFixture {
protected:
    // The trial battle the preparation screen hands over for a level of emily's trial.
    std::shared_ptr<GameConfig> trialConfig(const std::string& opponent, const std::string& opponentAura) {
        auto config = practiceConfig("emily", opponent);
        const engine::Value& data = config->gameData();
        data.set("practice", false);
        data.set("trial", true);
        data.set("trialId", "trial-emily");
        data.set("levelId", "emily-1");
        data.set("levelTypeId", "level-trial");
        config->remotePlayerGameData().set("aura", opponentAura.empty() ? engine::Value(nullptr) : engine::Value(opponentAura));
        return config;
    }
};

struct TrialCase {
    const char* opponent;
    const char* opponentAura;
    std::int32_t platformSeed;  // the device's own draws (looks, effects), never the battle's
};

class TrialsFromTheGame : public TrialsFromTheGameTest, public testing::WithParamInterface<TrialCase> {};

TEST_P(TrialsFromTheGame, TheServersReplayOfTheReportedBattleEndsAsTheBattleDid) {
    const TrialCase& c = GetParam();
    platformRandom = Random(c.platformSeed);
    auto host = enterBattle(trialConfig(c.opponent, c.opponentAura));
    ASSERT_TRUE(host);
    ASSERT_TRUE(playToTheEnd(*host));
    const engine::Value* report = nullptr;
    ASSERT_TRUE(runUntil([&] { return (report = link->lastCall("CompleteTrialLevel")) != nullptr; }, 30));
    const bool won = link->count("trial trial-emily emily-1 won") == 1;
    std::string error;
    const auto log = server::trialLogOf(*report, error);
    ASSERT_TRUE(log) << error << " in " << engine::Json::stringify(*report);
    EXPECT_EQ(log->opponent, c.opponent);
    EXPECT_FALSE(log->records.empty());

    const ReplayVerdict verdict = server::replayTrial(*content, *log);
    EXPECT_TRUE(verdict.decided) << verdict.reason;
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, won ? 0 : 1) << verdict.reason;
}

INSTANTIATE_TEST_SUITE_P(Opponents, TrialsFromTheGame,
                         testing::Values(TrialCase{"bot-tide", "", 12345}, TrialCase{"bot-iron", "", 99},
                                         TrialCase{"bot-shade", "", 7}, TrialCase{"bot-ember", "", 31}),
                         [](const testing::TestParamInfo<TrialCase>& info) {
                             std::string name = info.param.opponent;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A practice battle is reported with its log too: the server's replay of it, as a practice
// battle, ends as the battle did.
TEST_F(TrialsFromTheGameTest, APracticeBattlesReportIsReplayedToTheResultItHad) {
    platformRandom = Random(2024);
    auto config = practiceConfig("emily", "bot-ember");
    config->remotePlayerGameData().set("aura", "aura-ConcentrationAura");
    auto host = enterBattle(config);
    ASSERT_TRUE(host);
    ASSERT_TRUE(playToTheEnd(*host));
    const engine::Value* report = nullptr;
    ASSERT_TRUE(runUntil([&] { return (report = link->lastCall("CompleteBotMatch")) != nullptr; }, 30));
    const bool won = report->get("winner").looseEquals(link->signedInUserId);
    std::string error;
    auto log = server::trialLogOf(report->get("battleData"), error);
    ASSERT_TRUE(log) << error << " in " << engine::Json::stringify(*report);
    log->practice = true;
    EXPECT_EQ(log->opponent, "bot-ember");
    EXPECT_EQ(log->level, "level-multiplayer-time");
    EXPECT_FALSE(log->records.empty());
    const ReplayVerdict verdict = server::replayTrial(*content, *log);
    EXPECT_TRUE(verdict.decided) << verdict.reason;
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, won ? 0 : 1) << verdict.reason;
}

}  // namespace
}  // namespace vortalis::test
