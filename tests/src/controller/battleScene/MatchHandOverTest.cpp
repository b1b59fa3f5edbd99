// From the match finder's hand-over to the battle host's own listening the battle's assets
// load, for seconds. What the servers say in between (the opponent leaving, this device's
// game-server link closing, the master calling the match no contest) reaches the battle once
// it is built, as if it had come then, and only once.
#include "controller/battleScene/MatchHandOver.h"

#include <gtest/gtest.h>

#include "controller/battleScene/HeadlessBattleHud.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "manager/ChallengeManager.h"
#include "server/RemotingManager.h"
#include "tests/support/QuickFightConfig.h"
#include "tests/support/SceneFlowFixture.h"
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

    // What a server says, delivered on the client's next polls.
    enum class Word { NoContest, OpponentLeft, LinkClosed };
    void say(Word word) {
        if (word == Word::NoContest)
            masterServer.send(masterServer.clientCount() - 1, "GameEnd",
                              engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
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
    } words[] = {
        {"the master calls the match no contest", false, Word::NoContest, false, std::nullopt, true},
        {"the opponent leaves before the start", false, Word::OpponentLeft, true, true, false},
        {"this device's game-server link closes", false, Word::LinkClosed, false, false, false},
        {"the master calls the bot match no contest", true, Word::NoContest, false, std::nullopt, true},
        // A bot never leaves: the server let this player's room go, its loss.
        {"the server lets the bot match's room go", true, Word::OpponentLeft, false, false, false},
        {"the bot match's game-server link closes", true, Word::LinkClosed, false, false, false},
    };
    for (const auto& moment : moments) {
        for (const auto& c : words) {
            SCOPED_TRACE(std::string(c.name) + ", " + moment.name);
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
            } else {
                ASSERT_NE(link->lastCall("GameEnd"), nullptr) << "the end is reported";
                link->push(EndGameCommand::ON_GAME_END, engine::Value::object({{"winner", *c.resultText ? 41 : 0}, {"r", 0}}));
            }
            // Whatever else the hung or closed room says now ends nothing a second time.
            stepFor(EndGameCommand::RESULT_WAIT_LIMIT + 1);
            EXPECT_LE(shownPopups.size(), 1u);
            ASSERT_EQ(link->popups.size(), 1u) << "the result, once";
            EXPECT_EQ(link->popups.front().data.get("noContest").toBoolean(), c.noContestResult);
            // On to the result screen, which lets the battle and its game-server link go.
            link->closePopups();
            stepFor(0.5);
            EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
            finder->clean();
        }
    }
}

// Only the words the battle host acts on are kept, in arrival order, for one taker.
TEST_F(MatchHandOverTest, KeepsTheHostsWordsInOrderForOneTaker) {
    auto handOver = MatchHandOver::listen();
    auto& server = RemotingManager::instance();
    server.dispatchEventWith(BattleSceneController::ON_OPPONENT_LEFT);
    server.dispatchEventWith(BattleSceneController::ON_GAME_END, false, engine::Value::object({{"noContest", true}}));
    server.dispatchEventWith("onMakeMove");
    const auto words = handOver->take();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].type, BattleSceneController::ON_OPPONENT_LEFT);
    EXPECT_EQ(words[1].type, BattleSceneController::ON_GAME_END);
    EXPECT_TRUE(words[1].data.get("noContest").toBoolean());
    server.dispatchEventWith(BattleSceneController::GAME_SERVER_CLOSE);
    EXPECT_TRUE(handOver->take().empty()) << "taken once; deaf after";
}

}  // namespace
}  // namespace vortalis::test
