/*
 * Runs whole battles against a recorded server link and checks what their end sends, shows and
 * counts. A test enters a battle from a configuration, ends it by play, by the end-game command or
 * by answering a concede question, then passes time with step() and feeds in server pushes through
 * link. The result popup hangs on both: a minimum time must pass, and the awaited pushes must come
 * or their wait must run out. The derived fixtures turn to battles against a server bot, where a
 * later verdict decides the result and the hero's lifetime counters. Order is the heart of it,
 * since the same push means different things before, during and after a battle.
 */
#include "command/EndGameCommand.h"

#include <gtest/gtest.h>

#include "controller/battleScene/HeadlessBattleHud.h"
#include "controller/battleScene/HeadlessBattleResultView.h"
#include "controller/battleScene/IBattleResultView.h"
#include "engine/core/Json.h"
#include "platform/PlatformServices.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tests/support/MatchFlowFixture.h"
#include "server/RemotingManager.h"
#include "tests/support/PlatformDoubles.h"

namespace vortalis::test {
namespace {

// The fixture supplies the battle, the clock and the link; this layer adds the pushes a result
// waits for and a probe for its popup.
class EndGameCommandTest : public MatchFlowFixture {
protected:
    // The follow-up pushes of a finished unranked battle: the three progress events and the
    // reward push.
    void sendFollowUps() {
        // The three progress events go straight onto the bus, while the reward goes through
        // link->push as a server message would.
        auto& bus = CustomEventDispatcher::instance();
        // The numbers of each event agree with one another: here 40 + 12 = 52, for the hero 0 + 8
        // = 8, for the aura 1 + 1 = 2. Tests read "current" back from the popup's data.
        bus.dispatchEventWith(EndGameCommand::PLAYER_XP_CHANGE, false,
                              engine::Value::object({{"change", 12}, {"prev", 40}, {"current", 52}, {"levelUp", false}}));
        bus.dispatchEventWith(EndGameCommand::HERO_XP_CHANGE, false,
                              engine::Value::object({{"change", 8}, {"prev", 0}, {"current", 8}, {"levelUp", false}}));
        bus.dispatchEventWith(EndGameCommand::AURA_XP_CHANGE, false,
                              engine::Value::object({{"change", 1}, {"prev", 1}, {"current", 2}, {"levelUp", false}}));
        // The list sits under "rewards" and holds one entry, which gives exactly one shards popup.
        // An empty "hiddenrewards" list shows none.
        link->push(EndGameCommand::ON_REWARD_MATCH,
                   engine::Value::object({{"rewards", engine::Value::array({engine::Value::object({{"itemid", "shards"}, {"amount", 25}})})}}));
    }
    // Counts recorded entries, not open popups, so closing the popup does not turn it false again.
    bool resultShown() const { return link->count("popup popup-levelComplete") > 0; }

    // What the bus carried, for the tests that read an order (the fixture's bus outlives them).
    std::vector<std::string> order;
};

TEST_F(EndGameCommandTest, PracticeBattleFromItsConfigurationToTheResultAndBackToTheMenu) {
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(host->battleStarted());
    // Index 0 is the user's side and index 1 the computer's; the check on the winner further down
    // relies on this order.
    const auto& players = host->battleManager()->playerManager()->playerList();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->id(), "player-1");
    EXPECT_EQ(players[1]->id(), "player-2");
    EXPECT_TRUE(players[0]->userControlled());
    EXPECT_TRUE(players[1]->AIController());

    ASSERT_TRUE(playToTheEnd(*host)) << "the battle did not end";
    // The battle is really played, so either side may win. The outcome is read from the computer
    // player's health, and the later expectations follow it: at 0 or below the winner is "4711",
    // otherwise "bot-ember".
    const bool won = host->battleManager()->playerManager()->playerList()[1]->health() <= 0;
    // The practice report leaves at once, with the record from the user's side.
    const engine::Value* report = link->lastCall("CompleteBotMatch");
    // lastCall gives a pointer that is null when no such call was sent, so it has to be asserted
    // before the report is read.
    ASSERT_TRUE(report);
    EXPECT_EQ(report->get("winner").toText(), won ? "4711" : "bot-ember");
    const engine::Value record = report->get("battleData");
    EXPECT_EQ(record.get("challenger").get("hero-used").toText(), "emily");
    EXPECT_EQ(record.get("challenged").get("hero-used").toText(), "bot-ember");
    // Only the total of both sides is checked, because how the gems are shared out depends on how
    // the battle ran.
    EXPECT_GT(record.get("challenger").get("gems-matched").get("sum").toInt32() +
                  record.get("challenged").get("gems-matched").get("sum").toInt32(),
              0);
    EXPECT_EQ(*static_cast<HeadlessBattleHud&>(*host->hud()).resultText, won);

