#include <gtest/gtest.h>

#include <functional>

#include "BattleDevice.h"
#include "support/LoopbackClient.h"
#include "MasterRole.h"
#include "ProgressionTesting.h"
#include "ServerLog.h"
#include "ServerTesting.h"
#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "engine/crypto/Md5.h"
#include "manager/TrialReplayLog.h"
#include "minigames/players/Player.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/spells/Spell.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "tests/support/TempFolder.h"

namespace vortalis::server {
namespace {

using engine::Value;
using runner::BattleDevice;

// The first level of the game's trial of emily, as the server's tables have it.
TrialLog emilyFirstLevel() {
    TrialLog log;
    log.seed = 7741;  // the trial level's own seed
    log.level = "level-trial";
    log.hero = "emily";
    log.opponent = "bot-tide";
    log.opponentAura = "aura-ConcentrationAura";  // its one aura
    return log;
}

using test::Played;
using test::playHonestly;

// An honest win and an honest loss of the battle, found among the user's seeds (the same every
// run): the first of each.
std::pair<Played, Played> honestOutcomes(const TrialLog& battle, const char* what) {
    std::optional<Played> win, loss;
    for (std::uint32_t seed = 1; seed < 40 && (!win || !loss); ++seed) {
        Played played = playHonestly(battle, seed);
        auto& slot = played.winner == TrialReplayLog::USER_PLAYER ? win : loss;
        if (!slot && played.winner != "none") slot = std::move(played);
    }
    EXPECT_TRUE(win && loss) << "the computer for the user neither won nor lost " << what;
    return {win.value_or(Played{}), loss.value_or(Played{})};
}

const Played& honest(bool won) {
    static const std::pair<Played, Played> found = honestOutcomes(emilyFirstLevel(), "once");
    return won ? found.first : found.second;
}

// A practice battle as a client reports it: a board of its own seed on a duel level, against
// an easy computer hero with its one aura.
TrialLog practiceBattle() {
    TrialLog log;
    log.seed = 90417;
    log.level = "level-multiplayer-moves";
    log.hero = "emily";
    log.opponent = "bot-ember";
    log.opponentAura = "aura-ConcentrationAura";
    log.practice = true;
    return log;
}

const Played& honestPractice(bool won) {
    static const std::pair<Played, Played> found = honestOutcomes(practiceBattle(), "a practice battle");
    return won ? found.first : found.second;
}

Value parse(const std::string& text) { return engine::Json::parse(text).value; }

// The index of the user's first record of that kind ("swap" or "cast"), or -1.
int firstOf(const TrialLog& log, const std::string& kind) {
    for (std::size_t i = 0; i < log.records.size(); ++i) {
        const auto line = scriptLineOf(parse(log.records[i]));
        if (line && line->rfind(kind, 0) == 0) return static_cast<int>(i);
    }
    return -1;
}

// The slot id of the user's first spell, as its cast records name it.
std::string firstSpellOf(const TrialLog& log) {
    std::string error;
    auto setup = trialBattle(test::gameContent(), log, error);
    auto device = setup ? BattleDevice::create(*setup, error) : nullptr;
    EXPECT_TRUE(device && !device->player1()->spells().empty()) << error;
    return device && !device->player1()->spells().empty() ? device->player1()->spells().front()->slotId() : "";
}

// Tests beside the replays make stores of their own (a game scene's, a menu's) and drop them,
// which leaves the process without the store the battle's lookups ask: the replay's content is
// put back in place, so the user's hero still has its spells and the verdict is the same.
TEST(TrialsReplay, AStoreMadeAndDroppedBeforeChangesNoReplay) {
    const Played& played = honest(true);
    const ReplayVerdict before = replayTrial(test::gameContent(), played.log);
    {
        engine::EventDispatcher bus;
        ResourceManager passing(std::make_shared<DataEventsReporter>(&bus));
        passing.eventDispatcher(&bus);
        passing.initWithData(std::string_view(R"([{"typeId": "config-menu", "behavior_list": {"Config": {}}}])"));
    }
    EXPECT_FALSE(firstSpellOf(played.log).empty());
    const ReplayVerdict after = replayTrial(test::gameContent(), played.log);
    EXPECT_TRUE(after.decided) << after.reason;
    EXPECT_EQ(after.winner, before.winner) << after.reason;
    EXPECT_EQ(after.turns, before.turns) << after.reason;
}

TEST(TrialsReplay, AnHonestBattleIsDecidedAsItWasPlayed) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const Played& played = honest(won);
        ASSERT_FALSE(played.log.records.empty());
        const ReplayVerdict verdict = replayTrial(test::gameContent(), played.log);
        EXPECT_TRUE(verdict.decided) << verdict.reason;
        EXPECT_EQ(verdict.offender, -1) << verdict.reason;
        EXPECT_EQ(verdict.winner, won ? 0 : 1) << verdict.reason;
    }
}

