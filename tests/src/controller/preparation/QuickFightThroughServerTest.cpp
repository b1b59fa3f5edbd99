// The whole road of a quick fight, and of an accepted challenge, between two players, each
// client in a process of its own, through a real vortalis-server: sign-up, the queue or the
// challenge, the game server with its seat tickets, the handshake (on the challenge road the
// exchange of final choices), the records relayed both ways, the end, and the server's replay naming the winner.
// Each client's moves are played by the computer as the user's own (its records go out as a
// player's would); neither client knows the other but through the server.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

#include <poll.h>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "GameRole.h"
#include "Storage.h"
#include "command/EndGameCommand.h"
#include "command/InitBattleSceneCommand.h"
#include "command/SceneCommands.h"
#include "command/ServerMatchFlowLink.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleResultViewController.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "controller/scene/SceneController.h"
#include "engine/animation/Juggler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Md5.h"
#include "engine/display/Texture.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/CommandFactory.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "tests/support/FileText.h"
#include "tests/support/LocalGamePorts.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/RepositoryRoot.h"
#include "tests/support/ServerProgram.h"
#include "tests/support/TempFolder.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/GameAssetManager.h"
#include "utils/Random.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/GameView.h"
#include "view/popup/BasePopup.h"

namespace vortalis::test {
namespace {

using Clock = std::chrono::steady_clock;

// Game time runs this much faster than the wall clock on both clients alike, so that each
// sees the other's turns take what its own clock expects.
constexpr double TIME_SCALE = 4;
constexpr double FRAME = 1.0 / 60;
// The computer takes a moment before each of the user's moves, as a player does.
constexpr double AUTOPILOT_DELAY = 0.5;
// The wall-clock bound of one client's whole match, and of the test.
// (under the test runner's two minutes).
constexpr double CLIENT_WALL_SECONDS = 90;

struct ClientOptions {
    std::string name;
    std::string hero;
    std::int32_t battleType = GameConfig::BATTLE_TYPE_TIME;
    std::uint16_t masterPort = 0;
    std::uint32_t decisionSeed = 1;
    // The challenge road: this client hears challenges and accepts them; with a target it
    // challenges that account itself. It says ready this long after the preparation screen
    // opens.
    bool challenge = false;
    std::uint32_t challengeTarget = 0;
    double readySeconds = 0;
    // Where the account's user id is written as a line once signed up (-1: nowhere).
    int uidPipe = -1;
    // Where a line is written once the battle has started on this device (-1: nowhere).
    int startedPipe = -1;
    // The run lasts until the end of battle has shown its result too.
    bool untilResultShown = false;
    // Seconds past the opponent's turn time before it counts as gone (0: the game's own).
    double peerTurnGrace = 0;
};

// One player's game: the server link, the scenes with the battle host and the end of battle,
// the match finder; the computer decides for the user. What it saw goes to `out` as one JSON line:
// {"uid", "won" (the battle's end on this device), "serverWinner" (the game server's "GameEnd"),
// "noContest" (the end was nobody's), "gameServerConnected" (a game-server connection is left at
// the end), "result" (the result record shown, when awaited), "problem"}.
class Client {
public:
    explicit Client(ClientOptions options) : _options(std::move(options)) {}