    // The pushes arrive at once; the result still waits for its three seconds.
    sendFollowUps();
    // 2.5 seconds lie inside the three-second minimum and 2.5 + 0.6 = 3.1 lie just past it, so the
    // two checks enclose the moment the result appears.
    step(2.5);
    EXPECT_FALSE(resultShown());
    step(0.6);
    ASSERT_TRUE(resultShown());
    const engine::Value shown = link->popups.front().data;
    // The 8 comes from the hero event of sendFollowUps(), which shows that the pushed data reaches
    // the popup and not only the fact that a push came.
    EXPECT_EQ(shown.get("heroXp").get("current").toInt32(), 8);
    EXPECT_EQ(link->popups.front().layer, "defaultPopupLayer");
    EXPECT_EQ(link->count("popup popup-shardsRewardPopup"), 1);

    // The popups go; the result screen comes and its main-menu button leads to the main menu.
    link->closePopups();
    // An assertion rather than an expectation, since everything below needs the result scene to
    // have been opened.
    ASSERT_EQ(countRequests("changeSceneCommand battleResultScene"), 1);
    EXPECT_EQ(host->battleManager(), nullptr) << "leaving the battle scene cleans its battle";
    auto result = std::dynamic_pointer_cast<BattleResultViewController>(
        controllers->getControllerByName(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER));
    ASSERT_TRUE(result && result->currentView());
    // fromSceneData yields a pointer, so this asks for the same configuration object in the
    // controller as in the scene data, not just an equal one.
    EXPECT_EQ(result->gameConfig(), GameConfig::fromSceneData(lastSceneData));
    // The view's event stands for the button press. The counts after it cover the whole test, so a
    // zero also rules out an earlier request.
    result->currentView()->dispatchEventWith(IBattleResultView::NEXT);
    EXPECT_EQ(countRequests("changeSceneCommand mainMenuScene"), 1);
    EXPECT_EQ(countRequests("changeSceneCommand playScene"), 0);
    EXPECT_EQ(countRequests("changeOverlaySceneCommand mainHudScene"), 0) << "the hub has no side bar over it";
}

// A practice rematch faces a computer hero the player holds, never one that is only described.
TEST_F(EndGameCommandTest, APracticeRematchDrawsOnlyAnEasyComputerHeroThePlayerHolds) {
    ResourceManager* store = ResourceManager::instance();
    ASSERT_TRUE(store);
    std::vector<std::string> easy;
    // Gathers the type ids that a draw from the whole content could return: heroes that are no
    // critters, are played by the computer and have the easy difficulty. Empty descriptions and
    // those without a hero are passed over.
    for (const auto& description : store->getAllDescriptions()) {
        const HeroBehavior* hero = description ? description->heroBehavior().get() : nullptr;
        if (hero && !hero->critter() && hero->isAI() && hero->difficulty() == GameConfig::DIFFICULTY_EASY)
            easy.push_back(description->typeId());
    }
    // With a single easy hero the described and the held ones would be the same, and the test
    // could not tell a right draw from a wrong one.
    ASSERT_GE(easy.size(), 2u) << "the content describes several easy computer heroes";
    // The last one found is given to the player, so code that simply took the first easy
    // description would be caught as well.
    const std::string held = easy.back();
    store->addResourceItemByDesc(store->getResourceDescriptionByTypeId(held));

    // Opens the result scene directly with a practice configuration; a rematch needs no battle
    // played before it here.
    CustomEventDispatcher::instance().executeChangeSceneCommand(
        "battleResultScene", engine::Value::object({{"gameConfig", GameConfig::toValue(practiceConfig())}, {"transition", false}}));
    auto result = std::dynamic_pointer_cast<BattleResultViewController>(
        controllers->getControllerByName(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER));
    ASSERT_TRUE(result && result->currentView());
    // Repeated because a draw may hit the held hero by luck. If two easy heroes were equally
    // likely, eight hits in a row would have a chance of 1 in 256.
    for (int round = 0; round < 8; ++round) {
        result->currentView()->dispatchEventWith(IBattleResultView::REMATCH, false, engine::Value::object({{"ranked", false}}));
        // The count runs over all rounds, so the first expects 1 and the last 8. Each rematch must
        // open exactly one battle scene.
        ASSERT_EQ(countRequests("changeSceneCommand battleScene"), round + 1) << "a practice rematch skips the preparation";
        const auto next = GameConfig::fromSceneData(lastSceneData);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->gameData().get("aiTypeId").toText(), held);
        // Leaves the battle just opened and returns to the result scene for the next round. The
        // controller is then looked up again, as the scene change may have replaced it or its
        // view.
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        CustomEventDispatcher::instance().executeChangeSceneCommand(
            "battleResultScene", engine::Value::object({{"gameConfig", GameConfig::toValue(practiceConfig())}, {"transition", false}}));
        result = std::dynamic_pointer_cast<BattleResultViewController>(
            controllers->getControllerByName(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER));
        ASSERT_TRUE(result && result->currentView());
    }
}

