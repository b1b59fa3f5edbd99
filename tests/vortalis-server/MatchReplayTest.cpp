#include "MatchReplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <vector>

#include "ServerTesting.h"
#include "engine/core/Json.h"
#include "minigames/players/RemoteDataType.h"

namespace vortalis::server {
namespace {

struct PlayedMatch {
    MatchLog log;
    runner::BattleOutcome outcome;
};

// Who fights where; empty: the content's first heroes and level.
struct Fight {
    std::string hero1, hero2, level;
};

PlayedMatch playMatch(const runner::BattleContent& content, std::int32_t seed, const Fight& fight = {}) {
    runner::RunnerOptions options;
    options.hero1 = fight.hero1;
    options.hero2 = fight.hero2;
    options.level = fight.level;
    const auto match = vortalis::test::playHonestMatch(content, seed, test::fullKitData(0, 0, fight.hero1),
                                                       test::fullKitData(1, 0, fight.hero2), options);
    EXPECT_TRUE(match.outcome.ok) << match.outcome.problem;
    return {match.log, match.outcome};
}

class MatchReplayTest : public ::testing::Test {
protected:
    void SetUp() override { content = &test::gameContent(); }
    runner::BattleContent* content = nullptr;
};

TEST_F(MatchReplayTest, HonestMatchesGiveTheDevicesWinner) {
    for (const std::int32_t seed : {3, 11, 29}) {
        SCOPED_TRACE(seed);
        const PlayedMatch played = playMatch(*content, seed);
        ASSERT_TRUE(played.outcome.ok) << played.outcome.problem;
        const ReplayVerdict verdict = replayMatch(*content, played.log);
        EXPECT_EQ(verdict.offender, -1) << verdict.reason;
        EXPECT_TRUE(verdict.decided) << verdict.reason;
        const int expected = played.outcome.winner == "player-1-battleId" ? 0 : 1;
        EXPECT_EQ(verdict.winner, expected);
    }
}

// The computer plays both devices at a person's pace (a moment before each move) and the relay
// delays each record: the records a battle makes on its own clocks (mana charges, over-time
// ticks) then fall between a player's swaps where the turn's timing put them. Every honest
// match is decided as it was played, for heroes and levels where that timing matters.
TEST_F(MatchReplayTest, HonestMatchesAtAPersonsPaceAreDecidedAsPlayed) {
    const Fight fights[] = {
        {"sol", "emily", "level-multiplayer-time"},
        {"mudruk", "sol", "level-multiplayer-moves"},
        {"ki", "padrya", "level-multiplayer-moves"},
        // The host's casts came earlier in the replay's turn than in play: fire ticked once more.
        {"padrya", "ki", "level-multiplayer-time"},
        {"knight", "susurra", "level-multiplayer-time"},
        {"emily", "tarkin", "level-multiplayer-time"},
        {"phasmus", "spark", "level-multiplayer-moves"},
        {"susurra", "mudruk", "level-multiplayer-moves"},
    };
    for (const Fight& fight : fights) {
        for (const std::int32_t seed : {5, 17, 40}) {
            SCOPED_TRACE(fight.hero1 + " against " + fight.hero2 + " on " + fight.level + ", seed " + std::to_string(seed));
            const PlayedMatch played = playMatch(*content, seed, fight);
            ASSERT_TRUE(played.outcome.ok) << played.outcome.problem;
            const ReplayVerdict verdict = replayMatch(*content, played.log);
            EXPECT_EQ(verdict.offender, -1) << verdict.reason;
            EXPECT_TRUE(verdict.decided) << verdict.reason;
            EXPECT_EQ(verdict.winner, played.outcome.winner == "player-1-battleId" ? 0 : 1);
        }
    }
}

// The heroes a player picks for a duel, in the content's order.
const std::vector<std::string> DUEL_HEROES = {"emily", "ki", "mudruk", "padrya", "phasmus",
                                              "knight", "sol", "spark", "susurra", "tarkin"};

// Plays and replays the matches of ordered pairs of distinct duel heroes on both PvP levels,
// seed `base` + 10 × host + guest by their places in the list: every pair, or those whose guest
// stands one of `guestSteps` places after its host. Returns each match the replay did not
// decide as it was played.
std::vector<std::string> sweepHonestMatches(const runner::BattleContent& content, std::int32_t base,
                                            const std::vector<std::size_t>& guestSteps = {}) {
    const std::vector<std::string>& heroes = DUEL_HEROES;
    std::vector<std::string> wrong;
    for (std::size_t a = 0; a < heroes.size(); ++a) {
        for (std::size_t b = 0; b < heroes.size(); ++b) {
            if (a == b) continue;
            const std::size_t step = (b + heroes.size() - a) % heroes.size();
            if (!guestSteps.empty() && std::find(guestSteps.begin(), guestSteps.end(), step) == guestSteps.end()) continue;
            const std::int32_t seed = base + static_cast<std::int32_t>(10 * a + b);
            for (const char* level : {"level-multiplayer-time", "level-multiplayer-moves"}) {
                const PlayedMatch played = playMatch(content, seed, {heroes[a], heroes[b], level});
                const std::string name = heroes[a] + " against " + heroes[b] + " on " + level + ", seed " + std::to_string(seed);
                if (!played.outcome.ok) {
                    wrong.push_back(name + ": the devices did not finish: " + played.outcome.problem);
                    continue;
                }
                const ReplayVerdict verdict = replayMatch(content, played.log);
                const int expected = played.outcome.winner == "player-1-battleId" ? 0 : 1;
                if (verdict.offender != -1 || !verdict.decided || verdict.winner != expected)
                    wrong.push_back(name + ": " + verdict.reason);
            }
        }
    }
    return wrong;
}

// Every hero as host and as guest, against heroes of its own and other elements, on both
// levels: the replay decides each as it was played.
TEST_F(MatchReplayTest, HonestMatchesOverASliceOfTheHeroPairsAreDecidedAsPlayed) {
    for (const std::string& line : sweepHonestMatches(*content, 101000, {1, 4})) ADD_FAILURE() << line;
}

// The developers' sweep: VORTALIS_REPLAY_SWEEP names the first seeds of each sweep
// ("93000,94000"), and each plays every ordered pair of duel heroes on both levels (about half
// a minute a sweep, too long for the default run).
TEST_F(MatchReplayTest, HonestMatchesOverHeroPairsAreDecidedAsPlayed) {
    const char* bases = std::getenv("VORTALIS_REPLAY_SWEEP");
    if (!bases) GTEST_SKIP() << "set VORTALIS_REPLAY_SWEEP to the first seeds of each sweep";
    std::istringstream list(bases);
    std::string base;
    std::vector<std::string> wrong;
    while (std::getline(list, base, ','))
        for (const std::string& line : sweepHonestMatches(*content, std::stoi(base))) wrong.push_back(line);
    for (const std::string& line : wrong) ADD_FAILURE() << line;
}

// Matches whose timing the replay once got wrong: a move and a clock event on one frame, which
// the device ordered unlike the replay's first try; a cell chosen with its cast, which the
// replay took as a tap under the cast's pointer (spark's control adds turn time as it strikes:
// chosen with the cast, the cell's blast held the turn timer, tapped, it did not).
TEST_F(MatchReplayTest, MatchesWhoseTimingOnceMisledTheReplayAreDecidedAsPlayed) {
    struct Case {
        Fight fight;
        std::int32_t seed;
    };
    const Case cases[] = {
        // An over-time tick and the turn's end on one frame.
        {{"padrya", "sol", "level-multiplayer-time"}, 91036},
        {{"phasmus", "padrya", "level-multiplayer-time"}, 91043},
        {{"knight", "padrya", "level-multiplayer-moves"}, 91053},
        // Cells chosen with their casts.
        {{"padrya", "spark", "level-multiplayer-time"}, 91037},
        {{"spark", "sol", "level-multiplayer-time"}, 96076},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fight.hero1 + " against " + c.fight.hero2 + " on " + c.fight.level + ", seed " + std::to_string(c.seed));
        const PlayedMatch played = playMatch(*content, c.seed, c.fight);
        ASSERT_TRUE(played.outcome.ok) << played.outcome.problem;
        const ReplayVerdict verdict = replayMatch(*content, played.log);
        EXPECT_EQ(verdict.offender, -1) << verdict.reason;
        EXPECT_TRUE(verdict.decided) << verdict.reason;
        EXPECT_EQ(verdict.winner, played.outcome.winner == "player-1-battleId" ? 0 : 1);
    }
}

engine::Value recordAt(const MatchLog& log, int side, std::size_t index) {
    return engine::Json::parse(log.records[side][index]).value;
}

std::size_t firstOf(const MatchLog& log, int side, const std::string& dataType, bool timeUp = false) {
    for (std::size_t i = 0; i < log.records[side].size(); ++i) {
        const engine::Value record = recordAt(log, side, i);
        if (record.get("dataType").toText() == dataType && (record.get("type").toText() == "timeUp") == timeUp) return i;
    }
    return log.records[side].size();
}

// Puts a record in at `index` with that order, and moves the later ones up by one, as the
// sender's counter would have numbered them.
void insertRecord(MatchLog& log, int side, std::size_t index, engine::Value record, double arrival) {
    record.set("order", static_cast<double>(index));
    log.records[side].insert(log.records[side].begin() + static_cast<std::ptrdiff_t>(index), engine::Json::stringify(record));
    log.arrivals[side].insert(log.arrivals[side].begin() + static_cast<std::ptrdiff_t>(index), arrival);
    for (std::size_t i = index + 1; i < log.records[side].size(); ++i) {
        engine::Value later = recordAt(log, side, i);
        later.set("order", static_cast<double>(i));
        log.records[side][i] = engine::Json::stringify(later);
    }
}

// Sets `key` of the first record of that data type the side sent.
void forgeFirst(MatchLog& log, int side, const char* dataType, const char* key, engine::Value value) {
    const std::size_t at = firstOf(log, side, dataType);
    engine::Value record = recordAt(log, side, at);
    record.set(key, std::move(value));
    log.records[side][at] = engine::Json::stringify(record);
}

// A change to an honest match's log, and the side that made it.
struct Forgery {
    const char* name;
    int forger;
    std::function<void(MatchLog&)> forge;
};

// Each forgery of the honest log forfeits its forger, with a reason.
void expectForfeits(const runner::BattleContent& content, const MatchLog& honest, const std::vector<Forgery>& forgeries) {
    for (const auto& c : forgeries) {
        SCOPED_TRACE(c.name);
        MatchLog log = honest;
        c.forge(log);
        const ReplayVerdict verdict = replayMatch(content, log);
        EXPECT_EQ(verdict.offender, c.forger) << verdict.reason;
        EXPECT_TRUE(verdict.decided);
        EXPECT_EQ(verdict.winner, 1 - c.forger);
        EXPECT_FALSE(verdict.reason.empty());
    }
}

TEST_F(MatchReplayTest, ForgedRecordsForfeitTheirSender) {
    const PlayedMatch played = playMatch(*content, 3);
    ASSERT_TRUE(played.outcome.ok) << played.outcome.problem;
    expectForfeits(*content, played.log, {
        {"a swap of cells that are not neighbours", 0,
         [](MatchLog& log) {
             const std::size_t at = firstOf(log, 0, "moveCoordinates");
             engine::Value swap = recordAt(log, 0, at);
             const double a = swap.get("nodeA").toNumber(), b = swap.get("nodeB").toNumber();
             swap.set("nodeB", a + 2 * (b - a));
             log.records[0][at] = engine::Json::stringify(swap);
         }},
        {"a cast of a spell without its mana", 1,
         [](MatchLog& log) {
             const std::size_t charge = firstOf(log, 1, "skillChargeParameters");
             const std::string slot = recordAt(log, 1, charge).get("type").toText();
             const double arrival = log.arrivals[1][0];
             insertRecord(log, 1, 0, engine::Value::object({{"type", slot}, {"dataType", "skillUseParameters"}}), arrival);
         }},
        {"a move during the other side's turn", 1,
         [](MatchLog& log) {
             engine::Value swap = recordAt(log, 1, firstOf(log, 1, "moveCoordinates"));
             insertRecord(log, 1, 0, swap, 1);
         }},
        {"a charge the battle did not make", 0,
         [](MatchLog& log) { forgeFirst(log, 0, "skillChargeParameters", "manaValue", 1e300); }},
        {"a charge moved past a later move", 1,
         [](MatchLog& log) {
             const std::size_t at = firstOf(log, 1, "skillChargeParameters");
             std::size_t end = at;
             while (end < log.records[1].size() && (recordAt(log, 1, end).get("dataType").toText() != "moveCoordinates" ||
                                                    recordAt(log, 1, end).get("type").toText() == "timeUp"))
                 ++end;
             std::vector<std::string>& records = log.records[1];
             std::rotate(records.begin() + static_cast<std::ptrdiff_t>(at), records.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                         records.begin() + static_cast<std::ptrdiff_t>(end) + 1);
             for (std::size_t i = at; i <= end; ++i) {
                 engine::Value record = recordAt(log, 1, i);
                 record.set("order", static_cast<double>(i));
                 records[i] = engine::Json::stringify(record);
             }
         }},
        {"a move said to be made after its turn had run out", 0,
         [](MatchLog& log) { forgeFirst(log, 0, "moveCoordinates", "timeIntoTurn", 1000); }},
        {"a cast whose moment in its turn is no number", 1,
         [](MatchLog& log) { forgeFirst(log, 1, "skillUseParameters", "timeIntoTurn", "soon"); }},
        {"a record that is no JSON", 0, [](MatchLog& log) { log.records[0][2] = "{\"dataType\":"; }},
        {"records out of order", 1, [](MatchLog& log) { std::swap(log.records[1][0], log.records[1][1]); }},
    });
}

// An over-time tick and a turn's end say when in their turn the battle made them; the replay
// makes them at those moments, so a record that moves one, or gives no moment a turn has,
// forfeits its sender.
TEST_F(MatchReplayTest, ATickOrATurnEndSaidToBeMadeAtAnotherMomentForfeitsItsSender) {
    const PlayedMatch played = playMatch(*content, 5, {"padrya", "ki", "level-multiplayer-time"});
    ASSERT_TRUE(played.outcome.ok) << played.outcome.problem;
    int ticker = 0;
    if (firstOf(played.log, 0, "damageOverTime") == played.log.records[0].size()) ticker = 1;
    ASSERT_LT(firstOf(played.log, ticker, "damageOverTime"), played.log.records[ticker].size()) << "no tick in the match";
    auto moveFirst = [](MatchLog& log, int side, const char* dataType, bool timeUp, double by) {
        const std::size_t at = firstOf(log, side, dataType, timeUp);
        engine::Value record = recordAt(log, side, at);
        record.set("timeIntoTurn", record.get("timeIntoTurn").toNumber() + by);
        log.records[side][at] = engine::Json::stringify(record);
    };
    expectForfeits(*content, played.log, {
        {"a tick said to come a second earlier", ticker, [&](MatchLog& log) { moveFirst(log, ticker, "damageOverTime", false, -1); }},
        {"a tick said to come later than its turn lasts", ticker,
         [&](MatchLog& log) { forgeFirst(log, ticker, "damageOverTime", "timeIntoTurn", 1000); }},
        {"a tick at a moment that is no number", ticker,
         [&](MatchLog& log) { forgeFirst(log, ticker, "damageOverTime", "timeIntoTurn", "soon"); }},
        {"a tick before its turn began", ticker,
         [&](MatchLog& log) { forgeFirst(log, ticker, "damageOverTime", "timeIntoTurn", -2); }},
        {"a turn end said to come two seconds later", 1, [&](MatchLog& log) { moveFirst(log, 1, "moveCoordinates", true, 2); }},
    });
    // Records of older devices give no moment for their ticks and turn ends.
    MatchLog older = played.log;
    for (auto& records : older.records)
        for (auto& text : records) {
            engine::Value record = engine::Json::parse(text).value;
            const std::string dataType = record.get("dataType").toText();
            if (dataType == "damageOverTime" || (dataType == "moveCoordinates" && record.get("type").toText() == "timeUp"))
                record.erase("timeIntoTurn");
            text = engine::Json::stringify(record);
        }
    const ReplayVerdict verdict = replayMatch(*content, older);
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, played.outcome.winner == "player-1-battleId" ? 0 : 1);
}