    engine::Value run() {
        setUp();
        engine::Value outcome = engine::Value::object({{"uid", 0}, {"won", nullptr}, {"serverWinner", nullptr}});
        const auto deadline = Clock::now() + std::chrono::duration<double>(CLIENT_WALL_SECONDS);
        auto loopUntil = [&](const std::function<bool()>& done) {
            auto last = Clock::now();
            double owed = 0;
            while (!done()) {
                if (Clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                const auto now = Clock::now();
                owed = std::min(0.25, owed + std::chrono::duration<double>(now - last).count() * TIME_SCALE);
                last = now;
                RemotingManager::instance().poll();
                for (; owed >= FRAME; owed -= FRAME) step(FRAME);
                drive();
            }
            return true;
        };

        // Sign-up: a new account of its own.
        std::optional<std::uint32_t> uid;
        auto signUp = std::make_shared<RegisterPlayerCommand>(_options.name, engine::Md5::hexDigest("secret-" + _options.name),
                                                             _options.name + "@example.org", std::nullopt, 0);
        signUp->registerCommand([&](const engine::Value& args) { uid = static_cast<std::uint32_t>(args.get("uid").toNumber()); });
        if (!loopUntil([&] { return uid.has_value(); })) return fail(outcome, "no sign-up reply");
        outcome.set("uid", *uid);
        RemoteUserData::userId = std::to_string(*uid);
        RemoteUserData::userLogin = _options.name;
        _serverEnd = RemotingManager::instance().addEventListener("onGameEnd", [this](engine::Event& event) {
            _serverWinner = event.data().get("winner");
        });
        if (_options.uidPipe >= 0) {
            const std::string line = std::to_string(*uid) + "\n";
            (void)!::write(_options.uidPipe, line.data(), line.size());
            ::close(_options.uidPipe);
        }
        if (_options.challenge) return runChallenge(outcome, loopUntil);

        // Ready on the preparation screen with a human opponent.
        auto config = std::make_shared<GameConfig>();
        const engine::Value& data = config->gameData();
        data.set("gameType", GameConfig::MULTI_PLAYER);
        data.set("fightType", "quickFight");
        data.set("aiTypeId", nullptr);
        data.set("login", _options.name);
        data.set("levelTypeId", "level-multiplayer-time");
        data.set("battleType", _options.battleType);
        data.set("battleMode", _options.battleType == GameConfig::BATTLE_TYPE_MOVES ? 1 : 0);
        data.set("player", _options.hero);
        data.set("skin", nullptr);
        data.set("aura", "aura-ConcentrationAura");
        // The finder hands over to the battle scene by itself.
        auto finder = PreparationMatchFinder::create(config, {}, _rootClock);
        finder->open();
        finder->playerReady();

        const bool ended = loopUntil([&] {
            auto host = liveHost();
            if (host && host->battleStarted() && _options.startedPipe >= 0) {
                (void)!::write(_options.startedPipe, "1\n", 2);
                ::close(std::exchange(_options.startedPipe, -1));
            }
            return host && host->battleManager() && host->battleManager()->gameEnded() && !_serverWinner.isUndefined() &&
                   (!_options.untilResultShown || endOfBattle()->resultData().has(GameConfig::SCENE_DATA_KEY));
        });
        if (_localResult) outcome.set("won", *_localResult);
        outcome.set("noContest", _noContest);
        outcome.set("gameServerConnected", RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER));
        if (_options.untilResultShown) outcome.set("result", endOfBattle()->resultData());
        outcome.set("serverWinner", _serverWinner);
        outcome.set("finderState", static_cast<int>(finder->state()));
        outcome.set("againstBot", DataUtils::booleanValue(config->remotePlayerGameData(), GameConfig::IS_BOT, false) &&
                                      !DataUtils::safeValue(config->gameData(), GameConfig::AI_TYPE_ID).isNullish());
        if (!ended) return fail(outcome, "the battle did not end with the server's result in time");
        return outcome;
    }

private:
    // The road of a challenge: the challenge manager asks or is asked, the master's assignment
    // opens the preparation screen (here: its match finder, with this player's choices) on the
    // challenge road, and the battle starts once both sides' final choices have crossed.
    engine::Value runChallenge(engine::Value outcome, const std::function<bool(const std::function<bool()>&)>& loopUntil) {
        auto& challenges = ChallengeManager::instance();
        ChallengeManager::Hooks hooks;
        hooks.showPopup = [this](std::string_view type, std::string_view, const engine::Value&) {
            auto popup = std::make_shared<engine::EventDispatcher>();
            if (type == ChallengeManager::POPUP_CHALLENGE_REQUESTED) _askedPopup = popup;
            _popups.emplace_back(type);
            return popup;
        };
        hooks.takeDown = [](const std::shared_ptr<engine::EventDispatcher>&) {};
        challenges.setHooks(hooks);
        challenges.init();
        if (_options.challengeTarget != 0)
            CustomEventDispatcher::instance().dispatchEventWith(
                ChallengeManager::CHALLENGE_REQUEST, false,
                engine::Value::object({{"uid", _options.challengeTarget}, {"username", "the other player"},
                                       {"type", _options.battleType}, {"mode", 1}}));
        std::shared_ptr<PreparationMatchFinder> finder;
        std::optional<Clock::time_point> readyAt;
        const bool ended = loopUntil([&] {
            // The player accepts the challenge it is asked.
            if (auto asked = std::exchange(_askedPopup, nullptr))
                asked->dispatchEventWith(BasePopup::CLOSE, false, engine::Value::object({{"exitBy", "ok"}}));
            if (!finder && _preparation) {
                const engine::Value& data = _preparation->gameData();
                data.set("player", _options.hero);
                data.set("skin", nullptr);
                data.set("aura", "aura-ConcentrationAura");
                finder = PreparationMatchFinder::create(_preparation, {}, _rootClock);
                finder->open();
                readyAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(_options.readySeconds));
            }
            if (readyAt && Clock::now() >= *readyAt) {
                readyAt.reset();
                finder->playerReady();
            }
            auto host = liveHost();
            return host && host->battleManager() && host->battleManager()->gameEnded() && !_serverWinner.isUndefined();
        });
        std::string popups;
        for (const auto& type : _popups) popups += (popups.empty() ? "" : " ") + type;
        outcome.set("popups", popups);
        if (_localResult) outcome.set("won", *_localResult);
        outcome.set("serverWinner", _serverWinner);
        if (finder) {
            outcome.set("finderState", static_cast<int>(finder->state()));
            outcome.set("challengeRoad", finder->challengeRoad());
        }
        if (!ended) return fail(outcome, finder ? "the battle did not end with the server's result in time"
                                                : "no game server was assigned to the challenge");
        return outcome;
    }

