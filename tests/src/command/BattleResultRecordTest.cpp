/*
 * Checks the record that is built from a finished battle. RecordFixture fills a configuration, two
 * players and their statistics and ties them together in a Battle; each record test then sets the
 * outcome, changes the configuration where its case needs it, and builds the record. One test
 * compares the whole record with a stored file, another looks at single fields of a battle against
 * the computer, and the last checks the average's text without a fixture.
 */
#include "command/BattleResultRecord.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "engine/core/Json.h"
#include "minigames/players/Player.h"
#include "tests/support/RepositoryRoot.h"
#include "utils/Stats.h"

using vortalis::BattleResultRecord;
using vortalis::GameConfig;
using vortalis::Player;
using vortalis::Stats;

namespace {

// A file that cannot be opened gives an empty text and no error here, so the caller has to check
// the parsed result before comparing.
std::string readGolden(const std::string& name) {
    std::ifstream file(vortalis::test::repositoryRoot() + "/tests/fixtures/matchflow/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Two gem types of one match type and one of another: the per-type entries appear once each.
std::string matchTypeOf(const std::string& gem) {
    if (gem == "block-fire" || gem == "block-firePower") return "fire";
    if (gem == "block-water") return "water";
    // The fixture's "block-unknown" ends here, as a gem without a match type beside the two known
    // types, fire and water.
    return {};
}

struct RecordFixture {
    RecordFixture() {
        const auto parsed = engine::Json::parse(R"({
            "gameType": "multiPlayer", "battleType": 2, "battleMode": 0, "game-source": 1,
            "player": "emily", "aura": "aura-ConcentrationAura", "potions": ["potion-healing", "none"], "id": 71,
            "blocks": [{"type": "block-fire", "probability": 1}, {"type": "block-firePower", "probability": 0},
                       {"type": "block-water", "probability": 1}, {"type": "block-unknown", "probability": 1}]})");
        for (const auto& [key, value] : parsed.value.asObject()) config.gameData().set(key, value);
        // The ids all differ, 71 for the user's side, 72 for the remote side and 4711 for the
        // signed-in user, so a record that takes the wrong one is noticed.
        config.remotePlayerGameData().set("id", 72);
        config.remotePlayerGameData().set("player", "ki");
        config.remotePlayerGameData().set("aura", "aura-FuryAura");
        own->setUserControlled(true);
        other->setUserControlled(false);
        // Statistics are kept per player id, so the ids given to the two players must be the same
        // texts that the Stats member is constructed with.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
                 {"damageGivenInBattle", 57}, {"match4", 2}, {"match5NotStraight", 1}, {"match5Straight", 0},
                 {"blockMatchAny", 41}, {"blockMatchPower", 3}, {"blockMatch_fire", 12}, {"blockMatchPower_fire", 1},
                 {"blockMatch_water", 9}, {"blockDestroyAny", 60}, {"blockDestroyPower", 4}, {"blockDestroyBomb", 1},
                 {"blockDestroyAmplifier", 0}, {"blockDestroy_fire", 15}, {"blockDestroyPower_fire", 2},
                 {"blockDestroy_water", 11}, {"matchAny", 10}, {"gameTurns", 3}})
            stats.setStatValue(name, value, own->id());
        // The other side gets only its damage and one match; "gameTurns" is left unset on purpose
        // of the case with no completed turn.
        stats.setStatValue("damageGivenInBattle", 80, other->id());
        stats.setStatValue("matchAny", 1, other->id());
        battle.config = &config;
        battle.players = {own, other};
        battle.stats = &stats;
        battle.signedInUserId = 4711;
        battle.matchTypeOf = matchTypeOf;
    }

    // The battle points into this fixture's own config and stats, so it is usable only while the
    // fixture lives, and a copy of the fixture would still point at the first one's members.
    GameConfig config;
    std::shared_ptr<Player> own = std::make_shared<Player>("player-1-battleId", "emily", 100);
    std::shared_ptr<Player> other = std::make_shared<Player>("player-2-battleId", "ki", 100);
    Stats stats{"player-1-battleId", "player-2-battleId"};
    BattleResultRecord::Battle battle;
};

TEST(BattleResultRecord, PvpRecordOfTheConcedingSideMatchesTheGolden) {
    RecordFixture fixture;
    fixture.battle.pvp = true;
    fixture.battle.won = false;
    fixture.battle.concede = true;
    // Both records go through the same stringify with the same indent, so the stored file's own
    // spacing does not matter and a mismatch prints as readable text.
    const std::string built = engine::Json::stringify(BattleResultRecord::build(fixture.battle), 2);
    const auto golden = engine::Json::parse(readGolden("battle-result-pvp-conceded.json"));
    ASSERT_TRUE(golden.ok()) << golden.error;
    EXPECT_EQ(built, engine::Json::stringify(golden.value, 2));
}

TEST(BattleResultRecord, ComputerSideNamesTheComputerHeroOnly) {
    RecordFixture fixture;
    fixture.config.gameData().set("aiTypeId", "bot-ember");
    // With the 71 erased, the user's side has to fall back on the signed-in user's 4711.
    fixture.config.gameData().erase("id");
    fixture.battle.pvp = false;
    fixture.battle.won = true;
    const engine::Value record = BattleResultRecord::build(fixture.battle);
    const engine::Value challenger = record.get("challenger");
    const engine::Value challenged = record.get("challenged");
    // Without an "id" of its own the user's side names the signed-in user.
    EXPECT_EQ(challenger.get("userID").toInt32(), 4711);
    EXPECT_FALSE(challenger.get("conceded").toBoolean());
    EXPECT_EQ(challenged.get("userID").toText(), "bot-ember");
    EXPECT_EQ(challenged.get("hero-used").toText(), "bot-ember");
    // The fixture's remote data still holds "aura-FuryAura" and the id 72, so these checks also
    // show that none of it slips into the computer's side.
    for (const char* absent : {"conceded", "auras-used", "potions-used"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(challenged.has(absent));
    }
    EXPECT_EQ(challenged.get("damage-dealt").toInt32(), 80);
    // No turn completed: one turn counted, one match in it.
    EXPECT_EQ(challenged.get("avgMatches").toText(), "1.0");
    // The count itself stays 0; only the average above takes at least one turn as its divisor, 1
    // match / 1 turn = "1.0".
    EXPECT_EQ(challenged.get("turnsPlayed").toInt32(), 0);
}

// The decimal is kept for whole results too, and 10 / 3 = 3.33 is cut to "3.3". A divisor of 0
// gives "0.0" instead of a division by zero.
TEST(BattleResultRecord, AverageHasExactlyOneDecimal) {
    EXPECT_EQ(BattleResultRecord::averageText(10, 4), "2.5");
    EXPECT_EQ(BattleResultRecord::averageText(10, 3), "3.3");
    EXPECT_EQ(BattleResultRecord::averageText(0, 1), "0.0");
    EXPECT_EQ(BattleResultRecord::averageText(5, 0), "0.0");
}

}  // namespace
