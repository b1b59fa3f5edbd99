/*
 * Exercises the configuration object that travels from one battle to the next. One test wraps a
 * shared configuration in an engine value and finds the same object again. Others start from a
 * fixture that fills the local and remote records, then either derive the next battle's
 * configuration or write the game data as JSON and parse it back. The last one covers the static
 * lookups that turn mode and type numbers into names and level ids.
 */
#include "config/GameConfig.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

using vortalis::GameConfig;

namespace {

// A configuration as a finished PvP battle leaves it: choices, the match's own keys and the
// level's gem lists the battle host wrote.
std::shared_ptr<GameConfig> finishedPvpBattle() {
    auto config = std::make_shared<GameConfig>();
    // aiTypeId is present with a null value on purpose: the tests below check that the null
    // survives both the copy and the JSON form.
    const auto parsed = engine::Json::parse(R"({
        "gameType": "multiPlayer", "levelTypeId": "level-pvp-time", "battleType": 2, "battleMode": 0,
        "aiTypeId": null, "fightType": "quickFight", "login": "anna", "player": "hero-ki-player",
        "skin": "skin-ki-red", "aura": "aura-ConcentrationAura", "id": 71, "seed": 4200, "isHost": true,
        "opponentName": "boris", "serverConfig": {"ip": "10.0.0.1", "port": 5226},
        "blocks": [{"type": "block-fire", "probability": 1}], "skills": ["env-rain"], "badgeID": "b1"})");
    for (const auto& [key, value] : parsed.value.asObject()) config->gameData().set(key, value);
    // The remote record is filled here so that an empty one after copyForNextBattle proves it was
    // left behind, not that it was never set.
    config->remotePlayerGameData().set("id", 72);
    config->remotePlayerGameData().set("player", "hero-bo");
    return config;
}

TEST(GameConfig, RecordsKeepTheirIdentityForEveryHolder) {
    auto config = std::make_shared<GameConfig>();
    // The configuration goes in as a shared pointer, and the checks compare pointers, so an equal
    // copy inside the value would not pass.
    const engine::Value sceneData = engine::Value::object({{"gameConfig", GameConfig::toValue(config)}});
    // A later step of the road writes through the configuration it found in the scene data.
    GameConfig::fromSceneData(sceneData)->gameData().set("player", "hero-ki-player");
    EXPECT_EQ(config->gameData().get("player").toText(), "hero-ki-player");
    EXPECT_EQ(GameConfig::fromSceneData(sceneData), config);
    // An absent entry and a value of another kind both end in a null pointer, so callers have to
    // check the result before using it.
    EXPECT_EQ(GameConfig::fromSceneData(engine::Value::object()), nullptr);
    EXPECT_EQ(GameConfig::fromValue(engine::Value("not a configuration")), nullptr);
}

TEST(GameConfig, NextBattleCarriesChoicesAndNothingOfTheMatch) {
    const auto finished = finishedPvpBattle();
    const auto next = finished->copyForNextBattle();
    for (const char* key : {"battleMode", "battleType", "gameType", "fightType", "levelTypeId", "login", "player", "aura", "skin"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(next->gameData().get(key).looseEquals(finished->gameData().get(key)));
    }
    EXPECT_TRUE(next->gameData().get("aiTypeId").isNull());
    // The check uses has and not get, so a match key left behind with a null value would fail too.
    for (const char* key : {"id", "seed", "isHost", "opponentName", "serverConfig", "blocks", "skills", "badgeID"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(next->gameData().has(key));
    }
    EXPECT_EQ(next->remotePlayerGameData().size(), 0u);
    // The copies are the next battle's own: writing them leaves the finished battle as it was.
    next->gameData().set("player", "hero-other");
    EXPECT_EQ(finished->gameData().get("player").toText(), "hero-ki-player");
}

TEST(GameConfig, WireFormIsTheWholeGameDataWithNulls) {
    const auto config = finishedPvpBattle();
    const auto back = engine::Json::parse(config->gameDataJson());
    // The test stops here if parsing fails, because the checks below read the parsed value.
    ASSERT_TRUE(back.ok()) << back.error;
    // Equal sizes rule out dropped or added keys; has followed by isNull then tells a written null
    // from a skipped one.
    EXPECT_EQ(back.value.size(), config->gameData().size());
    EXPECT_TRUE(back.value.has("aiTypeId"));
    EXPECT_TRUE(back.value.get("aiTypeId").isNull());
    EXPECT_EQ(back.value.get("serverConfig").get("port").toInt32(), 5226);
}

TEST(GameConfig, AnalyticsNamesAndLevelChoice) {
    EXPECT_EQ(GameConfig::modeName(GameConfig::BATTLE_MODE_RANKED), "ranked");
    EXPECT_EQ(GameConfig::modeName(GameConfig::BATTLE_MODE_BRAWL), "brawl");
    // Modes without a name give a result that tests as false, whereas typeName answers unknown
    // types with an empty string.
    EXPECT_FALSE(GameConfig::modeName(GameConfig::BATTLE_MODE_TURNAMENT));
    EXPECT_FALSE(GameConfig::modeName(GameConfig::BATTLE_9));
    EXPECT_FALSE(GameConfig::modeName(-1));
    EXPECT_EQ(GameConfig::typeName(GameConfig::BATTLE_TYPE_MOVES), "moves");
    EXPECT_EQ(GameConfig::typeName(GameConfig::BATTLE_TYPE_TIME), "time");
    EXPECT_EQ(GameConfig::typeName(0), "");
    EXPECT_EQ(GameConfig::typeName(7), "");
    const std::string moves = "level-moves", time = "level-time";
    EXPECT_EQ(GameConfig::levelTypeIdForBattleType(1, moves, time), moves);
    EXPECT_EQ(GameConfig::levelTypeIdForBattleType(2, moves, time), time);
    // Type 1 selects the moves level; 0 is neither listed type and falls to the time level.
    EXPECT_EQ(GameConfig::levelTypeIdForBattleType(0, moves, time), time);
}

}  // namespace
