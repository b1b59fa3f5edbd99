#include "controller/battleScene/BattleSceneController.h"

#include <gtest/gtest.h>

#include "controller/battleScene/HeadlessBattleHud.h"
#include "controller/battleScene/HeadlessBattleSceneView.h"
#include "controller/battleScene/IBattleSceneView.h"
#include "minigames/common/actions/RearrangeBlocksToMatches.h"
#include "minigames/players/spells/Spell.h"
#include "engine/core/Json.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/MatchFlowFixture.h"

namespace vortalis::test {
namespace {

// The casts below are unchecked: they hold only while the fixture gives the controller the
// headless view and HUD. A test that swaps in another kind must not use these two helpers.
class BattleSceneControllerTest : public MatchFlowFixture {
protected:
    HeadlessBattleSceneView& viewOf(BattleSceneController& host) {
        return static_cast<HeadlessBattleSceneView&>(*host.view());
    }
    HeadlessBattleHud& hudOf(BattleSceneController& host) { return static_cast<HeadlessBattleHud&>(*host.hud()); }
    // Dereferences the battle manager on the first poll, so call it only for a battle that was
    // built. The result turns true once a turn is under way, which is later than battleStarted():
    // the opening comes between them.
    bool started(BattleSceneController& host) {
        return runUntil([&] { return host.battleManager()->playerManager()->turnUnderWay(); }, 15);
    }
};

struct LevelCase {
    const char* name;
    const char* levelTypeId;
    bool movesBased;
    std::int32_t moves;
    std::int32_t time;
};

TEST_F(BattleSceneControllerTest, TheLevelSetsTheTurnRulesAndTheGemLists) {
    const LevelCase cases[] = {
        {"timed level", "level-multiplayer-time", false, 0, 30},
        {"moves level", "level-multiplayer-moves", true, 3, 30},
    };
    // The rules land in static members of BattleManager, so the second round also shows that a
    // moves level replaces what the timed level before it left there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = practiceConfig();
        config->gameData().set("levelTypeId", c.levelTypeId);
        auto host = enterBattle(config);
        ASSERT_TRUE(host->battleStarted());
        std::string error;
        const auto level = content->level(c.levelTypeId, error)->behavior;
        EXPECT_EQ(BattleManager::MODE_MOVES_BASED, c.movesBased);
        EXPECT_EQ(BattleManager::MOVES, level->movesLimit());
        // A level without a time limit still gets a turn clock: a limit of 45 would stay 45, while
        // 0 becomes 60.
        EXPECT_EQ(BattleManager::TIME, level->timeLimit() > 0 ? level->timeLimit() : 60);
        // Entering the battle writes the gem list back into the config that was passed in; the
        // test itself never sets "blocks". Only the number of entries is compared.
        EXPECT_EQ(config->gameData().get("blocks").size(), level->blocksList().size());
        EXPECT_TRUE(config->gameData().get("skills").isArray());
        // front() is the first call the HUD recorded, so the view must be set up before anything
        // else reaches it. For the moves level the text is "initView moves multiPlayer".
        EXPECT_EQ(hudOf(*host).steps.front(), std::string("initView ") + (c.movesBased ? "moves" : "time") + " multiPlayer");
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
}

TEST_F(BattleSceneControllerTest, AnAiBattleBuildsBothHeroesFromTheGameData) {
    auto config = practiceConfig("emily", "bot-ember");
    config->gameData().set("opponentName", "Grim the bot");
    // Three slots with one real potion: "none" and the empty text must be skipped, so the count
    // below comes to 0 + 0 + 1 = 1.
    config->gameData().set("potions", engine::Value::array({"none", "", "potion-healing"}));
    auto host = enterBattle(config);
    ASSERT_TRUE(host->battleStarted());
    const auto& players = host->battleManager()->playerManager()->playerList();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->login(), "anna");
    // The shown name comes from "opponentName", while the hero type checked below follows from the
    // bot's id: bot-ember plays as padrya.
    EXPECT_EQ(players[1]->login(), "Grim the bot");
    EXPECT_FALSE(players[0]->rightSidePlayer());
    EXPECT_TRUE(players[1]->rightSidePlayer());
    EXPECT_EQ(players[0]->maxHealth(), 100);
    EXPECT_EQ(players[0]->heroType(), "emily");
    EXPECT_EQ(players[1]->heroType(), "padrya");
    int potionSpells = 0;
    // The comparison yields 0 or 1, so the sum counts the potion spells.
    for (const auto& spell : players[0]->spells()) potionSpells += spell->abilityUseType() == "potion";
    EXPECT_EQ(potionSpells, 1) << "empty and \"none\" slots give no potion";
    // The whole list is compared, so an added, dropped or reordered view call fails here. The
    // board comes before the avatars, and the fade out comes last, once everything under the cover
    // is in place.
    EXPECT_EQ(viewOf(*host).steps,
              (std::vector<std::string>{"createView", "createBoard 288,0 457x576", "createAvatar player-1 left anim-emily",
                                        "createAvatar player-2 right anim-padrya", "createTimer 0 7",
                                        "createSettings", "addEffectLayers", "flattenOnStart", "fadeOut"}));
    EXPECT_EQ(hudOf(*host).steps.back(), "initEmotePanel player-1 single");
    // Left to the end so that both call lists are compared as the build left them, before any
    // frame of play has run.
    EXPECT_TRUE(started(*host));
}

// Whatever the heroes bring into battle, their passives and auras included, the first turn
// opens on the board the fill left: nothing is matched or paid before the first move, and every
// gem is drawn in the cell that holds it.
TEST_F(BattleSceneControllerTest, EveryHeroOpensOnASettledBoardThatNobodyHasPlayedYet) {
    for (const char* level : {"level-multiplayer-moves", "level-multiplayer-time"}) {
        // The heroes are taken from the content, so a new hero is covered without a change here.
        // Each is played on both kinds of level.
        for (const std::string& hero : content->heroIds()) {
            SCOPED_TRACE(std::string(level) + " " + hero);
            auto config = practiceConfig(hero, "bot-ember");
            config->gameData().set("levelTypeId", level);
            auto host = enterBattle(config);
            // The host is tested first, so a missing one fails the assertion instead of being
            // dereferenced.
            ASSERT_TRUE(host && host->battleStarted());
            // Comparing with an empty list, rather than asking whether it is empty, makes a
            // failure print the faults themselves.
            EXPECT_EQ(openingFaults(*host), std::vector<std::string>{});
            controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        }
    }
}

TEST_F(BattleSceneControllerTest, ALevelOrHeroWithoutDescriptionBuildsNoBattle) {
    auto noLevel = practiceConfig();
    noLevel->gameData().set("levelTypeId", "level-that-is-not");
    auto host = enterBattle(noLevel);
    EXPECT_FALSE(host->battleStarted());
    // An unknown level stops the build before a battle manager exists, so battleManager() can be
    // null on a live host. Ask battleStarted() before using it.
    EXPECT_EQ(host->battleManager(), nullptr);
    controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);