    engine::Value fail(engine::Value outcome, const std::string& problem) {
        outcome.set("problem", problem);
        return outcome;
    }

    void setUp() {
        // A fresh client, whatever the test process's earlier tests left in the state it was
        // forked with: a player still counted in a battle refuses every challenge unseen.
        ChallengeManager::resetInstance();
        CustomEventDispatcher::resetInstance();
        JugglerController::resetInstance();
        JugglerController::instance().init();
        JugglerController::instance().attachMenu(*_rootClock);
        engine::Clock::setSource(_time);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        SoundManager::resetInstance();
        BattleManager::resetStatics();
        if (_options.peerTurnGrace > 0) BattleManager::PEER_TURN_GRACE = _options.peerTurnGrace;
        SkillActionFactory::install();
        engine::UnseededRandom::setSource([this] { return _platformRandom.nextNumber(); });
        Debug::reset();
        Debug::setOutput([](std::string_view) {});
        RemoteUserData::reset();
        RemotingManager::resetInstance();
        std::string error;
        _content = runner::BattleContent::load(repositoryRoot() + "/content", error);
        if (!_content) throw std::runtime_error(error);
        _content->install();

        auto link = std::make_shared<ServerMatchFlowLink>();
        _commands.registerCommand(CommandConfig::END_GAME_COMMAND, [link] { return std::make_shared<EndGameCommand>(link); });
        _controllers->registerController(ControllerConfig::BATTLE_SCENE_CONTROLLER, [this] {
            BattleSceneController::Services services;
            services.rootClock = _rootClock;
            services.levelLayout = [](const std::string& name) { return readFile(repositoryRoot() + "/content/levels/" + name + ".xml"); };
            // No popup layers in this headless client: the opponent leaving ends the battle at once.
            services.showPopup = [](std::string_view, std::string_view) { return nullptr; };
            return std::make_shared<BattleSceneController>(services);
        });
        _controllers->registerController<BattleResultViewController>(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER);
        _controllers->registerController<SceneController>(ControllerConfig::SCENE_CONTROLLER);
        SceneCommands::registerCommands(_commands);
        _commands.registerCommand<InitBattleSceneCommand>(CommandConfig::INIT_BATTLE_SCENE_COMMAND);
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            const std::string name = event.data().get(CustomEventDispatcher::COMMAND_NAME).toText();
            if (name == CommandConfig::END_GAME_COMMAND && !_localResult.has_value() && event.data().isObject()) {
                _localResult = event.data().get("won").toBoolean();
                _noContest = event.data().get(EndGameCommand::NO_CONTEST).toBoolean();
            }
            // This client has no preparation screen: its configuration goes to the match finder.
            if (name == CommandConfig::CHANGE_SCENE_COMMAND &&
                event.data().get(CustomEventDispatcher::SCENE_NAME).toText() == SceneConfig::PREPARATION_SCENE) {
                _preparation = GameConfig::fromValue(event.data().get(GameConfig::SCENE_DATA_KEY));
                return;
            }
            if (_commands.isRegistered(name)) runCommand(name, event.data());
        });
        auto common = CustomAssetManager::create();
        common->addTexture("loader_0001", engine::Texture::fromColor(64, 64, 0xFFFFFFFF));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        _gameView = std::make_shared<GameView>();
        _gameView->setRootClock(_rootClock);
        _gameView->initLayers();
        auto scenes = std::dynamic_pointer_cast<SceneController>(_controllers->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
        scenes->init(engine::Value::object({{"gameView", engine::Value::native(_gameView)}}));
        runCommand(CommandConfig::END_GAME_COMMAND, engine::Value());
        if (!RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", _options.masterPort))
            throw std::runtime_error("no master server connection");
    }

    void runCommand(std::string_view name, const engine::Value& args) {
        auto command = _commands.getCommandByName(name);
        command->initControllerFactory(_controllers);
        command->execute(args);
    }

    std::shared_ptr<EndGameCommand> endOfBattle() {
        return std::dynamic_pointer_cast<EndGameCommand>(_commands.getCommandByName(CommandConfig::END_GAME_COMMAND));
    }

    std::shared_ptr<BattleSceneController> liveHost() {
        for (const auto& controller : _controllers->getActiveControllers())
            if (auto host = std::dynamic_pointer_cast<BattleSceneController>(controller)) return host;
        return nullptr;
    }

    void step(double seconds) {
        _time->advance(seconds * 1000);
        _rootClock->advanceTime(seconds);
        SoundManager::instance().advanceFrame();
    }

    // Once the battle stands, the computer decides for the user, whose swaps and casts then go
    // out as the user's records.
    void drive() {
        if (_autopilot) return;
        auto host = liveHost();
        BattleManager* battle = host ? host->battleManager() : nullptr;
        if (!battle || !host->minigame() || battle->playerManager()->playerList().size() < 2) return;
        const auto& players = battle->playerManager()->playerList();
        const auto& local = players[0];
        _autopilot = std::make_shared<AdvancedAI>(host->minigame()->engineShared(), battle, AUTOPILOT_DELAY, 1, engine::Value(),
                                                  AdvancedAI::DEFAULT_DIFFICULTY);
        _autopilot->setRandomSource([this] { return _decisions.nextNumber(); });
        _autopilot->setPlayer(local);
        _autopilot->setOpponent(players[1]);
        local->setAIController(_autopilot);
        local->setUserControlled(true);
    }

    ClientOptions _options;
    std::shared_ptr<engine::Juggler> _rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::ManualClockSource> _time = std::make_shared<engine::ManualClockSource>();
    // Each device draws its own looks and sounds.
    Random _platformRandom{static_cast<std::int32_t>(_options.decisionSeed + 1)};
    Random _decisions{static_cast<std::int32_t>(_options.decisionSeed)};
    std::unique_ptr<runner::BattleContent> _content;
    CommandFactory _commands;
    std::shared_ptr<ControllerFactory> _controllers = std::make_shared<ControllerFactory>();
    std::shared_ptr<GameView> _gameView;
    std::shared_ptr<AdvancedAI> _autopilot;
    std::optional<bool> _localResult;
    bool _noContest = false;
    engine::Value _serverWinner;
    engine::ListenerId _serverEnd = 0;
    std::shared_ptr<GameConfig> _preparation;
    std::shared_ptr<engine::EventDispatcher> _askedPopup;
    std::vector<std::string> _popups;
};

// A child process: runs its client and writes the outcome to the pipe, then leaves at once
// (nothing of the test process's state is torn down twice).
pid_t startClient(const ClientOptions& options, int& readEnd) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string line;
        try {
            line = engine::Json::stringify(Client(options).run());
        } catch (const std::exception& failure) {
            line = engine::Json::stringify(engine::Value::object({{"problem", failure.what()}}));
        }
        line += "\n";
        (void)!::write(fds[1], line.data(), line.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Waits for a child within the deadline, killing it past it; its pipe's text.
std::string collect(pid_t pid, int readEnd, Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string text;
    char buffer[4096];
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(readEnd);
    return text;
}

// The outcome a client wrote, collected within the deadline; undefined (and a failure) when it
// gave none. A problem it met fails the test, with the whole outcome.
engine::Value outcomeOf(const ClientOptions& options, pid_t pid, int readEnd, Clock::time_point deadline) {
    const std::string text = collect(pid, readEnd, deadline);
    const auto parsed = engine::Json::parse(text);
    if (!parsed.ok() || !parsed.value.isObject()) {
        ADD_FAILURE() << options.name << " gave no outcome: " << text;
        return engine::Value();
    }
    EXPECT_TRUE(parsed.value.get("problem").isUndefined()) << options.name << ": " << text;
    return parsed.value;
}

struct Player {
    const char* name;
    const char* hero;
    std::uint32_t decisionSeed;
};

// How the two players find each other.
enum class Road {
    QuickFight,
    // The first player challenges the second, who accepts; one of them is ready first.
    ChallengerReadyFirst,
    ChallengedReadyFirst,
};

// The user id a client writes once signed up, within the seconds given; 0 when none came.
std::uint32_t readUid(int readEnd, double seconds) {
    std::string text;
    pollfd wait{readEnd, POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (text.find('\n') == std::string::npos && Clock::now() < deadline) {
        if (::poll(&wait, 1, 100) <= 0) continue;
        char buffer[64];
        const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(readEnd);
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

// Both clients find each other on the road and play the battle out; every check of one match.
void playMatch(Road road, std::int32_t battleType, const Player (&players)[2]) {
    TempFolder folder;
    const std::string database = (folder.path() / "vortalis.sqlite").string();
    const LocalGamePorts ports = LocalGamePorts::pick();
    const std::uint16_t masterPort = ports.master;
    ServerProcess server(ports.serverArguments({"--database", database,
                                                // Two players meet: one slow to queue must not find the other playing a bot.
                                                "--log-level", "warning", "--bot-wait", "0"}));
    ASSERT_TRUE(waitForPort(masterPort, 10));

    ClientOptions options[2];
    for (int i = 0; i < 2; ++i) options[i] = {players[i].name, players[i].hero, battleType, masterPort, players[i].decisionSeed};
    int pipes[2] = {-1, -1};
    pid_t clients[2];
    if (road == Road::QuickFight) {
        for (int i = 0; i < 2; ++i) {
            clients[i] = startClient(options[i], pipes[i]);
            ASSERT_GT(clients[i], 0);
        }
    } else {
        // The challenged player signs up first; the challenger names it by its user id.
        int uidPipe[2];
        ASSERT_EQ(::pipe(uidPipe), 0);
        for (auto& option : options) option.challenge = true;
        options[road == Road::ChallengerReadyFirst ? 1 : 0].readySeconds = 1.5;
        options[1].uidPipe = uidPipe[1];
        clients[1] = startClient(options[1], pipes[1]);
        ::close(uidPipe[1]);
        ASSERT_GT(clients[1], 0);
        options[0].challengeTarget = readUid(uidPipe[0], 30);
        ASSERT_NE(options[0].challengeTarget, 0u) << "the challenged player signed up";
        clients[0] = startClient(options[0], pipes[0]);
        ASSERT_GT(clients[0], 0);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(CLIENT_WALL_SECONDS) + 5);
    engine::Value outcomes[2];
    for (int i = 0; i < 2; ++i) ASSERT_TRUE((outcomes[i] = outcomeOf(options[i], clients[i], pipes[i], deadline)).isObject());
    server.stop(SIGTERM);

    std::uint32_t uids[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i].name);
        uids[i] = static_cast<std::uint32_t>(outcomes[i].get("uid").toNumber());
        ASSERT_NE(uids[i], 0u);
        ASSERT_TRUE(outcomes[i].get("won").isBoolean());
        EXPECT_EQ(outcomes[i].get("finderState").toNumber(), static_cast<double>(PreparationMatchFinder::State::Started));
        if (road != Road::QuickFight) {
            EXPECT_TRUE(outcomes[i].get("challengeRoad").toBoolean());
            EXPECT_EQ(outcomes[i].get("popups").toText(), i == 0 ? "popup-challengeRequest" : "popup-challengeRequested");
        }
    }
    EXPECT_NE(outcomes[0].get("won").toBoolean(), outcomes[1].get("won").toBoolean()) << "one wins, one loses";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i].name);
        EXPECT_EQ(outcomes[i].get("serverWinner").toNumber(), outcomes[0].get("serverWinner").toNumber());
        EXPECT_EQ(outcomes[i].get("won").toBoolean(), outcomes[i].get("serverWinner").toNumber() == uids[i])
            << "the battle on this device ended as the server's replay decided";
    }