// On a level without a seed of its own the trial and its level give the seed, and the seed
// picks the computer's aura among its own: a log that names another seed or aura is refused
// before any battle runs, so a client cannot pick the battle it reports.
TEST(TrialsReplay, TheSeedAndTheComputersAuraAreTheTrialBattlesNotTheClients) {
    TrialLog chosen;
    chosen.level = "level-practice";  // no seed of its own
    chosen.hero = "emily";
    chosen.opponent = "knight";  // two auras
    chosen.trialId = "trial-emily";
    chosen.trialLevelId = "emily-1";
    chosen.seed = TrialReplayLog::battleSeed(-1, chosen.trialId, chosen.trialLevelId);
    const std::vector<std::string> auras = {"aura-WardAura", "aura-ConcentrationAura"};
    chosen.opponentAura = auras[TrialReplayLog::opponentAuraIndex(chosen.seed, auras.size())];
    std::string error;
    EXPECT_TRUE(trialBattle(test::gameContent(), chosen, error)) << error;
    EXPECT_NE(TrialReplayLog::battleSeed(-1, "trial-emily", "emily-2"), chosen.seed) << "each level its own board";
    EXPECT_EQ(TrialReplayLog::battleSeed(7741, "trial-emily", "emily-1"), 7741) << "a level's own seed stands";
    struct Case {
        const char* name;
        std::function<void(TrialLog&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"a seed of the client's choosing", [](TrialLog& log) { log.seed += 1; }, "is not the trial battle's"},
        {"the seed of another level of the trial", [](TrialLog& log) { log.trialLevelId = "emily-2"; }, "is not the trial battle's"},
        {"the computer's other aura",
         [&](TrialLog& log) { log.opponentAura = log.opponentAura == auras[0] ? auras[1] : auras[0]; }, "into this battle, not"},
        {"the computer without its aura", [](TrialLog& log) { log.opponentAura.clear(); }, "into this battle, not none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialLog log = chosen;
        c.change(log);
        error.clear();
        EXPECT_FALSE(trialBattle(test::gameContent(), log, error));
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
}

// The client draws a practice battle's board, opponent and its aura; the replay takes only
// what a practice battle can have, and decides it as it was played.
TEST(TrialsReplay, APracticeBattleIsDecidedAsPlayedAndOnlyWhatAPracticeCanBeIsReplayed) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        const ReplayVerdict verdict = replayTrial(test::gameContent(), honestPractice(won).log);
        EXPECT_TRUE(verdict.decided) << verdict.reason;
        EXPECT_EQ(verdict.offender, -1) << verdict.reason;
        EXPECT_EQ(verdict.winner, won ? 0 : 1) << verdict.reason;
    }
    struct Case {
        const char* name;
        std::function<void(TrialLog&)> change;
        const char* refusal;
    };
    const Case cases[] = {
        {"a trial's level", [](TrialLog& log) { log.level = "level-trial"; }, "is not a practice battle's"},
        {"a hard computer hero", [](TrialLog& log) { log.opponent = "bot-iron"; }, "is no easy computer hero"},
        {"a critter", [](TrialLog& log) { log.opponent = "critter-dummy"; }, "is no easy computer hero"},
        {"a player's hero", [](TrialLog& log) { log.opponent = "ki"; }, "is no easy computer hero"},
        {"an aura the computer does not have", [](TrialLog& log) { log.opponentAura = "aura-WardAura"; }, "has no aura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialLog log = honestPractice(true).log;
        c.change(log);
        const ReplayVerdict verdict = replayTrial(test::gameContent(), log);
        EXPECT_FALSE(verdict.decided && verdict.offender < 0 && verdict.winner == 0);
        EXPECT_NE(verdict.reason.find(c.refusal), std::string::npos) << verdict.reason;
    }
    // Another board than the one it was fought on: the records do not match it.
    TrialLog moved = honestPractice(true).log;
    moved.seed += 1;
    const ReplayVerdict verdict = replayTrial(test::gameContent(), moved);
    EXPECT_EQ(verdict.offender, 0) << verdict.reason;
}

// A device on a loaded machine: frames of a few lengths in turn, some of them long, and now
// and then a stall longer than the second a frame's steps are capped at.
std::function<double()> unevenFrames() {
    return [at = std::size_t{0}]() mutable {
        static constexpr double LENGTHS[] = {1.0 / 60, 0.05, 0.4, 1.0 / 45, 0.23, 1.0 / 120, 0.7, 0.03,
                                             1.0 / 60, 1.0 / 60, 2.5, 0.1, 1.0 / 60};
        return LENGTHS[at++ % std::size(LENGTHS)];
    };
}

// The battle's clocks move in fixed steps whatever the device's frames: a device whose frames
// stall plays the very battle an idle one plays, record for record with the same moments in
// their turns, and the replay takes it, in either duel, with the targeted spells of sol (whose
// cells the computer picks at once for the user, and for itself as a bot would).
TEST(TrialsReplay, TheBattleIsTheSameOnEvenAndUnevenFramesAndTheReplayTakesIt) {
    struct Case {
        const char* name;
        const char* level;
        const char* hero;
        // 0: a practice battle, else the server bot's duel.
        std::int32_t battleType;
        const char* opponent;
    };
    const Case cases[] = {
        {"sol against a bot in the timed duel", "level-multiplayer-time", "sol", 2, "bot-ember"},
        {"emily against a bot in the timed duel", "level-multiplayer-time", "emily", 2, "bot-tide"},
        {"sol against a bot in the duel of moves", "level-multiplayer-moves", "sol", 1, "bot-ember"},
        {"a timed practice battle", "level-multiplayer-time", "emily", 0, "bot-ember"},
        {"the trial's first level", nullptr, nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        for (const std::uint32_t userSeed : {3u, 8u, 21u}) {
            SCOPED_TRACE(std::string(c.name) + ", user seed " + std::to_string(userSeed));
            TrialLog log = c.level ? practiceBattle() : emilyFirstLevel();
            if (c.level) {
                log.level = c.level;
                log.hero = c.hero;
                log.opponent = c.opponent;
                log.practice = c.battleType == 0;
                log.serverBot = c.battleType != 0;
                log.battleType = c.battleType;
                log.seed = 5100 + static_cast<std::int32_t>(userSeed);
            }
            const Played idle = playHonestly(log, userSeed, [] { return 1.0 / 60; });
            const Played loaded = playHonestly(log, userSeed, unevenFrames());
            ASSERT_NE(loaded.winner, "none");
            ASSERT_FALSE(loaded.log.computerRecords.empty());
            EXPECT_EQ(loaded.winner, idle.winner);
            EXPECT_EQ(loaded.log.records, idle.log.records);
            EXPECT_EQ(loaded.log.computerRecords, idle.log.computerRecords);
            const ReplayVerdict verdict = replayTrial(test::gameContent(), loaded.log);
            EXPECT_TRUE(verdict.decided) << verdict.reason;
            EXPECT_EQ(verdict.offender, -1) << verdict.reason;
            EXPECT_EQ(verdict.winner, loaded.winner == TrialReplayLog::USER_PLAYER ? 0 : 1) << verdict.reason;
        }
    }
}

// Honest battles against a bot whose decisive moments fall where the replay's own clock would
// part from the device's, each found on the seeds named.
TEST(TrialsReplay, TheEdgesOfABattlesTurnsAreReplayedAsTheDevicePlayedThem) {
    struct Case {
        const char* name;
        std::int32_t battleType;
        const char* opponent;
        std::int32_t seed;
        std::uint32_t userSeed;
        // The log's last records, as the case needs them ("" for any).
        const char* lastUserLines;
    };
    const Case cases[] = {
        // The computer deciding for the user picks the cell of sol's ultimate as it casts, so
        // the cell goes out ahead of the cast, whose first blow then ends the battle: the replay
        // takes the cell inside the cast, as the device did, not after the battle's end.
        {"a cast that ends the battle with the cell chosen for it", 1, "bot-tide", 39016, 5, "point cast"},
        {"the same in the timed duel", 2, "bot-tide", 39012, 5, "point cast"},
        // The bot's cast ends the battle while its next swap still waits for its delay: past
        // the log's last record the replay's bot waits for its delay too.
        {"the bot's last cast ends the battle before its next move is due", 1, "bot-ember", 55433, 7, ""},
        // The device's time-up came first in the frame the bot's delay ran out in, so the bot's
        // cast never came: where the log's next is the bot's turn end, the replay's bot makes
        // no move.
        {"the bot's turn runs out as its next cast is due", 2, "bot-ember", 71271, 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialLog log = practiceBattle();
        log.level = c.battleType == 1 ? "level-multiplayer-moves" : "level-multiplayer-time";
        log.hero = "sol";
        log.aura = "aura-ConcentrationAura";
        log.opponent = c.opponent;
        log.practice = false;
        log.serverBot = true;
        log.battleType = c.battleType;
        log.seed = c.seed;
        const Played played = playHonestly(log, c.userSeed);
        ASSERT_NE(played.winner, "none");
        if (*c.lastUserLines) {
            const auto& records = played.log.records;
            ASSERT_GE(records.size(), 2u);
            const std::string last = scriptLineOf(parse(records[records.size() - 2]))->substr(0, 5) + " " +
                                     scriptLineOf(parse(records.back()))->substr(0, 4);
            ASSERT_EQ(last, c.lastUserLines);
        }
        const ReplayVerdict verdict = replayTrial(test::gameContent(), played.log);
        EXPECT_TRUE(verdict.decided) << verdict.reason;
        EXPECT_EQ(verdict.offender, -1) << verdict.reason;
        EXPECT_EQ(verdict.winner, played.winner == TrialReplayLog::USER_PLAYER ? 0 : 1) << verdict.reason;
    }
}

TEST(TrialsReplay, AForgedLogNeverWins) {
    struct Case {
        const char* name;
        std::function<void(TrialLog&)> forge;
    };
    const Case cases[] = {
        {"another seed than the level's", [](TrialLog& log) { log.seed += 1; }},
        {"an opponent aura the computer does not have", [](TrialLog& log) { log.opponentAura = "aura-nobodys"; }},
        {"a level the content lacks", [](TrialLog& log) { log.level = "level-nowhere"; }},
        {"a swap of a cell the board lacks",
         [](TrialLog& log) {
             const int at = firstOf(log, "swap");
             Value record = parse(log.records[at]);
             const Value a = record.get(RemoteDataType::KEY_NODE_A);
             record.set(std::string(RemoteDataType::KEY_NODE_A), record.get(RemoteDataType::KEY_NODE_B));
             record.set(std::string(RemoteDataType::KEY_NODE_B), a.toNumber() == 0 ? Value(48) : Value(0));
             log.records[at] = engine::Json::stringify(record);
         }},
        {"a swap stamped with another board",
         [](TrialLog& log) {
             const int at = firstOf(log, "swap");
             Value record = parse(log.records[at]);
             record.set(std::string(RemoteDataType::KEY_CHECKSUM), "0");
             log.records[at] = engine::Json::stringify(record);
         }},
        {"a cast of a spell not charged",
         [](TrialLog& log) {
             Value cast = Value::object({{std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::SKILL_USE_PARAMETERS},
                                         {std::string(RemoteDataType::KEY_TYPE), firstSpellOf(log)},
                                         {std::string(RemoteDataType::KEY_ORDER), 0}});
             log.records.insert(log.records.begin(), engine::Json::stringify(cast));
             for (std::size_t i = 1; i < log.records.size(); ++i) {
                 Value record = parse(log.records[i]);
                 record.set(std::string(RemoteDataType::KEY_ORDER), static_cast<double>(i));
                 log.records[i] = engine::Json::stringify(record);
             }
         }},
        {"records out of order", [](TrialLog& log) { std::swap(log.records[0], log.records[1]); }},
        {"a record of the computer's making",
         [](TrialLog& log) {
             log.records[0] = R"({"dataType":"dot","order":0})";
         }},
        {"the moves that lost, with the battle claimed won", [](TrialLog& log) { log = honest(false).log; }},
        {"the first half of a won battle", [](TrialLog& log) { log.records.resize(log.records.size() / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialLog log = honest(true).log;
        c.forge(log);
        const ReplayVerdict verdict = replayTrial(test::gameContent(), log);
        EXPECT_FALSE(verdict.decided && verdict.offender < 0 && verdict.winner == 0) << verdict.reason;
    }
}

// Numbers the records as they now stand, as a forger must for the log to be read at all.
void renumber(std::vector<std::string>& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        Value record = parse(records[i]);
        record.set(std::string(RemoteDataType::KEY_ORDER), static_cast<double>(i));
        records[i] = engine::Json::stringify(record);
    }
}

// The indices of the bot's records in its first turn with a move in it, the turn's end last.
std::vector<std::size_t> firstBotTurnWithAMove(const TrialLog& log) {
    std::vector<std::size_t> turn;
    for (std::size_t i = 0; i < log.computerRecords.size(); ++i) {
        turn.push_back(i);
        if (*scriptLineOf(parse(log.computerRecords[i])) != "turnend") continue;
        if (turn.size() > 1) return turn;
        turn.clear();
    }
    return {};
}

// The bot plays by its own delays in the replay: a log that says it moved otherwise, later or
// not at all, is refused, and never makes the replay's bot play the battle the log claims.
TEST(TrialsReplay, AForgedBotLogIsRefusedAndNeverChangesTheBotsPlay) {
    TrialLog battle = practiceBattle();
    battle.level = "level-multiplayer-time";
    battle.hero = "sol";
    battle.opponent = "bot-ember";
    battle.practice = false;
    battle.serverBot = true;
    battle.battleType = 2;
    battle.seed = 5103;
    const Played played = playHonestly(battle, 3);
    ASSERT_FALSE(firstBotTurnWithAMove(played.log).empty());
    auto shiftMoment = [](std::string& text, double seconds) {
        Value record = parse(text);
        record.set(std::string(RemoteDataType::KEY_TIME_INTO_TURN), record.get(RemoteDataType::KEY_TIME_INTO_TURN).toNumber() + seconds);
        text = engine::Json::stringify(record);
    };
    struct Case {
        const char* name;
        std::function<void(TrialLog&)> forge;
    };
    const Case cases[] = {
        {"the bot sits out a turn: its moves cut, its turn's end kept at its time-up",
         [](TrialLog& log) {
             const auto turn = firstBotTurnWithAMove(log);
             log.computerRecords.erase(log.computerRecords.begin() + static_cast<std::ptrdiff_t>(turn.front()),
                                       log.computerRecords.begin() + static_cast<std::ptrdiff_t>(turn.back()));
             renumber(log.computerRecords);
         }},
        {"the bot's turn end put past its time-up",
         [&](TrialLog& log) { shiftMoment(log.computerRecords[firstBotTurnWithAMove(log).back()], 5); }},
        {"the bot's first move put later in its turn",
         [&](TrialLog& log) { shiftMoment(log.computerRecords[firstBotTurnWithAMove(log).front()], 2); }},
        {"the bot's first move put earlier in its turn",
         [&](TrialLog& log) { shiftMoment(log.computerRecords[firstBotTurnWithAMove(log).front()], -0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrialLog log = played.log;
        c.forge(log);
        const ReplayVerdict verdict = replayTrial(test::gameContent(), log);
        EXPECT_TRUE(verdict.decided);
        EXPECT_EQ(verdict.offender, 0) << verdict.reason;
        EXPECT_NE(verdict.reason.find("the computer's record"), std::string::npos) << verdict.reason;
    }
}

TEST(TrialsReplay, ALogIsReadOnlyFromItsExpectedShape) {
    const char* bad[] = {
        R"({})",
        R"({"replay": {"seed": 1.5, "level": "l", "hero": "h", "opponent": "o", "records": []}})",
        R"({"replay": {"seed": "7", "level": "l", "hero": "h", "opponent": "o", "records": []}})",
        R"({"replay": {"seed": 7, "hero": "h", "opponent": "o", "records": []}})",
        R"({"replay": {"seed": 7, "level": "l", "hero": "h", "opponent": "o", "records": {}}})",
        R"({"replay": {"seed": 7, "level": "l", "hero": "h", "opponent": "o", "potions": [1], "records": []}})",
        R"({"replay": {"seed": 7, "level": "l", "hero": "h", "opponent": "o", "aura": 3, "records": []}})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(trialLogOf(parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    const auto log = trialLogOf(parse(R"({"replay": {"seed": 7741, "level": "level-trial", "hero": "emily", "aura": null,
        "potions": ["", "potion-a"], "opponent": "bot-tide", "opponentAura": "aura-x", "records": [{"order": 0}]}})"),
                                error);
    ASSERT_TRUE(log) << error;
    EXPECT_EQ(log->seed, 7741);
    EXPECT_FALSE(log->aura);
    EXPECT_EQ(log->potions, (std::vector<std::string>{"", "potion-a"}));
    EXPECT_EQ(log->opponentAura, "aura-x");
    EXPECT_EQ(log->records, std::vector<std::string>{R"({"order":0})"});
}

// Through the master server, the replay run in its worker process.
class TrialsThroughServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServerLog::setSink([this](LogLevel, std::string_view line) { logText += std::string(line) + "\n"; });
        server = std::make_unique<test::MasterWithTables>(io, folder.path() / "vortalis.sqlite", [] { return 20816 * 86400000.0; });
        ASSERT_TRUE(server->start());
        MasterRole* master = server->master.get();
        master->progression().trialCheck = trialReplayCheck(
            *server->replays, [master](std::uint32_t uid, const Value& choices) { return master->unheldChoice(uid, choices); });
        master->progression().practiceCheck = practiceReplayCheck(
            *server->replays, [master](std::uint32_t uid, const Value& choices) { return master->unheldChoice(uid, choices); });
        player = std::make_unique<test::LoopbackClient>(io, server->port());
        call("Register", Value::object({{"username", "ann"}, {"password", engine::Md5::hexDigest("pw")}, {"email", "ann@example.org"}}));
    }
    void TearDown() override {
        player.reset();
        server.reset();
        ServerLog::setSink(nullptr);
    }
    // The replay of a battle in a worker can take long on a loaded machine.
    Value call(const std::string& function, const Value& args) { return player->call(function, args, 30); }
    static Value replayOf(const TrialLog& log) { return test::replayValueOf(log); }
    Value report(const TrialLog& log, const std::string& levelId = "emily-1") {
        return call("CompleteTrialLevel", Value::object({{"trialid", "trial-emily"}, {"levelid", levelId}, {"won", true},
                                                         {"battleData", Value::object({{"replay", replayOf(log)}})}}));
    }
    // Signs in again (the report's client goes): the trial's level to play next, as stored.
    std::string currentLevel() {
        player = std::make_unique<test::LoopbackClient>(io, server->port());
        const Value level = call("Login", Value::object({{"email", "ann@example.org"}, {"password", engine::Md5::hexDigest("pw")}}))
                                .get("trials").at(0).get("levelid");
        return level.isString() ? level.string() : "";
    }

    TempFolder folder;
    std::string logText;
    asio::io_context io;
    std::unique_ptr<test::MasterWithTables> server;
    std::unique_ptr<test::LoopbackClient> player;
};

TEST_F(TrialsThroughServerTest, OnlyAWinTheReplayFindsMovesTheTrialOn) {
    struct Case {
        const char* name;
        std::function<TrialLog()> log;
        bool granted;
        const char* logged;  // what the server's log says of a refusal
    };
    const Case cases[] = {
        {"the moves of a lost battle", [] { return honest(false).log; }, false, "not won"},
        {"another opponent",
         [] {
             TrialLog log = honest(true).log;
             log.opponent = "bot-iron";
             return log;
         },
         false, "not against the level's opponent"},
        {"a potion the account does not hold",
         [] {
             TrialLog log = honest(true).log;
             log.potions = {test::gameContent().potionIds().front()};
             return log;
         },
         false, "not won"},
        {"another hero",
         [] {
             TrialLog log = honest(true).log;
             log.hero = "ki";
             return log;
         },
         false, "trial's hero"},
        {"an honest win", [] { return honest(true).log; }, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logText.clear();
        const Value reply = report(c.log());
        EXPECT_EQ(reply.get("r").toNumber(), 0);
        EXPECT_EQ(reply.get("result").get("won").toBoolean(), c.granted) << logText;
        EXPECT_EQ(currentLevel(), c.granted ? "emily-2" : "") << logText;
        if (c.logged) { EXPECT_NE(logText.find(c.logged), std::string::npos) << logText; }
    }
}

TEST_F(TrialsThroughServerTest, APracticeBattleGrantsWhatTheReplayOfItDecides) {
    struct Case {
        const char* name;
        std::function<Value()> battleData;
        bool conceded;
        const char* rewards;  // what "RewardMatchI" pays
        int wins;             // the count "UpdateWinCount" tells, -1 for none told
    };
    const Case cases[] = {
        {"an honest win", [] { return Value::object({{"replay", replayOf(honestPractice(true).log)}}); }, false,
         R"([{"itemid":"shards","amount":10}])", 1},
        {"an honest loss", [] { return Value::object({{"replay", replayOf(honestPractice(false).log)}}); }, false,
         R"([{"itemid":"shards","amount":2}])", 1},
        {"the moves of a win, given up", [] { return Value::object({{"replay", replayOf(honestPractice(true).log)}}); }, true,
         R"([{"itemid":"shards","amount":2}])", 1},
        {"a win against a hard computer hero",
         [] {
             TrialLog log = honestPractice(true).log;
             log.opponent = "bot-iron";
             return Value::object({{"replay", replayOf(log)}});
         },
         false, "[]", -1},
        {"a report without its replay", [] { return Value::object(); }, false, "[]", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logText.clear();
        const Value reply =
            call("CompleteBotMatch", Value::object({{"concede", c.conceded}, {"winner", "1"}, {"battleData", c.battleData()}}));
        EXPECT_EQ(reply.get("r").toNumber(), 0);
        const auto reward = player->nextOf("RewardMatchI");
        ASSERT_TRUE(reward) << logText;
        EXPECT_EQ(engine::Json::stringify(reward->args.get("rewards")), c.rewards) << logText;
        if (c.wins >= 0) {
            const auto count = player->nextOf("UpdateWinCount");
            ASSERT_TRUE(count);
            EXPECT_EQ(count->args.get("wins").toNumber(), c.wins);
        } else {
            EXPECT_NE(logText.find("practice battle not granted"), std::string::npos) << logText;
        }
    }
}

}  // namespace
}  // namespace vortalis::server
