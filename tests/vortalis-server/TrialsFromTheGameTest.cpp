// A trial battle fought in the game's own battle scene, and the server's replay of the log the
// end of that battle reports: the replay must reach the same result without taking a single
// move of the computer from the client.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "BattleDevice.h"
#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "manager/TrialReplayLog.h"
#include "minigames/LayoutHelper.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/players/RemoteDataType.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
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

    // The practice battle against bot-ember these tests play, entered.
    std::shared_ptr<BattleSceneController> enterPracticeBattle() {
        platformRandom = Random(2024);
        auto config = practiceConfig("emily", "bot-ember");
        config->remotePlayerGameData().set("aura", "aura-ConcentrationAura");
        return enterBattle(config);
    }

    // The report of the practice battle that has ended: its log, read as the server reads it,
    // and whether the user won.
    struct Report {
        TrialLog log;
        bool won = false;
    };
    std::optional<Report> practiceReport() {
        const engine::Value* report = nullptr;
        if (!runUntil([&] { return (report = link->lastCall("CompleteBotMatch")) != nullptr; }, 30)) {
            ADD_FAILURE() << "the battle was not reported";
            return std::nullopt;
        }
        std::string error;
        auto log = server::trialLogOf(report->get("battleData"), error);
        if (!log) {
            ADD_FAILURE() << error << " in " << engine::Json::stringify(*report);
            return std::nullopt;
        }
        log->practice = true;
        return Report{std::move(*log), report->get("winner").looseEquals(link->signedInUserId)};
    }
};

// An honest battle's replay: decided, for that side (0 the user), with nobody offending.
void expectHonest(const ReplayVerdict& verdict, int winner) {
    EXPECT_TRUE(verdict.decided) << verdict.reason;
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, winner) << verdict.reason;
}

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
    auto host = enterPracticeBattle();
    ASSERT_TRUE(host);
    ASSERT_TRUE(playToTheEnd(*host));
    const auto report = practiceReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->log.opponent, "bot-ember");
    EXPECT_EQ(report->log.level, "level-multiplayer-time");
    EXPECT_FALSE(report->log.records.empty());
    expectHonest(server::replayTrial(*content, report->log), report->won ? 0 : 1);
}

bool waitsForItsOpeningDrop(BattleSceneController& host) {
    IEngineSettings& settings = *host.minigame()->engine()->engineSettings();
    for (const auto& cell : settings.nodesList())
        if (cell->block() && settings.animationController()->waitsForInitialDrop(cell->block().get())) return true;
    return false;
}

// A battle on a device beside the game's own battle, and the server's replay of it, while the
// game's battle still waits for its opening drop: each runs on instances of its own, so the
// game's battle goes on afterwards on its own bus, clocks and settings as if nothing had run
// beside it (its report replays to the result it had), and all three are cleaned up.
TEST_F(TrialsFromTheGameTest, ABattleAndAReplayBesideABattleInItsOpeningDropLeaveThatBattleAlone) {
    auto host = enterPracticeBattle();
    ASSERT_TRUE(host);
    step();
    ASSERT_TRUE(waitsForItsOpeningDrop(*host));
    const auto* bus = &CustomEventDispatcher::instance();
    const auto clock = JugglerController::instance().gameplay();
    const std::int32_t turnTime = BattleManager::TIME;
    const auto* store = ResourceManager::instance();
    const int stageWidth = LayoutHelper::getStageWidth();

    TrialLog beside;
    beside.seed = 90417;
    beside.level = "level-multiplayer-moves";
    beside.hero = "emily";
    beside.opponent = "bot-ember";
    beside.opponentAura = "aura-ConcentrationAura";
    beside.practice = true;
    std::string error;
    auto setup = server::trialBattle(*content, beside, error);
    ASSERT_TRUE(setup) << error;
    setup->recordPlayer2 = true;
    std::string winner;
    {
        auto device = runner::BattleDevice::create(*setup, error);
        ASSERT_TRUE(device) << error;
        device->start();
        for (int frame = 0; frame < 200000 && !device->finished(); ++frame) {
            device->step();
            for (const auto& record : device->takeOutbox())
                (record.player == TrialReplayLog::COMPUTER_PLAYER ? beside.computerRecords : beside.records).push_back(record.json);
        }
        ASSERT_TRUE(device->finished());
        winner = device->result().winner;
    }
    expectHonest(server::replayTrial(*content, beside), winner == "player-1" ? 0 : 1);

    EXPECT_EQ(&CustomEventDispatcher::instance(), bus);
    EXPECT_EQ(JugglerController::instance().gameplay(), clock);
    EXPECT_EQ(BattleManager::TIME, turnTime);
    EXPECT_EQ(ResourceManager::instance(), store);
    EXPECT_EQ(LayoutHelper::getStageWidth(), stageWidth);
    EXPECT_TRUE(waitsForItsOpeningDrop(*host));

    ASSERT_TRUE(playToTheEnd(*host));
    const auto report = practiceReport();
    ASSERT_TRUE(report);
    expectHonest(server::replayTrial(*content, report->log), report->won ? 0 : 1);
}