    std::string error;
    auto storage = server::openSqliteStorage(database, error);
    ASSERT_TRUE(storage) << error;
    const auto matches = storage->matchesOf(uids[0]);
    ASSERT_EQ(matches.size(), 1u) << "the match is recorded once";
    EXPECT_EQ(matches[0].forfeited, 0u) << matches[0].reason;
    EXPECT_EQ(matches[0].winner, static_cast<std::uint32_t>(outcomes[0].get("serverWinner").toNumber()));
    EXPECT_GT(matches[0].turns, 1);
}

// One player alone in the queue: after the server's bot wait the game server seats it against a
// bot, this client plays the bot with its own computer from the room's seed, and the server's
// replay of the player's log decides the match.
struct BotMatch {
    std::int32_t battleType;
    const char* hero;
    std::uint32_t decisionSeed;
};
class BotThroughServer : public testing::TestWithParam<BotMatch> {};

TEST_P(BotThroughServer, APlayerAloneInTheQueuePlaysAServerBotThatTheServersReplayDecides) {
    TempFolder folder;
    const std::string database = (folder.path() / "vortalis.sqlite").string();
    const LocalGamePorts ports = LocalGamePorts::pick();
    ServerProcess server(ports.serverArguments({"--database", database, "--log-level", "warning", "--bot-wait", "1"}));
    ASSERT_TRUE(waitForPort(ports.master, 10));
    const ClientOptions options{"sable", GetParam().hero, GetParam().battleType, ports.master, GetParam().decisionSeed};
    int pipe = -1;
    const pid_t client = startClient(options, pipe);
    ASSERT_GT(client, 0);
    const std::string text = collect(client, pipe, Clock::now() + std::chrono::seconds(static_cast<int>(CLIENT_WALL_SECONDS) + 5));
    server.stop(SIGTERM);
    SCOPED_TRACE(text);
    const auto parsed = engine::Json::parse(text);
    ASSERT_TRUE(parsed.ok() && parsed.value.isObject()) << "the client gave no outcome";
    const engine::Value& outcome = parsed.value;
    EXPECT_TRUE(outcome.get("problem").isUndefined()) << outcome.get("problem").toText();
    const auto uid = static_cast<std::uint32_t>(outcome.get("uid").toNumber());
    ASSERT_NE(uid, 0u);
    ASSERT_TRUE(outcome.get("won").isBoolean());
    EXPECT_TRUE(outcome.get("againstBot").toBoolean()) << "the battle was the device's own against the bot";
    EXPECT_EQ(outcome.get("finderState").toNumber(), static_cast<double>(PreparationMatchFinder::State::Started));
    EXPECT_EQ(outcome.get("won").toBoolean(), outcome.get("serverWinner").toNumber() == uid)
        << "the battle on this device ended as the server's replay decided";

    std::string error;
    auto storage = server::openSqliteStorage(database, error);
    ASSERT_TRUE(storage) << error;
    const auto matches = storage->matchesOf(uid);
    ASSERT_EQ(matches.size(), 1u) << "the match is recorded once";
    EXPECT_EQ(matches[0].players[1], 0u);
    EXPECT_EQ(matches[0].forfeited, 0u) << matches[0].reason;
    EXPECT_EQ(matches[0].winner, outcome.get("won").toBoolean() ? uid : server::MatchResult::COMPUTER_SEAT) << matches[0].reason;
    EXPECT_GT(matches[0].turns, 1);
}