// Two matches of real clicks in two windows (emily against emily, moves level), each ended by
// the guest's concession: during the host's turn, and in its own turn after a move of it. Both
// devices agreed; the replay decides each as the conceder's loss. The records are those of the
// windows with the boards' checksums and gems as the battles make them now that the opening
// board no longer plays itself (the windows' charges before the first move are gone).
TEST_F(MatchReplayTest, AConcessionInEitherSidesTurnIsTheConcedersLoss) {
    struct Case {
        const char* name;
        std::int32_t randseed;
        std::string host, guest;
        // When each record reached the server, about as the devices' logs tell.
        std::vector<double> hostArrivals, guestArrivals;
    };
    const Case cases[] = {
        {"during the host's turn", 18409279,
         R"({"nodeA":102,"typeA":"block-earth","nodeB":137,"typeB":"block-fire","swapTime":null,"timeIntoTurn":5.072937523998331,"dataType":"moveCoordinates","turnsLeft":2,"checksum":"917cb410318bce05c2886061eb24b247","order":0})",
         R"({"dataType":"concede","order":0})", {9100}, {15000}},
        {"in its own turn, after a move", 1088942,
         R"({"nodeA":123,"typeA":"block-air","nodeB":100,"typeB":"block-fire","swapTime":null,"timeIntoTurn":4.985339748993513,"dataType":"moveCoordinates","turnsLeft":2,"checksum":"2758cc5d021d83b05c3e29e73d4c2ac2","order":0}
{"nodeA":145,"typeA":"block-earth","nodeB":131,"typeB":"block-water","swapTime":null,"timeIntoTurn":19.13203476599602,"dataType":"moveCoordinates","turnsLeft":1,"checksum":"dc95c27794174db1c2f03ede3e2a302a","order":1}
{"nodeA":144,"typeA":"block-void","nodeB":130,"typeB":"block-earth","swapTime":null,"timeIntoTurn":23.940362506993093,"dataType":"moveCoordinates","turnsLeft":1,"checksum":"dc95c27794174db1c2f03ede3e2a302a","order":2}
{"type":"timeUp","dataType":"moveCoordinates","turnsLeft":0,"checksum":"6f18611696005811fa4de4898ff56142","order":3})",
         R"({"nodeA":137,"typeA":"block-void","nodeB":123,"typeB":"block-void","swapTime":null,"timeIntoTurn":2.9945113649964306,"dataType":"moveCoordinates","turnsLeft":2,"checksum":"6f18611696005811fa4de4898ff56142","order":0}
{"dataType":"concede","order":1})",
         {9000, 23200, 28000, 29000}, {33200, 36000}},
    };
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchLog log;
        log.heroes = {"emily", "emily"};
        log.auras = {std::string("aura-ConcentrationAura"), std::string("aura-ConcentrationAura")};
        log.potions = {std::vector<std::string>{}, std::vector<std::string>{}};
        log.level = "level-multiplayer-moves";
        log.seed = c.randseed * 100;  // as the game server keeps it
        log.records = {lines(c.host), lines(c.guest)};
        for (const bool withArrivals : {false, true}) {
            SCOPED_TRACE(withArrivals ? "with the arrival times" : "without them");
            log.arrivals = {withArrivals ? c.hostArrivals : std::vector<double>{}, withArrivals ? c.guestArrivals : std::vector<double>{}};
            const ReplayVerdict verdict = replayMatch(*content, log);
            EXPECT_EQ(verdict.offender, -1) << verdict.reason;
            EXPECT_TRUE(verdict.decided) << verdict.reason;
            EXPECT_EQ(verdict.winner, 0) << verdict.reason;
        }
    }
}