TEST_F(EndGameCommandTest, ABattleEndsOnceAndTheResultNeverWaitsForEverForPushes) {
    auto host = enterBattle(practiceConfig());
    // Waits up to 10 for a player to be on turn, so that the end-game command meets a battle that
    // is under way and not one still starting.
    ASSERT_TRUE(runUntil([&] { return host->battleManager()->playerManager()->currentPlayer() != nullptr; }, 10));
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", true}}));
    // A second end of the same battle (a late win condition, a concede record) changes nothing.
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", false}}));
    // One report, and below its winner is still "4711": the second end, which said the battle was
    // lost, neither sent a report of its own nor replaced the first.
    EXPECT_EQ(link->count("server MS CompleteBotMatch"), 1);
    EXPECT_TRUE(host->battleManager()->gameEnded());
    EXPECT_TRUE(link->lastCall("CompleteBotMatch")->get("winner").looseEquals(engine::Value("4711")));

    // Only one of the pushes ever comes.
    CustomEventDispatcher::instance().dispatchEventWith(EndGameCommand::PLAYER_XP_CHANGE, false,
                                                        engine::Value::object({{"current", 3}}));
    // One second short of the limit the result is still held back. The 1.5 that follow lead to
    // half a second past it, where the result has to come with one push out of four.
    step(EndGameCommand::RESULT_WAIT_LIMIT - 1);
    EXPECT_FALSE(resultShown());
    step(1.5);
    ASSERT_TRUE(resultShown());
    // What did come is shown: the player's 3 from the single push, and the outcome from the first
    // end-game command.
    EXPECT_TRUE(link->popups.front().data.get("result").toBoolean());
    EXPECT_EQ(link->popups.front().data.get("playerXp").get("current").toInt32(), 3);
    EXPECT_EQ(link->count("popup popup-levelComplete"), 1);
    // The late pushes that still come show nothing more.
    sendFollowUps();
    // A further full limit goes by, so a wait started anew by the late pushes would have run out
    // by now and raised the count to 2.
    step(EndGameCommand::RESULT_WAIT_LIMIT);
    EXPECT_EQ(link->count("popup popup-levelComplete"), 1);
}

TEST_F(EndGameCommandTest, ARewardPushBeforeTheEndCountsInAdvance) {
    // Sent before the battle is even entered. Its reward list is empty and hidden, so it can only
    // count as "the reward push has come" and has nothing to show.
    link->push(EndGameCommand::ON_REWARD_MATCH, engine::Value::object({{"hiddenrewards", engine::Value::array()}}));
    auto host = enterBattle(practiceConfig());
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", false}}));
    auto& bus = CustomEventDispatcher::instance();
    // The events carry empty objects, since their arrival is what counts for the wait. No reward
    // push follows the end, so the result at 3.1 seconds has to rest on the early one.
    for (const auto event : {EndGameCommand::PLAYER_XP_CHANGE, EndGameCommand::HERO_XP_CHANGE, EndGameCommand::AURA_XP_CHANGE})
        bus.dispatchEventWith(event, false, engine::Value::object());
    step(3.1);
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(link->count("popup popup-shardsRewardPopup"), 0) << "hidden rewards show no popup";
    (void)host;
}

