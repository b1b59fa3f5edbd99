// One hit through the whole damage pipeline on a headless battle: key reads, roles, the
// receive-damage pass over the damaged player's three modifier abilities, the reflect and dodge
// factors (a forced dodge chance, so each hit rolls the seeded generator), the damage taken
// through the shield, the deal-damage pass over the dealer's two modifier abilities, the
// statistics, the sound request, the impact ring and the shake. Five modifiers are active.
// The clocks are stepped outside the timed region now and then, so the pending "takeDamage"
// sounds and the ring's particles do not pile up.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/DrawnBoard.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/SkillActionTesting.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;
using namespace vortalis::test;

constexpr std::string_view BOARD =
    "BGRYP\n"
    "GRYPB\n"
    "RYPBG\n"
    "YPBGR\n"
    "PBGRY\n";

constexpr std::string_view RECEIVE_MODIFIERS[] = {
    R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "offensive"}}],
        "modifiers": [{"operator": "*", "param": -0.1}]})",
    R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE", "conditionParams": {"type": "fire"}}],
        "modifiers": [{"operator": "+", "param": 1}]})",
    R"({"condition": [{"conditionName": "CONDITION_RECEIVE_DAMAGE"}], "modifiers": [{"operator": "*", "param": 0.2}]})",
};
constexpr std::string_view DEAL_MODIFIERS[] = {
    R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE", "conditionParams": {"type": "offensive:fire"}}],
        "modifiers": [{"operator": "+", "param": 2}]})",
    R"({"condition": [{"conditionName": "CONDITION_DEAL_DAMAGE"}], "modifiers": [{"operator": "*", "param": 0.5}]})",
};

class HeadlessBattle {
public:
    HeadlessBattle() {
        CustomEventDispatcher::resetInstance();
        players.init();
        MinigameManager::Services services;
        services.boardSetup = HeadlessBoardSetup::factory();
        minigame = std::make_shared<MinigameManager>(nullptr, &players, nullptr, std::move(services));
        auto data = std::make_shared<GameData>();
        data->seed = 7;
        data->currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(gridLevelXml(BOARD), "bench"));
        for (const std::string& type : elementTypes()) data->blockList.push_back(BlockDataFactory::buildBlockData(type));
        minigame->init(data);
        placeDrawnGems(*minigame->engine()->engineSettings(), BOARD);
        a = addPlayer("A");
        b = addPlayer("B");
        players.setFirstAndSecondPlayer(a, b);
        minigame->initStats();
        minigame->startGameplay();
        for (std::string_view entry : RECEIVE_MODIFIERS) hold(b, entry);
        for (std::string_view entry : DEAL_MODIFIERS) hold(a, entry);
        b->setForcedDodgeChance(Player::ForcedDodgeChance{0.0001, "ANY"});
    }
    ~HeadlessBattle() {
        minigame->clean();
        players.clean();
        CustomEventDispatcher::resetInstance();
    }

private:
    GemSetFixture _gems;
    GameplayClockFixture _clocks;
    ScopedSkillActionFactory _actions;

public:
    PlayerManager players;
    std::shared_ptr<MinigameManager> minigame;
    PlayerPtr a, b;

private:
    PlayerPtr addPlayer(std::string id) {
        auto player = std::make_shared<Player>(std::move(id), "hero-test", 1'000'000'000);
        player->setMinigame(minigame.get());
        players.addPlayer(player);
        minigame->abilitiesController()->addPlayer(player);
        return player;
    }
    void hold(const PlayerPtr& holder, std::string_view entry) {
        auto ability = ActiveAbility::create("skill-bench", "offensive", minigame.get(), engine::Json::parse(entry).value);
        ability->setOwner(holder);
        minigame->abilitiesController()->getDataForPlayer(holder.get())->activeAbilities().push_back(ability);
    }
};

void runHits(benchmark::State& state) {
    HeadlessBattle battle;
    DealDamage action(engine::Value::object(), battle.minigame.get());
    const engine::Value hit = engine::Json::parse(R"({"value": 10, "type": "fire", "useType": "offensive"})").value;
    auto& menu = *JugglerController::instance().menu();
    auto& gameplay = *JugglerController::instance().gameplay();
    int sinceStep = 0;
    for (auto _ : state) {
        battle.b->increaseShield(2);
        action.execute(nullptr, hit);
        if (++sinceStep == 1000) {
            state.PauseTiming();
            sinceStep = 0;
            menu.advanceTime(2.5);
            gameplay.advanceTime(1);
            state.ResumeTiming();
        }
    }
    benchmark::DoNotOptimize(battle.b->health());
    action.clean();
}

// As in the game: the pipeline's log lines are built and written (to nowhere).
void BM_DealDamageLogging(benchmark::State& state) {
    Debug::reset();
    Debug::setOutput([](std::string_view) {});
    runHits(state);
    Debug::reset();
}
BENCHMARK(BM_DealDamageLogging)->Unit(benchmark::kMicrosecond);

// A build that shows no normal-level lines.
void BM_DealDamage(benchmark::State& state) {
    Debug::reset();
    Debug::setOutput([](std::string_view) {});
    Debug::logLevel(Debug::LOG_LEVEL_IMPORTANT | Debug::LOG_LEVEL_CRITICAL);
    runHits(state);
    Debug::reset();
}
BENCHMARK(BM_DealDamage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