bool onTurn(BattleManager& battle, std::string_view player) {
    const auto current = battle.playerManager()->currentPlayer();
    return current && current->id() == player;
}

struct ConcedeCase {
    const char* name;
    // Whether to concede now, asked once a frame while the battle runs.
    bool (*now)(BattleManager&, const engine::Value& computerRecords);
};

class ConcededBotMatch : public TrialsFromTheGameTest, public testing::WithParamInterface<ConcedeCase> {};

// A server-bot match conceded by the player: the log the concession reports holds the bot's
// records up to the concession and no more, and the replay takes it as the honest loss it is.
// Conceded at once (the bot not yet on the move), during the bot's turn and during the player's.
TEST_P(ConcededBotMatch, IsReplayedAsAnHonestLossAndAnAlteredLogIsRefused) {
    const ConcedeCase& c = GetParam();
    platformRandom = Random(2024);
    auto config = practiceConfig("emily", "bot-ember");
    config->remotePlayerGameData().set("aura", "aura-ConcentrationAura");
    auto host = enterBattle(config);
    ASSERT_TRUE(host);
    const engine::Value replay = config->gameData().get(GameConfig::TRIAL_REPLAY);
    bool conceded = false;
    for (double passed = 0; passed < 1800 && !conceded && !host->battleManager()->gameEnded(); passed += FRAME) {
        if (c.now(*host->battleManager(), replay.get(TrialReplayLog::COMPUTER_RECORDS))) {
            CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND,
                                                             engine::Value::object({{"from", "battle"}}));
            ASSERT_TRUE(pendingConfirmation);
            std::exchange(pendingConfirmation, nullptr)("ok");
            conceded = true;
        } else {
            playUserSwaps(*host);
            step();
        }
    }
    ASSERT_TRUE(conceded) << "the battle ended before the moment to concede, after " << host->battleManager()->playedTurns()
                          << " turns and " << replay.get(TrialReplayLog::COMPUTER_RECORDS).size() << " records of the bot";
    const engine::Value* report = nullptr;
    ASSERT_TRUE(runUntil([&] { return (report = link->lastCall("CompleteBotMatch")) != nullptr; }, 30));
    EXPECT_TRUE(report->get("concede").toBoolean());
    std::string error;
    auto log = server::trialLogOf(report->get("battleData"), error);
    ASSERT_TRUE(log) << error;
    log->serverBot = true;
    log->battleType = 2;
    const ReplayVerdict verdict = server::replayTrial(*content, *log);
    EXPECT_TRUE(verdict.decided) << verdict.reason;
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, 1) << verdict.reason;

    // The same log with the bot's last record before the concession dropped, or with one
    // more that the bot never made before it, is not the battle the bot played.
    if (!log->computerRecords.empty()) {
        TrialLog cut = *log;
        cut.computerRecords.pop_back();
        const ReplayVerdict refused = server::replayTrial(*content, cut);
        EXPECT_EQ(refused.offender, 0) << "a log without the bot's last record is taken";
        EXPECT_NE(refused.reason.find("the computer's record"), std::string::npos) << refused.reason;
    }
    // A concession that says no turn cannot be placed in the battle.
    ASSERT_FALSE(log->records.empty());
    TrialLog unplaced = *log;
    engine::Value concession = engine::Json::parse(unplaced.records.back()).value;
    EXPECT_EQ(concession.get(RemoteDataType::KEY_DATA_TYPE).toText(), RemoteDataType::CONCEDE);
    concession.erase(TrialReplayLog::TURN);
    unplaced.records.back() = engine::Json::stringify(concession);
    EXPECT_EQ(server::replayTrial(*content, unplaced).offender, 0) << "a concession in no turn is taken";
    TrialLog added = *log;
    added.computerRecords.push_back(R"({"dataType":"moveCoordinates","nodeA":1,"nodeB":2,"timeIntoTurn":0.5,"order":)" +
                                    std::to_string(added.computerRecords.size()) + "}");
    const ReplayVerdict more = server::replayTrial(*content, added);
    EXPECT_EQ(more.offender, 0) << "a log with a bot record after the concession is taken";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ConcededBotMatch,
    testing::Values(ConcedeCase{"AtOnce", [](BattleManager&, const engine::Value&) { return true; }},
                    ConcedeCase{"DuringTheBotsTurn",
                                [](BattleManager& battle, const engine::Value& computer) {
                                    return battle.playedTurns() >= 4 && onTurn(battle, TrialReplayLog::COMPUTER_PLAYER) &&
                                           computer.size() > 2 && battle.secondsIntoTurn() > 1.5;
                                }},
                    ConcedeCase{"DuringThePlayersTurn",
                                [](BattleManager& battle, const engine::Value&) {
                                    return battle.playedTurns() >= 3 && onTurn(battle, TrialReplayLog::USER_PLAYER) &&
                                           battle.secondsIntoTurn() > 2;
                                }}),
    [](const testing::TestParamInfo<ConcedeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vortalis::test