// The moves battle, and the timed one, whose records also depend on the battle's clocks. Sol's
// targeted spells have their cells picked by the computer as it casts, for the user and for the
// bot alike, and the replay hands them to the cast's pointer inside the cast as the device did
// (a winning ultimate ends the battle before any later frame).
INSTANTIATE_TEST_SUITE_P(EveryBattleType, BotThroughServer,
                         testing::Values(BotMatch{GameConfig::BATTLE_TYPE_MOVES, "emily", 5150},
                                         BotMatch{GameConfig::BATTLE_TYPE_MOVES, "sol", 6203},
                                         BotMatch{GameConfig::BATTLE_TYPE_TIME, "emily", 5150},
                                         BotMatch{GameConfig::BATTLE_TYPE_TIME, "sol", 6203}),
                         [](const testing::TestParamInfo<BotMatch>& info) {
                             return std::string(info.param.battleType == GameConfig::BATTLE_TYPE_MOVES ? "Moves" : "Timed") +
                                    info.param.hero;
                         });

// The game server of a running PvP battle hangs (stopped): it closes nothing, so neither client
// hears its own link break. The master, watching its link to that game server, finds it silent
// and tells both players that nobody won; each client drops its connection to the hung server
// and shows the match as nobody's, and the match is stored without a winner. The word comes
// while the battle runs (the parameter: opponents are given all the time they take), or after
// each device, seeing its opponent's turn overrun, ended the battle as its own win.
class HungGameServer : public testing::TestWithParam<bool> {};

