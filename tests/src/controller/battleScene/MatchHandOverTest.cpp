// From the match finder's hand-over to the battle host's own listening the battle's assets
// load, for seconds. What the servers say in between (the opponent leaving, this device's
// game-server link closing, the master calling the match no contest) reaches the battle once
// it is built, as if it had come then, and only once.
#include "controller/battleScene/MatchHandOver.h"

#include <gtest/gtest.h>

#include "controller/battleScene/HeadlessBattleHud.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "engine/core/Json.h"
#include "manager/ChallengeManager.h"
#include "server/RemotingManager.h"
#include "tests/support/QuickFightConfig.h"
#include "tests/support/SceneFlowFixture.h"
#include "tests/support/ServerLinkPopupsDouble.h"
#include "tests/support/ScriptedServersFixture.h"

namespace vortalis::test {
namespace {

class MatchHandOverTest : public ScriptedServersFixture {
protected:
    void SetUp() override {
        ScriptedServersFixture::SetUp();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        // The battle's own group and the heroes' animations load until the test ends them.
        loader->slowGroups = {"battleScene", "heroSpineScene"};
        scenes->setAssetLoader(loader);
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", masterServer.port()));
        pump([&] { return masterServer.clientCount() == 1; });
    }
    void TearDown() override {
        if (finder) finder->clean();
        finder.reset();
        ScriptedServersFixture::TearDown();
    }

    // A quick fight matched and initialised by the scripted servers, against a person or a
    // server bot: the finder hands the battle over, as the preparation screen's finder does, and
    // its scene starts loading.
    void handOverQuickFight(bool againstBot) {
        finder = PreparationMatchFinder::create(quickFightConfig(), {}, rootClock);
        finder->open();
        const std::size_t waits = masterServer.countOf("WaitingAdd");
        finder->playerReady();
        pump([&] { return masterServer.countOf("WaitingAdd") > waits; });
        const std::size_t joins = gameServer.countOf("GameJoin");
        masterServer.send(masterServer.clientCount() - 1, "GameJoin",
                          engine::Value::object({{"ip", "127.0.0.1"}, {"port", gameServer.port()}, {"type", GameConfig::BATTLE_TYPE_TIME},
                                                 {"mode", 0}, {"ticket", "0123456789abcdef0123456789abcdef"}}));
        pump([&] { return gameServer.countOf("GameJoin") > joins; });
        gameServer.send(gameServer.clientCount() - 1, "GameInit",
                        againstBot ? engine::Value::object({{"uid1", 41}, {"uid2", "bot-ember"}, {"turn", 41},
                                                            {"data1", R"({"login":"anna","botname":"Rex"})"},
                                                            {"data2", R"({"player":"bot-ember","aura":"aura-ConcentrationAura"})"},
                                                            {"randseed", 7}})
                                   : engine::Value::object({{"uid1", 41}, {"uid2", 42}, {"turn", 42}, {"data1", "{}"},
                                                            {"data2", R"({"login":"bert","player":"ki"})"}, {"randseed", 7}}));
        pump([&] { return finder->state() == PreparationMatchFinder::State::Started; });
    }