    host = enterBattle(practiceConfig("emily", "bot-that-is-not"));
    EXPECT_FALSE(host->battleStarted());
    controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);

    // Not a battle of two heroes and not a tutorial: the scene is built and nothing starts.
    auto scripted = practiceConfig();
    // Single player without the "tutorial" flag. The tutorial test further down sets both, and
    // there the battle does start.
    scripted->gameData().set("gameType", GameConfig::SINGLE_PLAYER);
    host = enterBattle(scripted);
    EXPECT_FALSE(host->battleStarted());
    // The counterpart of the unknown level: here the manager exists though no battle has begun, so
    // a non-null manager does not mean a running battle.
    EXPECT_NE(host->battleManager(), nullptr);
}

TEST_F(BattleSceneControllerTest, SpellKeysActOnlyForTheUserOnItsTurn) {
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(started(*host));
    auto user = host->battleManager()->playerManager()->playerList()[0];
    // Make it the user's turn whoever was drawn first.
    ASSERT_TRUE(runUntil([&] { return host->battleManager()->playerManager()->currentPlayer() == user && user->enabled(); }, 200));
    // Being the user's turn is not enough: gems may still be falling, so the key presses wait
    // until no action is in progress.
    ASSERT_TRUE(runUntil([&] { return !host->minigame()->anyActionsInProgress(); }, 20));
    const auto offensive = user->getSpellByType("offensive");
    ASSERT_TRUE(offensive);
    // The next key press relies on this: with five spells, T would have one to cast and the check
    // after it would mean nothing.
    ASSERT_LT(user->spells().size(), 5u);
    // Fills the spell at once, so the test need not match gems to pay for it.
    offensive->forceCharge();
    ASSERT_TRUE(offensive->isReady());

    // T asks for a fifth spell the player does not have.
    host->view()->baseView()->dispatchEventWith(IBattleSceneView::TRIGGER_ABILITY, false, 84);
    // Still ready, so a key without a spell is ignored and does not fall back on another spell.
    EXPECT_TRUE(offensive->isReady());
    host->view()->baseView()->dispatchEventWith(IBattleSceneView::TRIGGER_ABILITY, false, 81);
    // Either sign counts as a cast: the spell is marked as used, or its charge has gone.
    EXPECT_TRUE(offensive->used() || !offensive->isReady()) << "Q casts the offensive spell";
}