TEST_F(EndGameCommandTest, AWinCountPushReachesTheGameServicesWinsLeaderboardOnlyWhenItCounts) {
    struct Case {
        const char* name;
        bool installed, signedIn;
        const char* push;
        std::vector<std::string> reported;
    };
    // The first row meets every condition and each other row breaks one of them: the count is 0,
    // the count is absent, nobody is signed in, or no service is installed. Only the first may
    // report a score.
    const Case cases[] = {
        {"a count", true, true, R"({"wins": 3})", {"winsLeaderBoard 3"}},
        {"no win yet", true, true, R"({"wins": 0})", {}},
        {"no count", true, true, R"({})", {}},
        {"not signed in to the service", true, false, R"({"wins": 3})", {}},
        {"no game service", false, true, R"({"wins": 3})", {}},
    };
    auto host = enterBattle(practiceConfig());
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", true}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new double for each row keeps its scores apart from the earlier rows. It is created
        // even for the row without a service, where it stays uninstalled and its empty list proves
        // that nothing was reported.
        auto service = std::make_shared<GameServiceDouble>();
        service->isSignedIn = c.signedIn;
        PlatformServices::gameService(c.installed ? service : nullptr);
        link->push(EndGameCommand::ON_UPDATE_WIN_COUNT, engine::Json::parse(c.push).value);
        EXPECT_EQ(service->scores, c.reported);
    }
    // The platform services are global to the process, so the last double would otherwise still be
    // in place for the tests that run afterwards.
    PlatformServices::reset();
    (void)host;
}

TEST_F(EndGameCommandTest, ConcedeConfirmedRaisesTheConcedeRecordFirstThenEndsTheBattleLost) {
    auto host = enterBattle(practiceConfig());
    // Both listeners write into the same list, which turns the order of two different events into
    // an order of entries.
    CustomEventDispatcher::instance().addEventListener(BattleSceneController::SEND_CONCEDE,
                                                       [this](engine::Event&) { order.push_back("SEND_CONCEDE"); });
    CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
        order.push_back(event.data().get(CustomEventDispatcher::COMMAND_NAME).toText());
    });

    // Cancel and back change nothing.
    for (const std::string exit : {"cancel", ""}) {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND,
                                                         engine::Value::object({{"from", "battle"}}));
        ASSERT_TRUE(pendingConfirmation);
        // Takes the callback out before calling it, so that the assertion in the next round can
        // only pass on a newly asked question.
        std::exchange(pendingConfirmation, nullptr)(exit);
        EXPECT_FALSE(host->battleManager()->gameEnded());
    }
    // A confirmation replaced by a newer request no longer counts.
    CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND, engine::Value::object({{"from", "battle"}}));
    // The first answer is kept aside while a second request asks again. Saying "ok" through the
    // old callback must then do nothing, although a question is open.
    auto stale = std::exchange(pendingConfirmation, nullptr);
    CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND, engine::Value::object({{"from", "battle"}}));
    stale("ok");
    EXPECT_FALSE(host->battleManager()->gameEnded());

    // Drops what the earlier requests recorded, so that index 0 is the first event after the valid
    // confirmation.
    order.clear();
    pendingConfirmation("ok");
    // At least two entries, not exactly two: other commands may follow the end, and only the first
    // two places are fixed.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "SEND_CONCEDE");
    EXPECT_EQ(order[1], "endGameCommand");
    EXPECT_TRUE(host->battleManager()->gameEnded());
    const engine::Value* report = link->lastCall("CompleteBotMatch");
    ASSERT_TRUE(report);
    // The concession is marked twice in the report, at its top and in the user's own record, and
    // the winner is the computer hero.
    EXPECT_TRUE(report->get("concede").toBoolean());
    EXPECT_TRUE(report->get("battleData").get("challenger").get("conceded").toBoolean());
    EXPECT_EQ(report->get("winner").toText(), "bot-ember");
}