TEST_F(MatchReplayTest, AnAbandonedMatchIsUndecided) {
    const PlayedMatch played = playMatch(*content, 11);
    MatchLog log = played.log;
    // Both sides stop sending at one moment a third into the match.
    const double end = std::max(log.arrivals[0].back(), log.arrivals[1].back()) / 3;
    for (int side = 0; side < 2; ++side) {
        std::size_t kept = 0;
        while (kept < log.arrivals[side].size() && log.arrivals[side][kept] < end) ++kept;
        log.records[side].resize(kept);
        log.arrivals[side].resize(kept);
    }
    const ReplayVerdict verdict = replayMatch(*content, log);
    EXPECT_FALSE(verdict.decided);
    EXPECT_EQ(verdict.offender, -1) << verdict.reason;
    EXPECT_EQ(verdict.winner, -1);
}

// A replayed record matches the sent one when every field but the swap's time and the moment
// in the turn is written as the same JSON text, whatever kind of value holds it.
TEST(SameRecord, FieldsMatchWhenTheirJsonTextsDo) {
    struct Case {
        const char* name;
        engine::Value sent;
        engine::Value replayed;
        bool same;
    };
    auto record = [](std::initializer_list<std::pair<std::string, engine::Value>> fields) {
        return engine::Value::object(fields);
    };
    const Case cases[] = {
        {"alike strings with characters JSON escapes", record({{"type", "a\"b\\c\n"}}), record({{"type", "a\"b\\c\n"}}), true},
        {"other strings", record({{"type", "timeUp"}}), record({{"type", "timeUP"}}), false},
        {"one number read two ways", record({{"nodeA", 12}}), engine::Json::parse(R"({"nodeA": 12.0})").value, true},
        {"other numbers", record({{"nodeA", 0.1}}), record({{"nodeA", 0.1 + 1e-16}}), false},
        {"minus zero and zero are both written 0", record({{"value", -0.0}}), record({{"value", 0.0}}), true},
        {"a number and its text", record({{"nodeA", 12}}), record({{"nodeA", "12"}}), false},
        {"true and 1", record({{"flag", true}}), record({{"flag", 1}}), false},
        {"alike lists", record({{"cells", engine::Value::array({1, "x"})}}), record({{"cells", engine::Value::array({1, "x"})}}), true},
        {"lists in another order", record({{"cells", engine::Value::array({1, 2})}}), record({{"cells", engine::Value::array({2, 1})}}), false},
        {"a field missing on one side", record({{"a", 1}, {"b", 2}}), record({{"a", 1}}), false},
        {"only the swap time and the moment differ",
         record({{std::string(RemoteDataType::KEY_SWAP_TIME), 0.2}, {std::string(RemoteDataType::KEY_TIME_INTO_TURN), 3.1}, {"a", 1}}),
         record({{std::string(RemoteDataType::KEY_SWAP_TIME), 0.3}, {std::string(RemoteDataType::KEY_TIME_INTO_TURN), 3.2}, {"a", 1}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sameRecord(c.sent, c.replayed), c.same);
        EXPECT_EQ(sameRecord(c.replayed, c.sent), c.same);
    }
    // The place in the stream counts unless it is left out.
    EXPECT_FALSE(sameRecord(record({{std::string(RemoteDataType::KEY_ORDER), 3}}), record({{std::string(RemoteDataType::KEY_ORDER), 4}})));
    EXPECT_TRUE(sameRecord(record({{std::string(RemoteDataType::KEY_ORDER), 3}}), record({{std::string(RemoteDataType::KEY_ORDER), 4}}), false));
}

TEST(ReplayVerdictText, RoundTripsAndRefusesGarbage) {
    ReplayVerdict verdict;
    verdict.decided = true;
    verdict.winner = 1;
    verdict.offender = 0;
    verdict.reason = "record 3 came before its side's turn";
    verdict.turns = 12;
    const ReplayVerdict back = verdictFromText(verdictText(verdict));
    EXPECT_EQ(back.winner, 1);
    EXPECT_EQ(back.offender, 0);
    EXPECT_EQ(back.reason, verdict.reason);
    EXPECT_EQ(back.turns, 12);
    const ReplayVerdict garbage = verdictFromText("{\"decided\":");
    EXPECT_FALSE(garbage.decided);
    EXPECT_EQ(garbage.winner, -1);
}

}  // namespace
}  // namespace vortalis::server