TEST_P(HungGameServer, ItsBattleEndsOnBothClientsAsNobodysOnTheMastersWord) {
    const bool wordDuringTheBattle = GetParam();
    TempFolder folder;
    const std::string database = (folder.path() / "vortalis.sqlite").string();
    const auto ports = freeLoopbackPorts(5);
    const std::string secret = "the secret of the test's links";
    ServerProcess game({"--roles", "game", "--database", database, "--game-port", std::to_string(ports[1]), "--game-link-port",
                        std::to_string(ports[2]), "--link-secret", secret, "--log-level", "warning"});
    ServerProcess master({"--roles", "master,balancer", "--database", database, "--master-port", std::to_string(ports[0]),
                          "--master-balancer-port", std::to_string(ports[3]), "--chat-balancer-port", std::to_string(ports[4]),
                          "--game-servers", "127.0.0.1:" + std::to_string(ports[2]), "--link-secret", secret,
                          "--link-silence", "5", "--log-level", "warning", "--bot-wait", "0"});
    ASSERT_TRUE(waitForPort(ports[0], 30));

    const Player players[2] = {{"vesna", "sol", 2718}, {"wulf", "mudruk", 1414}};
    ClientOptions options[2];
    int pipes[2] = {-1, -1}, started[2] = {-1, -1};
    pid_t clients[2];
    for (int i = 0; i < 2; ++i) {
        int startedPipe[2];
        ASSERT_EQ(::pipe(startedPipe), 0);
        options[i] = {players[i].name, players[i].hero, GameConfig::BATTLE_TYPE_TIME, ports[0], players[i].decisionSeed};
        options[i].startedPipe = startedPipe[1];
        options[i].untilResultShown = true;
        if (wordDuringTheBattle) options[i].peerTurnGrace = 600;
        clients[i] = startClient(options[i], pipes[i]);
        ::close(startedPipe[1]);
        started[i] = startedPipe[0];
        ASSERT_GT(clients[i], 0);
    }
    for (int i = 0; i < 2; ++i) ASSERT_NE(readUid(started[i], 60), 0u) << options[i].name << "'s battle never started";
    game.signal(SIGSTOP);

    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(CLIENT_WALL_SECONDS) + 5);
    engine::Value outcomes[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE((outcomes[i] = outcomeOf(options[i], clients[i], pipes[i], deadline)).isObject());
        SCOPED_TRACE(options[i].name + ": " + engine::Json::stringify(outcomes[i]));
        if (wordDuringTheBattle) {
            EXPECT_TRUE(outcomes[i].get("noContest").toBoolean()) << "the battle ended as nobody's";
            EXPECT_FALSE(outcomes[i].get("won").toBoolean());
        }
        EXPECT_EQ(outcomes[i].get("serverWinner").toNumber(), 0);
        EXPECT_FALSE(outcomes[i].get("gameServerConnected").toBoolean()) << "the connection to the hung server was left open";
        const engine::Value& result = outcomes[i].get("result");
        EXPECT_TRUE(result.get("noContest").toBoolean()) << "the result shown is a no contest";
        EXPECT_FALSE(result.get("result").toBoolean());
    }
    game.signal(SIGCONT);
    master.stop(SIGTERM);

    std::string error;
    auto storage = server::openSqliteStorage(database, error);
    ASSERT_TRUE(storage) << error;
    const auto matches = storage->matchesOf(static_cast<std::uint32_t>(outcomes[0].get("uid").toNumber()));
    ASSERT_EQ(matches.size(), 1u) << "the match is recorded once";
    EXPECT_EQ(matches[0].winner, 0u);
    EXPECT_EQ(matches[0].forfeited, 0u);
    EXPECT_NE(matches[0].reason.find("no contest"), std::string::npos) << matches[0].reason;
}