TEST_F(EndGameCommandTest, AConcedeConfirmedAfterTheBattleEndedGivesUpNothing) {
    auto host = enterBattle(practiceConfig());
    CustomEventDispatcher::instance().addEventListener(BattleSceneController::SEND_CONCEDE,
                                                       [this](engine::Event&) { order.push_back("SEND_CONCEDE"); });
    CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND, engine::Value::object({{"from", "battle"}}));
    ASSERT_TRUE(pendingConfirmation);
    // The battle ends while the question is open: the player won.
    CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", true}}));
    ASSERT_TRUE(host->battleManager()->gameEnded());
    EXPECT_EQ(questionsTakenDown, 1) << "the end takes the open question down";
    // The callback is still held here after the question was taken down, so calling it plays an
    // answer that comes too late. It must neither raise the concede record nor turn the won battle
    // into a conceded one.
    pendingConfirmation("ok");
    EXPECT_TRUE(order.empty()) << "no concede record after the end";
    const engine::Value* report = link->lastCall("CompleteBotMatch");
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->get("concede").toBoolean());
    EXPECT_EQ(link->count("server MS CompleteBotMatch"), 1);
}

TEST_F(EndGameCommandTest, ConcedeOnThePreparationScreenDoesNotEndABattle) {
    // A battle is running on purpose: a concession that came "from" the preparation screen would
    // have something to end by mistake.
    auto host = enterBattle(practiceConfig());
    CustomEventDispatcher::instance().addEventListener(BattleSceneController::SEND_CONCEDE,
                                                       [this](engine::Event&) { order.push_back("SEND_CONCEDE"); });
    CustomEventDispatcher::instance().executeCommand(CommandConfig::CONCEDE_COMMAND,
                                                     engine::Value::object({{"from", "preparationView"}}));
    pendingConfirmation("ok");
    // Compares the whole list, so the record must be raised exactly once.
    EXPECT_EQ(order, std::vector<std::string>{"SEND_CONCEDE"});
    EXPECT_FALSE(host->battleManager()->gameEnded());
    EXPECT_EQ(link->count("server MS CompleteBotMatch"), 0);
}

// A match whose game server was lost is nobody's, whichever way its end reaches the device: the
// master's word while the battle runs ends it, and after the device's own end (a hung game
// server lets the opponent look gone) the result waits for a verdict and then shows the match
// as nobody's. Either way nothing more goes to the game server and no win or loss is counted.
class LostGameServerEnd : public EndGameCommandTest {
protected:
    // Turns the practice configuration into a battle against a server bot by clearing "practice"
    // and marking the remote player as a bot. Its end is reported as GameEnd to the game server,
    // where a practice battle sends CompleteBotMatch.
    std::shared_ptr<GameConfig> serverBotConfig() {
        auto config = practiceConfig();
        config->gameData().set("practice", false);
        config->remotePlayerGameData().set(std::string(GameConfig::IS_BOT), true);
        return config;
    }
    // Apart from the noContest flag this equals a verdict with winner 0, which counts as a loss.
    // The flag alone makes the difference, so it has to be looked at before the winner.
    static engine::Value noContest() { return engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}); }
    // Refers into the first open popup, so call it only after resultShown() has been asserted and
    // before the popups are closed.
    const engine::Value& shown() const { return link->popups.front().data; }
};

TEST_F(LostGameServerEnd, TheMastersWordDuringTheBattleEndsItAsNobodys) {
    auto host = enterBattle(serverBotConfig());
    ASSERT_TRUE(host && host->battleManager());
    auto& server = RemotingManager::instance();
    // A verdict of another match's end, or of none, ends nothing.
    server.dispatchEventWith(BattleSceneController::ON_GAME_END, false, engine::Value::object({{"winner", 4711}, {"r", 0}}));
    EXPECT_FALSE(host->battleManager()->gameEnded());

    server.dispatchEventWith(BattleSceneController::ON_GAME_END, false, noContest());
    ASSERT_TRUE(host->battleManager()->gameEnded());
    EXPECT_EQ(link->count("server GS GameEnd"), 0) << "nothing goes to the lost game server";
    EXPECT_EQ(link->count("track battlewin") + link->count("track battlelose"), 0);
    // The constant is in milliseconds and step() takes seconds. The extra 0.1 carries the clock
    // past the minimum, and no follow-up push has been sent, so the result cannot have waited for
    // one.
    step(EndGameCommand::MINIMUM_RESULT_TIME_MS / 1000 + 0.1);
    ASSERT_TRUE(resultShown()) << "no push is awaited";
    EXPECT_TRUE(shown().get("noContest").toBoolean());
    EXPECT_FALSE(shown().get("result").toBoolean());
    EXPECT_FALSE(static_cast<HeadlessBattleHud&>(*host->hud()).resultText.has_value()) << "neither won nor lost on the board";
}

