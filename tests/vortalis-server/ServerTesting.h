#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BattleContent.h"
#include "BattleDevice.h"
#include "BattleRunner.h"
#include "TrialsReplay.h"
#include "engine/core/Json.h"
#include "manager/TrialReplayLog.h"
#include "support/HonestMatch.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis::server::test {

// The game's own content, loaded once per test binary run, as the server's replay workers take
// it (each installs it in its own process).
inline runner::BattleContent& loadedGameContent() {
    static std::unique_ptr<runner::BattleContent> content = [] {
        // Loading makes a store, which takes the place of the one in use: that one stays.
        ResourceManager* inUse = ResourceManager::instance();
        std::string error;
        auto loaded = runner::BattleContent::load(runner::BattleContent::defaultDirectory(), error);
        if (!loaded) ADD_FAILURE() << error;
        if (inUse) inUse->makeCurrent();
        return loaded;
    }();
    return *content;
}

// The same, installed at every use: the replays and the runner's devices run in this process read
// it, and a test before may have installed content or made a store of its own (a runner's run, a
// game scene, a menu's store) that is gone since.
inline runner::BattleContent& gameContent() {
    runner::BattleContent& content = loadedGameContent();
    content.install();
    return content;
}

// Game data that names the hero's first aura and every potion of the content, slot by slot
// after `emptySlots` ("" and "none" in turn): side 0 plays the first hero, side 1 the second,
// unless `heroId` names the hero.
inline std::string fullKitData(int side, int emptySlots = 0, const std::string& heroId = "") {
    std::string error;
    const auto hero = gameContent().hero(heroId, side, error);
    EXPECT_TRUE(hero) << error;
    engine::Value potions = engine::Value::array();
    for (int k = 0; k < emptySlots; ++k) potions.push(k % 2 == 0 ? "" : "none");
    for (const std::string& potion : gameContent().potionIds()) potions.push(potion);
    const engine::Value& auras = hero->behavior->auras();
    return engine::Json::stringify(engine::Value::object({{"aura", auras.isArray() && auras.size() > 0 ? auras.at(0) : engine::Value("none")},
                                                          {"potions", potions}}));
}

// An honest PvP match (see HonestMatch.h), which must have ended by the rules.
inline runner::BattleOutcome playHonestMatch(std::int32_t seed, double& frameSeconds, const std::string& hostData,
                                             const std::string& guestData, runner::RunnerOptions options = {}) {
    const vortalis::test::HonestMatch match = vortalis::test::playHonestMatch(gameContent(), seed, hostData, guestData, std::move(options));
    EXPECT_TRUE(match.outcome.ok) << match.outcome.problem;
    frameSeconds = match.frameSeconds;
    return match.outcome;
}

// A battle against the computer played as a client plays it, the computer deciding for the
// user with its own seed: the log the client sends, and who won. `frames`, when given, gives
// each frame's length in turn, as a device whose frames come unevenly.
struct Played {
    TrialLog log;
    std::string winner;
};
inline Played playHonestly(TrialLog log, std::uint32_t userSeed, const std::function<double()>& frames = {}) {
    std::string error;
    auto setup = trialBattle(gameContent(), log, error);
    EXPECT_TRUE(setup) << error;
    if (!setup) return {log, ""};
    setup->aiSeeds[0] = userSeed;
    setup->recordPlayer2 = true;
    auto device = runner::BattleDevice::create(*setup, error);
    EXPECT_TRUE(device) << error;
    if (!device) return {log, ""};
    device->start();
    for (int frame = 0; frame < 200000 && !device->finished(); ++frame) {
        if (frames) device->step(frames());
        else device->step();
        for (const auto& record : device->takeOutbox())
            (record.player == TrialReplayLog::COMPUTER_PLAYER ? log.computerRecords : log.records).push_back(record.json);
    }
    return {log, device->result().winner};
}

// A log as the client's report carries it ("battleData"."replay").
inline engine::Value replayValueOf(const TrialLog& log) {
    engine::Value records = engine::Value::array();
    for (const auto& record : log.records) records.push(engine::Json::parse(record).value);
    engine::Value potions = engine::Value::array();
    for (const auto& potion : log.potions) potions.push(potion);
    engine::Value computerRecords = engine::Value::array();
    for (const auto& record : log.computerRecords) computerRecords.push(engine::Json::parse(record).value);
    return engine::Value::object({{"seed", log.seed}, {"level", log.level}, {"hero", log.hero},
                                  {"aura", log.aura ? engine::Value(*log.aura) : engine::Value(nullptr)}, {"potions", potions},
                                  {"opponent", log.opponent}, {"opponentAura", log.opponentAura}, {"records", records},
                                  {"computerRecords", computerRecords}});
}

}  // namespace vortalis::server::test