INSTANTIATE_TEST_SUITE_P(WhenTheWordComes, HungGameServer, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "DuringTheBattle" : "AfterTheDevicesOwnEnd");
});

// Two heroes of different elements, one of them with a targeted spell and mana that the
// battle charges on its own clocks while its player takes time over a move; the computer's
// decisions on seeds of their own.
TEST(QuickFightThroughServer, TwoClientProcessesPlayATimedBattleToOppositeResultsThatTheServersReplayDecides) {
    playMatch(Road::QuickFight, GameConfig::BATTLE_TYPE_TIME, {{"quill", "sol", 90211}, {"rowan", "mudruk", 31337}});
}

// A challenge by user id, accepted; the players then choose at their own pace and the battle
// starts only once both final choices have crossed, whoever was ready first. One match per
// test: each takes a good part of the runner's time limit.
class ChallengeThroughServer : public testing::TestWithParam<Road> {};

TEST_P(ChallengeThroughServer, AnAcceptedChallengeIsPlayedToTheEndThatTheServersReplayDecides) {
    playMatch(GetParam(), GameConfig::BATTLE_TYPE_MOVES, {{"tamsin", "mudruk", 7001}, {"ulric", "sol", 4242}});
}

INSTANTIATE_TEST_SUITE_P(WhoeverIsReadyFirst, ChallengeThroughServer,
                         testing::Values(Road::ChallengerReadyFirst, Road::ChallengedReadyFirst),
                         [](const testing::TestParamInfo<Road>& info) {
                             return std::string(info.param == Road::ChallengerReadyFirst ? "TheChallenger" : "TheChallenged");
                         });

}  // namespace
}  // namespace vortalis::test