TEST_F(LostGameServerEnd, AfterTheDevicesOwnEndTheResultWaitsForTheVerdict) {
    // verdictAt is counted in seconds from the device's own end of the battle and is only read
    // when masterSpeaks is set.
    struct Case {
        const char* name;
        bool masterSpeaks;
        double verdictAt;
    };
    // The first verdict comes 20 seconds after the usual limit, which must still be earlier than
    // VERDICT_WAIT_LIMIT, as the result has to be held back until then.
    const Case cases[] = {
        {"the master's word past the usual wait", true, EndGameCommand::RESULT_WAIT_LIMIT + 20},
        {"no word at all: shown with what came", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Popups and journal outlive a round. Left in place, the first round's result would make
        // the second look shown from the start.
        link->popups.clear();
        link->journal.clear();
        auto host = enterBattle(serverBotConfig());
        ASSERT_TRUE(host && host->battleManager());
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", true}}));
        ASSERT_EQ(link->count("server GS GameEnd"), 1);
        step(EndGameCommand::RESULT_WAIT_LIMIT + 1);
        EXPECT_FALSE(resultShown()) << "the device's own claim is no result";
        if (c.masterSpeaks) {
            // Limit + 1 has already passed, so this step brings the total to exactly verdictAt.
            step(c.verdictAt - EndGameCommand::RESULT_WAIT_LIMIT - 1);
            EXPECT_FALSE(resultShown());
            link->push(EndGameCommand::ON_GAME_END, noContest());
            EXPECT_EQ(link->count("drop GS"), 1);
            // The minimum time is long over, so the verdict alone releases the result and a tenth
            // of a second is enough.
            step(0.1);
            ASSERT_TRUE(resultShown());
            EXPECT_TRUE(shown().get("noContest").toBoolean());
            EXPECT_FALSE(shown().get("result").toBoolean());
        } else {
            // Together with the limit + 1 from above this makes VERDICT_WAIT_LIMIT + 1, one second
            // past the longest wait. The result then comes without the noContest flag, as nobody
            // declared one.
            step(EndGameCommand::VERDICT_WAIT_LIMIT - EndGameCommand::RESULT_WAIT_LIMIT);
            ASSERT_TRUE(resultShown());
            EXPECT_FALSE(shown().get("noContest").toBoolean());
        }
        link->closePopups();
    }
}

// The hero's lifetime win or loss counts once it is final. A battle through a game server counts
// what its verdict says, not this device's claim, and nothing for a match found nobody's after
// all; a battle this device decides alone counts at its end.
class LifetimeResult : public LostGameServerEnd {
protected:
    // 4711 is the user's id and makes the verdict a win; with 0 it is a loss for the user.
    static engine::Value verdict(double winner) { return engine::Value::object({{"winner", winner}, {"r", 0}}); }
    // A battle against a server bot won and confirmed, its result shown and closed.
    void winConfirmedBattle(const HeroComponent& hero) {
        // A failed assertion in here leaves only this helper, not the test that called it. Callers
        // therefore ask HasFatalFailure() before they go on.
        ASSERT_TRUE(enterBattle(serverBotConfig()));
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", true}}));
        link->push(EndGameCommand::ON_GAME_END, verdict(4711));
        step(EndGameCommand::RESULT_WAIT_LIMIT + 1);
        ASSERT_TRUE(resultShown());
        link->closePopups();
        // The count is absolute, so the hero passed in must start without any wins.
        ASSERT_EQ(hero.wins, 1);
    }
};

TEST_F(LifetimeResult, CountsTheVerdictOnceAndNothingForAMatchFoundNobodys) {
    struct Case {
        const char* name;
        bool practice;
        bool claimedWin;
        std::vector<engine::Value> words;
        int wins;
        int losts;
    };
    // The words are pushed in the order given. In the row with a verdict and then a no-contest,
    // the first raises wins from 0 to 1 and the second brings it back to 0, which is why 0 and 0
    // are expected.
    const Case cases[] = {
        {"a verdict that agrees with the claim", false, true, {verdict(4711)}, 1, 0},
        {"a verdict that refuses the claimed win", false, true, {verdict(0)}, 0, 1},
        {"a loss the verdict confirms", false, false, {verdict(0)}, 0, 1},
        {"the same verdict twice", false, true, {verdict(4711), verdict(4711)}, 1, 0},
        {"a no-contest after the verdict takes it back", false, true, {verdict(4711), noContest()}, 0, 0},
        {"a lost claim found nobody's", false, false, {noContest()}, 0, 0},
        {"no word at all", false, true, {}, 0, 0},
        {"a practice battle, decided here", true, true, {}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected numbers are totals for one battle, so each round relies on heldHero()
        // giving a hero whose counters stand at zero.
        HeroComponent& hero = heldHero();
        auto host = enterBattle(c.practice ? practiceConfig() : serverBotConfig());
        ASSERT_TRUE(host && host->battleManager());
        CustomEventDispatcher::instance().executeCommand(CommandConfig::END_GAME_COMMAND, engine::Value::object({{"won", c.claimedWin}}));
        // Checked before any verdict is pushed: a server battle has counted nothing yet, whatever
        // this device claimed, and a practice battle has already counted its one result.
        EXPECT_EQ(hero.wins + hero.losts, c.practice ? 1 : 0) << "what counts at the battle's own end";
        step(EndGameCommand::RESULT_WAIT_LIMIT + 1);
        for (const auto& word : c.words) link->push(EndGameCommand::ON_GAME_END, word);
        // Lets even the longest wait run out, so the row without any word also reaches its result.
        step(EndGameCommand::VERDICT_WAIT_LIMIT);
        ASSERT_TRUE(resultShown());
        EXPECT_EQ(hero.wins, c.wins);
        EXPECT_EQ(hero.losts, c.losts);
        link->closePopups();
    }
}

// The master's no-contest for the battle now running is no word on the one before: that one's
// counted win stays.
TEST_F(LifetimeResult, ANoContestWhileTheNextBattleRunsLeavesTheLastOnesCount) {
    HeroComponent& hero = heldHero();
    winConfirmedBattle(hero);
    if (HasFatalFailure()) return;

    auto next = enterBattle(serverBotConfig());
    // The new battle must be running and not ended, otherwise the no-contest below could rightly
    // be taken for the last one.
    ASSERT_TRUE(next && next->battleManager() && !next->battleManager()->gameEnded());
    link->push(EndGameCommand::ON_GAME_END, noContest());
    EXPECT_EQ(hero.wins, 1);
    EXPECT_EQ(link->count("drop GS"), 0) << "the running battle's host takes the master's word";
}

// Nor is a no-contest heard while a newer match holds the game-server connection, its battle
// still loading or its room joined on the preparation screen: that match takes it, and the
// connection stays. Once no newer room is held, the master's late word is the last battle's.
TEST_F(LifetimeResult, ANoContestOnTheNextMatchsConnectionLeavesTheLastBattlesCount) {
    const struct {
        const char* name;
        bool newerRoomHeld;
        int wins;
        int drops;
    } cases[] = {
        {"the next match's room is held, its battle loading", true, 1, 0},
        {"no room since: the last battle is found nobody's", false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->journal.clear();
        HeroComponent& hero = heldHero();
        // The pointer stands for the connection itself. The later make_shared<int>(2) is a
        // different object, which is how a newer match's connection differs from the one the last
        // battle used.
        link->gameServer = std::make_shared<int>(1);
        winConfirmedBattle(hero);
        if (HasFatalFailure()) return;
        // The battle's scene is gone with its connection.
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        link->gameServer = c.newerRoomHeld ? std::make_shared<int>(2) : nullptr;
        // The same push has two outcomes. With a newer room held, the win stays at 1 and nothing
        // is dropped; with none, the win goes back to 0 and the connection is dropped once.
        link->push(EndGameCommand::ON_GAME_END, noContest());
        EXPECT_EQ(hero.wins, c.wins);
        EXPECT_EQ(link->count("drop GS"), c.drops);
    }
}

}  // namespace
}  // namespace vortalis::test