TEST_F(BattleSceneControllerTest, PauseStopsTheBattleClocksAndCleanEmptiesThem) {
    auto host = enterBattle(practiceConfig());
    auto& clocks = JugglerController::instance();
    // The battle clocks hang off the root clock through their fixed steps.
    ASSERT_TRUE(rootClock->contains(clocks.battleSteps()));
    // A reference to the live clock, not a copy, so the same name shows what pausing and cleaning
    // change later on.
    const auto& stepped = *clocks.battleSteps()->steps();
    EXPECT_TRUE(stepped.contains(clocks.gameplay()));
    EXPECT_TRUE(stepped.contains(clocks.gameplayAnim()));
    EXPECT_TRUE(stepped.contains(clocks.tutorial()));
    int ticks = 0;
    // Due after 0.5, so the full second run during the pause would fire it if the clock were still
    // moving.
    clocks.gameplay()->delayCall([&] { ++ticks; }, 0.5);
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneController::PAUSE);
    step(1);
    EXPECT_EQ(ticks, 0);
    // The pause leaves the tutorial clock running, so a coach can go on while the battle stands
    // still.
    EXPECT_TRUE(stepped.contains(clocks.tutorial()));
    host->view()->baseView()->dispatchEventWith(IBattleSceneView::POPUP_HIDDEN);
    // The paused second did not count, so the call still has its whole 0.5 to wait; 0.6 is just
    // enough to reach it.
    step(0.6);
    EXPECT_EQ(ticks, 1);

    // Left pending on purpose: the clean must drop it, or the count would reach 2 in the step
    // after.
    clocks.gameplay()->delayCall([&] { ++ticks; }, 0.5);
    controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    step(1);
    EXPECT_EQ(ticks, 1) << "nothing of a cleaned battle runs later";
    // The two clocks end differently: the gameplay clock stays attached but emptied, while the
    // animation clock is taken off.
    EXPECT_TRUE(stepped.contains(clocks.gameplay()));
    EXPECT_FALSE(stepped.contains(clocks.gameplayAnim()));
    // The bus no longer reaches the cleaned host.
    CustomEventDispatcher::instance().dispatchEventWith(BattleSceneController::PAUSE);
    // The gameplay clock staying attached is the sign that nobody acted on the pause.
    EXPECT_TRUE(stepped.contains(clocks.gameplay()));
}

TEST_F(BattleSceneControllerTest, AReconnectEndsARunningBattleAsLostAndLaterChangesNothing) {
    auto host = enterBattle(practiceConfig());
    // Called before any frame has run, so a battle still in its opening is also ended and
    // reported.
    host->reconnect();
    EXPECT_TRUE(host->battleManager()->gameEnded());
    const engine::Value* report = link->lastCall("CompleteBotMatch");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->get("winner").toText(), "bot-ember");
    host->reconnect();
    // The second reconnect finds the battle ended and sends no further report, so the result is
    // counted once.
    EXPECT_EQ(link->count("server MS CompleteBotMatch"), 1);
    // Ended by a lost link, a practice battle shows its result after the minimum time without
    // waiting for pushes.
    step(3.1);
    EXPECT_EQ(link->count("popup popup-levelComplete"), 1);
}