    // What a server says, delivered on the client's next polls. Won and Lost are the game
    // server's result for the match (its room decided, e.g. a bot room past its time bound).
    enum class Word { NoContest, OpponentLeft, LinkClosed, Won, Lost };
    void say(Word word) {
        if (word == Word::NoContest)
            masterServer.send(masterServer.clientCount() - 1, "GameEnd",
                              engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
        else if (word == Word::Won || word == Word::Lost)
            gameServer.send(gameServer.clientCount() - 1, "GameEnd",
                            engine::Value::object({{"winner", word == Word::Won ? 41 : 0}, {"r", 0}}));
        else if (word == Word::OpponentLeft)
            gameServer.send(gameServer.clientCount() - 1, "OpponentLeft", engine::Value::object({{"r", 0}}));
        else
            gameServer.closeClient(gameServer.clientCount() - 1);
        stepFor(0.2);
    }

    std::shared_ptr<FakeSceneAssetLoader> loader = std::make_shared<FakeSceneAssetLoader>(std::make_shared<Journal>());
    std::shared_ptr<PreparationMatchFinder> finder;
};

TEST_F(MatchHandOverTest, WhatTheServersSayWhileTheBattleLoadsReachesTheBattleOnce) {
    enum class Moment { AssetsLoading, HeroesLoading, HostListening };
    const struct {
        const char* name;
        Moment moment;
    } moments[] = {
        {"while the battle's assets load", Moment::AssetsLoading},
        {"after the battle's assets, the heroes' animations still loading", Moment::HeroesLoading},
        {"once the battle host listens itself", Moment::HostListening},
    };
    // What the player then sees.
    const struct {
        const char* name;
        bool againstBot;
        Word word;
        // "popup-opponentLeft" is shown; its close ends the battle as a win.
        bool opponentLeftPopup;
        // The board's result: won, lost, or neither (a no contest).
        std::optional<bool> resultText;
        bool noContestResult;
        // The server's result came: it is the verdict, and nothing is claimed of a decided room.
        bool decided;
    } words[] = {
        {"the master calls the match no contest", false, Word::NoContest, false, std::nullopt, true, false},
        {"the opponent leaves before the start", false, Word::OpponentLeft, true, true, false, false},
        {"this device's game-server link closes", false, Word::LinkClosed, false, false, false, false},
        {"the game server decides the match for this player", false, Word::Won, false, true, false, true},
        {"the master calls the bot match no contest", true, Word::NoContest, false, std::nullopt, true, false},
        // A bot never leaves: the server let this player's room go, its loss.
        {"the server lets the bot match's room go", true, Word::OpponentLeft, false, false, false, false},
        {"the bot match's game-server link closes", true, Word::LinkClosed, false, false, false, false},
        {"the game server decides the bot match for the bot", true, Word::Lost, false, false, false, true},
    };
    for (const auto& moment : moments) {
        for (const auto& c : words) {
            SCOPED_TRACE(std::string(c.name) + ", " + moment.name);
            const HeroComponent& hero = heldHero();
            shownPopups.clear();
            link->popups.clear();
            link->calls.clear();
            handOverQuickFight(c.againstBot);
            ASSERT_EQ(liveHost(), nullptr) << "the battle is still loading";
            if (moment.moment == Moment::AssetsLoading) say(c.word);
            loader->finish("battleScene");
            stepFor(0.2);
            ASSERT_EQ(liveHost(), nullptr);
            if (moment.moment == Moment::HeroesLoading) say(c.word);
            loader->finish("heroSpineScene");
            stepFor(0.2);
            auto host = liveHost();
            ASSERT_TRUE(host && host->battleManager()) << "the battle is built";
            if (moment.moment == Moment::HostListening) say(c.word);
            stepFor(2);

            if (c.opponentLeftPopup) {
                ASSERT_EQ(shownPopups, (std::vector<std::string>{"popup-opponentLeft topPopupLayer"})) << "told once";
                EXPECT_FALSE(host->battleManager()->gameEnded()) << "the popup is read first";
                popup->dispatchEventWith("close");
            } else {
                EXPECT_TRUE(shownPopups.empty()) << "nobody left";
            }
            ASSERT_TRUE(host->battleManager()->gameEnded()) << "no wait on a room that is gone";
            EXPECT_EQ(static_cast<HeadlessBattleHud&>(*host->hud()).resultText, c.resultText);
            if (c.noContestResult) {
                EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER)) << "nothing waits on the hung server";
                EXPECT_EQ(link->lastCall("GameEnd"), nullptr) << "nothing goes to the hung server";
            } else if (c.decided) {
                EXPECT_EQ(link->lastCall("GameEnd"), nullptr) << "nothing is claimed of a decided room";
            } else {
                ASSERT_NE(link->lastCall("GameEnd"), nullptr) << "the end is reported";
                link->push(EndGameCommand::ON_GAME_END, engine::Value::object({{"winner", *c.resultText ? 41 : 0}, {"r", 0}}));
            }
            // Whatever else the hung or closed room says now ends nothing a second time.
            stepFor(EndGameCommand::RESULT_WAIT_LIMIT + 1);
            EXPECT_LE(shownPopups.size(), 1u);
            ASSERT_EQ(link->popups.size(), 1u) << "the result, once";
            EXPECT_EQ(link->popups.front().data.get("noContest").toBoolean(), c.noContestResult);
            EXPECT_EQ(link->popups.front().data.get("result").toBoolean(), c.resultText.value_or(false));
            EXPECT_EQ(hero.wins, c.resultText.value_or(false) ? 1 : 0) << "counted once, as the server says";
            EXPECT_EQ(hero.losts, c.resultText.has_value() && !*c.resultText ? 1 : 0);
            // On to the result screen, which lets the battle and its game-server link go.
            link->closePopups();
            stepFor(0.5);
            EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
            finder->clean();
        }
    }
}

// A master link lost while the battle loads is answered as in play: the server link's reconnect
// popup, once; the battle, once built, held behind it; and once the player has signed in again,
// the battle lost by the lost link, whether that sign-in came before the battle was built or
// after.
TEST_F(MatchHandOverTest, AMasterLinkLostWhileTheBattleLoadsLosesItOnceSignedInAgain) {
    auto popups = std::make_shared<PopupsDouble>();
    RemotingManager::instance().popups(popups);
    const auto signInAgain = [this] {
        const std::size_t clients = masterServer.clientCount();
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", masterServer.port()));
        pump([&] { return masterServer.clientCount() > clients; });
        // What the reconnect popup runs once the sign-in is done.
        CustomEventDispatcher::instance().executeCommand(CommandConfig::RECONNECT_ACTIVE_CONTROLLERS_COMMAND, engine::Value::object());
    };
    for (const bool beforeBuilt : {true, false}) {
        SCOPED_TRACE(beforeBuilt ? "signed in again while the battle loads" : "signed in again once the battle is built");
        popups->reconnectPopups = 0;
        link->popups.clear();
        link->calls.clear();
        handOverQuickFight(true);
        masterServer.closeClient(masterServer.clientCount() - 1);
        stepFor(0.2);
        ASSERT_FALSE(RemotingManager::instance().hasServer(RemotingManager::MASTER_SERVER));
        if (beforeBuilt) signInAgain();
        loader->finish("battleScene");
        stepFor(0.2);
        loader->finish("heroSpineScene");
        stepFor(0.2);
        auto host = liveHost();
        ASSERT_TRUE(host && host->battleManager()) << "the battle is built";
        if (!beforeBuilt) {
            const double battleTime = JugglerController::instance().gameplay()->elapsedTime();
            stepFor(5);
            EXPECT_FALSE(host->battleManager()->gameEnded()) << "nothing ends before the popup is answered";
            EXPECT_EQ(JugglerController::instance().gameplay()->elapsedTime(), battleTime) << "held behind the popup";
            signInAgain();
        }
        stepFor(0.5);
        ASSERT_TRUE(host->battleManager()->gameEnded());
        EXPECT_EQ(static_cast<HeadlessBattleHud&>(*host->hud()).resultText, std::optional<bool>(false));
        const engine::Value* claim = link->lastCall("GameEnd");
        ASSERT_NE(claim, nullptr);
        EXPECT_NE(claim->get("winner").toNumber(), 41) << "no win is claimed";
        EXPECT_EQ(popups->reconnectPopups, 1) << "told once";
        stepFor(EndGameCommand::VERDICT_WAIT_LIMIT + 1);
        EXPECT_EQ(link->popups.size(), 1u) << "the result, once";
        link->closePopups();
        stepFor(0.5);
        finder->clean();
    }
}

// Only this match's words that the battle host acts on are kept, in arrival order, for one
// taker: those of the game-server connection held at the hand-over, and of the master only its
// no contest. Any other word may be an older room's, and must not end the new battle.
TEST_F(MatchHandOverTest, KeepsThisMatchsWordsInOrderForOneTaker) {
    auto& link = RemotingManager::instance();
    ASSERT_TRUE(link.createServer(RemotingManager::GAME_SERVER, "127.0.0.1", gameServer.port()));
    pump([&] { return gameServer.clientCount() == 1; });
    auto handOver = MatchHandOver::listen();
    const auto say = [this](ScriptedFrameServer& server, std::string_view function, engine::Value args) {
        args.set("r", 0);
        server.send(server.clientCount() - 1, function, args);
        stepFor(0.1);
    };
    say(masterServer, "OpponentLeft", engine::Value::object());
    say(masterServer, "GameEnd", engine::Value::object({{"winner", 41}}));
    say(gameServer, "OpponentLeft", engine::Value::object());
    say(gameServer, "MakeMove", engine::Value::object({{"move", "{}"}}));
    say(masterServer, "GameEnd", engine::Value::object({{"winner", 0}, {"noContest", true}}));
    say(gameServer, "GameEnd", engine::Value::object({{"winner", 41}}));
    // A game-server connection opened since is another match's.
    link.clearServer(RemotingManager::GAME_SERVER);
    ASSERT_TRUE(link.createServer(RemotingManager::GAME_SERVER, "127.0.0.1", gameServer.port()));
    pump([&] { return gameServer.clientCount() == 2; });
    say(gameServer, "GameEnd", engine::Value::object({{"winner", 42}}));
    gameServer.closeClient(1);
    stepFor(0.2);

    const auto words = handOver->take();
    std::vector<std::string> kept;
    for (const auto& word : words) kept.push_back(word.type + " " + engine::Json::stringify(word.data));
    EXPECT_EQ(kept, (std::vector<std::string>{R"(onOpponentLeft {"r":0})", R"(onGameEnd {"winner":0,"noContest":true,"r":0})",
                                              R"(onGameEnd {"winner":41,"r":0})"}));
    say(masterServer, "GameEnd", engine::Value::object({{"winner", 0}, {"noContest", true}}));
    EXPECT_TRUE(handOver->take().empty()) << "taken once; deaf after";
}

}  // namespace
}  // namespace vortalis::test
