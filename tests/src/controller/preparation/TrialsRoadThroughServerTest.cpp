// The whole road of a hero trial through a real vortalis-server: a new account's trials come
// with its sign-up, the preparation screen offers the trial's hero and its current level's
// opponent, the battle is fought in the game's own battle scene, its end reports the records,
// the server's replay decides, and only a win it grants moves the chain: the next visit of the
// screen stands at the next level, as the next sign-in does.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "command/ServerMatchFlowLink.h"
#include "config/ControllerConfig.h"
#include "controller/play/PlayConfigs.h"
#include "controller/preparation/PreparationController.h"
#include "engine/crypto/Md5.h"
#include "engine/ui/controls/List.h"
#include "manager/TrialManager.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "server/RemotingManager.h"
#include "server/commands/LoginPlayerCommand.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "tests/support/LocalGamePorts.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/ScreenAssets.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/TempFolder.h"
#include "view/preparation/ChampionPanel.h"
#include "view/preparation/PreparationView.h"
#include "view/preparation/TrialOpponentsPanel.h"

namespace vortalis::test {
namespace {

class TrialsRoadThroughServer : public MatchFlowFixture {
protected:
    void SetUp() override {
        MatchFlowFixture::SetUp();
        setUpScreenKit(rootClock);
        // The kit starts fresh clocks: the menu's runs on the root clock again.
        JugglerController::instance().attachMenu(*rootClock);
        ASSERT_EQ(loadScreenAssets(), "");
        ASSERT_EQ(loadBakedGroup("heroSpineScene", true), "");
        const LocalGamePorts ports = LocalGamePorts::pick();
        masterPort = ports.master;
        server = std::make_unique<ServerProcess>(
            ports.serverArguments({"--database", (folder.path() / "vortalis.sqlite").string(), "--log-level", "warning"}));
        ASSERT_TRUE(waitForPort(masterPort, 10));
        RemotingManager::resetInstance();
        ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", masterPort));
        // The end of battle and the screen as the game runs them: through the server link.
        commands.registerCommand(CommandConfig::END_GAME_COMMAND,
                                 [this] { return endGame = std::make_shared<EndGameCommand>(std::make_shared<ServerMatchFlowLink>()); });
        runCommand(CommandConfig::END_GAME_COMMAND, engine::Value());
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            if (event.data().get(CustomEventDispatcher::COMMAND_NAME).toText() == CommandConfig::END_GAME_COMMAND &&
                event.data().get("won").isBoolean() && !localResult)
                localResult = event.data().get("won").toBoolean();
        });
        controllers->registerController(ControllerConfig::PREPARATION_CONTROLLER,
                                        [this] { return std::make_shared<PreparationController>(rootClock); });
    }
    void TearDown() override {
        controllers->cleanControllerByName(ControllerConfig::PREPARATION_CONTROLLER);
        RemotingManager::resetInstance();
        TrialManager::init(engine::Value());
        server.reset();
        MatchFlowFixture::TearDown();
    }