// A scripted level of two sides: the user's hero named by the level, a computer side made of
// the level's own tables, a fixed seed and two predefined gems (one of a colour outside the
// table).
void addTutorialLevel() {
    // The two sides are described by different tables: player-1 has only a hero, player-2
    // everything but one. Whatever a table leaves out must come from elsewhere, which is how the
    // test gets 100 health for the user from the hero and 40 for the dummy from the level.
    const engine::Value entry = engine::Json::parse(R"({"typeId": "level-test-tutorial", "behavior_list": {"Level": {
        "levelXML": "level_7x7", "gameplayType": "ability", "timeLimit": 30, "predefinedSeed": 5,
        "defaultUnitsList": [{"type": "block-water", "probability": 1}, {"type": "block-earth", "probability": 1},
                             {"type": "block-fire", "probability": 1}, {"type": "block-air", "probability": 1},
                             {"type": "block-void", "probability": 1}, {"type": "block-swords", "probability": 1}],
        "predefinedGems": {"12": "blue", "13": "pink"},
        "heroPerPlayer": {"player-1": "emily"},
        "namePerPlayer": {"player-2": "Training dummy"},
        "skillsPerPlayer": {"player-2": ["skill-knight-offensive"]},
        "elementsPerPlayer": {"player-2": ["earth"]},
        "healthPerPlayer": {"player-2": 40},
        "aiData": {"minDelay": 0.5, "delaySpread": 0.5}}}})").value;
    auto description = std::make_shared<ResourceDescription>();
    description->initDescription(entry);
    // The description goes into the shared resource manager, so this must run before a battle asks
    // for the level by its id.
    ResourceManager::instance()->addResourceDescription(description);
}

TEST_F(BattleSceneControllerTest, ATutorialLevelStartsTheUserFirstOnItsOwnSeedAndGems) {
    addTutorialLevel();
    // Builds a fresh config for each run, because entering the battle writes into the game data
    // and the second run must not start from what the first one left.
    auto tutorialConfig = [] {
        auto config = std::make_shared<GameConfig>();
        config->gameData().set("gameType", GameConfig::SINGLE_PLAYER);
        config->gameData().set("levelTypeId", "level-test-tutorial");
        config->gameData().set("tutorial", true);
        return config;
    };
    std::vector<std::string> firstBoards;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto config = tutorialConfig();
        auto host = enterBattle(config);
        ASSERT_TRUE(host && host->battleStarted());
        const auto& players = host->battleManager()->playerManager()->playerList();
        ASSERT_EQ(players.size(), 2u);
        EXPECT_EQ(players[0]->id(), "player-1");
        EXPECT_EQ(players[0]->login(), "anna");
        EXPECT_EQ(players[0]->heroType(), "emily");
        EXPECT_EQ(players[0]->maxHealth(), 100) << "no level health: the hero's";
        // A search rather than an equality, so the name may carry something around the level's
        // text.
        EXPECT_NE(players[1]->login().find("Training dummy"), std::string::npos) << "the level's name for the side";
        EXPECT_EQ(players[1]->maxHealth(), 40);
        EXPECT_EQ(players[1]->spells().size(), 1u);
        EXPECT_TRUE(players[1]->AIController());
        // The config above never sets "player": the battle fills it in from the level's hero for
        // player-1.
        EXPECT_EQ(config->gameData().get("player").toText(), "emily");
        // Read before any frame has run, so this is the opening choice and not a later turn.
        EXPECT_EQ(host->battleManager()->playerManager()->currentPlayer(), players[0]) << "the user moves first";
        EXPECT_EQ(hudOf(*host).steps[1], "setPlayers player-1 player-2");

        ASSERT_TRUE(runUntil([&] { return host->battleManager()->playerManager()->turnUnderWay(); }, 15));
        // Second wait: a turn can be under way while gems still move, and both the cell and the
        // checksum are read from a settled board.
        ASSERT_TRUE(runUntil([&] { return !host->minigame()->anyActionsInProgress(); }, 15));
        // The list can hold empty entries, hence the null test before the id is read. Cell 12 was
        // given "blue" by the level, which must arrive as block-water.
        for (const NodePtr& cell : host->minigame()->engine()->engineSettings()->nodesList()) {
            if (!cell || cell->id() != 12) continue;
            ASSERT_TRUE(cell->block());
            EXPECT_EQ(cell->block()->type(), "block-water");
        }
        // Taken after the opening has settled and before the user swaps anything, so it depends on
        // the fill alone.
        firstBoards.push_back(host->battleManager()->boardCheckSum());
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
    EXPECT_EQ(firstBoards[0], firstBoards[1]) << "the level's own seed gives the same first board";
}


// A skill acting as the battle begins (a passive that builds ready rows, say) moves gems while
// they still wait above the board for their first drop: each must land on the cell the board
// has it in, or the player reads another board than the one the swaps are played on.
TEST_F(BattleSceneControllerTest, GemsMovedBeforeTheFirstDropLandOnTheCellsTheBoardHasThemIn) {
    for (const char* level : {"level-multiplayer-time", "level-multiplayer-moves"}) {
        SCOPED_TRACE(level);
        auto config = practiceConfig("ki");
        config->gameData().set("levelTypeId", level);
        auto host = enterBattle(config);
        ASSERT_TRUE(host && host->battleStarted());
        RearrangeBlocksToMatches rows(engine::Value::object({{"value", 3}}), host->minigame());
        // Runs straight after the battle is built, with no frame in between, which is what catches
        // the gems still above the board. Waiting for the turn first would test an ordinary
        // rearrangement instead.
        rows.execute([] {}, engine::Value::object());
        ASSERT_TRUE(started(*host));
        ASSERT_TRUE(runUntil([&] { return !host->minigame()->anyActionsInProgress(); }, 15));
        for (const NodePtr& cell : host->minigame()->engine()->engineSettings()->nodesList()) {
            if (!cell) continue;
            SCOPED_TRACE(cell->id());
            ASSERT_TRUE(cell->block());
            const IBlock& gem = *cell->block();
            // Exact equality with the gem's own cell: a drop aimed at the cell the gem held before
            // the rearrangement would leave it elsewhere, even though the board's own record is
            // right.
            EXPECT_DOUBLE_EQ(gem.x(), cell->position().x);
            EXPECT_DOUBLE_EQ(gem.y(), cell->position().y);
            EXPECT_DOUBLE_EQ(gem.alpha(), 1);
        }
        // The action was built on this battle's minigame, so it is cleaned while that still
        // exists.
        rows.clean();
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    }
}

TEST_F(BattleSceneControllerTest, TheConsoleSetsHealthAndShieldsOfTheRunningBattle) {
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(started(*host));
    auto& bus = CustomEventDispatcher::instance();
    auto* players = host->battleManager()->playerManager();
    // Either side may have been drawn first, so the pair is read from the turn and not from the
    // player list. The first number of a command goes to the player on turn, the second to the
    // opponent.
    const auto me = players->currentPlayer(), enemy = players->currentEnemy();
    bus.dispatchEventWith(BattleSceneController::CHEAT_HEALTH, false, engine::Value::array({"40", "30"}));
    bus.dispatchEventWith(BattleSceneController::CHEAT_SHIELD, false, engine::Value::array({"7", "9"}));
    EXPECT_EQ(me->health(), 40);
    EXPECT_EQ(enemy->health(), 30);
    EXPECT_EQ(me->shield(), 7);
    EXPECT_EQ(enemy->shield(), 9);
    // Anything but two numbers changes nothing.
    bus.dispatchEventWith(BattleSceneController::CHEAT_HEALTH, false, engine::Value::array({"5"}));
    // One bad entry rejects the whole command: the enemy keeps 30 although its own number, 5,
    // could be read.
    bus.dispatchEventWith(BattleSceneController::CHEAT_HEALTH, false, engine::Value::array({"x", "5"}));
    EXPECT_EQ(me->health(), 40);
    EXPECT_EQ(enemy->health(), 30);
    bus.dispatchEventWith(BattleSceneController::CHEAT_CHANGE_BLOCK, false, engine::Value("block-fire"));
    bus.dispatchEventWith(BattleSceneController::CHEAT_SHUFFLE);
    // Gives whatever the two board commands set going time to run before the battle is removed. No
    // particular board is expected of them.
    step(2);
    controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
    // The bus outlives the battle, so a listener left on it would still be called for a controller
    // that has been removed.
    EXPECT_FALSE(bus.hasEventListener(BattleSceneController::CHEAT_HEALTH)) << "a cleaned battle hears no more";
}

}  // namespace
}  // namespace vortalis::test