    // Game frames while the server answers in real time.
    bool waitFor(const std::function<bool()>& done, double wallSeconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            RemotingManager::instance().poll();
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The sign-up's or sign-in's login reply, applied as the game applies its trials.
    engine::Value signIn(bool newAccount) {
        engine::Value reply;
        auto keep = [&reply](const engine::Value& args) { reply = args; };
        const std::string digest = engine::Md5::hexDigest("secret");
        if (newAccount) {
            std::make_shared<RegisterPlayerCommand>("tessa", digest, "tessa@example.org", std::nullopt, 0)->execute(keep);
        } else {
            std::make_shared<LoginPlayerCommand>("tessa@example.org", digest)->execute(keep);
        }
        EXPECT_TRUE(waitFor([&reply] { return !reply.isUndefined(); })) << "no login reply";
        RemoteUserData::userId = reply.get("uid").toText();
        RemoteUserData::userLogin = "tessa";
        TrialManager::init(reply.get("trials"));
        return reply;
    }
    // The preparation screen's controller while one is up.
    std::shared_ptr<PreparationController> screen() {
        for (const auto& controller : controllers->getActiveControllers())
            if (auto prep = std::dynamic_pointer_cast<PreparationController>(controller)) return prep;
        return nullptr;
    }
    // Once the battle stands, the computer plays the user's side; its swaps and casts go out
    // as the user's records.
    void autopilot(BattleSceneController& host, std::uint32_t seed) {
        auto* battle = host.battleManager();
        const auto& players = battle->playerManager()->playerList();
        decisions = std::make_unique<Random>(static_cast<std::int32_t>(seed));
        pilot = std::make_shared<AdvancedAI>(host.minigame()->engineShared(), battle, 0.5, 1, engine::Value(),
                                             AdvancedAI::DEFAULT_DIFFICULTY);
        pilot->setRandomSource([this] { return decisions->nextNumber(); });
        pilot->setPlayer(players[0]);
        pilot->setOpponent(players[1]);
        players[0]->setAIController(pilot);
        players[0]->setUserControlled(true);
    }

    TempFolder folder;
    std::uint16_t masterPort = 0;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Random> decisions;
    std::shared_ptr<AdvancedAI> pilot;
    std::optional<bool> localResult;
};

TEST_F(TrialsRoadThroughServer, ATrialWinTheServersReplayGrantsMovesTheChainOnTheScreenAndOnTheServer) {
    signIn(true);
    ASSERT_EQ(TrialManager::getTrialCurrentLevel("trial-emily"), std::optional<std::string>("emily-1"));

    // Battles on the trial's first level until one is won: each ends as the server's replay
    // decides, and a loss leaves the chain where it was.
    bool won = false;
    for (std::uint32_t attempt = 0; attempt < 6 && !won; ++attempt) {
        SCOPED_TRACE("battle " + std::to_string(attempt + 1));
        CustomEventDispatcher::instance().executeChangeSceneCommand(
            "preparationScene", engine::Value::object({{"gameConfig", GameConfig::toValue(PlayConfigs::trials())}}));
        auto prep = screen();
        ASSERT_TRUE(prep) << "the preparation screen is up";
        ASSERT_EQ(prep->phase(), "PHASE_TRIAL_HERO");
        ASSERT_EQ(prep->view()->championPanel()->currentChampionId(), ChampionPanel::heroesFor(true).front());
        prep->view()->championPanel()->heroList()->setSelectedIndex(0);
        const std::string hero = prep->gameConfig()->gameData().get("player").toText();
        ASSERT_EQ(hero, "emily") << "the first hero with a trial";
        prep->next();
        prep->next();
        ASSERT_EQ(prep->phase(), "PHASE_TRIAL_OPPONENT");
        const engine::Value& chosen = prep->gameConfig()->gameData();
        EXPECT_EQ(chosen.get("trialId").toText(), "trial-emily");
        EXPECT_EQ(chosen.get("levelId").toText(), "emily-1") << "the trial's current level";
        EXPECT_EQ(chosen.get("aiTypeId").toText(), "bot-tide");
        prep->next();
        std::shared_ptr<BattleSceneController> host;
        ASSERT_TRUE(waitFor([&] { return (host = liveHost()) && host->battleManager() && host->minigame(); }, 10))
            << "the battle starts";
        autopilot(*host, 7001 + attempt * 97);
        ASSERT_TRUE(waitFor([&] { return host->battleManager()->gameEnded(); }, 120)) << "the battle ends";
        ASSERT_TRUE(localResult.has_value()) << "the end of battle ran";
        const bool localWin = *localResult;
        localResult.reset();
        // The report goes out at the end; the chain moves with the reply, when it does.
        ASSERT_TRUE(waitFor([&] {
            return std::any_of(logLines.begin(), logLines.end(),
                               [](const std::string& line) { return line.find("TrialItem.onTrialComplete") != std::string::npos; });
        }, 60)) << "the server answers the report";
        const auto success = std::find_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("TrialItem.onTrialCompleteSuccess") != std::string::npos;
        });
        ASSERT_NE(success, logLines.end()) << "the report is taken";
        EXPECT_NE(success->find(localWin ? R"("won":true)" : R"("won":false)"), std::string::npos)
            << "the replay decides as the battle ended: " << *success;
        EXPECT_EQ(TrialManager::getTrialCurrentLevel("trial-emily"), std::optional<std::string>(localWin ? "emily-2" : "emily-1"));
        logLines.clear();
        // The result (its popups closed as they come), then the trial's next step: the opponent
        // phase once more.
        ASSERT_TRUE(waitFor([&] {
            CustomEventDispatcher::instance().dispatchEventWith(EndGameCommand::POPUP_QUEUE_EMPTY);
            return screen() && !screen()->phase().empty();
        }, 30)) << "back on the preparation screen; asked: " << [this] {
            std::string text;
            for (const auto& request : requests) text += request + ", ";
            return text;
        }();
        EXPECT_EQ(screen()->phase(), "PHASE_TRIAL_OPPONENT");
        EXPECT_EQ(screen()->gameConfig()->gameData().get("levelId").toText(), localWin ? "emily-2" : "emily-1");
        EXPECT_EQ(screen()->view()->opponentsPanel()->currentOpponentId(), localWin ? "bot-iron" : "bot-tide");
        won = localWin;
        controllers->cleanControllerByName(ControllerConfig::PREPARATION_CONTROLLER);
    }
    ASSERT_TRUE(won) << "no battle of the trial was won";

    // The server kept it: the next sign-in stands at the next level.
    RemotingManager::resetInstance();
    ASSERT_TRUE(RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", masterPort));
    TrialManager::init(engine::Value());
    signIn(false);
    EXPECT_EQ(TrialManager::getTrialCurrentLevel("trial-emily"), std::optional<std::string>("emily-2"));
}

}  // namespace
}  // namespace vortalis::test
